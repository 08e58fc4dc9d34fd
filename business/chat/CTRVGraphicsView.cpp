/*
 * Fills a chat scene with one item per message and keeps those items in step with file transfers.
 * Messages come from the bound session in sorted order, and the loading methods differ only in
 * which of them they pick before handing each to addMessageItem(). That method records item and
 * message under the message id in two maps, which block duplicates and let later updates find the
 * item. Transfer events take the other way in: they look up the message in the session, change its
 * state and then repaint its item if there is one.
 */
#include "business/chat/CTRVGraphicsView.h"

#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/CKXChatViewItemObject.h"
#include "business/chat/transcript/CKXChatViewItemTalk.h"
#include "business/chat/MsgReadUserWnd.h"
#include "business/chat/TranscriptContextMenu.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/TextMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXMessageOrder.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatViewScene.h"

#include <QMenu>
#include <QSet>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kTRVGraphicsViewIndexDepth = 8;
constexpr int kUploadDone = 200;
constexpr int kSecondsDigits = 10;

// Type filter shared by the loading methods; the type is compared only when the filter is not
// kAllTypes.
bool passes(int filter, const KXMessage *message)
{
    return filter == CTRVGraphicsView::kAllTypes || unsigned(filter) == message->getType();
}

// Works on a copy of the font and leaves its size alone when pixelSize is 0.
QFont familyFont(QFont font, int pixelSize = 0)
{
    font.setFamily(QStringLiteral("微软雅黑"));
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    return font;
}

} // namespace

CTRVGraphicsView::CTRVGraphicsView(QWidget *parent)
    : CKXChatView(parent)
    , m_playingMessage(nullptr)
    , m_player(nullptr)
    , m_pageStart(0)
    , m_session(nullptr)
    , m_selectMode(false)
    , m_historyLoading(false)
    , m_serverHistory(false)
{
    setChatTheme();
    // Without an index every repaint looks at every bubble of the
    // conversation, which made scrolling a long one cost as much as its
    // length. The tree splits the scene across as well as down, and bubbles
    // are as wide as the scene, so each bubble is filed once per column: a
    // fixed, even depth keeps the columns few and as many as the rows, where
    // the depth the scene picks itself grows with the number of bubbles and
    // made every layout pass slower.
    chatScene()->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    chatScene()->setBspTreeDepth(kTRVGraphicsViewIndexDepth);
    m_player = new KxMp3Player;
    connect(m_player, &KxMp3Player::mediaStatusChanged, this, &CTRVGraphicsView::OnMediaStatusChanged);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CTRVGraphicsView::on_customContextMenuRequested);
    KXOssInterface *store = KXOssInterface::GetInstance();
    // The slots are named in strings, so renaming one or changing its parameters gives no compile
    // error here. Qt's normalised signatures drop const and the reference, which is why KXFileInfo
    // stands for const KXFileInfo &.
    store->RegisterEvent(this, SLOT(onUploadProgress(KXFileInfo, uint)), RegisterUploadProcess);
    store->RegisterEvent(this, SLOT(onUploadFinished(KXFileInfo, uint)), RegisterUploadFinished);
    store->RegisterEvent(this, SLOT(onDownloadProgress(KXFileInfo, uint)), RegisterDownloadProcess);
    store->RegisterEvent(this, SLOT(onDownloadFinished(KXFileInfo, uint)), RegisterDownloadFinished);
}

CTRVGraphicsView::~CTRVGraphicsView()
{
    delete m_readMembersWnd;
    // The player was created without a parent, so nothing else in the object tree deletes it. The
    // window may still be null, which delete accepts.
    delete m_player;
}

void CTRVGraphicsView::setChatTheme()
{
    for (QFont *font : {&m_titleFont, &m_textFont, &m_textHoverFont, &m_suppleFont, &m_quoteFont, &m_inquiryFont,
                        &m_fileFont, &m_orderFont, &m_motTitleFont, &m_motFont16, &m_motFont14, &m_motFont12,
                        &m_motFontHover12, &m_motFont10})
        *font = familyFont(*font);
    for (QFont *font : {&m_infoFont, &m_infoHoverFont, &m_attributeFont, &m_attributeHoverFont, &m_detailFont,
                        &m_detailHoverFont})
        *font = familyFont(*font, 12);
    m_priceFont = familyFont(m_priceFont, 16);

    const QColor grey(QStringLiteral("#999999"));
    const QColor ink(QStringLiteral("#222222"));
    const QColor line(QStringLiteral("#d3dce6"));
    const QColor white(QStringLiteral("#ffffff"));
    const QColor blue(QStringLiteral("#20a0ff"));
    m_infoNormalBkColor = QColor(QStringLiteral("#e1e2e3"));
    m_infoNormalColor = QColor(QStringLiteral("#777777"));
    m_infoMoreColor = QColor(QStringLiteral("#666666"));
    m_selfTitleColor = m_othersTitleColor = grey;
    m_titleHistoryOtherColor = QColor(QStringLiteral("#eaa057"));
    m_textSelfColor = white;
    m_textOtherColor = m_textHistorySelfColor = m_textHistoryOtherColor = ink;
    m_bubbleSelfBorderColor = m_bubbleSelfBkColor = QColor(QStringLiteral("#4abdff"));
    m_bubbleSelfHoverBkColor = blue;
    m_bubbleOtherBorderColor = line;
    m_bubbleOtherBkColor = white;
    m_bubbleOtherHoverBkColor = QColor(QStringLiteral("#f2f2f2"));
    m_bubbleObjectBkColor = white;
    m_bubbleObjectBorderColor = line;
    m_suppleBkColor = white;
    m_suppleBorderColor = line;
    m_suppleTextColor = ink;
    m_quoteBkColor = m_quoteBorderColor = QColor(QStringLiteral("#ff9602"));
    m_quoteTextColor = ink;
    m_inquiryBkColor = m_inquiryBorderColor = QColor(QStringLiteral("#feda62"));
    m_inquiryTextColor = ink;
    m_fileBkColor = white;
    m_fileBorderColor = line;
    m_fileTextColor = ink;
    m_orderBkColor = m_orderBorderColor = QColor(QStringLiteral("#feda62"));
    m_orderTextColor = QColor(QStringLiteral("#4c4944"));
    m_priceColor = ink;
    m_suppleAttributeColor = m_quoteAttributeColor = m_inquiryAttributeColor = m_orderAttributeColor = grey;
    m_fileAttributeColor = m_detailColor = blue;
}

ChatSession *CTRVGraphicsView::getCurSession()
{
    // A session object set by setShowAllMessages() wins over the id. Otherwise the session is
    // looked up by id on each call and not cached here, so callers must be ready for null.
    if (m_session)
        return m_session;
    return m_sessionId.isEmpty() ? nullptr : ChatSession::getSession(m_sessionId);
}

ChatMessage *CTRVGraphicsView::findMessage(const QString &messageId)
{
    ChatSession *session = getCurSession();
    return session ? session->getMessage(messageId) : nullptr;
}

QList<KXMessage *> CTRVGraphicsView::sortedMessages()
{
    ChatSession *session = getCurSession();
    return session ? session->getSortedMessages() : QList<KXMessage *>();
}

void CTRVGraphicsView::addMessageItem(KXMessage *message, int position)
{
    // This check is what lets the loading methods pass overlapping ranges without drawing a
    // message twice.
    if (!message || m_shownItems.contains(message->getID()))
        return;
    if (message->getType() == KXMessageType::Image)
        loadImageThumb(message);
    CKXChatViewItem *item = createChatViewItem(message);
    // A message without an item is not recorded either, so a later call tries it again.
    if (!item)
        return;
    const int type = item->getItemType();
    // Cards of these three types start out marked unread; setItemsUnread() can change that for the
    // whole transcript.
    if (type == ChatItem::QuoteItem || type == ChatItem::InquiryItem || type == ChatItem::OrderItem)
        item->setHasUnread(true);
    addItem(item, position);
    // Entries are stored under the item's id but looked up by the message's id, so the two must be
    // equal for the duplicate check and for updateMessageItem() to work.
    m_shownItems.insert(item->getMsgID(), item);
    m_shownMessages.insert(item->getMsgID(), message);
}

bool CTRVGraphicsView::updateMessageItem(KXMessage *message)
{
    if (!message)
        return false;
    CKXChatViewItem *item = m_shownItems.value(message->getID());
    if (!item)
        return false;
    item->update(item->rect());
    return true;
}

int CTRVGraphicsView::loadSessionMessages(const QString &sessionId, int type)
{
    m_sessionId = sessionId;
    QList<KXMessage *> shown;
    QList<KXMessage *> missing;
    QSet<QString> held;
    for (KXMessage *message : sortedMessages()) {
        if (!passes(type, message))
            continue;
        // Holds every session message that passes the filter, shown or not, so that the redraw
        // below can tell which shown messages would otherwise be lost.
        held.insert(message->getID());
        (m_shownItems.contains(message->getID()) ? shown : missing) << message;
    }
    if (missing.isEmpty())
        return 0;
    // Both lists keep the session's order, so first() is the oldest missing message and last() the
    // newest one shown. With 1, 2 and 5 shown, missing 6 and 7 are simply added at the bottom,
    // while missing 3 and 4 come before 5 and force a redraw.
    if (shown.isEmpty() || !KXMessageOrder::isBefore(missing.first(), shown.last())) {
        for (KXMessage *message : qAsConst(missing))
            addMessageItem(message, 0);
        return missing.size();
    }
    // Items can only be added at either end: the whole transcript is laid
    // out again, as when it was opened.
    QList<KXMessage *> order = shown + missing;
    // Collects what is shown but not held: notices outside the session, and also session messages
    // whose type the filter rejects. It has to run before clearMessages(), which empties this map.
    for (auto it = m_shownMessages.cbegin(); it != m_shownMessages.cend(); ++it) {
        if (!held.contains(it.key()))
            order << it.value();
    }
    // The hash above yields its entries in no useful order, so sorting is what puts them in place.
    // A stable sort keeps messages that compare as equal in the order they have in the list.
    std::stable_sort(order.begin(), order.end(), KXMessageOrder::isBefore);
    // The maps must be empty before the loop, or addMessageItem() would skip the messages that
    // were already shown.
    clearMessages();
    for (KXMessage *message : qAsConst(order))
        addMessageItem(message, 0);
    // The bubbles are new objects, so the selection mode has to be applied to them again.
    if (m_selectMode)
        setMultiSelect(true, false);
    return missing.size();
}

void CTRVGraphicsView::loadMessagePage(int start, int type)
{
    const QList<KXMessage *> messages = sortedMessages();
    const int count = messages.size();
    int from = start;
    // The page is cut by index before the type filter is applied, so it can add fewer than
    // kPageSize items. With 120 messages, start 100 covers indexes 100 to 119.
    int to = qMin(start + kPageSize, count);
    // With a session object bound, start is ignored and the whole session is loaded.
    if (m_session) {
        from = 0;
        to = count;
    }
    for (int i = qMax(from, 0); i < to; ++i) {
        if (passes(type, messages.at(i)))
            addMessageItem(messages.at(i), 0);
    }
}

int CTRVGraphicsView::nextPageStart()
{
    // Moves on only if the next page would hold at least one message. With 120 messages the start
    // goes 0, 50, 100 and stays there; with exactly 100 it stops at 50.
    if (m_pageStart + kPageSize < sortedMessages().size())
        m_pageStart += kPageSize;
    return m_pageStart;
}

int CTRVGraphicsView::prevPageStart()
{
    m_pageStart = qMax(m_pageStart - kPageSize, 0);
    return m_pageStart;
}

int CTRVGraphicsView::pageStart()
{
    return m_pageStart;
}

int CTRVGraphicsView::lastPageStart()
{
    // The last page is a full one counted from the end, not a multiple of kPageSize: 120 messages
    // give 70, from where prevPageStart() goes to 20 and then 0. Fewer than 50 messages give 0.
    m_pageStart = qMax(sortedMessages().size() - kPageSize, 0);
    return m_pageStart;
}

void CTRVGraphicsView::loadMessagesByTime(uint fromSeconds, uint toSeconds, int type, int *count)
{
    int added = 0;
    for (KXMessage *message : sortedMessages()) {
        // Keeps the first ten decimal digits of the time, which cuts 1234567890123 down to the
        // seconds 1234567890. A time that has ten digits or fewer is used whole.
        const quint64 seconds = QString::number(message->getTime()).left(kSecondsDigits).toULongLong();
        if (fromSeconds < seconds && seconds < toSeconds && passes(type, message)) {
            addMessageItem(message, 0);
            ++added;
        }
    }
    if (count)
        *count = added;
}

void CTRVGraphicsView::searchMessages(QString keyword, int *count)
{
    int added = 0;
    for (KXMessage *message : sortedMessages()) {
        // The type must be checked first, because the static_cast below is only valid for text
        // messages. An empty keyword is contained in every text and so matches them all.
        if (message->getType() != KXMessageType::Text)
            continue;
        if (static_cast<TextMessage *>(message)->text().contains(keyword, Qt::CaseSensitive)) {
            addMessageItem(message, 0);
            ++added;
        }
    }
    if (count)
        *count = added;
}

int CTRVGraphicsView::lastMessages(int n, int type)
{
    const QList<KXMessage *> messages = sortedMessages();
    QList<KXMessage *> newest;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        // Filtering comes before counting, so n counts matching messages only. For text A, image
        // B, text C and n = 2 the walk takes C, skips B and prepends A, which gives A, C. With n
        // at 0 or below nothing is taken.
        if (!passes(type, *it))
            continue;
        if (n <= 0)
            break;
        newest.prepend(*it);
        --n;
    }
    for (KXMessage *message : qAsConst(newest))
        addMessageItem(message, 0);
    return newest.size();
}

void CTRVGraphicsView::setShowAllMessages(ChatSession *session)
{
    // While set, this session replaces the one bound by id for every lookup and makes
    // loadMessagePage() load everything; null brings the id back into use.
    m_session = session;
}

void CTRVGraphicsView::setItemsUnread(bool unread)
{
    for (QGraphicsItem *graphicsItem : chatScene()->getItems()) {
        if (auto *item = dynamic_cast<CKXChatViewItem *>(graphicsItem))
            item->setHasUnread(unread);
    }
    updateItems();
}

QStringList CTRVGraphicsView::selectedItems()
{
    QStringList ids;
    const QMap<QGraphicsItem *, bool> &selection = chatScene()->ItemSelectMap();
    for (QGraphicsItem *graphicsItem : chatScene()->getItems()) {
        auto *item = dynamic_cast<CKXChatViewItem *>(graphicsItem);
        // value() gives false for an item without an entry in the map, so one that was never
        // selected is left out. The ids come in the scene's item order, not in the order of
        // selection.
        if (item && selection.value(graphicsItem))
            ids.append(item->getMsgID());
    }
    return ids;
}

void CTRVGraphicsView::clearMessages()
{
    removeAllItems();
    // Both maps must go together with the items: stale entries would point at removed items and
    // keep their messages from being added again.
    m_shownItems.clear();
    m_shownMessages.clear();
}

void CTRVGraphicsView::setServerHistoryEnabled(bool on)
{
    m_serverHistory = on;
}

void CTRVGraphicsView::setMultiSelect(bool on, bool includeCards)
{
    m_selectMode = on;
    for (QGraphicsItem *graphicsItem : chatScene()->getItems()) {
        auto *bubble = dynamic_cast<CKXChatViewItemTalk *>(graphicsItem);
        // Cards are skipped when leaving the mode as well, so a caller that entered it with
        // includeCards must leave it with includeCards.
        if (!bubble || (!includeCards && dynamic_cast<CKXChatViewItemObject *>(bubble)))
            continue;
        bubble->setCanSelected(on);
        if (!on) {
            bubble->setIsSelected(false);
            modifySelectItem(bubble, false);
        }
    }
}

void CTRVGraphicsView::wheelEvent(QWheelEvent *event)
{
    // The event is dropped, not passed on, so the transcript stays where it is while history
    // loads.
    if (m_historyLoading)
        return;
    // Qt gives the wheel angle in eighths of a degree, so a usual notch of 120 becomes 15. Only
    // the sign of the vertical step matters below.
    const QPoint step(qRound(event->angleDelta().x() / 8.0), qRound(event->angleDelta().y() / 8.0));
    // A wheel-up at the very top is swallowed.
    if (verticalScrollBar()->value() != 0 || step.y() <= 0)
        QGraphicsView::wheelEvent(event);
}

void CTRVGraphicsView::on_customContextMenuRequested(const QPoint &pos)
{
    auto *item = dynamic_cast<CKXChatViewItem *>(itemAt(pos));
    // The click must hit the content itself; a click elsewhere within the item's bounds opens no
    // menu. The content rectangle is compared in scene coordinates.
    if (!item || !item->getContentRect().contains(mapToScene(pos)))
        return;
    bool selectFirst = false;
    QMenu *menu = TranscriptContextMenu::create(item->getItemType(), this, &selectFirst);
    if (!menu)
        return;
    if (selectFirst)
        item->setSelected(true);
    // Set before exec(), which returns only when the menu has closed, so that the item is already
    // known while a chosen command runs.
    m_pContextItem = item;
    menu->exec(mapToGlobal(pos));
}

void CTRVGraphicsView::OnMediaStatusChanged(MediaStatus status)
{
    // The cast relies on setPlayingMessage() being given only file messages. The message stays set
    // after playback has ended.
    if (status == StatusEnded && m_playingMessage)
        static_cast<FileMessage *>(m_playingMessage)->setAudioState(1);
}

KXMessage *CTRVGraphicsView::transferMessage(const KXFileInfo &file)
{
    // Picks out the events that concern this view: a file without a message id, or one whose
    // message is not in the bound session, gives null and the handlers do nothing.
    if (file.m_msgId.isEmpty())
        return nullptr;
    return findMessage(file.m_msgId);
}

void CTRVGraphicsView::onUploadProgress(const KXFileInfo &file, uint progress)
{
    if (KXMessage *message = transferMessage(file)) {
        // The progress is stored in the message even if no item shows it; updateMessageItem() then
        // just returns false.
        static_cast<FileMessage *>(message)->setFileProgress(progress);
        updateMessageItem(message);
    }
}

void CTRVGraphicsView::onDownloadProgress(const KXFileInfo &file, uint progress)
{
    // Both directions keep their progress in the same field of the message, so one handler serves
    // both.
    onUploadProgress(file, progress);
}

void CTRVGraphicsView::onUploadFinished(const KXFileInfo &file, uint ret)
{
    KXMessage *message = transferMessage(file);
    if (!message)
        return;
    auto *fileMessage = static_cast<FileMessage *>(message);
    // Any result other than kUploadDone counts as a failure. That branch also marks the message
    // itself as not sent and reports it to the context service, whereas success only saves it.
    if (int(ret) == kUploadDone) {
        // The upload is done, the message is not sent yet: it shows as sent
        // once the IM service has confirmed it.
        fileMessage->setFileState(FileMessage::FileUploaded);
        KXPlatform::instance()->getDataPersistence()->SaveMessage(*message);
    } else {
        fileMessage->setFileState(FileMessage::FileUploadFailed);
        message->setSendStatus(KXMessage::SendFailed);
        contextService()->OnUpdateMessage(*message);
    }
    updateMessageItem(message);
}

void CTRVGraphicsView::onDownloadFinished(const KXFileInfo &file, uint)
{
    KXMessage *message = transferMessage(file);
    if (!message)
        return;
    // The result code is left unnamed and unused: the new state comes from refreshFileState(), and
    // the message is saved and repainted whatever the outcome was.
    refreshFileState(message);
    KXPlatform::instance()->getDataPersistence()->SaveMessage(*message);
    updateMessageItem(message);
}
