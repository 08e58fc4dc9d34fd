#pragma once

#include "business/api/records/CimOrganInfo.h"
#include "business/api/records/FriendInfo.h"
#include "business/api/records/GroupMemberLable.h"
#include "business/contacts/CFriendGroupPageForm.h"
#include "business/widgets/CPushButtonCarSeries.h"
#include "business/widgets/CWidgetBase.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class CPageWidget;
class CReadFailedLine;
class FlowLayout;
class QLightBoxWidget;
template<typename T>
class ApiResponse;
struct CimOrganBody;
struct GroupMemberBody;
struct OrganMemberBody;
class WriteVerdict;

// One contact group of the own organisation: its friend organisations page
// by page (filtered by keyword, area and tags) and, for a customer ("KH") or
// supplier ("GYS") group, its offline organisations on a second tab. One
// page serves every group in turn (InitGroupPage).
//
// Queries run on the global pool; their replies come back to the slots on
// the GUI thread. A reply is shown only when it answers the latest query of
// its kind for the group on show: a late reply for another group or for an
// earlier query is dropped. A list whose read failed says so in place of
// its rows, with a link that reads the same page again. The delete of an offline organisation runs on
// the pool too; its row stays disabled until the answer, and a delete the
// server took reloads the first page.
class CFriendGroupPage : public CWidgetBase
{
    Q_OBJECT
public:
    using TagButton = CPushButtonCarSeries<0, 16, 6, qss_btn_orgalltag_del, 1, qss_btn_orgalltag_main>;

    explicit CFriendGroupPage(QWidget *parent = nullptr);
    ~CFriendGroupPage() override;

    // Shows the group and starts its first load; showOffline opens a customer
    // group on its offline tab.
    void InitGroupPage(int groupID, bool showOffline);

    int groupId() const { return m_groupID; }
    QString groupCode() const { return m_groupCode; }
    const CFriendGroupPageForm &form() const { return *ui; }
    CPageWidget *pageWidget() const { return m_pageWidget; }
    QLightBoxWidget *loadingPage() const { return m_loadingPage; }
    TagButton *tagButton(int labelId) const { return m_tagButtons.value(labelId); }
    CReadFailedLine *membersFailedLine() const { return m_membersFailed; }
    CReadFailedLine *offlineFailedLine() const { return m_offlineFailed; }

signals:
    void sgJumpToOrganPage(int groupID, int organID);
    void sgUpdateGroupCount(int groupID, int count);
    void sgLoadingFinished(bool finished); // false when a first load starts, true when it is handled

public slots:
    void getCimOrgans(int pageIndex = 1);
    // With enable, also emits sgLoadingFinished(!show).
    void showLoadingPage(bool show, bool enable = false);
    void getGroupMember(int pageIndex = 1, bool init = false);
    void onItemClicked(bool check);
    void onOfflineItemClick(int type, QWidget *item);
    void on_pushButtonFriends_clicked();
    void on_pushButtonOffline_clicked();
    void on_pushButtonSearch_clicked();
    void on_pushButtonImportOffline_clicked();
    void on_pushButtonSearchOffline_clicked();
    void on_pushButtonModifyOffline_clicked();
    void on_pushButtonResetSearch_clicked();
    void on_pushButtonResetSearch_2_clicked();
    void onMemberOperator(int type, QWidget *pItem);
    void onUpdateMemberPage(int index);
    void onUpdateGroupCount();

private:
    void ongetGroupMemberfinished(std::unique_ptr<ApiResponse<GroupMemberBody>> response);
    void onGetCimOrganListFinished(std::unique_ptr<ApiResponse<CimOrganBody>> response);
    void onGetMemberChatUserFinished(std::unique_ptr<ApiResponse<OrganMemberBody>> response);
    void buildOwnWidgets();
    void setGroup(int groupID, bool showOffline);
    void showMembers();
    void showTags();
    void showOfflineOrgans();
    // The list of a tab in place of its rows and its no-data panel.
    void showMembersFailed(const WriteVerdict &verdict, int pageIndex);
    void showOfflineFailed(const WriteVerdict &verdict, int pageIndex);
    void getChatUser(int friendOrganID);
    void resetFilters();
    void setPager(int total, int page);
    void takeOfflineOrgans(const QList<CimOrganInfo> &organs);
    // opener stays off while the dialog's save is out.
    void editOfflineOrgan(const QString &title, const CimOrganInfo &organ, int reloadPage, QWidget *opener);
    // Tags a query with the group and a new number of its kind; current()
    // tells whether a reply so tagged still answers the latest such query.
    QVariantMap stamp(quint64 &sequence) const;
    bool current(const QVariantMap &userMap, quint64 sequence) const;
    void showFirstMembers(const ApiResponse<GroupMemberBody> &response, bool offlineTab);
    void firstReadDone(); // one of the first load's reads answered

    std::unique_ptr<CFriendGroupPageForm> ui;
    int m_groupID = 0;
    QString m_groupCode;
    int m_memberCount = -1;
    int m_offlineCount = -1;
    bool m_searched = false;
    QList<FriendInfo> m_members;
    QMap<int, GroupMemberLable> m_labels;
    QMap<int, CimOrganInfo> m_offlineOrgans;
    QMap<int, TagButton *> m_tagButtons;
    QList<int> m_selectedTags;
    CPageWidget *m_pageWidget = nullptr;
    QLightBoxWidget *m_loadingPage = nullptr;
    CReadFailedLine *m_membersFailed = nullptr;
    CReadFailedLine *m_offlineFailed = nullptr;
    int m_membersFailedPage = 1; // what the failure lines read again
    int m_offlineFailedPage = 1;
    FlowLayout *m_priceTagLayout = nullptr;
    FlowLayout *m_customTagLayout = nullptr;
    quint64 m_memberSequence = 0;  // of the latest member query or first load
    quint64 m_offlineSequence = 0; // of the latest offline query
    int m_firstReadsOut = 0;       // reads of the first load still out
};
