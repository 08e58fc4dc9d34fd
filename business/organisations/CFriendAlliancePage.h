#pragma once

#include "business/api/records/BusinessGroupInfo.h"
#include "business/widgets/KXItemWidget.h"

#include <QList>
#include <QWidget>

#include <memory>

class CReadFailedLine;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
template<typename T>
class ApiResponse;
struct BusinessGroupBody;

// The contacts area's page of the own organisation's business groups: kind 0
// those it manages, kind 1 those it has joined. InitBusinessGroupPage
// reloads the list in the background; every reload that reads reports the
// list's size through sgUpdateCount(entry, count) with entry 3 (kind 0) or
// 4 (kind 1). A failed reload keeps the rows and the count it had, reports
// no count and says that it failed above the rows (readFailedLine(), whose
// link reloads), never as an empty list; of
// overlapping reloads only the latest one's reply is applied. Rows of groups
// still under review carry "（审核中）". Clicking a group's name opens its
// page in the business web window (UI event 1006), or, while it is under
// review, warns (kind 0) or shows its details read-only (kind 1). GUI thread
// only.
class CFriendAlliancePage : public QWidget
{
    Q_OBJECT
public:
    CFriendAlliancePage(int kind, QWidget *parent = nullptr);
    ~CFriendAlliancePage() override;

    QTreeWidget *tree() const { return m_tree; }
    QFrame *noDataFrame() const { return m_noData; }
    QPushButton *findButton() const { return m_add; }
    QLabel *title() const { return m_title; }
    CReadFailedLine *readFailedLine() const { return m_readFailed; }

signals:
    void sgUpdateCount(int entryType, int count);

public slots:
    void InitBusinessGroupPage();
    void on_pushButtonAdd_clicked();
    void on_alliance_operator(KXItemWidget *row, KXItemWidgetOperator operation);

private:
    void on_apiGetBusinessGroups_finished(std::unique_ptr<ApiResponse<BusinessGroupBody>> response);
    void buildForm();
    void showGroupList();
    void updateEmptyView();
    bool isPending(const BusinessGroupInfo &group) const;
    int entryType() const;
    QString menuCode() const;

    int m_kind = 0;
    QList<BusinessGroupInfo> m_groups;
    quint64 m_requestSeq = 0;
    QLabel *m_title = nullptr;
    QPushButton *m_add = nullptr;
    QTreeWidget *m_tree = nullptr;
    QFrame *m_noData = nullptr;
    QLabel *m_empty = nullptr;
    CReadFailedLine *m_readFailed = nullptr;
};
