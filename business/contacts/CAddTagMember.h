#pragma once

#include "business/api/records/OrganGroups.h"
#include "business/api/records/OrganInfo.h"
#include "business/widgets/CPushButtonCarSeries.h"
#include "business/widgets/CTRVDialogTemplate.h"

#include <QList>
#include <QMap>

#include <functional>
#include <memory>

class CLineEditSearch;
class CPageWidget;
class CReadFailedLine;
class FlowLayout;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
template<typename T>
class ApiResponse;
struct OrganGroupsBody;
struct OrganInfoExtBody;

// A picked organisation along the bottom of the member dialog: its name and
// a small delete button on its top right corner.
using CTagMemberChip = CPushButtonCarSeries<1, 16, 6, qss_btn_orgalltag_del, 1, qss_btn_orgalltag_main>;

// "添加成员": picks friend organisations for one tag. The groups are listed
// on the left (only the customer group "KH" for a price tag), a group's
// organisations on the right ten to a page, filtered on view by the search
// text; picks show as chips and survive changing group, page or filter.
// "确定" accepts; the caller reads getSelectedMembers() and adds them
// itself. Lists come from background requests; a reply for a group or page
// asked for before the latest one is dropped.
class CAddTagMember : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    struct Form
    {
        QFrame *menuFrame = nullptr;
        CLineEditSearch *lineEditSearch = nullptr;
        QListWidget *menuListWidget = nullptr;
        QFrame *memberFrame = nullptr;
        QTreeWidget *memberTreeWidget = nullptr;
        QFrame *selectFrame = nullptr;
        QPushButton *pushButtonAdd = nullptr;
    };

    CAddTagMember(int labelType, QWidget *parent = nullptr);

    // Before exec(): the tag and the organisations never offered.
    void setTag(int labelId, const QList<int> &excludedIds);
    // Appends the picked organisation ids, ascending.
    void getSelectedMembers(QList<int> &ids) const;

    const Form &form() const { return ui; }
    CPageWidget *pager() const { return m_pager; }
    QList<CTagMemberChip *> chips() const;

    // "%1（%2）" with the member count when there is one.
    static QString groupRowText(const OrganGroups &group);

public slots:
    void showGroupMembers();
    void onUpdateMemberPage(int pageIndex);
    void onItemClicked(QListWidgetItem *item);
    void onMembersSelected();
    void onDelMember();
    void on_pushButtonAdd_clicked();

private:
    void on_apiGetGroupList_finished(std::unique_ptr<ApiResponse<OrganGroupsBody>> response);
    void on_apiGetGroupMembers_finished(std::unique_ptr<ApiResponse<OrganInfoExtBody>> response);
    void setupForm(QWidget *content);
    void apiGetGroupList();
    void apiGetGroupMembers(int groupId, int page);
    void showGroupList();
    void addChip(int id, const QString &name);
    void removeChip(int id);

    Form ui;
    CPageWidget *m_pager = nullptr;
    FlowLayout *m_chipLayout = nullptr;
    int m_labelId = 0;
    int m_labelType = 0;
    QList<int> m_excludedIds;
    QList<OrganGroups> m_groups;
    QList<OrganInfo> m_page;
    QMap<int, QWidget *> m_picked;
    bool m_pageTurn = false;
    bool m_refilling = false;  // the list is being rebuilt: its selection changes are not the user's
    int m_memberRequest = 0;   // the latest member request; older replies are dropped
    CReadFailedLine *m_readFailed = nullptr;
    std::function<void()> m_readAgain; // the read that failed last
};
