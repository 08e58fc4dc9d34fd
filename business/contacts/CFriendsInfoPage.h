#pragma once

#include "business/api/records/OrganGroups.h"
#include "business/services/PushMessage.h"
#include "business/widgets/CWidgetBase.h"
#include "platform/core/KXEventMessage.h"
#include "support/kx_base/LaterAnswer.h"

#include <QMap>

#include <memory>

class CFriendGroupPage;
class CFriendsList;
class CNewFriendPage;
class QStackedWidget;
template<typename T>
class ApiResponse;
struct OrganGroupsBody;

// The contacts tab: the contact list on the left and, on the right, a stack
// of pages each made the first time its entry is chosen and kept: the
// new-friend page (entry 1), the tag page (2), the managed and joined
// business groups (3, 4), one contact-group page for every group, and the
// organisation page. Pages of other areas come through IContactsWindows.
//
// Loads the contact groups on the global pool (a failed load is said in the
// list, with a link to load again); everything else runs on the
// GUI thread. Platform and page events arrive through EventMessageReceiver;
// push notices through on_pushMessage, which the owner connects to the
// push-notice receiver.
class CFriendsInfoPage : public CWidgetBase
{
    Q_OBJECT
public:
    explicit CFriendsInfoPage(QWidget *parent = nullptr);

    CFriendsList *friendsList() const { return m_list; }
    QStackedWidget *stack() const { return m_stack; }
    CNewFriendPage *newFriendPage() const { return m_newFriendPage; }
    CFriendGroupPage *groupPage() const { return m_groupPage; }
    QWidget *organPage() const { return m_organPage; }
    QWidget *tagPage() const { return m_tagPage; }
    QWidget *businessGroupsPage(int kind) const { return kind == 0 ? m_managedGroupsPage : m_joinedGroupsPage; }
    int currentItem() const { return m_currentItem; }

signals:
    void sgUpdateFriendApplyCount(bool bShow, int nCount);

public slots:
    // showOffline: the next contact group to open starts on its offline tab.
    void InitFriendsPage(bool showOffline = false);
    void OnItemClicked(int itemID);
    // Entry 1 listing the friend requests waiting for the company (what a
    // friend request's notice opens); nothing without the right to entry 1.
    void showFriendRequests();
    void on_pushMessage(PushMessage msg);

protected slots:
    void getFriendGroupList();
    void setItemCount(int itemID, int count);
    void onEventMessage(uint type, KXEventMessage msg);
    void onShowOrganPage(int groupID, int organID);
    void onUpdateNewFriendCount(int nCount);
    void onJumpToTagPage();
    void onQuitOrganPage(int groupID);
    void onWaitForLoading(bool wait);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void on_GetFriendsGroup_finished(std::unique_ptr<ApiResponse<OrganGroupsBody>> response);
    void openCheckedEntry(const QList<OrganGroups> &groups, int checked);
    // Whether the friend requests were opened while the groups were read and
    // still show; clears the mark.
    bool takeOpenedBeforeGroups();
    void buildForm();
    static bool mayHandleFriendRequests();
    void ensureOrganPage();
    QWidget *ensureBusinessGroupsPage(int kind);
    void showPage(QWidget *page);

    CFriendsList *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
    CNewFriendPage *m_newFriendPage = nullptr;
    CFriendGroupPage *m_groupPage = nullptr;
    QWidget *m_managedGroupsPage = nullptr;
    QWidget *m_joinedGroupsPage = nullptr;
    QWidget *m_organPage = nullptr;
    QWidget *m_tagPage = nullptr;
    int m_currentItem = 1;
    bool m_showApplyCount = true;
    bool m_showOffline = false;
    bool m_openedBeforeGroups = false; // the friend requests, opened while the groups were read
    QMap<int, OrganGroups> m_groupMap;
    AnswerGeneration m_groupsGeneration; // of the latest groups read
};
