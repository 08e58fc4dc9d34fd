#include "business/chat/CMsgChatList.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/api/records/ServiceSessionListBody.h"
#include "business/chat/ChatListItemWidget.h"
#include "business/chat/CListItemWidgetData.h"
#include "business/chat/ConversationViews.h"
#include "business/chat/CStickMsgItem.h"
#include "business/chat/SessionDetailQueue.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/ListedSessions.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionOperations.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/conversation/RosterProvider.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QCursor>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The staff's service rooms as the pool fetched them, with the customers
// the context did not know (by database id) when the fetch began.
struct ServiceSessionsFetch
{
    QList<ServiceSession> records;
    QList<KXUser> users;
    WriteVerdict verdict = WriteVerdict::noAnswer(); // whether the rooms read
};

ServiceSessionsFetch fetchServiceSessions(QSet<int> known)
{
    ServiceSessionsFetch fetched;
    ApiResponse<ServiceSessionListBody> response;
    ApiService::instance()->getServiceSessionList(&response);
    fetched.verdict = WriteVerdict::of(response);
    if (!fetched.verdict.isAgreed())
        return fetched;
    for (const ServiceSession &record : response.getBody().list) {
        if (record.roomId.isEmpty())
            continue;
        fetched.records << record;
        if (record.userId < 1 || known.contains(record.userId))
            continue;
        known.insert(record.userId);
        if (std::optional<KXUser> user = RosterProvider::fetchUserByDbId(record.userId))
            fetched.users << *user;
    }
    return fetched;
}

// On the GUI thread: the rooms' sessions, the context's own where it has
// them, new objects otherwise (loadSessions files and frees those).
QList<ChatSession *> applyServiceSessions(const ServiceSessionsFetch &fetched)
{
    RosterProvider *roster = RosterProvider::instance();
    for (const KXUser &user : fetched.users)
        roster->fileUser(user, QString());
    QList<ChatSession *> sessions;
    for (const ServiceSession &record : fetched.records) {
        ChatSession *session = ChatSession::getSession(record.roomId);
        if (!session) {
            session = new ChatSession;
            session->setType(KXSessionRoom);
            session->setID(record.roomId);
            // Milliseconds, as every session's last time.
            session->setLastTime(quint64(std::max(record.userLastMsgTime, record.csLastMsgTime)));
        }
        session->setUserDBId(QString::number(record.userId));
        session->setNick(record.nickName);
        session->setOrganShotName(record.organAbbr);
        session->setOrganId(QString::number(record.organId));
        if (KXUser *user = roster->knownUserByDbId(record.userId)) {
            session->setAvatar(user->getAvatar());
            if (record.isSelf != 0) {
                session->setBuid(record.buID.isEmpty() ? user->getID() : record.buID);
                session->setUnionId(QString::number(record.grpID));
            }
        }
        sessions.append(session);
    }
    return sessions;
}

bool containsAll(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (!text.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool isOwnUser(const QString &userId)
{
    return !userId.isEmpty() && userId == IChatShell::current()->myself().buId;
}

} // namespace

CMsgChatList::CMsgChatList(QWidget *parent, const MsgChatListSettings &settings)
    : CChatListBase(parent)
    , m_settings(settings)
{
    m_updateTimer.setInterval(m_settings.detailDelayMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &CMsgChatList::on_updateTimeOut);
    connect(searchEdit(), &QLineEdit::textChanged, this, &CMsgChatList::onSearchItem);
    initList();

    m_sharedManager = new QtListItemWidgetSharedManager(list());
    m_sharedManager->setItemUseSharedHandler([](QListWidgetItem *item) {
        auto *row = dynamic_cast<CKXListItem *>(item);
        return row && (row->getItemType() == ItemConversation || row->getItemType() == ItemGroupRoom);
    });
    CKXList *rows = list();
    m_sharedManager->setItemWidgetFactory([rows](QListWidgetItem *item) -> QWidget * {
        return item ? new ChatListItemWidget(rows) : nullptr;
    });
    m_sharedManager->setItemWidgetDataHandler([](QListWidgetItem *item, QWidget *widget) {
        auto *row = dynamic_cast<CKXListItem *>(item);
        auto *content = qobject_cast<ChatListItemWidget *>(widget);
        if (!row || !content || row->getSessionID().isEmpty())
            return;
        content->setListItem(row);
        content->updateContent();
    });
}

CMsgChatList::~CMsgChatList()
{
    m_detailQueue.cancel();
    // The provider reads this list's rows.
    installListedSessions({});
    delete m_servicePhoneWnd;
}

void CMsgChatList::initList()
{
    m_itemData = new CListItemWidgetData;
    list()->setItemData(m_itemData);
    list()->setDrawExtraMark(true);

    const bool singleGroup = !KXConfiger::instance()->getSingleGroup().isEmpty();
    if ((!singleGroup || DataContext::organType() == TRV_ORGANIZE_SCOPE_FIRST) && !DataContext::isServiceStaff()) {
        addServiceItem();
        getServiceSession(LaterAnswer(this).answer<QString>(
                [](const QString &) {}, [this](const QString &sessionId) { onServiceSessionFound(sessionId); }));
    }

    auto *strip = new QWidget(mainFrame());
    strip->setObjectName(QStringLiteral("AnnMain"));
    strip->setStyleSheet(QStringLiteral("background-color: rgb(255, 249, 212);"));
    auto *grid = new QGridLayout(strip);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(10, 0, 0, 0);
    mainLayout()->insertWidget(1, strip);
    const ConversationViews &views = ConversationViews::current();
    if (views.announcement) {
        m_announcement = views.announcement(strip);
        m_announcement->setObjectName(QStringLiteral("msgAnnouncement"));
        m_announcement->setFixedHeight(30);
        m_announcement->hide();
        grid->addWidget(m_announcement, 0, 0);
        if (views.updateAnnouncement) {
            QWidget *announcement = m_announcement;
            auto update = views.updateAnnouncement;
            connect(this, &CMsgChatList::sg_Show, announcement, [update, announcement] { update(announcement); });
        }
    }

    m_sessionsFailed = new CReadFailedLine(mainFrame());
    m_sessionsFailed->setObjectName(QStringLiteral("sessionsReadFailed"));
    m_sessionsFailed->hide();
    mainLayout()->insertWidget(2, m_sessionsFailed);
    connect(m_sessionsFailed, &CReadFailedLine::sgRetry, this, &CMsgChatList::loadSessionList);

    connect(list()->verticalScrollBar(), &QScrollBar::valueChanged, this, &CMsgChatList::on_scrollbarValueChanged);
    loadSessionList();
}

QList<ChatSession *> CMsgChatList::listedSessions()
{
    QList<ChatSession *> sessions;
    for (void *object : contextService()->GetSpecificList(QStringLiteral("Session"))) {
        auto *session = static_cast<ChatSession *>(static_cast<KXSession *>(object));
        if (!session || session->isHidden() || !isListedKind(session))
            continue;
        sessions.append(session);
    }
    return sessions;
}

void CMsgChatList::loadSessionList()
{
    if (DataContext::isServiceStaff()) {
        // Fetched on the pool, applied here: the rooms may be sessions the
        // context holds.
        // The rooms are what this list shows: a list closed meanwhile files
        // none. A read that fails says so above the list, whose link reads
        // again.
        m_sessionsFailed->hide();
        ReadAnswer::inPlace(this, m_sessionsFailed->shows(QStringLiteral("会话列表")))
                .fetch([known = RosterProvider::instance()->knownDbIds()] { return fetchServiceSessions(known); },
                       [this](const ServiceSessionsFetch &fetched) {
                           loadSessions(applyServiceSessions(fetched));
                       });
        return;
    }
    loadSessions(listedSessions());
}

void CMsgChatList::loadSessions(QList<ChatSession *> sessions)
{
    ensureSystemPushSession();
    std::stable_sort(sessions.begin(), sessions.end(), [](ChatSession *a, ChatSession *b) {
        return a->getLastTime() > b->getLastTime();
    });
    int detailed = 0;
    for (ChatSession *session : qAsConst(sessions)) {
        if (session->isHidden())
            continue;
        addSessionItem(session);
        if (detailed < m_settings.detailBatch) {
            ++detailed;
            if (ChatSession::getSession(session->getID()))
                m_detailQueue.start(session->getID());
        }
    }
    // Objects the context does not hold are filed as copies and freed here:
    // afterwards only the context's objects are used. An object given twice
    // is freed once.
    QSet<ChatSession *> freed;
    for (ChatSession *session : qAsConst(sessions)) {
        if (freed.contains(session) || contextService()->GetSession(session->getID()) == session)
            continue;
        if (!contextService()->GetSession(session->getID()))
            contextService()->OnAddSession(*session);
        freed.insert(session);
        delete session;
    }
    installListedSessions([this] { return collectSessionSnapshots(); });
}

QList<ChatSession *> CMsgChatList::collectSessionSnapshots()
{
    QList<ChatSession *> sessions;
    for (int row = 0; row < list()->count(); ++row) {
        auto *item = dynamic_cast<CKXListItem *>(list()->item(row));
        if (!item || item->isHidden() || item->getStickRank() > 0 || item->getSessionID().isEmpty())
            continue;
        ChatSession *session = ChatSession::getSession(item->getSessionID());
        if (!session || session->busiType() == SessionPlain || session->busiType() == SessionPush)
            continue;
        if (auto *widget = qobject_cast<ChatListItemWidget *>(item->getWidget()))
            session->setPic(widget->grabAvatar());
        sessions.append(session);
    }
    return sessions;
}

int CMsgChatList::detailTasksQueued() const
{
    return m_detailQueue.queued();
}

void CMsgChatList::onServiceSessionFound(const QString &sessionId)
{
    if (sessionId.isEmpty())
        return;
    if (CKXListItem *row = getServiceItem())
        row->setSessionID(sessionId);
}

void CMsgChatList::on_scrollbarValueChanged(int)
{
    m_updateTimer.stop();
    m_updateTimer.start();
}

void CMsgChatList::on_updateTimeOut()
{
    m_updateTimer.stop();
    QListWidgetItem *top = list()->itemAt(QPoint(0, 0));
    int qualified = 0;
    for (int row = top ? list()->row(top) : list()->count(); row < list()->count() && qualified < m_settings.detailBatch;
         ++row) {
        auto *item = dynamic_cast<CKXListItem *>(list()->item(row));
        if (!item || item->getSessionID().isEmpty() || item->getItemType() == ItemService || item->isHidden())
            continue;
        ++qualified;
        auto *session = static_cast<ChatSession *>(findSession(item->getSessionID()));
        if (session && !session->isDetailLoad())
            m_detailQueue.start(session->getID());
    }
}

void CMsgChatList::onStickItem(bool bStick)
{
    list()->setListItemStick(list()->currentRow(), bStick);
    if (auto *item = dynamic_cast<CKXListItem *>(list()->currentItem())) {
        if (auto *widget = qobject_cast<ChatListItemWidget *>(item->getWidget()))
            widget->setMaskVisible(bStick);
    }
}

void CMsgChatList::onSearchItem(QString text)
{
    m_searchKeys = text.split(QLatin1Char(' '));
    for (CKXListItem *item : qAsConst(m_sessionItems))
        item->setHidden(isItemFilteredOut(item));
    m_sharedManager->refreshWidgets();
}

bool CMsgChatList::isItemFilteredOut(CKXListItem *item)
{
    auto *session = static_cast<ChatSession *>(findSession(item->getSessionID()));
    if (!session || session->isHidden())
        return true;
    if (session->busiType() == SessionPush)
        return !containsAll(m_itemData->getTitle(item), m_searchKeys);
    return !(containsAll(session->getName(), m_searchKeys) || containsAll(session->organShotName(), m_searchKeys)
             || containsAll(session->unionName(), m_searchKeys));
}

CKXListItem *CMsgChatList::createListItem(const QString &sessionId)
{
    auto *item = new CKXListItem;
    item->setSessionID(sessionId);
    return item;
}

void CMsgChatList::showEvent(QShowEvent *event)
{
    emit sg_Show();
    requestStickOrgan();
    emit sg_notifyMsgNumber();
    CChatListBase::showEvent(event);
}

CKXListItem *CMsgChatList::closeCurrentSession()
{
    auto *row = dynamic_cast<CKXListItem *>(list()->currentItem());
    if (row && row->getItemType() != ItemReserved) {
        if (ChatSession *session = ChatSession::getSession(row->getSessionID())) {
            session->setInc(0);
            session->setIsHidden(true);
            contextService()->OnUpdateSession(*session, KXSessionUpdate::Name);
            emit sg_notifyMsgNumber();
        }
        emit sg_closeSession(row);
    }
    m_currentItem = dynamic_cast<CKXListItem *>(list()->currentItem());
    return m_currentItem;
}

void CMsgChatList::selectListItem(CKXListItem *item)
{
    m_currentItem = item;
    markCurrentSessionRead();
    emit sg_notifyMsgNumber();
}

int CMsgChatList::getTotalUnreadCount()
{
    markCurrentSessionRead();
    list()->viewport()->update();
    int total = 0;
    for (CKXListItem *item : qAsConst(m_sessionItems)) {
        if (!item->isHidden())
            total += m_itemData->getUnreadCount(item);
    }
    if (CKXListItem *service = getServiceItem()) {
        if (ChatSession *session = ChatSession::getSession(service->getSessionID()))
            total += int(session->getInc());
    }
    return total;
}

void CMsgChatList::clearCurrentItem()
{
    m_currentItem = nullptr;
    list()->setCurrentItem(nullptr);
}

bool CMsgChatList::isListedKind(const ChatSession *session)
{
    // Each edition reaches its customer service through the fixed row.
    const int excluded = KXConfiger::instance()->getSingleGroup().isEmpty() ? SessionService : SessionGroupService;
    const SessionBusiType kind = session->busiType();
    return kind != SessionPlain && kind != excluded && !(kind == SessionPush && session->subType() == 0);
}

void CMsgChatList::moveToTop(CKXListItem *item)
{
    item->setHidden(false);
    list()->setListItemMsgTop(list()->row(item));
    list()->scrollToTop();
}

void CMsgChatList::reopen(CKXListItem *item, ChatSession *session)
{
    item->setHidden(false);
    session->setIsHidden(false);
    loadSessionDetail(session->getID(), true);
    m_sharedManager->refreshWidgets();
}

void CMsgChatList::onEventMessage(uint type, KXEventMessage msg)
{
    CChatListBase::onEventMessage(type, msg);
    if (type == IChatShell::AgentUpdated) {
        requestStickOrgan();
        return;
    }
    ChatSession *session = ChatSession::getSession(msg.getID());
    if (!session)
        return;
    CKXListItem *row = findSessionItem(session->getID());
    switch (type) {
    case KXPlatformEvent::MessageAdded: {
        KXMessage *message = session->getMessage(msg.getInfoString());
        if (!message || !message->getIsShow())
            return;
        // A message the user sent from another client leaves a closed
        // conversation closed.
        if (session->isHidden() && isOwnUser(message->getSenderId()))
            return;
        // A session of no listed kind (the customer-service room before the
        // fixed row knows its id, a room of an unknown kind) gets no row of
        // its own: it would show without a name.
        if (!row && !isListedKind(session))
            return;
        if (!row)
            row = addSessionItem(session);
        if (session->isHidden())
            reopen(row, session);
        if (row->getItemType() == ItemService && !row->isSelected()) {
            if (auto *fixed = qobject_cast<CStickMsgItem *>(list()->itemWidget(row)))
                fixed->setUnreadDot(int(session->getInc()));
        }
        emit sg_notifyMsgNumber();
        row->update();
        list()->setListItemMsgTop(list()->row(row));
        break;
    }
    case KXPlatformEvent::SessionAdded:
        if (row) {
            moveToTop(row);
        } else if (!session->isHidden() && isListedKind(session)) {
            moveToTop(addSessionItem(session));
        }
        break;
    case IChatShell::ShowSession:
        if (!row) {
            row = addSessionItem(session);
            moveToTop(row);
        }
        if (session->isHidden())
            reopen(row, session);
        OnItemClicked(row);
        break;
    default:
        break;
    }
}

void CMsgChatList::on_pushMessage(PushMessage pm)
{
    if (ChatSession *session = getPushSession(pm.noticeType, true)) {
        CKXListItem *row = findSessionItem(session->getID());
        if (!row)
            row = addSessionItem(session);
        moveToTop(row);
        row->update();
        if (session->isHidden()) {
            session->setIsHidden(false);
            if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
                store->SaveSession(*session);
        }
        m_sharedManager->refreshWidgets();
    }
    emit sg_notifyMsgNumber();
}

void CMsgChatList::OnItemWidgetClicked(int type)
{
    if (type == ItemStickOrgan) {
        if (CKXListItem *row = getStickOrganItem())
            emit sg_chatItemClicked(row);
        return;
    }
    if (type != ItemService)
        return;
    if (TRV::RunConfig::instance()->isSingleGroup()) {
        on_pushButtonServiceTel_clicked(ItemService, QCursor::pos());
        return;
    }
    CKXListItem *row = getServiceItem();
    if (row) {
        KXEventMessage event;
        event.setOptionEnum(5);
        IChatShell::current()->notifyUIEvent(IChatShell::RecordOperation, event);
        emit sg_chatItemClicked(row);
    }
    selectListItem(row);
    list()->setCurrentItem(row);
}

void CMsgChatList::on_pushButtonServiceTel_clicked(int type, QPoint pos)
{
    if (type != ItemService)
        return;
    if (!m_servicePhoneWnd) {
        const ConversationViews &views = ConversationViews::current();
        if (!views.servicePhoneWindow)
            return;
        m_servicePhoneWnd = views.servicePhoneWindow();
    }
    m_servicePhoneWnd->move(pos);
    m_servicePhoneWnd->show();
}

void CMsgChatList::requestStickOrgan()
{
    // The sticked organisation is the client's data: it is kept whatever
    // became of the list, whose row follows it while the list lives. It is
    // asked for each time the list shows: a failed read leaves the row as
    // it was.
    auto kept = std::make_shared<bool>(false);
    ReadAnswer::quiet(this, "the sticked organisation's row stays as last read; the list asks again when it shows").fetch(
            [] {
                auto response = std::make_shared<ApiResponse<ServiceOrganInfo>>();
                ApiService::instance()->getStickOrgan(response.get());
                return response;
            },
            [kept](const std::shared_ptr<ApiResponse<ServiceOrganInfo>> &response) {
                *kept = keepStickOrgan(*response);
            },
            [this, kept](const std::shared_ptr<ApiResponse<ServiceOrganInfo>> &) {
                if (*kept)
                    showStickOrgan();
            });
}

bool CMsgChatList::keepStickOrgan(const ApiResponse<ServiceOrganInfo> &response)
{
    const ServiceOrganInfo &body = response.getBody();
    if (body.organ.id <= 0 || !KXConfiger::instance()->getSingleGroup().isEmpty())
        return false;
    CFriendsImpl::instance()->OnSaveOrganize(body.organ);
    CFriendsImpl::instance()->OnSaveUser(body.user);
    DataContext::setStickOrgan(body);
    return true;
}

void CMsgChatList::showStickOrgan()
{
    if (CKXListItem *row = getStickOrganItem()) {
        if (auto *fixed = qobject_cast<CStickMsgItem *>(list()->itemWidget(row)))
            fixed->refresh();
    } else {
        addStickOrganItem();
    }
}
