#include "business/chat/CTRVGraphicsView.h"

#include "business/api/ApiService.h"
#include "business/chat/transcript/CKXChatViewItemObject.h"
#include "business/chat/transcript/CKXChatViewItemTalk.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatSession.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/CollectMsgDlg.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ForwardedMessage.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/MessagePictures.h"
#include "business/chat/MsgReadUserWnd.h"
#include "business/conversation/NoticeMessage.h"
#include "business/chat/PackMessageDlg.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/TextMessage.h"
#include "business/constants/KXBusiConstants.h"
#include "support/kx_base/GuiThreadCall.h"
#include "business/context/ContextService.h"
#include "business/services/KXBusiUtils.h"
#include "business/conversation/RosterProvider.h"
#include "business/hubs/MessageLinks.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/FileOpener.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatViewScene.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int kTRVGraphicsViewIndexDepth = 8;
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
    store->RegisterEvent(this, SLOT(onUploadProgress(KXFileInfo, uint)), RegisterUploadProcess);
    store->RegisterEvent(this, SLOT(onUploadFinished(KXFileInfo, uint)), RegisterUploadFinished);
    store->RegisterEvent(this, SLOT(onDownloadProgress(KXFileInfo, uint)), RegisterDownloadProcess);
    store->RegisterEvent(this, SLOT(onDownloadFinished(KXFileInfo, uint)), RegisterDownloadFinished);
}

CTRVGraphicsView::~CTRVGraphicsView()
{
    delete m_readMembersWnd;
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
    if (message->getType() == KXMessageType::Image)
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
        contextService()->OnUpdateMessage(*message);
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

namespace CTRVGraphicsViewLocal {

// The widget library's collect and forward commands; the items' own ids
// are in ChatItem.
constexpr int kCollectAction = 12;
constexpr int kForwardAction = 13;

constexpr int kApplyJoinCheck = 3;
constexpr unsigned long kNoticeDelayMs = 1000;

// A file name from a peer as a name for the user's folder: no folders, no
// characters the desktop's file systems refuse, no leading dots.
QString cleanedFileName(const QString &name)
{
    QString cleaned = name;
    cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
    cleaned = cleaned.section(QLatin1Char('/'), -1);
    cleaned.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f:*?\\\"<>|]")), QStringLiteral("_"));
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? QStringLiteral("file") : cleaned;
}

QString ownBuid()
{
    return IChatShell::current()->myself().buId;
}

QString ownUserId()
{
    KXUser *own = contextService()->GetMySelf();
    return own ? own->getID() : QString();
}

QString userLabel(const KXUser *user)
{
    return user ? user->getNick() + QLatin1Char('-') + user->getOrgsName() : QString();
}

std::optional<KXUser> copiedUser(const KXUser *user)
{
    return user ? std::optional<KXUser>(*user) : std::nullopt;
}

} // namespace CTRVGraphicsViewLocal

void CTRVGraphicsView::OnItemNotify(int id, CKXChatViewItem *item)
{
    namespace L = CTRVGraphicsViewLocal;
    if (!item)
        return;
    KXMessage *message = findMessage(item->getMsgID());
    const auto dropArea = [this, item, id](bool used) {
        if (!used)
            return;
        item->cancelEvent(unsigned(id));
        updateItems();
    };
    switch (id) {
    case ChatItem::SelectEvent:
        if (auto *bubble = dynamic_cast<CKXChatViewItemTalk *>(item))
            bubble->toggleSelected();
        return;
    case ChatItem::ResendEvent:
        if (message)
            sendAgain(item, message);
        return;
    default:
        break;
    }
    if (!message)
        return;
    switch (id) {
    case ChatItem::AvatarEvent: openSenderChat(message); break;
    case ChatItem::FileStateEvent: openFile(message); break;
    case ChatItem::FileOpenEvent: openFileMessage(message); break;
    case ChatItem::ImageOpenEvent: showSessionImages(message); break;
    case ChatItem::AudioPlayEvent: playAudioMessage(message); break;
    case ChatItem::SendTimeoutEvent: sendingTimedOut(message); break;
    case L::kCollectAction: collectMessage(message); break;
    case L::kForwardAction: forwardMessage(message); break;
    case ChatItem::ContactEvent: contactCardUser(message); break;
    case ChatItem::PackOpenEvent: openPackMessage(message); break;
    case ChatItem::SaveAsEvent: saveMessageFileAs(message); break;
    case ChatItem::UnreadEvent: showReadMembers(item, message); break;
    case ChatItem::ApplyJoinEvent: applyJoinRoom(message, id); break;
    case ChatItem::AgreeJoinEvent: dropArea(agreeJoinRoom(message)); break;
    case ChatItem::DirectJoinEvent: dropArea(joinRoomDirectly(message)); break;
    case ChatItem::StickRoomEvent: dropArea(stickRoomFromNotice(message)); break;
    default: onChatItemNotify(id, getCurSession(), item->getMsgID()); break;
    }
}

bool CTRVGraphicsView::chooseForwardTargets(QList<ForwardTarget> &targets)
{
    return SelectUsersDlg::chooseForwardTargets(this, m_sessionId, targets);
}

QString CTRVGraphicsView::chooseSaveAsPath(const QString &proposed, const QString &filter)
{
    return QFileDialog::getSaveFileName(this, QString(), proposed, filter);
}

void CTRVGraphicsView::showInformation(const QString &title, const QString &text)
{
    CKXMessageBox::information(this, title, text, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

void CTRVGraphicsView::openLocalFile(const QString &path)
{
    if (FileOpener *opener = FileOpener::instance()) {
        opener->open(path);
        return;
    }
    FileOpener opener(false, false);
    opener.open(path);
}

void CTRVGraphicsView::showImages(const QList<FileMessage *> &pictures, int index)
{
    MessagePictures::showImages(pictures, index);
}

void CTRVGraphicsView::openSenderChat(KXMessage *message)
{
    const QString own = CTRVGraphicsViewLocal::ownBuid();
    const QString sender = message->getSenderId();
    if (sender.isEmpty() || sender == own)
        return;
    ChatSession *session = ChatSession::getSession(message->getSessionId());
    openUserChat(sender, own, session ? session->unionId() : QString(), true);
}

void CTRVGraphicsView::openFile(KXMessage *message)
{
    auto *file = static_cast<FileMessage *>(message);
    switch (file->fileState()) {
    case FileMessage::FileLocal:
        openLocalFile(file->localPath());
        break;
    case FileMessage::FileDownloading:
        break;
    default:
        downloadMessageFile(message);
        break;
    }
}

void CTRVGraphicsView::openFileMessage(KXMessage *message)
{
    refreshFileState(message);
    if (KXBusiUtils::getFileType(static_cast<FileMessage *>(message)->ext()) == KXBusiUtils::FileImage)
        showSessionImages(message);
    else
        openFile(message);
}

void CTRVGraphicsView::showSessionImages(KXMessage *message)
{
    QList<FileMessage *> pictures;
    int index = 0;
    for (KXMessage *candidate : sortedMessages()) {
        if (!isImageMessage(candidate))
            continue;
        if (candidate->getID() == message->getID())
            index = pictures.size();
        pictures.append(static_cast<FileMessage *>(candidate));
    }
    showImages(pictures, index);
}

void CTRVGraphicsView::playAudioMessage(KXMessage *message)
{
    auto *voice = static_cast<FileMessage *>(message);
    if (voice->audioState() == 0) {
        voice->setAudioState(1);
        contextService()->OnUpdateMessage(*message);
    }
    switch (voice->fileState()) {
    case FileMessage::FileNone:
        downloadMessageFile(message);
        break;
    case FileMessage::FileDownloading:
        showInformation(QStringLiteral("播放语音"), QStringLiteral("语音加载中请稍后..."));
        break;
    case FileMessage::FileLocal:
        voice->setAudioState(2);
        m_player->play(voice->localPath());
        break;
    default:
        break;
    }
    m_playingMessage = message;
}

void CTRVGraphicsView::sendAgain(CKXChatViewItem *item, KXMessage *message)
{
    if (auto *bubble = dynamic_cast<CKXChatViewItemTalk *>(item))
        bubble->restartSending();
    message->setSendStatus(KXMessage::Sending);
    if (isFileMessage(message)) {
        startMessageUpload(message);
        return;
    }
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(m_sessionId, *message);
}

void CTRVGraphicsView::sendingTimedOut(KXMessage *message)
{
    if (message->getSendStatus() == KXMessage::Sent)
        return;
    message->setSendStatus(KXMessage::SendFailed);
    contextService()->OnUpdateMessage(*message);
}

void CTRVGraphicsView::collectMessage(KXMessage *message)
{
    const QString sessionId = m_session ? m_session->getID() : m_sessionId;
    KXModalDialog<CollectMsgDlg> dialog(new CollectMsgDlg(this));
    dialog->setSessionId(sessionId);
    dialog->setMessageIds({message->getID()});
    dialog.exec();
}

void CTRVGraphicsView::forwardMessage(KXMessage *message)
{
    QList<ForwardTarget> targets;
    if (!chooseForwardTargets(targets))
        return;
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (!im)
        return;
    const QString own = CTRVGraphicsViewLocal::ownBuid();
    const KXMessage forwarded = *message;
    for (const ForwardTarget &target : qAsConst(targets)) {
        if (target.kind == ForwardTarget::Room) {
            if (KXSession *session = findSession(target.roomId))
                im->SendIMMessage(session->getID(), ForwardedMessage::make(forwarded, session->getID(), own));
            continue;
        }
        // A user the context lacks is fetched first; the window does not wait.
        const QString group = target.kind == ForwardTarget::GroupUser ? QString::number(target.grpId) : QString();
        openUserChat(target.buId, own, group, false, [im, forwarded, own](ChatSession *session) {
            if (session)
                im->SendIMMessage(session->getID(), ForwardedMessage::make(forwarded, session->getID(), own));
        });
    }
}

void CTRVGraphicsView::contactCardUser(KXMessage *message)
{
    const QString buId = static_cast<ChatMessage *>(message)->getParam(QStringLiteral("buId")).toString();
    if (buId.isEmpty())
        return;
    // A user the context lacks is fetched first; the window does not wait.
    openUserChat(buId, CTRVGraphicsViewLocal::ownBuid(), QString(), true);
}

void CTRVGraphicsView::openPackMessage(KXMessage *message)
{
    auto *pack = static_cast<ChatMessage *>(message);
    auto *dialog = new PackMessageDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(pack->linkTitle());
    dialog->loadPack(pack->getParam(QStringLiteral("roomId")).toString(),
                     pack->getParam(QStringLiteral("text")).toString());
    dialog->show();
}

void CTRVGraphicsView::saveMessageFileAs(KXMessage *message)
{
    const QString title = QStringLiteral("另存为");
    if (message->getType() != KXMessageType::Image && message->getType() != KXMessageType::File) {
        showInformation(title, QStringLiteral("只能保存文件或图片"));
        return;
    }
    auto *file = static_cast<FileMessage *>(message);
    // The name comes from the peer: only its last part, cleaned, is proposed.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString proposed = desktop + QLatin1Char('/') + CTRVGraphicsViewLocal::cleanedFileName(file->name());
    const QString path = chooseSaveAsPath(proposed, QStringLiteral("%1文件(*.%1)").arg(file->ext()));
    if (path.isEmpty())
        return;
    switch (file->fileState()) {
    case FileMessage::FileNone:
        downloadMessageFile(message);
        return;
    case FileMessage::FileDownloading:
        showInformation(title, QStringLiteral("文件下载中请稍后..."));
        return;
    case FileMessage::FileLocal:
        break;
    default:
        return;
    }
    // The dialog had the user confirm an overwrite; QFile::copy never
    // overwrites, so the old file goes first.
    const QString source = file->localPath();
    bool saved = QFileInfo(source).isFile();
    if (saved && QFileInfo(path) != QFileInfo(source)) {
        if (QFileInfo::exists(path))
            saved = QFile::remove(path);
        saved = saved && QFile::copy(source, path);
    }
    showInformation(title, saved ? QStringLiteral("保存完毕！")
                                 : QStringLiteral("文件未能保存：%1").arg(QFileInfo(path).fileName()));
}

void CTRVGraphicsView::showReadMembers(CKXChatViewItem *item, KXMessage *message)
{
    if (!m_readMembersWnd)
        m_readMembersWnd = new MsgReadUserWnd(m_sessionId, nullptr);
    m_readMembersWnd->loadReadState(message->getID());
    const QRect area = mapFromScene(item->sceneBoundingRect()).boundingRect();
    const QPoint bottomRight = viewport()->mapToGlobal(area.bottomRight());
    m_readMembersWnd->move(bottomRight.x() - m_readMembersWnd->width(), bottomRight.y());
    m_readMembersWnd->show();
}

void CTRVGraphicsView::clearNoticeLink(KXMessage *message)
{
    static_cast<ChatMessage *>(message)->setLinkText(QString());
    if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
        persistence->SaveMessage(*message);
}

void CTRVGraphicsView::applyJoinRoom(KXMessage *message, int eventId)
{
    if (!getCurSession())
        return;
    KXConfiger *config = KXConfiger::instance();
    const QString jid = CTRVGraphicsViewLocal::ownUserId() + config->getDomain();
    const QString roomId = m_sessionId;
    const QString domain = config->getBaseDomain();
    const QString messageId = message->getID();
    QPointer<CTRVGraphicsView> self(this);
    // Success: the server's answer is empty; failure: its reason, maybe empty.
    fetchThenApply(
            [jid, roomId, domain] {
                ApiResponse<JoinChatBody> reply;
                ApiService::instance()->applyJoinChatRoom(jid, roomId, domain,
                                                          CTRVGraphicsViewLocal::kApplyJoinCheck, &reply);
                return std::make_pair(reply.isSuccess(), reply.getReturnMsg());
            },
            [self, roomId, messageId, eventId](const std::pair<bool, QString> &answer) {
                // After a failure the link stays for another try; the
                // notice keeps the answer even when the transcript closed.
                if (answer.first) {
                    if (ChatMessage *asked = ChatSession::getMessage(roomId, messageId))
                        clearNoticeLink(asked);
                }
                if (!self)
                    return;
                if (!answer.first) {
                    self->showInformation(QStringLiteral("申请加入"),
                                          answer.second.isEmpty() ? QStringLiteral("发送申请失败！")
                                                                  : QStringLiteral("发送申请失败：") + answer.second);
                    return;
                }
                if (CKXChatViewItem *item = self->m_shownItems.value(messageId)) {
                    item->cancelEvent(unsigned(eventId));
                    self->updateItems();
                }
                self->showInformation(QStringLiteral("申请加入"), QStringLiteral("发送申请成功，等待同意！"));
            });
}

bool CTRVGraphicsView::agreeJoinRoom(KXMessage *message)
{
    namespace L = CTRVGraphicsViewLocal;
    ChatSession *session = getCurSession();
    if (!session)
        return false;
    // Only a room administrator lets someone in.
    const QString ownId = L::ownUserId();
    if (ownId.isEmpty() || !session->admins().contains(ownId)) {
        showInformation(QStringLiteral("同意加入"), QStringLiteral("只有群管理员可以同意加入"));
        return false;
    }
    const QString applicant = message->getSenderId();
    const QString sessionId = session->getID();
    NoticeMessage notice;
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownId);
    notice.setSessionId(sessionId);
    notice.setSubtype(0);
    notice.setBusinessType(QStringLiteral("muc_addmember"));
    const QString ownLabel = L::userLabel(contextService()->GetMySelf());
    const std::optional<KXUser> knownApplicant = L::copiedUser(RosterProvider::instance()->knownUser(applicant));
    // The member joins, locally and on the IM server, only once the server
    // has agreed; the notice follows a second later. An applicant the
    // context lacks is fetched here too, off the window thread.
    runOnPool([sessionId, notice, applicant, ownLabel, knownApplicant]() mutable {
        std::optional<KXUser> applicantUser = knownApplicant;
        if (!applicantUser) {
            const int marker = applicant.indexOf(QLatin1Char('a'));
            applicantUser = RosterProvider::fetchUser(marker >= 0 ? applicant.left(marker) : applicant);
            if (applicantUser)
                RosterProvider::instance()->fileUser(*applicantUser, QString());
        }
        notice.setText(ownLabel + QStringLiteral(" 同意 ")
                       + CTRVGraphicsViewLocal::userLabel(applicantUser ? &*applicantUser : nullptr)
                       + QStringLiteral(" 加入聊天"));
        ApiResponse<void *> reply;
        ApiService::instance()->agreeJoinChatRoom(applicant, sessionId, &reply);
        if (!reply.isSuccess())
            return;
        callOnGuiThread([sessionId, applicant] {
            if (KXSession *room = findSession(sessionId))
                room->addUser(applicant);
            // Nothing waits for the room's answer: the notice below has its own pause.
            if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
                im->AddMembers(sessionId, applicant, {});
        });
        QThread::msleep(L::kNoticeDelayMs);
        if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
            im->SendIMMessage(sessionId, notice);
    });
    clearNoticeLink(message);
    return true;
}

bool CTRVGraphicsView::joinRoomDirectly(KXMessage *message)
{
    if (!getCurSession())
        return false;
    clearNoticeLink(message);
    joinChatRoom(m_sessionId, true);
    return true;
}

bool CTRVGraphicsView::stickRoomFromNotice(KXMessage *message)
{
    if (!getCurSession())
        return false;
    clearNoticeLink(message);
    emit sgChatStick(true);
    return true;
}
