#pragma once

#include "business/api/records/GroupServiceStaffInfo.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/ServiceStaffInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "support/kx_base/LaterAnswer.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class CReadFailedLine;
class CTRVGraphicsView;
class KXUser;
class QCalendarWidget;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
template<typename T>
class ApiResponse;
struct GroupServiceStaffInfoListBody;
struct OrganInfoExtBody;
struct OrganMemberBody;
struct ServiceStaffListBody;

// Hands a customer conversation to somebody else: the user makes one target
// row current in the tree (a colleague; for service staff also a purchasing
// agent organisation, another agent or an agent of the business group) and
// marks the messages that go with it in the transcript beside the tree.
// Choosing a target marks the newest ten shown messages. The dialog sends
// nothing: after exec() the opener reads the target, its kind and the
// message ids. Targets load on the global pool; a reply to an earlier
// loadTargets() is dropped, and a read that fails says so above the list,
// whose link loads again. GUI thread only.
class TransferOrderDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    enum Mode { ColleagueMode = 0, ServiceStaffMode = 1, GroupServiceMode = 2 };
    static constexpr int kDefaultSelection = 10; // newest messages marked on a choice
    static constexpr int kShownMessages = 100;

    explicit TransferOrderDlg(QWidget *parent = nullptr);
    TransferOrderDlg(int mode, bool singleChoice, bool showExcluded, QWidget *parent);
    ~TransferOrderDlg() override;

    void setExcludedUserIds(const QStringList &ids) { m_excludedIds = ids; }
    void setGroupId(int groupId) { m_groupId = groupId; }
    void loadTargets();
    void setSessionId(const QString &sessionId);

    QStringList &selectedUserIds() { return m_selectedIds; }
    QStringList &selectedMessageIds() { return m_selectedMessageIds; }
    int &selectedKind() { return m_selectedKind; }

    QCalendarWidget *calendar() const { return m_calendar; }

protected slots:
    void ShowMembers(const QString &filter = QString());
    void OnSelMember(const QString &id, bool isAdd);
    void on_pushButtonCancel_clicked();
    void on_pushButtonSend_clicked();
    void on_pushButtonCalendar_clicked();
    void on_calendar_clicked(const QDate &date);
    void on_colleagueTreeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void OnSearchDateMsgsComplete(bool bDefaultSel = false);

private:
    void buildForm();
    void setDate(const QDate &date, bool bDefaultSel);
    void selectLatestMessages(int count);
    void setMessageSelection(bool on);
    // Adds a header row and returns it.
    QTreeWidgetItem *addHeader(const QString &text);
    // Adds a target row under header; false when an excluded person was left out.
    bool addTarget(QTreeWidgetItem *header, int kind, const QString &id, const QString &text, bool person);
    // Makes a service agent known to the context when it does not know the user yet.
    void fileStaffUser(int userId, int organId, const QString &name);

    void onColleaguesFinished(const ApiResponse<OrganMemberBody> &reply);
    void onServiceOrgansFinished(const ApiResponse<OrganInfoExtBody> &reply);
    void onTransferStaffFinished(const ApiResponse<ServiceStaffListBody> &reply);
    void onGroupTransferStaffFinished(const ApiResponse<GroupServiceStaffInfoListBody> &reply);

    QTreeWidget *m_tree = nullptr;
    CReadFailedLine *m_targetsFailed = nullptr; // above the list: a read of the targets failed
    CTRVGraphicsView *m_transcript = nullptr;
    QLabel *m_dayLabel = nullptr;
    QPushButton *m_calendarButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_send = nullptr;

    int m_mode = ColleagueMode;
    int m_selectedKind = 0;
    QStringList m_selectedIds;
    QStringList m_excludedIds;
    QStringList m_selectedMessageIds;
    QMap<int, QList<KXUser *>> m_colleagues;
    QList<OrganInfo> m_serviceOrgans;
    QList<ServiceStaffInfo> m_serviceStaff;
    QList<GroupServiceStaffInfo> m_groupServiceStaff;
    QCalendarWidget *m_calendar = nullptr;
    uint m_dayStart = 0;
    uint m_dayEnd = 0;
    int m_groupId = 0;
    bool m_singleChoice = false;
    bool m_showExcluded = false;
    AnswerGeneration m_loadGeneration;
};
