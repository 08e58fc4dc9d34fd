// What a click on a transcript bubble, a menu command or a bubble's failure
// timer asks of the transcript (OnItemNotify and the actions behind it).
#include "business/chat/CTRVGraphicsView.h"

#include "business/chat/CollectMsgDlg.h"
#include "business/chat/MsgReadUserWnd.h"
#include "business/chat/PackMessageDlg.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/CKXChatViewItemTalk.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/MessageForwarder.h"
#include "business/conversation/MessagePictures.h"
#include "business/conversation/MessageSender.h"
#include "business/conversation/RoomNoticeLinks.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/MessageLinks.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/FileOpener.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace CTRVGraphicsViewLocal {

// The widget library's collect and forward commands; the items' own ids
// are in ChatItem.
constexpr int kCollectAction = 12;
constexpr int kForwardAction = 13;

// A file name from a peer as a name for the user's folder: no folders, no
// characters the desktop's file systems refuse, no leading dots.
QString cleanedFileName(const QString &name)
{
    QString cleaned = name;
    // Backslashes turn into slashes first, so one cut at the last slash handles both separators:
    // "..\docs/.a:b.txt" leaves ".a:b.txt", then ".a_b.txt", then "a_b.txt".
    cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
    cleaned = cleaned.section(QLatin1Char('/'), -1);
    cleaned.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f:*?\\\"<>|]")), QStringLiteral("_"));
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    cleaned = cleaned.trimmed();
    // A name with nothing left, such as "..." or one ending in a slash, becomes "file", so callers
    // can append the result to a folder path.
    return cleaned.isEmpty() ? QStringLiteral("file") : cleaned;
}

QString ownBuid()
{
    return IChatShell::current()->myself().buId;
}

// The notice links whose request is out, by conversation, notice and link;
// GUI thread. A click on one of them while it is out does nothing: the
// first click's answer is the one shown.
QSet<QString> &linksOut()
{
    // One set serves the whole process, so views on the same conversation share it and an entry
    // outlives the view that added it. Whoever inserts a key must see to it that the answer
    // removes it, or the link ignores clicks until the program ends.
    static QSet<QString> out;
    return out;
}

QString linkKey(const QString &sessionId, const QString &messageId, int eventId)
{
    // The line breaks keep the parts apart: session "ab" with message "c" and session "a" with
    // message "bc" give different keys.
    return sessionId + QLatin1Char('\n') + messageId + QLatin1Char('\n') + QString::number(eventId);
}

bool sentByUser(const KXMessage *message)
{
    // An empty sender counts as not the user, even if the user's own id were empty too and the two
    // compared equal.
    const QString sender = message->getSenderId();
    return !sender.isEmpty() && sender == ownBuid();
}

} // namespace CTRVGraphicsViewLocal

// Handles an item's event in two passes. Selecting and resending come first, because selecting
// needs no message and must work even when findMessage returns null; the second switch runs only
// with a message and hands it to one action. Ids that neither switch names go on to
// onChatItemNotify. The static casts in the actions are unchecked, so an id must reach only the
// kind of message its action expects.
void CTRVGraphicsView::OnItemNotify(int id, CKXChatViewItem *item)
{
    namespace L = CTRVGraphicsViewLocal;
    if (!item)
        return;
    KXMessage *message = findMessage(item->getMsgID());
    // Takes the clicked area off the item, for an action that is done when it returns. The join
    // links can't use it, as their answer comes later.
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
    case ChatItem::ImageOpenEvent:
        // A picture opened from its menu was selected to mark it while the
        // menu was up; left selected it stayed darkened once the viewer closed.
        item->setSelected(false);
        showSessionImages(message);
        break;
    case ChatItem::AudioPlayEvent: playAudioMessage(message); break;
    case ChatItem::SendTimeoutEvent: sendingTimedOut(message); break;
    case L::kCollectAction: collectMessage(message); break;
    case L::kForwardAction: forwardMessage(message); break;
    case ChatItem::ContactEvent: contactCardUser(message); break;
    case ChatItem::PackOpenEvent: openPackMessage(message); break;
    case ChatItem::SaveAsEvent: saveMessageFileAs(message); break;
    case ChatItem::UnreadEvent: showReadMembers(item, message); break;
    case ChatItem::ApplyJoinEvent: applyJoinRoom(message, id); break;
    // These two take their link away once the server said yes.
    case ChatItem::AgreeJoinEvent: agreeJoinRoom(message); break;
    case ChatItem::DirectJoinEvent: joinRoomDirectly(message); break;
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

void CTRVGraphicsView::openLocalFile(const QString &path, bool chosenByUser)
{
    // The local opener stands in when no shared one exists. It lives on the stack, so the pointer
    // is good for this call only.
    FileOpener own(false, false);
    FileOpener *opener = FileOpener::instance() ? FileOpener::instance() : &own;
    if (chosenByUser)
        opener->openChosen(path);
    else
        opener->open(path);
}

void CTRVGraphicsView::showImages(const QList<FileMessage *> &pictures, int index)
{
    MessagePictures::showImages(pictures, index);
}

void CTRVGraphicsView::openSenderChat(KXMessage *message)
{
    const QString own = CTRVGraphicsViewLocal::ownBuid();
    const QString sender = message->getSenderId();
    // A message without a sender, or one of the user's own, opens nothing. The session is needed
    // only for its union id, so an unknown session passes an empty one.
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
        // A file the user sent has the path they picked it by, which the
        // client recorded then: it opens from there. Any other file opens
        // only from the client's own folders.
        openLocalFile(file->localPath(), CTRVGraphicsViewLocal::sentByUser(message));
        break;
    case FileMessage::FileDownloading:
        break;
    // Covers FileNone and any state besides the two above, so a click there asks for the file
    // again; a click during a download asks for nothing.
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
        // The index is the list's size before the append, which is the picture's own place: for
        // text, A, file, B, C and a click on B the list is A, B, C and the index is 1. Without a
        // match it stays 0.
        if (candidate->getID() == message->getID())
            index = pictures.size();
        pictures.append(static_cast<FileMessage *>(candidate));
    }
    showImages(pictures, index);
}

void CTRVGraphicsView::playAudioMessage(KXMessage *message)
{
    auto *voice = static_cast<FileMessage *>(message);
    // State 0 turns into 1 whatever the file's state is, so also when the click can only start a
    // download, and the context is told at once. A click that finds another state skips this.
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
    const auto im = [] { return KXPlatform::instance()->getImAccountService(); };
    MessageSender(m_sessionId, contextService(), im).sendAgain(message);
}

void CTRVGraphicsView::sendingTimedOut(KXMessage *message)
{
    // The timer can fire after the message went out, and then Sent must stand. Any other status
    // becomes SendFailed, set before the update so that the context receives the new status.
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
    const MessageForwarder forwarder(KXPlatform::instance()->getImAccountService(), CTRVGraphicsViewLocal::ownBuid());
    forwarder.forward({*message}, targets);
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
    // Made on the heap and deleted by its own closing, because show() returns at once and the
    // window outlives this call. Each click makes a new one; the view, as parent, deletes what is
    // still open when it goes.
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
    // The type must be checked before the cast below, which checks nothing itself.
    if (message->getType() != KXMessageType::Image && message->getType() != KXMessageType::File) {
        showInformation(title, QStringLiteral("只能保存文件或图片"));
        return;
    }
    auto *file = static_cast<FileMessage *>(message);
    // The name comes from the peer: only its last part, cleaned, is proposed.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString proposed = desktop + QLatin1Char('/') + CTRVGraphicsViewLocal::cleanedFileName(file->name());
    // Both %1 take the extension: "pdf" gives "pdf文件(*.pdf)".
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
    // Starts as whether the source is there at all, so a missing source never costs the user the
    // file at the target. Picking the source itself skips the copy and still reports success,
    // since removing the target would then destroy the source. A failed remove skips the copy too.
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
    // The item's rectangle goes from scene to viewport to screen coordinates. The window's right
    // edge then lines up with the item's: a corner at (500, 300) and a width of 200 put it at
    // (300, 300), hanging below the bubble.
    const QRect area = mapFromScene(item->sceneBoundingRect()).boundingRect();
    const QPoint bottomRight = viewport()->mapToGlobal(area.bottomRight());
    m_readMembersWnd->move(bottomRight.x() - m_readMembersWnd->width(), bottomRight.y());
    m_readMembersWnd->show();
}

void CTRVGraphicsView::applyJoinRoom(KXMessage *message, int eventId)
{
    if (!getCurSession())
        return;
    // The id is copied out because the answer comes later and must not rely on the message pointer
    // still being valid then.
    const QString messageId = message->getID();
    const QString key = CTRVGraphicsViewLocal::linkKey(m_sessionId, messageId, eventId);
    if (CTRVGraphicsViewLocal::linksOut().contains(key))
        return;
    CTRVGraphicsViewLocal::linksOut().insert(key);
    // A refusal is told by the request itself; only the yes is shown here.
    QPointer<CTRVGraphicsView> self(this);
    RoomNoticeLinks::applyToJoin(m_sessionId, messageId, [self, key, messageId, eventId](bool sent) {
        // The key goes before the view is tested, so the link takes clicks again after a refusal
        // and after the view has closed.
        CTRVGraphicsViewLocal::linksOut().remove(key);
        if (!self || !sent)
            return;
        // The item is looked up anew by id, since the bubble that was clicked may be gone by now;
        // value() then gives null and only the notice is shown.
        if (CKXChatViewItem *item = self->m_shownItems.value(messageId)) {
            item->cancelEvent(unsigned(eventId));
            self->updateItems();
        }
        self->showInformation(QStringLiteral("申请加入"), QStringLiteral("发送申请成功，等待同意！"));
    });
}

// True means a request is out, whether from this click or an earlier one; false means there is no
// session or no request was made.
bool CTRVGraphicsView::agreeJoinRoom(KXMessage *message)
{
    ChatSession *session = getCurSession();
    if (!session)
        return false;
    const QString messageId = message->getID();
    const QString key = CTRVGraphicsViewLocal::linkKey(m_sessionId, messageId, ChatItem::AgreeJoinEvent);
    if (CTRVGraphicsViewLocal::linksOut().contains(key))
        return true;
    const bool asked = RoomNoticeLinks::agreeToJoin(session, message, linkAnswer(messageId, ChatItem::AgreeJoinEvent));
    // The key is held only when a request went out: without one, no answer would come to free it.
    if (asked)
        CTRVGraphicsViewLocal::linksOut().insert(key);
    else
        showInformation(QStringLiteral("同意加入"), QStringLiteral("只有群管理员可以同意加入"));
    return asked;
}

bool CTRVGraphicsView::joinRoomDirectly(KXMessage *message)
{
    if (!getCurSession())
        return false;
    const QString key = CTRVGraphicsViewLocal::linkKey(m_sessionId, message->getID(), ChatItem::DirectJoinEvent);
    if (CTRVGraphicsViewLocal::linksOut().contains(key))
        return true;
    // Held before the call, so that it is in place whenever the answer comes; the first function
    // in linkAnswer frees it.
    CTRVGraphicsViewLocal::linksOut().insert(key);
    RoomNoticeLinks::joinDirectly(m_sessionId, message, linkAnswer(message->getID(), ChatItem::DirectJoinEvent));
    return true;
}

std::function<void(bool)> CTRVGraphicsView::linkAnswer(const QString &messageId, int eventId)
{
    // The link's area goes once the server said yes, in the transcript that
    // still shows the notice's conversation; a refusal is told by the
    // request itself, once. The link takes clicks again whatever became of
    // the transcript.
    const QString sessionId = m_sessionId;
    const QString key = CTRVGraphicsViewLocal::linkKey(sessionId, messageId, eventId);
    // sessionId is the conversation at the time of the click, and about() compares it with the one
    // shown when the answer comes. The first function captures the key alone, so it needs nothing
    // of the view; the second uses the view and depends on that test.
    return LaterAnswer(this)
            .about([this, sessionId] { return m_sessionId == sessionId; })
            .answer<bool>([key](bool) { CTRVGraphicsViewLocal::linksOut().remove(key); },
                          [this, messageId, eventId](bool agreed) {
                              if (!agreed)
                                  return;
                              if (CKXChatViewItem *item = m_shownItems.value(messageId)) {
                                  item->cancelEvent(unsigned(eventId));
                                  updateItems();
                              }
                          });
}

// Reports its work as done at once, without a linkAnswer: clearLink works on the message, while
// returning true has OnItemNotify drop the area from the bubble.
bool CTRVGraphicsView::stickRoomFromNotice(KXMessage *message)
{
    if (!getCurSession())
        return false;
    RoomNoticeLinks::clearLink(message);
    emit sgChatStick(true);
    return true;
}
