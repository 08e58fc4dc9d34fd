/*
 * Ties the contact list to a stack of pages: a choice in the list reaches OnItemClicked, which
 * makes the page if needed, brings it to the front and has it load. InitFriendsPage starts a read
 * of the contact groups, whose answer goes to DataContext, then to the list, and then opens the
 * checked entry or a fallback. m_showOffline carries the wish for the offline tab across that read
 * until a group page uses it up. While the list is searching, the id it sends is an organisation's
 * and leads to the organisation page instead.
 */
#include "business/contacts/CFriendsInfoPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/contacts/CFriendGroupPage.h"
#include "business/contacts/CFriendsList.h"
#include "business/contacts/CNewFriendPage.h"
#include "business/contacts/IContactsWindows.h"
#include "business/context/DataContext.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"

#include <QFrame>
#include <QGridLayout>
#include <QMetaMethod>
#include <QStackedWidget>

namespace {

// A group opens the contact-group page only if its code is listed here; OnItemClicked shows no
// page for another code.
const QStringList kGroupCodes{QStringLiteral("KH"), QStringLiteral("GYS"), QStringLiteral("TH"),
                              QStringLiteral("HB"), QStringLiteral("WLJR"), QStringLiteral("QT")};

enum UIEvent : uint { RefreshOfflineList = 1015, ShowOfflineList = 1016 };

// The signature is normalised first because Qt stores it that way; extra spaces would otherwise
// make the lookup fail. The object must not be null.
bool hasMethod(QObject *object, const char *signature)
{
    return object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// Pages of other areas are reached by the names of their signals and slots,
// each only when the page has it (see IContactsWindows).
void connectIfPresent(QObject *page, const char *signal, QObject *receiver, const char *slot)
{
    // "2" and "1" are the prefixes that Qt's SIGNAL() and SLOT() macros put before a signature.
    // Only the signal is checked here: a misspelt or renamed slot still compiles, and the
    // connection fails at run time.
    if (hasMethod(page, signal))
        QObject::connect(page, QByteArray("2") + signal, receiver, QByteArray("1") + slot);
}

// Takes the bare method name and adds the parentheses for the check, so it reaches only methods
// that can be called without arguments.
void callIfPresent(QObject *page, const char *name)
{
    if (hasMethod(page, QByteArray(name) + "()"))
        QMetaObject::invokeMethod(page, name);
}

} // namespace

CFriendsInfoPage::CFriendsInfoPage(QWidget *parent) : CWidgetBase(parent)
{
    // Must come first, since it makes the list that is connected below. Nothing is read here;
    // loading starts with InitFriendsPage.
    buildForm();
    connect(m_list, &CFriendsList::sgItemSelect, this, &CFriendsInfoPage::OnItemClicked);
    connect(m_list->groupsFailedLine(), &CReadFailedLine::sgRetry, this, &CFriendsInfoPage::getFriendGroupList);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            &CFriendsInfoPage::onEventMessage);
}

void CFriendsInfoPage::buildForm()
{
    setObjectName(QStringLiteral("friendsinfopage"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1015, 709);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameMain"));
    frame->setStyleSheet(QStringLiteral(".QFrame{background-color:#ffffff;border:0px;}"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    grid->addWidget(frame, 0, 0);
    auto *inner = new QGridLayout(frame);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_list = new CFriendsList(frame);
    m_list->setObjectName(QStringLiteral("framefriendslist"));
    m_list->setMinimumSize(170, 0);
    // Minimum and maximum width are both 170, which fixes the list's width. 16777215 is Qt's
    // largest widget size, so the height stays unlimited.
    m_list->setMaximumSize(170, 16777215);
    inner->addWidget(m_list, 0, 0, 2, 1);
    m_stack = new QStackedWidget(frame);
    m_stack->setObjectName(QStringLiteral("stackedWidgetFriendsInfo"));
    inner->addWidget(m_stack, 1, 1);
}

// A position that isn't a number converts to 0 and gives no right. CFriendsList's constructor
// tests the same condition to show entry 1, so the two have to change together.
bool CFriendsInfoPage::mayHandleFriendRequests()
{
    return DataContext::getMyself().isMain != 0 || DataContext::getLoginResp().organEmployee.position.toInt() == 1;
}

void CFriendsInfoPage::InitFriendsPage(bool showOffline)
{
    // Has to come before m_showOffline is set: clearing a search text makes the list select its
    // checked entry at once, and a group page opened that way would use up the flag before the
    // groups are read.
    m_list->setSearching(false);
    m_showOffline = showOffline;
    getFriendGroupList();
}

void CFriendsInfoPage::getFriendGroupList()
{
    // The friend requests need no groups: their page shows while the groups
    // are read, however long the service takes to answer.
    const int checked = m_list->checkedItem();
    if (!m_stack->currentWidget() && !m_showOffline && (checked == 1 || checked < 0) && mayHandleFriendRequests()) {
        OnItemClicked(1);
        // OnItemClicked(1) may return without opening anything, for instance when the module isn't
        // visible, so the mark is taken from what the stack really shows.
        m_openedBeforeGroups = m_stack->currentWidget() != nullptr;
    }
    // Only the latest read counts: an older one, failed or not, arriving
    // after it changes nothing.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // The groups listed before stay; the entry checked
                            // still shows its own page rather than none.
                            m_list->showGroupsFailed(verdict);
                            if (!takeOpenedBeforeGroups())
                                openCheckedEntry({}, m_list->checkedItem());
                        })
            .about(m_groupsGeneration.next())
            .fetchTo(
                    []() {
                        auto response = std::make_unique<ApiResponse<OrganGroupsBody>>();
                        ApiService::instance()->getDefaultOrganGroups(response.get());
                        return response;
                    },
                    &CFriendsInfoPage::on_GetFriendsGroup_finished);
}

void CFriendsInfoPage::on_GetFriendsGroup_finished(std::unique_ptr<ApiResponse<OrganGroupsBody>> response)
{
    const QList<OrganGroups> groups = response->getBody().organGroups;
    const int checked = m_list->checkedItem();
    for (const OrganGroups &group : groups)
        m_groupMap.insert(group.id, group);
    // Must precede initGroupItems, which has setItemDataCount take the group names from
    // DataContext, and precede the opening of an entry, which looks its group up there.
    DataContext::setGroups(m_groupMap);
    m_list->initGroupItems(groups);
    if (!takeOpenedBeforeGroups())
        openCheckedEntry(groups, checked);
}

bool CFriendsInfoPage::takeOpenedBeforeGroups()
{
    // Opened already and still shown: opening it again would read its
    // requests a second time.
    const bool opened = m_openedBeforeGroups && m_newFriendPage && m_stack->currentWidget() == m_newFriendPage
                        && m_list->checkedItem() == 1;
    // The mark counts for one answer only. Left set, it could keep a later reload from opening the
    // checked entry again.
    m_openedBeforeGroups = false;
    return opened;
}

// Chooses the entry in this order: the checked one, entry 1 if the user has the right to it, the
// first group, else none.
void CFriendsInfoPage::openCheckedEntry(const QList<OrganGroups> &groups, int checked)
{
    m_currentItem = checked;
    if (m_currentItem < 0)
        m_currentItem = mayHandleFriendRequests() ? 1 : (groups.isEmpty() ? -1 : groups.first().id);
    // A wish for the offline tab overrides the choice. With entry 2 checked and a KH group of id
    // 57, entry 57 is opened and the group page starts on its offline tab.
    for (const OrganGroups &group : groups) {
        if (m_showOffline && group.groupCode == QLatin1String("KH"))
            m_currentItem = group.id;
    }
    // With nothing to open (no entry checked, no right to entry 1 and no
    // group), nothing is opened or selected.
    if (m_currentItem >= 0)
        OnItemClicked(m_currentItem);
}

// Pages are added on first showing. addWidget makes the stack the page's parent, which gives an
// owner to those created without one.
void CFriendsInfoPage::showPage(QWidget *page)
{
    if (m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

void CFriendsInfoPage::OnItemClicked(int itemID)
{
    // A search result sends an organisation's id, which could equal an entry's id, so this test
    // has to come before any use of the number as an entry.
    if (m_list->isSearching()) {
        onShowOrganPage(-1, itemID);
        return;
    }
    // The list sends -1 when a search is cleared while no entry is checked.
    if (itemID < 0)
        return;
    // Needed for calls that don't come from a click. Checking a button in code emits no idClicked,
    // so this doesn't lead back here.
    if (m_list->checkedItem() != itemID)
        m_list->setCheckedItem(itemID);
    m_currentItem = itemID;
    switch (itemID) {
    case 1:
        if (!DataContext::getLoginResp().moduleVisible.contains(QLatin1Char('4')) || !mayHandleFriendRequests())
            return;
        if (!m_newFriendPage) {
            m_newFriendPage = new CNewFriendPage;
            connect(m_newFriendPage, &CNewFriendPage::sgAddFriend, this, &CFriendsInfoPage::getFriendGroupList);
        }
        m_newFriendPage->InitPage();
        showPage(m_newFriendPage);
        // Opening the requests clears their count. The flag has to be off before the update, and
        // the branch returns instead of breaking, because the last line of this method turns the
        // flag on again.
        m_showApplyCount = false;
        onUpdateNewFriendCount(0);
        return;
    case 2:
        if (!m_tagPage)
            m_tagPage = IContactsWindows::current()->createPage(IContactsWindows::Page::Tags);
        showPage(m_tagPage);
        callIfPresent(m_tagPage, "apiGetTagList");
        break;
    case 3:
    case 4: {
        QWidget *page = ensureBusinessGroupsPage(itemID == 3 ? 0 : 1);
        showPage(page);
        callIfPresent(page, "InitBusinessGroupPage");
        break;
    }
    default: {
        const OrganGroups group = DataContext::getGroup(itemID);
        if (kGroupCodes.contains(group.groupCode)) {
            // One page serves every group, so its connections are made once, and InitGroupPage
            // below switches it to the chosen group.
            if (!m_groupPage) {
                m_groupPage = new CFriendGroupPage;
                connect(m_groupPage, &CFriendGroupPage::sgJumpToOrganPage, this, &CFriendsInfoPage::onShowOrganPage);
                connect(m_groupPage, &CFriendGroupPage::sgUpdateGroupCount, this, &CFriendsInfoPage::setItemCount);
                connect(m_groupPage, &CFriendGroupPage::sgLoadingFinished, this, &CFriendsInfoPage::onWaitForLoading);
            }
            showPage(m_groupPage);
            m_groupPage->InitGroupPage(itemID, m_showOffline);
            // The wish holds for one opening. Left set, the next group chosen would start on its
            // offline tab too.
            m_showOffline = false;
        }
        break;
    }
    }
    m_showApplyCount = true;
}

void CFriendsInfoPage::showFriendRequests()
{
    OnItemClicked(1);
    // OnItemClicked(1) can leave another page in front, so the requests are asked for only when
    // their page is the one shown.
    if (m_newFriendPage && m_stack->currentWidget() == m_newFriendPage)
        m_newFriendPage->showFriendRequests();
}

void CFriendsInfoPage::ensureOrganPage()
{
    if (m_organPage)
        return;
    m_organPage = IContactsWindows::current()->createPage(IContactsWindows::Page::Organisation);
    // These slots are found by name at run time. InitFriendsPage() matches although the slot has a
    // parameter, because moc also registers the form without the defaulted argument.
    connectIfPresent(m_organPage, "sgUpdateGroupMember()", this, "InitFriendsPage()");
    connectIfPresent(m_organPage, "sgJumpTagPage()", this, "onJumpToTagPage()");
    connectIfPresent(m_organPage, "sgJumpGroupPage(int)", this, "onQuitOrganPage(int)");
    m_stack->addWidget(m_organPage);
}

QWidget *CFriendsInfoPage::ensureBusinessGroupsPage(int kind)
{
    // A reference to the member itself, so the assignment below stores the new page in the right
    // field. Kind 0 is the managed groups (entry 3) and any other kind the joined ones (entry 4).
    QWidget *&page = kind == 0 ? m_managedGroupsPage : m_joinedGroupsPage;
    if (!page) {
        page = IContactsWindows::current()->createPage(kind == 0 ? IContactsWindows::Page::ManagedGroups
                                                                 : IContactsWindows::Page::JoinedGroups);
        connectIfPresent(page, "sgUpdateCount(int,int)", this, "setItemCount(int,int)");
        // Made early for the list's counts, the page joins the stack when its
        // entry is opened (showPage): the stack shows the first page it is
        // given, which put this title over the page of another entry.
        page->setParent(m_stack);
        page->hide();
    }
    return page;
}

// groupID -1: an organisation found by the list's search, shown with group 0
// and without changing the checked entry.
void CFriendsInfoPage::onShowOrganPage(int groupID, int organID)
{
    if (groupID >= 0 && m_list->checkedItem() != groupID)
        m_list->setCheckedItem(groupID);
    ensureOrganPage();
    showPage(m_organPage);
    if (hasMethod(m_organPage, "loadOrganInfo(int,int)"))
        QMetaObject::invokeMethod(m_organPage, "loadOrganInfo", Q_ARG(int, qMax(0, groupID)), Q_ARG(int, organID));
}

void CFriendsInfoPage::onQuitOrganPage(int groupID)
{
    // Leaving the search clears its text, and the list then selects its checked entry, which opens
    // that page. The group id is therefore used only outside a search.
    if (m_list->isSearching())
        m_list->setSearching(false);
    else
        OnItemClicked(groupID);
}

void CFriendsInfoPage::onJumpToTagPage()
{
    // Without this first, OnItemClicked would take the 2 for the id of an organisation found by
    // the search.
    m_list->setSearching(false);
    OnItemClicked(2);
}

void CFriendsInfoPage::setItemCount(int itemID, int count)
{
    m_list->setItemDataCount(itemID, count);
}

// While the requests are open the list gets 0, but the signal still carries the real number with
// the flag: a count of 3 goes out as (false, 3).
void CFriendsInfoPage::onUpdateNewFriendCount(int nCount)
{
    m_list->setItemDataCount(1, m_showApplyCount ? nCount : 0);
    emit sgUpdateFriendApplyCount(m_showApplyCount, nCount);
}

// The value is the enabled state itself: false locks the list and true frees it again.
void CFriendsInfoPage::onWaitForLoading(bool wait)
{
    m_list->setEnabled(wait);
}

// A type that isn't a number becomes 0 and matches no branch. Branches that go through
// InitFriendsPage also end a running search and reload the groups.
void CFriendsInfoPage::on_pushMessage(PushMessage msg)
{
    const int type = msg.busiType.toInt();
    const auto refreshNewFriends = [this] {
        // A page not made yet needs no refresh, as OnItemClicked calls InitPage when it first
        // opens it.
        if (m_newFriendPage)
            m_newFriendPage->InitPage();
    };
    if (type == 4001 || type == 5002) {
        refreshNewFriends();
    } else if (type == 4002) {
        InitFriendsPage(false);
        refreshNewFriends();
    } else if (type == 5001 || (type >= 5003 && type <= 5007)) {
        InitFriendsPage(false);
        if (m_managedGroupsPage)
            callIfPresent(m_managedGroupsPage, "InitBusinessGroupPage");
    } else if ((type == 8007 || type == 8011) && m_joinedGroupsPage) {
        callIfPresent(m_joinedGroupsPage, "InitBusinessGroupPage");
    }
}

void CFriendsInfoPage::onEventMessage(uint type, KXEventMessage)
{
    if (type == RefreshOfflineList) {
        // The one group page may be showing another group by now, and the event concerns only the
        // KH group's list.
        if (m_groupPage && m_groupPage->groupCode() == QLatin1String("KH"))
            m_groupPage->getCimOrgans(1);
    } else if (type == ShowOfflineList) {
        const QMap<int, OrganGroups> groups = DataContext::getGroups();
        // The map is walked in order of group id and the loop ends at the first KH group, whether
        // or not there is a page to set up.
        for (const OrganGroups &group : groups) {
            if (group.groupCode != QLatin1String("KH"))
                continue;
            if (group.id > 0 && m_groupPage)
                m_groupPage->InitGroupPage(group.id, true);
            break;
        }
    }
}

void CFriendsInfoPage::showEvent(QShowEvent *)
{
    // Both pages are made and loaded at every showing of the tab, even if their entries are never
    // opened, because their sgUpdateCount signals supply the counts in the list.
    for (int kind : {0, 1})
        callIfPresent(ensureBusinessGroupsPage(kind), "InitBusinessGroupPage");
}
