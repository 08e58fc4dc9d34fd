#pragma once

#include "business/api/records/OrganGroups.h"
#include "business/contacts/IContactsWindows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class KXJsonApiFake;
class QTemporaryDir;

// A page of another area as the contacts page sees it: the slots it calls
// are recorded, the signals it listens to can be emitted by the test.
class KXContactsTestPage : public QWidget
{
    Q_OBJECT
public:
    QList<QPair<int, int>> organLoads; // loadOrganInfo(groupId, organId)
    int refreshes = 0;                  // apiGetTagList() and InitBusinessGroupPage()

public slots:
    void loadOrganInfo(int groupId, int organId) { organLoads.append({groupId, organId}); }
    void InitBusinessGroupPage() { ++refreshes; }
    void apiGetTagList() { ++refreshes; }

signals:
    void sgUpdateCount(int item, int count);
    void sgUpdateGroupMember();
    void sgJumpTagPage();
    void sgJumpGroupPage(int groupId);
};

// The windows of other areas for the contacts pages' tests: pages are
// KXContactsTestPage, each dialog call is recorded and answered with a set
// result, and the group chooser picks chosenGroup (0: cancelled). Rows are
// the built-in ones.
class KXRecordingWindows : public IContactsWindows
{
public:
    KXRecordingWindows();
    ~KXRecordingWindows() override;

    QStringList calls;    // "editOfflineOrgan 编辑线下客户 31 5", "chooseStaff 601", ...
    int dialogResult = 0; // what the offline organisation dialog returns
    int chosenGroup = 0;

    QWidget *createPage(Page page) override;
    int chooseStaff(QWidget *parent, const QString &organId) override;
    int editOfflineOrgan(QWidget *parent, const QString &title, int groupId, const CimOrganInfo &organ,
                         const std::function<void()> &saved, QWidget *opener) override;
    int importOfflineOrgans(QWidget *parent) override;
    int showPayAccounts(QWidget *parent, int organId) override;
    bool chooseFriendGroup(QWidget *parent, const std::function<void(int)> &followUp) override;
    QWidget *createFoundOrganRow(int organId, const QString &organName, int personal, bool strict,
                                 const QString &detail, int operatorType, const RowOperator &onOperator) override;
    void setFoundOrganRowState(QWidget *row, int operatorType) override;

private:
    IContactsWindows *m_builtIn; // the stand-ins, for the rows
};

namespace KXContactsTestRig {

// Application folder, platform with a logged-in user of organisation 100,
// the fake started and the API pointed at it, no waits between retries.
void start(QTemporaryDir &dir, KXJsonApiFake &fake);
void setLogin(const QString &modules, int isMain, const QString &position);
OrganGroups group(int id, const QString &name, const QString &code);
void storeGroups(const QList<OrganGroups> &groups);

// A reply of the back end with result and the paged total.
QString paged(const QJsonValue &result, int total);
QString refused(const QString &message); // retCode "403" and the message
QJsonObject memberResult(const QList<int> &organIds, const QJsonArray &labels = {});
QJsonObject label(int id, const QString &name, int type);
QJsonObject offlineResult(const QList<int> &ids);
QJsonObject groupsResult(const QList<OrganGroups> &groups);

// The whole body of each request the fake recorded for path, oldest first.
QList<QVariantMap> sentBodies(KXJsonApiFake &fake, const QString &path);

// Runs every pool job to its end and lets its reply reach the window,
// until no reply starts another job.
void settle();

} // namespace KXContactsTestRig
