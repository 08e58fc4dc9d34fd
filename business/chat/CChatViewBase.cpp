/*
 * Runs the page of one conversation: it shows the transcript, takes what the user composes, and
 * reacts to connection, message and download events. Text, pictures and files end in
 * sendMessage(), which stamps, stores and sends them through m_sender; the handlers for buttons
 * and dropped files check the connection first. loadMessages() fills the transcript, and until it
 * has run once new-message events are left for it to pick up. Selection mode swaps the send area
 * for a bar that forwards, collects or saves the chosen messages. Network banners follow events
 * only while the page is visible, and showEvent() catches up.
 */
#include "business/chat/CChatViewBase.h"

#include "business/chat/ChatBanners.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/chat/CMsgExpression.h"
#include "business/chat/CollectMsgDlg.h"
#include "business/chat/CScreenshotOption.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/MsgPhoneWnd.h"
#include "business/chat/MsgTransferWidget.h"
#include "business/chat/QuickReplyItemWidget.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/chat/transcript/CKXChatViewItemObject.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatPendingUploads.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/MessageForwarder.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/KXTools.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXMessageBox.h"
#include "ui/CKXRichEdit.h"
#include "ui/KXModalDialog.h"
#include "ui/KXUiUtils.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kTitleWidth = 360;
constexpr uint kReadStateChanged = 1013; // client event: a message's read state changed

QString imagePath(const QString &content)
{
    const QString prefix = QStringLiteral("file:///");
    return content.startsWith(prefix) ? content.mid(prefix.size()) : content;
}

// Handed to m_sender as a function and not as a result, so the sender can ask for the account
// service when it needs it instead of holding the one present at construction.
std::shared_ptr<IImAccountService> platformImAccount()
{
    return KXPlatform::instance()->getImAccountService();
}

} // namespace

// The parameter is moved into m_sessionId, so m_sender has to be built from the member. Members
// are initialised in the order of their declaration, which is why m_sessionId must be declared
// before m_sender.
CChatViewBase::CChatViewBase(QWidget *parent, QString sessionId)
    : QWidget(parent)
    , m_sessionId(std::move(sessionId))
    , m_sender(m_sessionId, contextService(), platformImAccount)
{
    ui.setupUi(this);
    // Needs the chat view widgets, so it can only follow setupUi().
    m_banners = std::make_unique<ChatBanners>(ui.groupBoxChatView, ui.graphicsViewChat, this);
    // Links slots named on_<object>_<signal>, such as on_pushButtonFile_clicked(), to the child
    // with that object name. It must follow setupUi(), which creates the children; renaming a
    // button or a slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
    // These four widgets are the ones eventFilter() handles; a new case there needs its widget
    // added here.
    const QList<QWidget *> watched{ui.graphicsViewChat, ui.textEditSendMsg, ui.groupBoxChatView,
                                   ui.groupBoxTitleMenu};
    for (QWidget *widget : watched)
        widget->installEventFilter(this);

    // The session chat page shows what its kind of session uses.
    const QList<QWidget *> hidden{ui.groupBoxMoreDetail, ui.widgetChatRoom, ui.labelGroup, ui.pushButtonEditTitle,
                                  findChild<QWidget *>("pushButtonPhone"), findChild<QWidget *>("pushButtonQuickReply"),
                                  ui.widgetTransferMsg, findChild<QWidget *>("pushButtonApplyStick"),
                                  ui.widgetQuickReply};
    // Each name looked up above must exist in the form, because hide() is called on every pointer
    // in the list.
    for (QWidget *widget : hidden)
        widget->hide();

    // A room gets 5 + 8 = 13; another kind of session, or one that is not known, keeps 5.
    int titleMode = 5;
    if (ChatSession *session = ChatSession::getSession(m_sessionId); session && session->getType() == KXSessionRoom)
        titleMode += 8;
    ui.graphicsViewChat->configure(
        new CKXChatViewConfiguration(CKXChatViewMode(0), 1000, new MyChatViewModelAccess(m_sessionId), titleMode));
    ui.graphicsViewChat->setServerHistoryEnabled(true);

    connect(ui.graphicsViewChat, &CKXChatView::sgRightClick, this, &CChatViewBase::onSelectItem);
    connect(ui.widgetTransferMsg, &MsgTransferWidget::sgClose, this, &CChatViewBase::onCloseSelectItem);
    connect(ui.widgetTransferMsg, &MsgTransferWidget::sgTransfer, this, &CChatViewBase::onTransferMsg);
    connect(ui.widgetTransferMsg, &MsgTransferWidget::sgCollect, this, &CChatViewBase::onCollectMsg);
    connect(ui.widgetTransferMsg, &MsgTransferWidget::sgSave, this, &CChatViewBase::onSaveMsg);
    // The name dropEvent is overloaded; qOverload picks the variant that delivers the list of
    // paths.
    connect(ui.textEditSendMsg, qOverload<const QStringList &>(&CKXRichEdit::dropEvent), this,
            &CChatViewBase::sendFiles);
    m_quickReplyRow = new QuickReplyItemWidget(ui.widgetQuickReply);
    m_quickReplyRow->setButtonText(QStringLiteral("确认"));
    auto *quickReplyLayout = new QHBoxLayout(ui.widgetQuickReply);
    quickReplyLayout->setContentsMargins(0, 0, 0, 0);
    quickReplyLayout->addWidget(m_quickReplyRow);
    connect(m_quickReplyRow, &QuickReplyItemWidget::sgSendQuickReply, this, &CChatViewBase::OnSelQuickReply);
    // Runs on each change of the text, so the quick reply row follows what is being typed.
    connect(ui.textEditSendMsg, &QTextEdit::textChanged, this, &CChatViewBase::updateQuickReplyRow);
    // Passing this as the context ends the connection when the page is destroyed, so the lambda
    // never runs on a dead page.
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            [this](uint type, KXEventMessage msg) { onMessageEvent(type, msg); });
    // The slot is found by its text. Qt treats a const reference and a value as the same
    // signature, so this matches OnDownloadFinished(const KXFileInfo &, uint).
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
    // The pending uploads must hear the results before the first one ends.
    ChatPendingUploads::instance();
}

// Deleting a null pointer does nothing, so windows that were never opened need no check.
CChatViewBase::~CChatViewBase()
{
    delete m_expressionWnd;
    delete m_screenshotOption;
    delete m_phoneWnd;
}

QString CChatViewBase::subjectName() const
{
    // A conversation with people of other organisations is titled by their
    // names instead of one title.
    QString title;
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the whole page is not shown, and the name would then be lost.
    if (ui.labelTitle && !ui.labelTitle->isHidden()) {
        title = ui.labelTitle->text();
    } else {
        QStringList nicks;
        for (const QLabel *nick : {ui.labelNick1, ui.labelNick2}) {
            if (nick && !nick->isHidden() && !nick->text().isEmpty())
                nicks << nick->text();
        }
        // Two visible nicks A and B give "A、B". The organisation labels are left out.
        title = nicks.join(QStringLiteral("、"));
    }
    // No title and no nicks give an empty string, not a phrase with empty quotes.
    return title.isEmpty() ? QString() : QStringLiteral("会话“%1”").arg(title);
}

void CChatViewBase::hideSendArea()
{
    ui.groupBoxSendmsg->hide();
}

void CChatViewBase::setEditFocus()
{
    ui.textEditSendMsg->setFocus();
}

void CChatViewBase::loadMessages()
{
    // What the local store holds shows whatever a read from the server
    // does; the context loads it once per run.
    contextService()->LoadKXMessages(m_sessionId);
    const int added = ui.graphicsViewChat->loadSessionMessages(m_sessionId, CTRVGraphicsView::kAllTypes);
    // Once loaded, a call that brings nothing new leaves the scroll position alone. The first call
    // goes on even with no messages, since it has to set m_messagesLoaded before new ones are
    // drawn.
    if (m_messagesLoaded && added == 0)
        return;
    ui.graphicsViewChat->updateItems();
    ui.graphicsViewChat->scrollToBottom();
    m_messagesLoaded = true;
}

void CChatViewBase::onInitCompleted(ChatSession *chat)
{
    // The title and the room widget need only the session id, so they are set up even when there
    // is no session object.
    initSessionTitle();
    ui.widgetChatRoom->setSessionId(m_sessionId);
    if (!chat)
        return;
    // The duty map is keyed by the organisation's id written as text, hence the conversion.
    const QString key = QString::number(IChatShell::current()->myself().organId);
    const QString duty = chat->dutyMap().value(key).toString();
    // The tip appears only if the user's organisation has a duty person who is not yet a member,
    // and the conversation belongs to another organisation.
    if (!duty.isEmpty() && !chat->members().contains(duty) && key != chat->organId())
        showChatTip(QStringLiteral("提示："), QStringLiteral("是否将内勤加入聊天？"));
}

void CChatViewBase::onMessageEvent(uint type, KXEventMessage msg)
{
    // Connection events concern every page, so they are handled before the session id is compared
    // below.
    switch (type) {
    case KXPlatformEvent::ImConnected:
        // Remembered even while the page is hidden, because showNetBreakTip() passes it on to the
        // banner.
        m_wasConnected = true;
        // A hidden page shows no banner; showEvent() reads the connection state when the page
        // appears.
        if (isVisible())
            showNetConnectedTip();
        return;
    case KXPlatformEvent::ImReconnected:
        if (isVisible())
            showNetConnectedTip();
        return;
    case KXPlatformEvent::ImDisconnected:
        if (isVisible())
            showNetBreakTip();
        return;
    default:
        break;
    }
    // The second test also sets an upper limit: a case added below for an event numbered above
    // kReadStateChanged would not be reached unless this is widened.
    if (msg.getID() != m_sessionId || type > kReadStateChanged)
        return;
    switch (type) {
    case KXPlatformEvent::MessageAdded:
        // Before the first load the message is not drawn one by one: loadMessages() will bring it
        // from the store, in its place among the others.
        if (!m_messagesLoaded)
            return;
        if (ChatMessage *message = ChatSession::getMessage(m_sessionId, msg.getInfoString())) {
            ui.graphicsViewChat->addMessageItem(message, 0);
            ui.graphicsViewChat->scrollToBottom();
        }
        return;
    case KXPlatformEvent::MessageUpdated:
    case kReadStateChanged:
        // Redraws the message where it stands; unlike a new message, it does not scroll the
        // transcript.
        if (ChatMessage *message = ChatSession::getMessage(m_sessionId, msg.getInfoString()))
            ui.graphicsViewChat->updateMessageItem(message);
        return;
    case KXPlatformEvent::SessionNameChanged:
    // The title can be made of members' names, so a change of members rebuilds it just as a new
    // name does.
    case KXPlatformEvent::SessionMembersChanged:
        initSessionTitle();
        return;
    case KXPlatformEvent::SessionDataChanged:
        // A page of history is filed without an event per message: what it
        // brought is drawn now.
        loadMessages();
        return;
    default:
        return;
    }
}

bool CChatViewBase::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on any of the watched widgets counts as focus on the page.
    if (event->type() == QEvent::FocusIn)
        emit sgFocusIn();
    if (watched == ui.textEditSendMsg) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const Qt::KeyboardModifiers modifiers = key->modifiers();
                // The Enter key of the number pad arrives with KeypadModifier, so both forms send.
                // Returning true keeps the edit from also inserting a line break.
                if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier) {
                    on_pushButtonSendMsg_clicked();
                    return true;
                }
                // Ctrl+Enter starts a new line instead of sending. The comparison is exact, so
                // other combinations, such as Shift+Enter, go on to the edit's own handling.
                if (modifiers == Qt::ControlModifier) {
                    ui.textEditSendMsg->insertPlainText(QStringLiteral("\r"));
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusIn) {
            ui.groupBoxSendmsg->setStyleSheet(ChatPageForm::sendBoxStyle(QStringLiteral("#ffffff")));
        } else if (event->type() == QEvent::FocusOut) {
            ui.groupBoxSendmsg->setStyleSheet(ChatPageForm::sendBoxStyle(QStringLiteral("#f9fafc")));
        }
    } else if (watched == ui.groupBoxChatView && event->type() == QEvent::Resize) {
        m_banners->areaResized(static_cast<QResizeEvent *>(event)->size().width());
    } else if (watched == ui.graphicsViewChat && event->type() == QEvent::Move) {
        m_banners->transcriptMoved();
    }
    // Apart from the two key cases above the filter only watches: the event goes on to its widget.
    return QWidget::eventFilter(watched, event);
}

// The number of labels chooses the layout: 1 is a plain title, 2 an organisation and a nick, 4 two
// such pairs. With another count these labels stay as they are.
void CChatViewBase::setTitleLabels(const QStringList &labels, const QString &groupName)
{
    // The group name is shown only when the configuration names no single group.
    if (!groupName.isEmpty() && KXConfiger::instance()->getSingleGroup().isEmpty()) {
        SetPlainText(ui.labelGroup, groupName);
        ui.labelGroup->show();
    }
    switch (labels.size()) {
    case 1: {
        const QString shown = GetElidedText(labels.at(0), ui.labelTitle->font(), kTitleWidth);
        SetPlainText(ui.labelTitle, shown);
        // 0x2026 is the ellipsis that marks a shortened text, so the full title is offered as a
        // tooltip when part of it was cut off.
        if (shown.endsWith(QChar(0x2026)))
            ui.labelTitle->setToolTip(PlainToolTip(labels.at(0)));
        ui.labelTitle->show();
        // The casts give the braced list one element type, which the loop needs to compile.
        for (QWidget *label : {static_cast<QWidget *>(ui.labelOrgan1), static_cast<QWidget *>(ui.labelNick1),
                               static_cast<QWidget *>(ui.labelOrgan2), static_cast<QWidget *>(ui.labelNick2),
                               ui.widgetSpace})
            label->hide();
        return;
    }
    case 2:
        SetPlainText(ui.labelOrgan1, labels.at(0));
        SetPlainText(ui.labelNick1, labels.at(1));
        ui.labelOrgan1->show();
        ui.labelNick1->show();
        ui.labelOrgan2->hide();
        ui.labelNick2->hide();
        ui.labelTitle->hide();
        return;
    case 4: {
        // The order matches that of the labels: organisation and nick of the first person, then of
        // the second.
        QLabel *targets[] = {ui.labelOrgan1, ui.labelNick1, ui.labelOrgan2, ui.labelNick2};
        for (int i = 0; i < 4; ++i) {
            SetPlainText(targets[i], labels.at(i));
            targets[i]->show();
        }
        ui.labelTitle->hide();
        return;
    }
    default:
        return;
    }
}

void CChatViewBase::onDetailExpend(bool expend)
{
    // Expanded, the columns share the width 3 to 1, so 800 pixels split into about 600 for the
    // chat and 200 for the details, as far as minimum sizes allow. Collapsed, neither column
    // claims extra width.
    ui.gridLayoutChatDetail->setColumnStretch(0, expend ? 3 : 0);
    ui.gridLayoutChatDetail->setColumnStretch(1, expend ? 1 : 0);
    ui.groupBoxMoreDetail->setVisible(expend);
}

// Connection events that came while the page was hidden drew nothing, so the banner is set from
// the present state.
void CChatViewBase::showEvent(QShowEvent *event)
{
    if (isImConnected())
        hideNetTip();
    else
        showNetBreakTip();
    QWidget::showEvent(event);
}

void CChatViewBase::hideEvent(QHideEvent *event)
{
    hideNetTip();
    QWidget::hideEvent(event);
}

bool CChatViewBase::isImConnected()
{
    const std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    // Without an account service the page counts as disconnected, and the handlers refuse to send.
    return im && im->IsActive();
}

// Banners.

void CChatViewBase::showNetTip(int state, const QString &text, int msec)
{
    m_banners->showNetTip(state, text, msec);
}

void CChatViewBase::showNetBreakTip()
{
    m_banners->showNetBreakTip(m_wasConnected);
}

void CChatViewBase::showNotSentTip()
{
    m_banners->showNotSentTip();
}

void CChatViewBase::showNetConnectedTip()
{
    m_banners->showNetConnectedTip();
}

void CChatViewBase::hideNetTip()
{
    m_banners->hideNetTip();
}

void CChatViewBase::showChatTip(const QString &title, const QString &text)
{
    m_banners->showChatTip(title, text);
}

void CChatViewBase::showRiskTip(const QString &title, const QString &text, int msec)
{
    m_banners->showRiskTip(title, text, msec);
}

// Sending.

void CChatViewBase::sendMessage(KXMessage message)
{
    // Stamping comes first so that beforeSendMessage() sees a complete message, and the hook runs
    // before anything is stored or sent. The message is passed by value, so the caller's copy is
    // not touched.
    m_sender.stamp(message);
    beforeSendMessage(message);
    m_sender.storeAndSend(message);
}

void CChatViewBase::OnDownloadFinished(const KXFileInfo &file, uint)
{
    // The id field holds either the session's id, when the title is drawn again, or a message's
    // id. A file of another conversation matches neither and is ignored.
    if (file.m_msgId == m_sessionId) {
        initSessionTitle();
        return;
    }
    if (ChatMessage *message = ChatSession::getMessage(m_sessionId, file.m_msgId)) {
        // The state is refreshed before the redraw, or the bubble would show the old one. The
        // result code is not used here.
        refreshFileState(message);
        ui.graphicsViewChat->updateMessageItem(message);
    }
}

// Composing.

void CChatViewBase::sendText(const QString &text)
{
    sendMessage(m_sender.textMessage(text));
}

void CChatViewBase::on_pushButtonSendMsg_clicked()
{
    const QList<KXTextPart> parts = ui.textEditSendMsg->getRichTextParts();
    // A single text part of nothing but white space is not sent, and it stays in the edit.
    if (parts.size() == 1 && parts.at(0).type == 0 && parts.at(0).text.trimmed().isEmpty())
        return;
    // While disconnected the edit is not cleared, so the user can send the same content later.
    if (!isImConnected()) {
        showNotSentTip();
    } else {
        // Each part becomes a message of its own, in the order of the edit: text, picture, text
        // gives three messages.
        for (const KXTextPart &part : parts) {
            if (part.type == 0)
                sendText(part.text);
            else if (part.type == 1)
                sendMessage(m_sender.pictureMessage(imagePath(part.text), MessageSender::kPreviewSide));
        }
        ui.textEditSendMsg->clear();
    }
    ui.graphicsViewChat->scrollToBottom();
}

// A chosen expression is sent at once as a text message; it is not put into the edit, whose
// content stays.
void CChatViewBase::onExpressionSelected(int nExpressionIndex)
{
    if (m_expressionWnd)
        m_expressionWnd->hide();
    if (!isImConnected()) {
        showNotSentTip();
        return;
    }
    sendText(KXBusiUtils::GetFaceChat(unsigned(nExpressionIndex)));
}

void CChatViewBase::on_pushButtonPic_clicked(bool)
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("图片"), QString(),
                                                      QStringLiteral("图片(*.BMP *.JPG *.PNG *.JPEG *.GIF)"));
    // A cancelled dialog returns an empty path.
    if (!path.isEmpty())
        sendPicture(path);
}

void CChatViewBase::sendPicture(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo also reports size 0 for a file that does not exist, so this catches a vanished
    // picture too. It comes before the connection check, so a bad file is reported even when
    // offline.
    if (info.size() == 0) {
        CKXMessageBox::warning(this, QStringLiteral("发送图片"), QStringLiteral("图片不能为空"), 1024,
                               CKXMessageBox::NoButton, true);
        return;
    }
    if (!isImConnected()) {
        showNotSentTip();
        return;
    }
    // A picture picked from disk uses kLargeSide, while one embedded in the edit is sent with
    // kPreviewSide.
    sendMessage(m_sender.pictureMessage(path, MessageSender::kLargeSide));
}

void CChatViewBase::on_pushButtonFile_clicked(bool)
{
    sendFile(QFileDialog::getOpenFileName(this, QStringLiteral("文件"), QString(), QStringLiteral("文件(*.*)")));
}

void CChatViewBase::sendFile(const QString &path)
{
    const MessageSender::FileCheck check = MessageSender::checkFile(path);
    // A missing file ends the attempt without a word; the other refusals below are explained to
    // the user.
    if (check == MessageSender::FileCheck::Missing)
        return;
    if (check != MessageSender::FileCheck::Sendable) {
        // Whatever is neither Sendable nor Empty is reported as too large, so a new kind of
        // refusal needs its own text here.
        CKXMessageBox::warning(this, QStringLiteral("发送文件"),
                               check == MessageSender::FileCheck::Empty
                                   ? QStringLiteral("文件不能为空")
                                   : QStringLiteral("文件大小超过限定范围(20M)"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    if (!isImConnected()) {
        showNotSentTip();
        return;
    }
    sendMessage(m_sender.fileMessage(path));
}

void CChatViewBase::sendFiles(const QStringList &fileList)
{
    // Each file is judged alone: one that is refused does not stop the rest. A dropped picture
    // goes out as a file message as well.
    for (const QString &path : fileList)
        sendFile(path);
}

// Selection mode.

void CChatViewBase::onSelectItem()
{
    ui.graphicsViewChat->setMultiSelect(true, false);
    bool selectable = false;
    for (int i = 0; i < ui.graphicsViewChat->getCount() && !selectable; ++i) {
        auto *bubble = dynamic_cast<CKXChatViewItemTalk *>(ui.graphicsViewChat->getItem(i));
        // One talk bubble that is not a CKXChatViewItemObject is enough, and the loop's condition
        // then stops the search.
        selectable = bubble && !dynamic_cast<CKXChatViewItemObject *>(bubble);
    }
    if (!selectable)
        return;
    ui.groupBoxSendmsg->hide();
    ui.widgetTransferMsg->show();
}

// Leaves selection mode: brings the send area back, hides the bar and turns multiple selection
// off.
void CChatViewBase::onCloseSelectItem()
{
    ui.groupBoxSendmsg->show();
    ui.widgetTransferMsg->hide();
    ui.graphicsViewChat->setMultiSelect(false, true);
}

void CChatViewBase::showNotice(const QString &title, const QString &text)
{
    CKXMessageBox::information(this, title, text, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

bool CChatViewBase::chooseForwardTargets(QList<ForwardTarget> &targets)
{
    return SelectUsersDlg::chooseForwardTargets(this, m_sessionId, targets);
}

void CChatViewBase::collectMessages(const QStringList &messageIds)
{
    KXModalDialog<CollectMsgDlg> dialog(new CollectMsgDlg(this));
    // The session and the ids must be set before exec(), which returns only once the dialog is
    // closed.
    dialog->setSessionId(m_sessionId);
    dialog->setMessageIds(messageIds);
    dialog.exec();
}

QString CChatViewBase::chooseSaveFolder()
{
    return QFileDialog::getExistingDirectory(this, QStringLiteral("请选择保存路径"), QStringLiteral("./"),
                                             QFileDialog::ShowDirsOnly);
}

void CChatViewBase::onTransferMsg()
{
    const QStringList ids = ui.graphicsViewChat->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("转发消息"), QStringLiteral("请选择需要转发的消息"));
        return;
    }
    QList<ForwardTarget> targets;
    // False means that no targets were chosen; the selection stays, so the user can try again.
    if (!chooseForwardTargets(targets))
        return;
    QList<KXMessage> messages;
    for (const QString &id : ids) {
        // Looked up only after the dialog has closed. An id without a stored message is skipped,
        // and the others are copied into the list.
        if (KXMessage *stored = contextService()->GetKXMessage(m_sessionId, id))
            messages << *stored;
    }
    MessageForwarder(platformImAccount(), IChatShell::current()->myself().buId).forward(messages, targets);
}

void CChatViewBase::onCollectMsg()
{
    const QStringList ids = ui.graphicsViewChat->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("收藏消息"), QStringLiteral("请选择需要收藏的消息"));
        return;
    }
    collectMessages(ids);
}

void CChatViewBase::onSaveMsg()
{
    const QStringList ids = ui.graphicsViewChat->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("保存消息"), QStringLiteral("请选择需要保存的消息"));
        return;
    }
    IContextService *context = contextService();
    QList<FileMessage *> files;
    for (const QString &id : ids) {
        KXMessage *stored = context->GetKXMessage(m_sessionId, id);
        if (!stored)
            continue;
        // The first message of another type refuses the whole selection, before a folder is asked
        // for, so nothing is saved in part. The test also justifies the cast below, which relies
        // on image and file messages being FileMessage objects.
        if (stored->getType() != KXMessageType::Image && stored->getType() != KXMessageType::File) {
            showNotice(QStringLiteral("保存消息"), QStringLiteral("只能保存文件或图片"));
            return;
        }
        files << static_cast<FileMessage *>(stored);
    }
    const QString folder = chooseSaveFolder();
    // An empty folder means the dialog was cancelled, and nothing is copied or downloaded.
    if (folder.isEmpty())
        return;
    for (FileMessage *file : files) {
        switch (file->fileState()) {
        case FileMessage::FileNone:
            downloadMessageFile(file);
            break;
        case FileMessage::FileDownloading:
            showNotice(QStringLiteral("保存消息"), QStringLiteral("文件下载中请稍后..."));
            break;
        case FileMessage::FileLocal:
            CopyToDir(file->localPath(), folder, false);
            break;
        default:
            break;
        }
    }
    showNotice(QStringLiteral("保存消息"), QStringLiteral("保存完毕！"));
}
