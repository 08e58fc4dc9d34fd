#include "business/chat/CChatViewBase.h"

#include "business/chat/transcript/CKXChatViewItemObject.h"
#include "business/chat/CMsgExpression.h"
#include "business/chat/CNetBreakTip.h"
#include "business/chat/CRiskTip.h"
#include "business/chat/CScreenshotOption.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatPendingUploads.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/conversation/ChatSession.h"
#include "business/chat/ChatTip.h"
#include "business/chat/CollectMsgDlg.h"
#include "business/conversation/ForwardedMessage.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/ImageMessage.h"
#include "business/chat/MsgPhoneWnd.h"
#include "business/chat/MsgTransferWidget.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/NoticeMessage.h"
#include "business/chat/QuickReplyDlg.h"
#include "business/chat/QuickReplyItemWidget.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/TextMessage.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/KXTools.h"
#include "business/conversation/RosterProvider.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXMessageBox.h"
#include "ui/CKXRichEdit.h"
#include "ui/KXModalDialog.h"
#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDateTime>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kThumbSide = 170;
constexpr int kLargeSide = 800;
constexpr int kTitleWidth = 360;
constexpr uint kReadStateChanged = 1013; // client event: a message's read state changed

QString imagePath(const QString &content)
{
    const QString prefix = QStringLiteral("file:///");
    return content.startsWith(prefix) ? content.mid(prefix.size()) : content;
}

// Saves a copy fitted into side x side next to the object's cache files and
// returns its path; the file itself when it already fits or cannot be read.
// A copy that cannot be saved still names its path.
QString scaledCopy(const QString &path, const QImage &image, int side, const QString &name)
{
    if (image.isNull() || (image.width() <= side && image.height() <= side))
        return path;
    const QString target = KXOssInterface::GetInstance()->getLocalPath(name);
    image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(target);
    return target;
}

} // namespace

CChatViewBase::CChatViewBase(QWidget *parent, QString sessionId)
    : QWidget(parent)
    , m_sessionId(std::move(sessionId))
{
    ui.setupUi(this);
    QMetaObject::connectSlotsByName(this);
    const QList<QWidget *> watched{ui.graphicsViewChat, ui.textEditSendMsg, ui.groupBoxChatView,
                                   ui.groupBoxTitleMenu};
    for (QWidget *widget : watched)
        widget->installEventFilter(this);

    // The session chat page shows what its kind of session uses.
    const QList<QWidget *> hidden{ui.groupBoxMoreDetail, ui.widgetChatRoom, ui.labelGroup, ui.pushButtonEditTitle,
                                  findChild<QWidget *>("pushButtonPhone"), findChild<QWidget *>("pushButtonQuickReply"),
                                  ui.widgetTransferMsg, findChild<QWidget *>("pushButtonApplyStick"),
                                  ui.widgetQuickReply};
    for (QWidget *widget : hidden)
        widget->hide();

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
    connect(ui.textEditSendMsg, qOverload<const QStringList &>(&CKXRichEdit::dropEvent), this,
            &CChatViewBase::sendFiles);
    m_quickReplyRow = new QuickReplyItemWidget(ui.widgetQuickReply);
    m_quickReplyRow->setButtonText(QStringLiteral("确认"));
    auto *quickReplyLayout = new QHBoxLayout(ui.widgetQuickReply);
    quickReplyLayout->setContentsMargins(0, 0, 0, 0);
    quickReplyLayout->addWidget(m_quickReplyRow);
    connect(m_quickReplyRow, &QuickReplyItemWidget::sgSendQuickReply, this, &CChatViewBase::OnSelQuickReply);
    connect(ui.textEditSendMsg, &QTextEdit::textChanged, this, &CChatViewBase::updateQuickReplyRow);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            [this](uint type, KXEventMessage msg) { onMessageEvent(type, msg); });
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
    // The pending uploads must hear the results before the first one ends.
    ChatPendingUploads::instance();
}

CChatViewBase::~CChatViewBase()
{
    delete m_expressionWnd;
    delete m_netBreakTip;
    delete m_screenshotOption;
    delete m_phoneWnd;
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
    ui.graphicsViewChat->loadSessionMessages(m_sessionId, CTRVGraphicsView::kAllTypes);
    if (m_messagesLoaded)
        return;
    ui.graphicsViewChat->updateItems();
    ui.graphicsViewChat->scrollToBottom();
    m_messagesLoaded = true;
}

void CChatViewBase::onInitCompleted(void *session)
{
    initSessionTitle();
    ui.widgetChatRoom->setSessionId(m_sessionId);
    auto *chat = static_cast<ChatSession *>(static_cast<KXSession *>(session));
    if (!chat)
        return;
    const QString key = QString::number(IChatShell::current()->myself().organId);
    const QString duty = chat->dutyMap().value(key).toString();
    if (!duty.isEmpty() && !chat->members().contains(duty) && key != chat->organId())
        showChatTip(QStringLiteral("提示："), QStringLiteral("是否将内勤加入聊天？"));
}

void CChatViewBase::onMessageEvent(uint type, KXEventMessage msg)
{
    switch (type) {
    case KXPlatformEvent::ImConnected:
        m_wasConnected = true;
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
    if (msg.getID() != m_sessionId || type > kReadStateChanged)
        return;
    switch (type) {
    case KXPlatformEvent::MessageAdded:
        if (!m_messagesLoaded)
            return;
        if (ChatMessage *message = ChatSession::getMessage(m_sessionId, msg.getInfoString())) {
            ui.graphicsViewChat->addMessageItem(message, 0);
            ui.graphicsViewChat->scrollToBottom();
        }
        return;
    case KXPlatformEvent::MessageUpdated:
    case kReadStateChanged:
        if (ChatMessage *message = ChatSession::getMessage(m_sessionId, msg.getInfoString()))
            ui.graphicsViewChat->updateMessageItem(message);
        return;
    case KXPlatformEvent::SessionNameChanged:
    case KXPlatformEvent::SessionMembersChanged:
        initSessionTitle();
        return;
    case KXPlatformEvent::SessionDataChanged:
        if (!m_messagesLoaded)
            loadMessages();
        return;
    default:
        return;
    }
}

bool CChatViewBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        emit sgFocusIn();
    if (watched == ui.textEditSendMsg) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const Qt::KeyboardModifiers modifiers = key->modifiers();
                if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier) {
                    on_pushButtonSendMsg_clicked();
                    return true;
                }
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
    } else if (watched == ui.groupBoxChatView && event->type() == QEvent::Resize && m_netBreakTip) {
        m_netBreakTip->setFixedWidth(static_cast<QResizeEvent *>(event)->size().width());
    }
    return QWidget::eventFilter(watched, event);
}

void CChatViewBase::setTitleLabels(const QStringList &labels, const QString &groupName)
{
    if (!groupName.isEmpty() && KXConfiger::instance()->getSingleGroup().isEmpty()) {
        SetPlainText(ui.labelGroup, groupName);
        ui.labelGroup->show();
    }
    switch (labels.size()) {
    case 1: {
        const QString shown = GetElidedText(labels.at(0), ui.labelTitle->font(), kTitleWidth);
        SetPlainText(ui.labelTitle, shown);
        if (shown.endsWith(QChar(0x2026)))
            ui.labelTitle->setToolTip(PlainToolTip(labels.at(0)));
        ui.labelTitle->show();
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
    ui.gridLayoutChatDetail->setColumnStretch(0, expend ? 3 : 0);
    ui.gridLayoutChatDetail->setColumnStretch(1, expend ? 1 : 0);
    ui.groupBoxMoreDetail->setVisible(expend);
}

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
    return im && im->IsActive();
}

// Banners.

void CChatViewBase::showNetTip(int state, const QString &text, int msec)
{
    if (!m_netBreakTip) {
        m_netBreakTip = new CNetBreakTip(ui.groupBoxChatView);
        m_netBreakTip->hide();
    }
    m_netBreakTip->move(0, 0);
    m_netBreakTip->setFixedWidth(ui.graphicsViewChat->width());
    m_netBreakTip->setIconState(state);
    m_netBreakTip->showText(text);
    // A banner without a time limit stays, even when a shorter-lived one was
    // on show a moment ago.
    if (msec > 0)
        m_netBreakTip->startCloseTimer(msec);
    else
        m_netBreakTip->stopCloseTimer();
    m_netBreakTip->raise();
}

void CChatViewBase::showNetBreakTip()
{
    if (m_netBreakTip && m_netBreakTip->isVisible()) {
        // Lets the banner visibly go away before it comes back.
        m_netBreakTip->hide();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    }
    showNetTip(0,
               m_wasConnected ? QStringLiteral("您已断开与服务器的连接，正在重新连接...")
                              : QStringLiteral("正在连接服务器......"),
               0);
}

void CChatViewBase::showNetConnectedTip()
{
    showNetTip(1, QStringLiteral("连接服务器成功！"), 3000);
}

void CChatViewBase::hideNetTip()
{
    if (m_netBreakTip)
        m_netBreakTip->hide();
}

void CChatViewBase::showChatTip(const QString &title, const QString &text)
{
    if (!m_chatTip) {
        m_chatTip = new ChatTip(ui.groupBoxChatView);
        // Only the session chat page knows how to add the staff member.
        if (metaObject()->indexOfSlot("onAddIndoorStaff()") >= 0)
            connect(m_chatTip, SIGNAL(sgOkClick()), this, SLOT(onAddIndoorStaff()));
        m_chatTip->hide();
    }
    m_chatTip->move(0, 0);
    m_chatTip->setFixedWidth(ui.graphicsViewChat->width());
    m_chatTip->showTip(title, text);
    m_chatTip->raise();
}

void CChatViewBase::showRiskTip(const QString &title, const QString &text, int msec)
{
    if (!m_riskTip) {
        m_riskTip = new CRiskTip(ui.groupBoxChatView);
        m_riskTip->hide();
    }
    m_riskTip->move(0, 0);
    m_riskTip->setFixedWidth(ui.graphicsViewChat->width());
    m_riskTip->showTip(title, text);
    if (msec > 0)
        m_riskTip->startCloseTimer(msec);
    m_riskTip->raise();
}

// Sending.

QString CChatViewBase::ownId() const
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

void CChatViewBase::sendMessage(KXMessage message)
{
    const QString me = ownId();
    message.setID(me + QLatin1Char('_') + KXUtils::createObjGuid());
    message.setSenderId(me);
    message.setSendStatus(KXMessage::Sending);
    beforeSendMessage(message);
    IContextService *context = contextService();
    if (isFileMessage(&message)) {
        startMessageUpload(&message);
        ChatPendingUploads::instance()->add(message);
        context->OnAddMessage(message, true);
        return;
    }
    context->OnAddMessage(message, true);
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(m_sessionId, message);
}

void CChatViewBase::OnDownloadFinished(const KXFileInfo &file, uint)
{
    if (file.m_msgId == m_sessionId) {
        initSessionTitle();
        return;
    }
    if (ChatMessage *message = ChatSession::getMessage(m_sessionId, file.m_msgId)) {
        refreshFileState(message);
        ui.graphicsViewChat->updateMessageItem(message);
    }
}

// Composing.

void CChatViewBase::sendText(const QString &text)
{
    TextMessage message;
    message.setSessionId(m_sessionId);
    message.setText(text);
    sendMessage(message);
}

KXMessage CChatViewBase::imageMessage(const QString &path, int side)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString key = makeMessageUploadKey(ownId(), suffix);
    const QImage image(path);
    ImageMessage message;
    message.setSessionId(m_sessionId);
    message.setPicWidth(unsigned(qMax(0, image.width())));
    message.setPicHeight(unsigned(qMax(0, image.height())));
    message.setSize(int(info.size()));
    message.setExt(suffix);
    message.setUrl(key);
    message.setLocalPath(path);
    const QString scaledName = key + QStringLiteral("@%1w_%2h.%3").arg(side).arg(side).arg(suffix);
    if (side == kThumbSide)
        message.setThumbLocalPath(scaledCopy(path, image, side, scaledName));
    else
        message.setThumb1000LocalPath(scaledCopy(path, image, side, scaledName));
    return message;
}

void CChatViewBase::on_pushButtonSendMsg_clicked()
{
    const QList<KXTextPart> parts = ui.textEditSendMsg->getRichTextParts();
    if (parts.size() == 1 && parts.at(0).type == 0 && parts.at(0).text.trimmed().isEmpty())
        return;
    if (!isImConnected()) {
        showNetBreakTip();
    } else {
        for (const KXTextPart &part : parts) {
            if (part.type == 0)
                sendText(part.text);
            else if (part.type == 1)
                sendMessage(imageMessage(imagePath(part.text), kThumbSide));
        }
        ui.textEditSendMsg->clear();
    }
    ui.graphicsViewChat->scrollToBottom();
}

void CChatViewBase::onExpressionSelected(int nExpressionIndex)
{
    if (m_expressionWnd)
        m_expressionWnd->hide();
    if (!isImConnected())
        return;
    sendText(KXBusiUtils::GetFaceChat(unsigned(nExpressionIndex)));
}

void CChatViewBase::on_pushButtonPic_clicked(bool)
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("图片"), QString(),
                                                      QStringLiteral("图片(*.BMP *.JPG *.PNG *.JPEG *.GIF)"));
    if (!path.isEmpty())
        sendPicture(path);
}

void CChatViewBase::sendPicture(const QString &path)
{
    const QFileInfo info(path);
    if (info.size() == 0) {
        CKXMessageBox::warning(this, QStringLiteral("发送图片"), QStringLiteral("图片不能为空"), 1024,
                               CKXMessageBox::NoButton, true);
        return;
    }
    if (!isImConnected()) {
        showNetBreakTip();
        return;
    }
    sendMessage(imageMessage(path, kLargeSide));
}

void CChatViewBase::on_pushButtonFile_clicked(bool)
{
    sendFile(QFileDialog::getOpenFileName(this, QStringLiteral("文件"), QString(), QStringLiteral("文件(*.*)")));
}

void CChatViewBase::sendFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return;
    if (info.size() == 0 || info.size() > kMaxFileSize) {
        CKXMessageBox::warning(this, QStringLiteral("发送文件"),
                               info.size() == 0 ? QStringLiteral("文件不能为空")
                                                : QStringLiteral("文件大小超过限定范围(20M)"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    if (!isImConnected()) {
        showNetBreakTip();
        return;
    }
    FileMessage message;
    message.setSessionId(m_sessionId);
    message.setLocalPath(path);
    message.setName(info.fileName());
    message.setSize(int(info.size()));
    message.setExt(info.suffix());
    sendMessage(message);
}

void CChatViewBase::sendFiles(const QStringList &fileList)
{
    for (const QString &path : fileList)
        sendFile(path);
}

void CChatViewBase::OnSendQuickReply(QString text)
{
    sendText(text);
}

QString CChatViewBase::useQuickReply(int id)
{
    const QList<QuickReply> &replies = DataContext::getQuickReplyList();
    const auto reply = std::find_if(replies.cbegin(), replies.cend(),
                                    [id](const QuickReply &candidate) { return candidate.id == id; });
    if (reply == replies.cend())
        return QString();
    QuickReplyFrequency &frequency = DataContext::getQuickReplyFrequency()[id];
    frequency.id = id;
    ++frequency.count;
    return reply->content;
}

void CChatViewBase::OnSendQuickReply(int id)
{
    const QString text = useQuickReply(id);
    if (!text.isEmpty())
        sendText(text);
}

void CChatViewBase::OnSelQuickReply(int id)
{
    const QString text = useQuickReply(id);
    if (!text.isEmpty())
        ui.textEditSendMsg->setPlainText(text);
}

void CChatViewBase::on_pushButtonQuickReply_clicked(bool)
{
    KXModalDialog<QuickReplyDlg> dialog(new QuickReplyDlg(m_sessionId, this));
    connect(dialog.get(), &QuickReplyDlg::sgSendQuickReply, this, qOverload<int>(&CChatViewBase::OnSendQuickReply));
    dialog.exec();
}

void CChatViewBase::updateQuickReplyRow()
{
    const QString text = ui.textEditSendMsg->toPlainText();
    bool found = false;
    if (text.startsWith(QLatin1Char('\\')) && ChatSession::busiTypeOf(m_sessionId) == SessionService
        && IChatShell::current()->isServiceStaff()) {
        const QString code = text.mid(1);
        for (const QuickReply &reply : DataContext::getQuickReplyList()) {
            if (reply.shortcut == code) {
                m_quickReplyRow->setQuickReply(reply);
                found = true;
                break;
            }
        }
    }
    ui.widgetQuickReply->setVisible(found);
}

// Send-menu tools.

QPoint CChatViewBase::sendAreaTopLeft() const
{
    const QWidget *title = findChild<QWidget *>(QStringLiteral("groupBoxTitle"));
    return mapToGlobal(QPoint(ui.groupBoxSendmsg->x(), title->height() + ui.groupBoxSendmsg->y()));
}

void CChatViewBase::on_pushButtonEmotion_clicked(bool)
{
    if (!m_expressionWnd) {
        m_expressionWnd = new CMsgExpression;
        connect(m_expressionWnd->buttonGroup, &QButtonGroup::idClicked, this,
                &CChatViewBase::onExpressionSelected);
        m_expressionWnd->hide();
    }
    const QPoint top = sendAreaTopLeft();
    m_expressionWnd->move(top.x(), top.y() - m_expressionWnd->height());
    m_expressionWnd->show();
}

void CChatViewBase::on_pushButtonCapOption_clicked(bool)
{
    if (!m_screenshotOption) {
        m_screenshotOption = new CScreenshotOption;
        connect(m_screenshotOption, &CScreenshotOption::sgChecked, this, &CChatViewBase::onScreenshotHideWindow);
        m_screenshotOption->hide();
    }
    const QWidget *capFrame = findChild<QWidget *>(QStringLiteral("frameCap"));
    const QWidget *option = findChild<QWidget *>(QStringLiteral("pushButtonCapOption"));
    const QWidget *menu = findChild<QWidget *>(QStringLiteral("groupBoxSendMenu"));
    const QPoint top = sendAreaTopLeft();
    m_screenshotOption->move(top.x() + capFrame->x() + option->x(), top.y() + menu->height());
    m_screenshotOption->show();
}

void CChatViewBase::onScreenshotHideWindow(bool hide)
{
    m_hideOnCapture = hide;
}

void CChatViewBase::on_pushButtonCap_clicked(bool)
{
    QWidget *web = IChatShell::current()->webMainWindow();
    const bool webVisible = web && web->isVisible();
    QWidget *main = getMainWindow();
    if (m_hideOnCapture) {
        if (main)
            main->hide();
        if (web)
            web->hide();
    }
    if (const std::shared_ptr<QPixmap> picture = KXTools::snapshot()) {
        QApplication::clipboard()->setPixmap(*picture);
        ui.textEditSendMsg->doPaste();
    }
    if (m_hideOnCapture) {
        if (main)
            main->show();
        if (web && webVisible)
            web->show();
    }
}

void CChatViewBase::on_pushButtonPhone_clicked(bool)
{
    if (!m_phoneWnd) {
        m_phoneWnd = new MsgPhoneWnd;
        m_phoneWnd->hide();
    }
    const QWidget *button = findChild<QWidget *>(QStringLiteral("pushButtonPhone"));
    const QPoint top = button->mapToGlobal(QPoint(button->width() / 2, 0));
    m_phoneWnd->move(top.x() - m_phoneWnd->width() / 2, top.y() - m_phoneWnd->height() - 5);
    m_phoneWnd->show();
    updatePhoneWnd(m_sessionId);
}

void CChatViewBase::updatePhoneWnd(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session || !m_phoneWnd)
        return;
    const SessionBusiType kind = session->busiType();
    const bool staff = IChatShell::current()->isServiceStaff();
    const bool peerNumber = kind == SessionOrgan || kind == SessionUnion
                            || ((kind == SessionService || kind == SessionGroupService) && staff);
    if (peerNumber) {
        // A peer the context lacks is asked of the server on the pool; its
        // number is fetched once it is in.
        const int dbId = session->userDBId().toInt();
        RosterProvider::instance()->resolveUsers({}, {dbId}, [phoneWnd = QPointer<MsgPhoneWnd>(m_phoneWnd), dbId] {
            KXUser *user = RosterProvider::instance()->knownUserByDbId(dbId);
            if (phoneWnd && user)
                phoneWnd->loadTradeUserPhone(user->getExtID());
        });
    } else if (kind == SessionService) {
        m_phoneWnd->setPhone(IChatShell::current()->servicePhone());
    } else if (kind == SessionGroupService) {
        const QString single = KXConfiger::instance()->getSingleGroup();
        m_phoneWnd->loadUnionServicePhone(single.isEmpty() ? session->unionId().toInt() : single.toInt());
    }
}

void CChatViewBase::on_pushButtonMsgRecord_clicked(bool)
{
    KXSession *session = findSession(m_sessionId);
    if (!session)
        return;
    QDate day = QDate::currentDate();
    const QList<KXMessage *> messages = static_cast<ChatSession *>(session)->getSortedMessages();
    if (!messages.isEmpty())
        day = QDateTime::fromMSecsSinceEpoch(qint64(messages.last()->getTime())).date();
    showHistoryRecord(m_sessionId, day, QString());
}

void CChatViewBase::on_pushButtonApplyStick_clicked(bool)
{
    const ChatOwnUser own = IChatShell::current()->myself();
    KXUser *self = contextService()->GetMySelf();
    NoticeMessage notice;
    notice.setID(own.buId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(own.buId);
    notice.setSessionId(m_sessionId);
    notice.setTime(KXUtils::getCurrentTimestamp());
    notice.setSubtype(NoticeMessage::All);
    notice.setText(QStringLiteral("%1请求对方置顶聊天").arg(self ? self->getNick() : QString()));
    notice.setBusinessType(QStringLiteral("stickRoom"));
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(m_sessionId, notice);
}

// Selection mode.

void CChatViewBase::onSelectItem()
{
    ui.graphicsViewChat->setMultiSelect(true, false);
    bool selectable = false;
    for (int i = 0; i < ui.graphicsViewChat->getCount() && !selectable; ++i) {
        auto *bubble = dynamic_cast<CKXChatViewItemTalk *>(ui.graphicsViewChat->getItem(i));
        selectable = bubble && !dynamic_cast<CKXChatViewItemObject *>(bubble);
    }
    if (!selectable)
        return;
    ui.groupBoxSendmsg->hide();
    ui.widgetTransferMsg->show();
}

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
    dialog->setSessionId(m_sessionId);
    dialog->setMessageIds(messageIds);
    dialog.exec();
}

QString CChatViewBase::chooseSaveFolder()
{
    return QFileDialog::getExistingDirectory(this, QStringLiteral("请选择保存路径"), QStringLiteral("./"),
                                             QFileDialog::ShowDirsOnly);
}

void CChatViewBase::forwardTo(const QString &targetSessionId, const QStringList &messageIds)
{
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    IContextService *context = contextService();
    const QString own = IChatShell::current()->myself().buId;
    for (const QString &id : messageIds) {
        KXMessage *stored = context->GetKXMessage(m_sessionId, id);
        if (!stored || !im)
            continue;
        im->SendIMMessage(targetSessionId, ForwardedMessage::make(*stored, targetSessionId, own));
    }
}

void CChatViewBase::onTransferMsg()
{
    const QStringList ids = ui.graphicsViewChat->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("转发消息"), QStringLiteral("请选择需要转发的消息"));
        return;
    }
    QList<ForwardTarget> targets;
    if (!chooseForwardTargets(targets))
        return;
    const QString own = IChatShell::current()->myself().buId;
    QPointer<CChatViewBase> self(this);
    for (const ForwardTarget &target : targets) {
        if (target.kind == ForwardTarget::Room) {
            if (KXSession *session = findSession(target.roomId))
                forwardTo(session->getID(), ids);
            continue;
        }
        // A user the context lacks is fetched first; the window does not wait.
        const QString group = target.kind == ForwardTarget::GroupUser ? QString::number(target.grpId) : QString();
        openUserChat(target.buId, own, group, false, [self, ids](ChatSession *session) {
            if (self && session)
                self->forwardTo(session->getID(), ids);
        });
    }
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
        if (stored->getType() != KXMessageType::Image && stored->getType() != KXMessageType::File) {
            showNotice(QStringLiteral("保存消息"), QStringLiteral("只能保存文件或图片"));
            return;
        }
        files << static_cast<FileMessage *>(stored);
    }
    const QString folder = chooseSaveFolder();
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
