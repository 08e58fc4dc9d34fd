/*
 * Builds the conversation list frame and keeps its rows in step with clicks, menus, finished
 * downloads and platform events. setupForm() creates the list and ties the session-to-row index to
 * the list's model; addSessionItem() fills that index, findSessionItem() reads and repairs it, and
 * forgetRows() empties it as rows leave. A click stores the row in m_currentItem, tells the
 * listeners, and then lets markCurrentSessionRead() clear the unread count if the conversation is
 * on screen. Subclasses steer this flow through virtual methods, so the order in which the base
 * calls them matters.
 */
#include "business/chat/CChatListBase.h"

#include "business/chat/ChatListItemWidget.h"
#include "business/chat/CStickMsgItem.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/delegates/CNoFocusDelegate.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QAction>
#include <QCursor>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kFontFamily = QStringLiteral("微软雅黑");

// The leading dot limits the rule to objects whose class is exactly QWidget; without it the border
// would also appear on derived widgets inside the frame.
const char kFrameStyle[] = ".QWidget{background-color:#f7f7f7;border-top:0px;border-bottom:0px;border-left:0px;"
                           "border-right:1px solid #d3dce6;}";
const char kMainFrameStyle[] = ".QFrame{background-color:#f7f7f7;border-top:0px;border-bottom:0px;border-left:0px;"
                               "border-right:1px solid #d3dce6;}";
const char kSearchStyle[] = "QLineEdit{background-color:#e8e8e8;border:1px solid #d3dce6;padding:0px 20px 0px 4px;"
                            "color:#222222;font-size:14px;}"
                            "QLineEdit:focus{background-color:#ffffff;border:1px solid #20a0ff;}"
                            "QLineEdit:disabled{background-color:#e3e5e7;padding:0px 4px 0px 4px;}";
// The item height of 60px equals kRowHeight, which addSessionItem() puts in the size hint; change
// the two together.
const char kListStyle[] = "QListWidget{background-color:transparent;border:0px;}"
                          "QListWidget::item{height:60px;border-bottom:1px solid #E5EAEF;}"
                          "QListWidget::item:selected{background-color:#c8e5fb;}"
                          "QListWidget::item:hover:!selected{background-color:#e1edf7;}"
                          "QScrollBar:vertical{max-width:7px;background:transparent;}"
                          "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
                          "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";
// The item height of 30px has to equal kMenuRowHeight, because the menu's fixed height is worked
// out from that constant and not from the style.
const char kMenuStyle[] = "QMenu{border:1px solid #d3dce6;margin:0px;padding:0px;background-color:#ffffff;"
                          "color:#222222;font-size:12px;}"
                          "QMenu::separator{height:1px;background:#d3dce6;}"
                          "QMenu::item{height:30px;padding-left:15px;}"
                          "QMenu::item:selected{background-color:#c8e5fb;}";

constexpr int kRowHeight = 60;
constexpr int kMenuWidth = 80;
constexpr int kMenuRowHeight = 30;
// Subtype of the SessionPush conversation whose notices each carry their own read mark;
// markSessionRead() treats it apart from the others.
constexpr int kBusinessGroupNotices = 200;

} // namespace

CChatListBase::CChatListBase(QWidget *parent)
    : QFrame(parent)
{
    // Has to come first: it creates m_list, which the rest of the constructor uses.
    setupForm();
    // The getters return references, so taking their addresses changes the fonts held by the list
    // itself and not copies.
    for (QFont *font : {&m_list->getMsgNumFont(), &m_list->getNickFont(), &m_list->getTimeFont(),
                        &m_list->getCarModelFont(), &m_list->getOrgnameDetialFont(), &m_list->getDealStatusFont()})
        font->setFamily(kFontFamily);
    m_list->getMsgNumBkImage().load(QStringLiteral(":/Resources/msgtip.png"));
    m_list->getMotUserLevelImage().load(QStringLiteral(":/Resources/msgpage/vipkreen.png"));
    m_list->getMotUserMarkImage().load(QStringLiteral(":/Resources/msgpage/quibel_mark.png"));
    m_list->getAllianceImage().load(QStringLiteral(":/Resources/msgpage/alliance.png"));
    m_list->getGroupImage().load(QStringLiteral(":/Resources/msgpage/group.png"));
    m_list->getSynergyImage().load(QStringLiteral(":/Resources/msgpage/synergy.png"));
    m_list->getCarModelAvatarBk().load(QStringLiteral(":/Resources/carmodel_smalldefaultavaterBK.png"));
    // A view does not own its delegate; giving it the list as parent is what gets it deleted.
    m_list->setItemDelegate(new CNoFocusDelegate(m_list));

    connect(m_list, &QListWidget::itemClicked, this, &CChatListBase::OnItemClicked);
    // Without this policy Qt does not emit customContextMenuRequested, and the menu below would
    // not open.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CChatListBase::OnCustomContextMenuRequested);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            &CChatListBase::onEventMessage);
    // The slot is named by text, so renaming onDownloadImageFinished() or changing its parameters
    // breaks the link without a compile error.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(onDownloadImageFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
}

CChatListBase::~CChatListBase()
{
    // The list empties its model as it goes, after this object's members.
    disconnect(m_list->model(), nullptr, this, nullptr);
}

void CChatListBase::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("msgchatlist"));
    setWindowTitle(QStringLiteral("Form"));
    resize(261, 550);
    // Equal minimum and maximum pin the width at 261 while the height stays free to follow the
    // window.
    setMinimumWidth(261);
    setMaximumWidth(261);
    setStyleSheet(QLatin1String(kFrameStyle));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_frameMain = new QFrame(this);
    m_frameMain->setObjectName(QStringLiteral("frameMain"));
    m_frameMain->setStyleSheet(QLatin1String(kMainFrameStyle));
    layout->addWidget(m_frameMain);
    m_mainLayout = new QVBoxLayout(m_frameMain);
    m_mainLayout->setObjectName(QStringLiteral("verticalLayoutMain"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    auto *searchBox = new QGroupBox(m_frameMain);
    searchBox->setObjectName(QStringLiteral("groupBoxInqSearch"));
    searchBox->setStyleSheet(QStringLiteral("QGroupBox{background-color:transparent;border:0px;}"));
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setObjectName(QStringLiteral("verticalLayoutSearch"));
    searchLayout->setContentsMargins(10, 10, 10, 10);
    m_searchEdit = new CLineEditSearch(searchBox);
    m_searchEdit->setObjectName(QStringLiteral("lineEditInqSearchKey"));
    m_searchEdit->setMinimumSize(0, 30);
    // 16777215 is Qt's own "no limit" for a widget size, so only the height is fixed, at 30, and
    // the width follows the frame.
    m_searchEdit->setMaximumSize(16777215, 30);
    m_searchEdit->setPlaceholderText(QStringLiteral("搜索"));
    m_searchEdit->setStyleSheet(QLatin1String(kSearchStyle));
    searchLayout->addWidget(m_searchEdit);
    m_mainLayout->addWidget(searchBox);

    m_list = new CKXList(m_frameMain);
    // The signal sent before the removal is needed: forgetRows() asks the list for the items at
    // these rows, and afterwards the rows are gone. Connecting here, before a row is added, means
    // that no removal is missed.
    connect(m_list->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { forgetRows(first, last); });
    // A reset, as from clearing the list, names no range of rows, so both maps are dropped whole.
    connect(m_list->model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_rowIndex.clear();
        m_rowIds.clear();
    });
    m_list->setObjectName(QStringLiteral("listWidgetInq"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QLatin1String(kListStyle));
    m_mainLayout->addWidget(m_list);
    setTabOrder(m_searchEdit, m_list);
}

// Looks in the index first and walks the rows only when that fails. A row found by the walk is
// indexed for the next call; a failed search is not remembered, so each lookup of an unknown id
// walks the whole list. Returns null when no row has the id.
CKXListItem *CChatListBase::findSessionItem(const QString &sessionId) const
{
    // A row in the index is alive: rows leave it before they leave the list.
    if (CKXListItem *known = m_rowIndex.value(sessionId)) {
        // A row may have been given another session id since it was indexed. If the row stored
        // under "A" now says "B", both entries are dropped and the walk looks for a row that
        // really has "A".
        if (known->getSessionID() == sessionId)
            return known;
        m_rowIndex.remove(sessionId);
        m_rowIds.remove(known);
    }
    for (int row = 0; row < m_list->count(); ++row) {
        auto *item = dynamic_cast<CKXListItem *>(m_list->item(row));
        if (item && item->getSessionID() == sessionId) {
            indexRow(sessionId, item);
            return item;
        }
    }
    return nullptr;
}

// Records a row under its id in both maps. It is const because lookups call it; the maps are
// mutable.
void CChatListBase::indexRow(const QString &sessionId, CKXListItem *item) const
{
    // The first row to claim an id keeps it. A second row with the same id is not indexed, and is
    // found only by the walk once the first has gone.
    if (m_rowIndex.contains(sessionId))
        return;
    // A row indexed before under another id leaves that entry.
    const auto earlier = m_rowIds.constFind(item);
    // The old entry is removed only while it still points to this row, so an entry held by another
    // row survives.
    if (earlier != m_rowIds.constEnd() && m_rowIndex.value(earlier.value()) == item)
        m_rowIndex.remove(earlier.value());
    m_rowIndex.insert(sessionId, item);
    // Inserting replaces the row's earlier id, so a row has at most one entry here.
    m_rowIds.insert(item, sessionId);
}

void CChatListBase::forgetRows(int first, int last)
{
    // Both ends are included, as in Qt's signal: first 3 and last 5 forgets rows 3, 4 and 5.
    for (int row = first; row <= last; ++row) {
        const QListWidgetItem *item = m_list->item(row);
        const auto found = m_rowIds.find(item);
        // Rows that were never indexed, such as a fixed row nobody looked up by session, have
        // nothing to forget.
        if (found == m_rowIds.end())
            continue;
        if (m_rowIndex.value(found.value()) == item)
            m_rowIndex.remove(found.value());
        m_rowIds.erase(found);
    }
}

CKXListItem *CChatListBase::getSessionItem(const QString &sessionId) const
{
    // Every row of this list is a CKXListItem, so both lookups agree.
    return findSessionItem(sessionId);
}

// Returns the first match from the top, so the answer is unambiguous only for types that have a
// single row, such as the fixed ones. Null when there is none.
CKXListItem *CChatListBase::findItemByType(int type) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        auto *item = dynamic_cast<CKXListItem *>(m_list->item(row));
        if (item && item->getItemType() == type)
            return item;
    }
    return nullptr;
}

void CChatListBase::hideListItem(CKXListItem *item)
{
    if (!item)
        return;
    item->setHidden(true);
    // m_currentItem is kept apart from the list's own current item, so both are cleared. Otherwise
    // the next showEvent() would still treat the hidden row as the open conversation.
    if (item == m_currentItem) {
        m_currentItem = nullptr;
        m_list->setCurrentItem(nullptr);
    }
}

CKXListItem *CChatListBase::addFixedItem(int type, int stickRank)
{
    auto *widget = new CStickMsgItem(type);
    connect(widget, &CStickMsgItem::sgItemClicked, this, &CChatListBase::OnItemWidgetClicked);
    connect(widget, &CStickMsgItem::sgItemPhoneClicked, this, &CChatListBase::on_pushButtonServiceTel_clicked);
    auto *item = new CKXListItem;
    item->setItemType(type);
    // A fixed row is 42 high instead of kRowHeight. The width is the list's width at this moment.
    item->setSizeHint(QSize(m_list->width(), 42));
    // The item has to be in the list before it gets its widget, because the list attaches the
    // widget to the item's row. From then on the list owns both.
    m_list->addItem(item);
    m_list->setItemWidget(item, widget);
    m_list->setListItemFixedStick(item, stickRank);
    return item;
}

CKXListItem *CChatListBase::addSessionItem(ChatSession *session)
{
    CKXListItem *item = createListItem(session->getID());
    // Set before indexRow() below, since findSessionItem() trusts an entry only if the row itself
    // reports the same id.
    item->setSessionID(session->getID());
    const SessionBusiType kind = session->busiType();
    // Both conditions are needed: a room of another kind, or a conversation that is not a room,
    // becomes ItemConversation.
    const bool groupRoom = session->getType() == KXSessionRoom && (kind == SessionUnion || kind == SessionGroupRoom);
    item->setItemType(groupRoom ? ItemGroupRoom : ItemConversation);
    // A row height of its own spares the view asking the style for each of
    // thousands of rows whenever the list is sorted again.
    item->setSizeHint(QSize(m_list->width(), kRowHeight));
    m_sessionItems.append(item);
    m_list->addItem(item);
    // count() already includes the new row and also the fixed ones. With two fixed rows present,
    // the first conversation gets 3 and the next 4, so rows added later rank as more recent.
    item->setRecency(m_list->count());
    indexRow(session->getID(), item);
    return item;
}

// Builds the menu for the row under the pointer. The actions do not carry that row: setItemStick()
// and closeCurrentSession() work on the list's current row when the user picks one.
void CChatListBase::OnCustomContextMenuRequested(QPoint pos)
{
    auto *item = dynamic_cast<CKXListItem *>(m_list->itemAt(pos));
    // Empty space below the rows gives no item, and so no menu.
    if (!item || item->getItemType() == ItemReserved)
        return;
    // Sets m_canClose, which is read below, so it must run before the actions are added.
    prepareContextMenu(item);
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu must outlive this method; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedSize(kMenuWidth, 60);
    menu->setStyleSheet(QLatin1String(kMenuStyle));
    addStickActions(menu, item);
    if (m_canClose) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("关闭会话"), this, &CChatListBase::OnCloseSession);
    }
    // A menu without actions (the customer-service row) is not shown.
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    // A separator counts as an action but gets no row of its own. Stick, separator and close are 3
    // actions, giving 2 x 30 = 60; the sticked organisation has only separator and close, giving
    // 30.
    menu->setFixedSize(kMenuWidth, (menu->actions().size() - 1) * kMenuRowHeight);
    menu->popup(QCursor::pos());
}

void CChatListBase::prepareContextMenu(CKXListItem *item)
{
    m_canClose = item->getItemType() != ItemService;
}

void CChatListBase::addStickActions(QMenu *menu, CKXListItem *item)
{
    // The place of these two rows comes from the rank given to addFixedItem(), so the user is not
    // offered to change it.
    if (item->getItemType() == ItemService || item->getItemType() == ItemStickOrgan)
        return;
    if (item->getStickRank() > 0)
        menu->addAction(QStringLiteral("取消置顶"), this, &CChatListBase::OnCancelStick);
    else
        menu->addAction(QStringLiteral("置顶"), this, &CChatListBase::OnSetStick);
}

void CChatListBase::setItemStick(bool stick)
{
    auto *item = dynamic_cast<CKXListItem *>(m_list->currentItem());
    // Listeners hear of the change before the row moves, so they still see the old order. The item
    // is null when no row is current.
    emit sg_chatItemStick(item, stick);
    m_list->setListItemStick(m_list->currentRow(), stick);
    if (item) {
        // The mask exists only on a ChatListItemWidget; a row with another kind of widget, or with
        // none, is left as it is.
        if (auto *widget = qobject_cast<ChatListItemWidget *>(item->getWidget()))
            widget->setMaskVisible(stick);
    }
}

void CChatListBase::OnSetStick()
{
    setItemStick(true);
}

void CChatListBase::OnCancelStick()
{
    setItemStick(false);
}

void CChatListBase::OnCloseSession()
{
    closeCurrentSession();
}

void CChatListBase::OnFocusCurItem()
{
    emit sg_notifyMsgNumber();
}

void CChatListBase::OnItemClicked(QListWidgetItem *item)
{
    m_currentItem = dynamic_cast<CKXListItem *>(item);
    // The signal goes out before selectListItem(), so a directly connected slot that shows the
    // conversation has done so by the time markCurrentSessionRead() tests whether its view is
    // visible.
    emit sg_chatItemClicked(m_currentItem);
    selectListItem(m_currentItem);
    m_list->setCurrentItem(item);
}

void CChatListBase::onDownloadImageFinished(KXFileInfo file, uint ret)
{
    // The message id field is read as a session id here. A download that belongs to a single
    // message matches no row and changes nothing.
    const QString sessionId = file.m_msgId;
    if (ret != 200 || sessionId.isEmpty())
        return;
    if (CKXListItem *item = findSessionItem(sessionId))
        item->update();
}

void CChatListBase::onEventMessage(uint type, KXEventMessage msg)
{
    if (type != KXPlatformEvent::MessageUpdated && type != KXPlatformEvent::SessionNameChanged
        && type != KXPlatformEvent::SessionMembersChanged && type != KXPlatformEvent::SessionDataChanged)
        return;
    // A session without a row is ignored; this method does not add rows.
    CKXListItem *item = getSessionItem(msg.getID());
    if (!item)
        return;
    bool changed = false;
    if (isItemFilteredOut(item) && !item->isHidden()) {
        item->setHidden(true);
        changed = true;
    } else if (ChatSession *session = ChatSession::getSession(msg.getID())) {
        if (session->isHidden() != item->isHidden()) {
            item->setHidden(session->isHidden());
            changed = true;
        }
    }
    item->update();
    // The shared widgets are refreshed only when a row appeared or vanished. The base class leaves
    // m_sharedManager null, so a subclass has to set it for this to happen.
    if (changed && m_sharedManager)
        m_sharedManager->refreshWidgets();
}

void CChatListBase::OnItemWidgetClicked(int type)
{
    // A fixed row's widget reports only its type, so the row is looked up by it.
    CKXListItem *item = findItemByType(type);
    emit sg_chatItemClicked(item);
    selectListItem(item);
    m_list->setCurrentItem(item);
}

// Does nothing by itself. addFixedItem() connects the phone click here, and since the slot is
// virtual an override receives it.
void CChatListBase::on_pushButtonServiceTel_clicked(int, QPoint)
{
}

// The base version only takes over the list's current row as m_currentItem and returns it, or
// null. It neither hides the row nor emits sg_closeSession.
CKXListItem *CChatListBase::closeCurrentSession()
{
    m_currentItem = dynamic_cast<CKXListItem *>(m_list->currentItem());
    return m_currentItem;
}

// The argument is not used here: what gets marked as read is m_currentItem.
void CChatListBase::selectListItem(CKXListItem *)
{
    markCurrentSessionRead();
}

void CChatListBase::markCurrentSessionRead()
{
    if (!isVisible() || m_list->count() == 0 || !m_currentItem)
        return;
    // Being selected is not enough. The unread count stays until the conversation's view is on
    // screen, so messages the user could not see are still counted.
    QWidget *view = m_currentItem->getView();
    if (!view || !view->isVisible())
        return;
    const QString sessionId = m_currentItem->getSessionID();
    // A row without a session id has no unread count to clear.
    ChatSession *session = sessionId.isEmpty() ? nullptr : ChatSession::getSession(sessionId);
    if (!session)
        return;
    markSessionRead(session);
}

void CChatListBase::markSessionRead(ChatSession *session)
{
    // The business-group notices are read one by one on their cards: their
    // conversation keeps counting the ones not read yet. Each was counted
    // when it came, so opening never counts more than the conversation has.
    if (session->busiType() == SessionPush && session->subType() == kBusinessGroupNotices) {
        int unread = 0;
        const QString key = QStringLiteral("Readed");
        const QString group = QStringLiteral("business");
        for (const PushMessage &notice : getPushMessages(kBusinessGroupNotices)) {
            const KXMessage *message = notice.sourceMessage;
            // Only a notice that carries the mark and has it set to false counts as unread; one
            // without the mark is taken as read.
            if (message && message->containsExtendParam(key, group) && !message->getExtendParam(key, group).toBool())
                ++unread;
        }
        // With 5 unread notices and a count of 3 the result is 3; with 2 unread notices and a
        // count of 3 it is 2. The cast gives std::min two operands of one type.
        session->setInc(std::min(session->getInc(), unsigned(unread)));
    } else {
        session->setInc(0);
    }
    // Without a store the new count lives in memory only.
    if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
        store->SaveSession(*session);
}

void CChatListBase::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Marking is skipped while the list is hidden, so it is made up for here. Qt already reports
    // the widget as visible when it delivers this event.
    markCurrentSessionRead();
}
