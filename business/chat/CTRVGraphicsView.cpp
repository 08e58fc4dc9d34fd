#include "business/chat/CTRVGraphicsView.h"

#include "business/chat/CKXChatViewItemObject.h"
#include "business/chat/CKXChatViewItemTalk.h"
#include "business/chat/ChatMessageFiles.h"
#include "business/chat/CollectMsgDlg.h"
#include "business/chat/ChatSession.h"
#include "business/chat/ChatViewItemFactory.h"
#include "business/chat/ChatViewItemTypes.h"
#include "business/chat/FileMessage.h"
#include "business/chat/TextMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatViewScene.h"

#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr unsigned kTRVGraphicsViewImageType = 5;
constexpr unsigned kTRVGraphicsViewTextType = 2;
constexpr int kUploadDone = 200;
constexpr int kSecondsDigits = 10;

const char *const kTRVGraphicsViewMenuStyle =
    "QMenu{background-color:white; border:1px solid #D3DCE6; padding:0px 0px;}"
    "QMenu::item{background-color:transparent; height:30px; padding:0px 30px;}"
    "QMenu::item:selected{background-color:#2dabf9;}";

struct MenuEntry
{
    const char *text;
    void (CKXChatView::*slot)();
};

struct MenuKind
{
    int itemType;
    bool selectFirst;
    QList<MenuEntry> entries;
};

const QList<MenuKind> &menuKinds()
{
    static const QList<MenuKind> kinds = {
        {ChatItem::TextItem, true, {{"复制", &CKXChatView::on_copy}, {"转发", &CKXChatView::on_transmit}}},
        {ChatItem::FileItem,
         true,
         {{"查看", &CKXChatView::on_open}, {"转发", &CKXChatView::on_transmit}, {"另存为", &CKXChatView::on_saveAs}}},
        {ChatItem::ImageItem,
         true,
         {{"查看", &CKXChatView::on_open},
          {"复制", &CKXChatView::on_copy},
          {"转发", &CKXChatView::on_transmit},
          {"另存为", &CKXChatView::on_saveAs}}},
        {ChatItem::AudioItem, false, {{"播放", &CKXChatView::on_play}, {"转发", &CKXChatView::on_transmit}}},
        {ChatItem::QuoteItem, false, {{"查看", &CKXChatView::on_view}}},
        {ChatItem::InquiryItem, false, {{"查看", &CKXChatView::on_view}}},
        {ChatItem::OrderItem, false, {{"查看", &CKXChatView::on_view}}},
        {ChatItem::CardItem, false, {{"联系", &CKXChatView::on_contact}}},
    };
    return kinds;
}

bool passes(int filter, const KXMessage *message)
{
    return filter == CTRVGraphicsView::kAllTypes || unsigned(filter) == message->getType();
}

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
    m_player = new KxMp3Player;
    connect(m_player, &KxMp3Player::mediaStatusChanged, this, &CTRVGraphicsView::OnMediaStatusChanged);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CTRVGraphicsView::on_customContextMenuRequested);
    KXOssInterface *store = KXOssInterface::GetInstance();
    store->RegisterEvent(this, SLOT(onUploadProgress(KXFileInfo, uint)), RegisterUploadProcess);
    store->RegisterEvent(this, SLOT(onUploadFinished(KXFileInfo, uint)), RegisterUploadFinished);
    store->RegisterEvent(this, SLOT(onDownloadProgress(KXFileInfo, uint)), RegisterDownloadProcess);
    store->RegisterEvent(this, SLOT(onDownloadFinished(KXFileInfo, uint)), RegisterDownloadFinished);
}

CTRVGraphicsView::~CTRVGraphicsView()
{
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
    if (!message || m_shownItems.contains(message->getID()))
        return;
    if (message->getType() == kTRVGraphicsViewImageType)
        loadImageThumb(message);
    CKXChatViewItem *item = createChatViewItem(message);
    if (!item)
        return;
    const int type = item->getItemType();
    if (type == ChatItem::QuoteItem || type == ChatItem::InquiryItem || type == ChatItem::OrderItem)
        item->setHasUnread(true);
    addItem(item, position);
    m_shownItems.insert(item->getMsgID(), item);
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

void CTRVGraphicsView::loadSessionMessages(const QString &sessionId, int type)
{
    m_sessionId = sessionId;
    for (KXMessage *message : sortedMessages()) {
        if (passes(type, message))
            addMessageItem(message, 0);
    }
}

void CTRVGraphicsView::loadMessagePage(int start, int type)
{
    const QList<KXMessage *> messages = sortedMessages();
    const int count = messages.size();
    int from = start;
    int to = qMin(start + kPageSize, count);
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
    m_pageStart = qMax(sortedMessages().size() - kPageSize, 0);
    return m_pageStart;
}

void CTRVGraphicsView::loadMessagesByTime(uint fromSeconds, uint toSeconds, int type, int *count)
{
    int added = 0;
    for (KXMessage *message : sortedMessages()) {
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
        if (message->getType() != kTRVGraphicsViewTextType)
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
        if (item && selection.value(graphicsItem))
            ids.append(item->getMsgID());
    }
    return ids;
}

void CTRVGraphicsView::clearMessages()
{
    removeAllItems();
    m_shownItems.clear();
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
        if (!bubble || (!includeCards && dynamic_cast<CKXChatViewItemObject *>(bubble)))
            continue;
        bubble->setCanSelected(on);
        if (!on) {
            bubble->setIsSelected(false);
            modifySelectItem(bubble, false);
        }
    }
}

void CTRVGraphicsView::OnItemNotify(int id, CKXChatViewItem *item)
{
    constexpr int kCollectItemId = 12; // the widget library's "collect" item action
    if (id != kCollectItemId || !item)
        return CKXChatView::OnItemNotify(id, item);
    const QString sessionId = m_session ? m_session->getID() : m_sessionId;
    CollectMsgDlg dialog(this);
    dialog.setSessionId(sessionId);
    dialog.setMessageIds({item->getMsgID()});
    dialog.exec();
}

void CTRVGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (m_historyLoading)
        return;
    const QPoint step(qRound(event->angleDelta().x() / 8.0), qRound(event->angleDelta().y() / 8.0));
    // A wheel-up at the very top is swallowed.
    if (verticalScrollBar()->value() != 0 || step.y() <= 0)
        QGraphicsView::wheelEvent(event);
}

void CTRVGraphicsView::on_customContextMenuRequested(const QPoint &pos)
{
    auto *item = dynamic_cast<CKXChatViewItem *>(itemAt(pos));
    if (!item || !item->getContentRect().contains(mapToScene(pos)))
        return;
    const auto kind = std::find_if(menuKinds().cbegin(), menuKinds().cend(),
                                   [item](const MenuKind &k) { return k.itemType == item->getItemType(); });
    if (kind == menuKinds().cend())
        return;
    if (kind->selectFirst)
        item->setSelected(true);
    m_pContextItem = item;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QLatin1String(kTRVGraphicsViewMenuStyle));
    for (const MenuEntry &entry : kind->entries)
        menu->addAction(QString::fromUtf8(entry.text), this, entry.slot);
    menu->exec(mapToGlobal(pos));
}

void CTRVGraphicsView::OnMediaStatusChanged(MediaStatus status)
{
    if (status == StatusEnded && m_playingMessage)
        static_cast<FileMessage *>(m_playingMessage)->setAudioState(1);
}

KXMessage *CTRVGraphicsView::transferMessage(const KXFileInfo &file)
{
    if (file.m_msgId.isEmpty())
        return nullptr;
    return findMessage(file.m_msgId);
}

void CTRVGraphicsView::onUploadProgress(const KXFileInfo &file, uint progress)
{
    if (KXMessage *message = transferMessage(file)) {
        static_cast<FileMessage *>(message)->setFileProgress(progress);
        updateMessageItem(message);
    }
}

void CTRVGraphicsView::onDownloadProgress(const KXFileInfo &file, uint progress)
{
    onUploadProgress(file, progress);
}

void CTRVGraphicsView::onUploadFinished(const KXFileInfo &file, uint ret)
{
    KXMessage *message = transferMessage(file);
    if (!message)
        return;
    auto *fileMessage = static_cast<FileMessage *>(message);
    if (int(ret) == kUploadDone) {
        // The upload is done, the message is not sent yet: it shows as sent
        // once the IM service has confirmed it.
        fileMessage->setFileState(FileMessage::FileUploaded);
        KXPlatform::instance()->getDataPersistence()->SaveMessage(*message);
    } else {
        fileMessage->setFileState(FileMessage::FileUploadFailed);
        message->setSendStatus(KXMessage::SendFailed);
        KXPlatform::instance()->getContextService()->OnUpdateMessage(*message);
    }
    updateMessageItem(message);
}

void CTRVGraphicsView::onDownloadFinished(const KXFileInfo &file, uint)
{
    KXMessage *message = transferMessage(file);
    if (!message)
        return;
    refreshFileState(message);
    KXPlatform::instance()->getDataPersistence()->SaveMessage(*message);
    updateMessageItem(message);
}
