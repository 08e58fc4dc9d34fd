#include "business/chat/CChatViewBase.h"

#include "business/chat/CKXChatViewItemObject.h"
#include "business/chat/CMsgExpression.h"
#include "business/chat/CNetBreakTip.h"
#include "business/chat/CRiskTip.h"
#include "business/chat/CScreenshotOption.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/ChatMessageFiles.h"
#include "business/chat/ChatPendingUploads.h"
#include "business/chat/ChatSession.h"
#include "business/chat/ChatTip.h"
#include "business/chat/IChatShell.h"
#include "business/chat/ImageMessage.h"
#include "business/chat/MsgPhoneWnd.h"
#include "business/chat/MsgTransferWidget.h"
#include "business/chat/MyChatViewModelAccess.h"
#include "business/chat/NoticeMessage.h"
#include "business/chat/SessionOperations.h"
#include "business/chat/TextMessage.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/KXTools.h"
#include "business/services/RosterProvider.h"
#include "business/shell/EventMessageReceiver.h"
#include "business/widgets/CStyleSheetTabWidget.h"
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
#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kThumbSide = 170;
constexpr int kLargeSide = 800;
constexpr int kTitleWidth = 360;
constexpr uint kReadStateChanged = 1013; // client event: a message's read state changed

const QString kSendBoxStyle =
    QStringLiteral("background-color:%1;border-top:1px solid #d3dce6;border-bottom:0px;border-left:0px;"
                   "border-right:0px;");

struct SendTool
{
    const char *object;
    const char *icon;
    const char *tip;
};

const SendTool kSendTools[] = {
    {"pushButtonEmotion", "face", "表情"},
    {"pushButtonCap", "cap", "截图(ALT+A)"},
    {"pushButtonCapOption", "screenshotset", "截图"},
    {"pushButtonPic", "pic", "图片"},
    {"pushButtonFile", "file", "文件"},
    {"pushButtonPhone", "phone", "电话"},
    {"pushButtonQuickReply", "quickReply", "快捷回复"},
    {"pushButtonApplyStick", "applystick", "请求对方置顶聊天"},
    {"pushButtonMsgRecord", "msgRecord", "消息记录"},
};

QCheckBox *sendTool(const SendTool &tool, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(tool.object));
    box->setToolTip(QString::fromUtf8(tool.tip));
    box->setCursor(Qt::PointingHandCursor);
    const int side = qstrcmp(tool.object, "pushButtonCapOption") == 0 ? 6 : 24;
    if (side == 6)
        box->setFixedWidth(6);
    const QString base = QStringLiteral(":/Resources/msgpage/chatSendMenu/%1").arg(QLatin1String(tool.icon));
    box->setStyleSheet(QStringLiteral("QCheckBox{border:0px;background:transparent;}"
                                      "QCheckBox::indicator{width:%1px;height:%1px;image:url(%2_nor.png);}"
                                      "QCheckBox::indicator:hover{image:url(%2_hover.png);}")
                           .arg(side)
                           .arg(base));
    return box;
}

QLabel *titleLabel(const char *name, int pixels, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("QLabel{font:%1 %2px;color:#222222;}")
                             .arg(bold ? QStringLiteral("bold") : QString())
                             .arg(pixels));
    return label;
}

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
    setupForm();
    for (QWidget *watched : {static_cast<QWidget *>(m_chatView), static_cast<QWidget *>(m_sendEdit),
                             static_cast<QWidget *>(m_chatViewBox), static_cast<QWidget *>(m_titleMenu)})
        watched->installEventFilter(this);

    for (QWidget *hidden : {static_cast<QWidget *>(m_moreDetail), m_chatRoom, static_cast<QWidget *>(m_labelGroup),
                            static_cast<QWidget *>(m_editTitle), findChild<QWidget *>("pushButtonPhone"),
                            findChild<QWidget *>("pushButtonQuickReply"), static_cast<QWidget *>(m_transfer),
                            findChild<QWidget *>("pushButtonApplyStick"), m_quickReply})
        hidden->hide();

    int titleMode = 5;
    if (ChatSession *session = ChatSession::getSession(m_sessionId); session && session->getType() == KXSessionRoom)
        titleMode += 8;
    m_chatView->configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 1000,
                                                       new MyChatViewModelAccess(m_sessionId), titleMode));
    m_chatView->setServerHistoryEnabled(true);

    connect(m_chatView, &CKXChatView::sgRightClick, this, &CChatViewBase::onSelectItem);
    connect(m_transfer, &MsgTransferWidget::sgClose, this, &CChatViewBase::onCloseSelectItem);
    connect(m_transfer, &MsgTransferWidget::sgTransfer, this, &CChatViewBase::onTransferMsg);
    connect(m_transfer, &MsgTransferWidget::sgCollect, this, &CChatViewBase::onCollectMsg);
    connect(m_transfer, &MsgTransferWidget::sgSave, this, &CChatViewBase::onSaveMsg);
    connect(m_sendEdit, qOverload<const QStringList &>(&CKXRichEdit::dropEvent), this, &CChatViewBase::sendFiles);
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

void CChatViewBase::setupForm()
{
    setObjectName(QStringLiteral("msgchatview"));
    resize(735, 677);
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral("QWidget#msgchatview{background-color:#f9fafc;}"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayoutChatview"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameChat"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("QFrame#frameChat{border:0px;}"));
    grid->addWidget(frame, 0, 0);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    // Title area.
    auto *titleBox = new QGroupBox(frame);
    titleBox->setObjectName(QStringLiteral("groupBoxTitle"));
    titleBox->setFixedHeight(55);
    titleBox->setStyleSheet(QStringLiteral("QGroupBox#groupBoxTitle{border:0px;border-bottom:1px solid #d3dce6;}"));
    auto *titleOuter = new QVBoxLayout(titleBox);
    titleOuter->setSpacing(0);
    titleOuter->setContentsMargins(10, 0, 5, 6);
    titleOuter->addStretch();
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleOuter->addLayout(titleRow);
    auto *first = new QVBoxLayout;
    first->setSpacing(0);
    first->addWidget(m_labelOrgan1 = titleLabel("labelOrgan1", 14, false, titleBox));
    first->addWidget(m_labelNick1 = titleLabel("labelNick1", 14, true, titleBox));
    titleRow->addLayout(first);
    auto *second = new QVBoxLayout;
    second->setSpacing(0);
    second->addWidget(m_labelOrgan2 = titleLabel("labelOrgan2", 14, false, titleBox));
    second->addWidget(m_labelNick2 = titleLabel("labelNick2", 14, true, titleBox));
    titleRow->addLayout(second);
    titleRow->addWidget(m_labelTitle = titleLabel("labelTitle", 16, true, titleBox));
    auto *groupColumn = new QVBoxLayout;
    groupColumn->setSpacing(0);
    auto *groupRow = new QHBoxLayout;
    m_labelGroup = new QLabel(QStringLiteral("群组"), titleBox);
    m_labelGroup->setObjectName(QStringLiteral("labelGroup"));
    m_labelGroup->setMaximumHeight(20);
    m_labelGroup->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#20a0ff;border:1px solid #CBE5FF;"
                                               "border-radius:3px;background-color:#EBF5FF;}"));
    m_editTitle = new QPushButton(QStringLiteral("编辑主题"), titleBox);
    m_editTitle->setObjectName(QStringLiteral("pushButtonEditTitle"));
    m_editTitle->setCursor(Qt::PointingHandCursor);
    m_editTitle->setStyleSheet(QStringLiteral("QPushButton{border:0px;margin-left:5px;font:14px;color:#20a0ff;"
                                              "background:transparent;}QPushButton:hover{color:#6cc0ff;}"));
    groupRow->addWidget(m_labelGroup);
    groupRow->addWidget(m_editTitle);
    groupRow->addStretch();
    groupColumn->addLayout(groupRow);
    m_widgetSpace = new QWidget(titleBox);
    m_widgetSpace->setObjectName(QStringLiteral("widgetSpace"));
    groupColumn->addWidget(m_widgetSpace);
    titleRow->addLayout(groupColumn);
    m_titleMenu = new QGroupBox(titleBox);
    m_titleMenu->setObjectName(QStringLiteral("groupBoxTitleMenu"));
    m_titleMenu->setMinimumHeight(40);
    m_titleMenu->setStyleSheet(QStringLiteral("QGroupBox{border:0px;background:transparent;}"));
    auto *menuLayout = new QHBoxLayout(m_titleMenu);
    menuLayout->setObjectName(QStringLiteral("horizontalLayoutTitleMenu"));
    menuLayout->setSpacing(0);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(m_titleMenu);
    frameLayout->addWidget(titleBox);

    // Transcript, send area, detail panel and member panel.
    auto *chatBox = new QGroupBox(frame);
    chatBox->setObjectName(QStringLiteral("groupBoxChat"));
    chatBox->setStyleSheet(QStringLiteral("QGroupBox#groupBoxChat{border:0px;}"));
    m_detailLayout = new QGridLayout(chatBox);
    m_detailLayout->setObjectName(QStringLiteral("gridLayoutChatDetail"));
    m_detailLayout->setSpacing(0);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(chatBox);

    m_chatViewBox = new QGroupBox(chatBox);
    m_chatViewBox->setObjectName(QStringLiteral("groupBoxChatView"));
    m_chatViewBox->setStyleSheet(QStringLiteral("QGroupBox#groupBoxChatView{border:0px;}"));
    auto *viewLayout = new QVBoxLayout(m_chatViewBox);
    viewLayout->setSpacing(0);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_chatView = new CTRVGraphicsView(m_chatViewBox);
    m_chatView->setObjectName(QStringLiteral("graphicsViewChat"));
    m_chatView->setFrameShape(QFrame::NoFrame);
    m_chatView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chatView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString thinBar = QStringLiteral(
        "QScrollBar:vertical{width:7px;background:transparent;}"
        "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:#CCCCCC;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}");
    m_chatView->verticalScrollBar()->setStyleSheet(thinBar);
    viewLayout->addWidget(m_chatView);

    m_sendBox = new QGroupBox(m_chatViewBox);
    m_sendBox->setObjectName(QStringLiteral("groupBoxSendmsg"));
    m_sendBox->setFixedHeight(148);
    m_sendBox->setStyleSheet(kSendBoxStyle.arg(QStringLiteral("#f9fafc")));
    auto *sendLayout = new QVBoxLayout(m_sendBox);
    sendLayout->setSpacing(2);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    auto *menuBox = new QGroupBox(m_sendBox);
    menuBox->setObjectName(QStringLiteral("groupBoxSendMenu"));
    menuBox->setFixedHeight(30);
    menuBox->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    auto *toolRow = new QHBoxLayout(menuBox);
    toolRow->setSpacing(5);
    toolRow->setContentsMargins(6, 0, 6, 0);
    auto *capFrame = new QFrame(menuBox);
    capFrame->setObjectName(QStringLiteral("frameCap"));
    capFrame->setStyleSheet(QStringLiteral("QFrame#frameCap{background:transparent;}"));
    auto *capLayout = new QHBoxLayout(capFrame);
    capLayout->setSpacing(0);
    capLayout->setContentsMargins(0, 0, 0, 0);
    for (const SendTool &tool : kSendTools) {
        const QByteArray name(tool.object);
        if (name == "pushButtonCap" || name == "pushButtonCapOption") {
            capLayout->addWidget(sendTool(tool, capFrame));
            if (name == "pushButtonCap")
                toolRow->addWidget(capFrame);
            continue;
        }
        if (name == "pushButtonMsgRecord")
            toolRow->addStretch();
        toolRow->addWidget(sendTool(tool, menuBox));
    }
    sendLayout->addWidget(menuBox);

    m_sendEdit = new CKXRichEdit(m_sendBox);
    m_sendEdit->setObjectName(QStringLiteral("textEditSendMsg"));
    m_sendEdit->setFrameShape(QFrame::NoFrame);
    m_sendEdit->setStyleSheet(QStringLiteral("QTextEdit{border:0px;font:14px;selection-background-color:#3399FF;"
                                             "selection-color:#ffffff;background-color:#f9fafc;}"
                                             "QTextEdit:focus{background-color:#ffffff;}")
                              + thinBar);
    sendLayout->addWidget(m_sendEdit);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(6, 6, 10, 10);
    // The quick-reply row of customer-service staff sits here; the session
    // chat page fills it.
    m_quickReply = new QWidget(m_sendBox);
    m_quickReply->setObjectName(QStringLiteral("widgetQuickReply"));
    m_quickReply->setMinimumWidth(100);
    m_quickReply->setStyleSheet(QStringLiteral("QWidget#widgetQuickReply{background-color:#E1EDF7;border-radius:3px;}"));
    buttonRow->addWidget(m_quickReply);
    buttonRow->addStretch();
    auto *sendButton = new QPushButton(QStringLiteral("发送"), m_sendBox);
    sendButton->setObjectName(QStringLiteral("pushButtonSendMsg"));
    sendButton->setFixedSize(80, 30);
    sendButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:#ffffff;border:1px solid #2087d3;border-radius:2px;color:#2087d3;"
        "padding:5px;font:14px;}QPushButton:hover{border:0px;background-color:#4ab0fb;color:#ffffff;}"
        "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;}"));
    buttonRow->addWidget(sendButton);
    sendLayout->addLayout(buttonRow);
    viewLayout->addWidget(m_sendBox);

    m_transfer = new MsgTransferWidget(m_chatViewBox);
    m_transfer->setObjectName(QStringLiteral("widgetTransferMsg"));
    m_transfer->setFixedHeight(148);
    viewLayout->addWidget(m_transfer);
    m_detailLayout->addWidget(m_chatViewBox, 0, 0);

    m_moreDetail = new QGroupBox(chatBox);
    m_moreDetail->setObjectName(QStringLiteral("groupBoxMoreDetail"));
    m_moreDetail->setStyleSheet(QStringLiteral("QGroupBox#groupBoxMoreDetail{border:0px;border-left:1px solid #d3dce6;}"));
    auto *detailRow = new QHBoxLayout(m_moreDetail);
    detailRow->setSpacing(0);
    detailRow->setContentsMargins(0, 0, 0, 0);
    m_detailTabs = new CStyleSheetTabWidget(m_moreDetail);
    m_detailTabs->setObjectName(QStringLiteral("tabWidgetMoreDetail"));
    m_detailTabs->setStyleSheet(QStringLiteral(
        "QTabWidget{background:transparent;}QTabWidget::pane{border-top:1px solid #d3dce6;}"
        "QTabBar::tab{width:88px;height:31px;font:14px;color:#999999;border-right:1px solid #d3dce6;}"
        "QTabBar::tab:selected{color:#222222;background:#f9fafc;}"
        "QTabBar QToolButton{width:20px;}"
        "QTabBar QToolButton::right-arrow{image:url(:/Resources/msgpage/next_nor.png);}"
        "QTabBar QToolButton::right-arrow:hover{image:url(:/Resources/msgpage/next_hover.png);}"
        "QTabBar QToolButton::right-arrow:disabled{image:url(:/Resources/msgpage/next_disable.png);}"
        "QTabBar QToolButton::left-arrow{image:url(:/Resources/msgpage/font_nor.png);}"
        "QTabBar QToolButton::left-arrow:hover{image:url(:/Resources/msgpage/font_hover.png);}"
        "QTabBar QToolButton::left-arrow:disabled{image:url(:/Resources/msgpage/font_disable.png);}"));
    detailRow->addWidget(m_detailTabs);
    m_detailLayout->addWidget(m_moreDetail, 0, 1);

    // The member panel of rooms goes here; the session chat page fills it.
    m_chatRoom = new QWidget(chatBox);
    m_chatRoom->setObjectName(QStringLiteral("widgetChatRoom"));
    m_chatRoom->setFixedWidth(200);
    m_chatRoom->setStyleSheet(QStringLiteral("QWidget#widgetChatRoom{border-left:1px solid #d3dce6;}"));
    m_detailLayout->addWidget(m_chatRoom, 0, 2);

    setTabOrder(m_chatView, m_detailTabs);
    setTabOrder(m_detailTabs, findChild<QWidget *>("pushButtonEmotion"));
    setTabOrder(findChild<QWidget *>("pushButtonEmotion"), findChild<QWidget *>("pushButtonCap"));
    setTabOrder(findChild<QWidget *>("pushButtonCap"), findChild<QWidget *>("pushButtonPic"));
    setTabOrder(findChild<QWidget *>("pushButtonPic"), findChild<QWidget *>("pushButtonFile"));
    setTabOrder(findChild<QWidget *>("pushButtonFile"), m_sendEdit);
    setTabOrder(m_sendEdit, sendButton);

    QMetaObject::connectSlotsByName(this);
}

void CChatViewBase::hideSendArea()
{
    m_sendBox->hide();
}

void CChatViewBase::setEditFocus()
{
    m_sendEdit->setFocus();
}

void CChatViewBase::loadMessages()
{
    m_chatView->loadSessionMessages(m_sessionId, CTRVGraphicsView::kAllTypes);
    if (m_messagesLoaded)
        return;
    m_chatView->updateItems();
    m_chatView->scrollToBottom();
    m_messagesLoaded = true;
}

void CChatViewBase::onInitCompleted(void *session)
{
    initSessionTitle();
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
            m_chatView->addMessageItem(message, 0);
            m_chatView->scrollToBottom();
        }
        return;
    case KXPlatformEvent::MessageUpdated:
    case kReadStateChanged:
        if (ChatMessage *message = ChatSession::getMessage(m_sessionId, msg.getInfoString()))
            m_chatView->updateMessageItem(message);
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
    if (watched == m_sendEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const Qt::KeyboardModifiers modifiers = key->modifiers();
                if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier) {
                    on_pushButtonSendMsg_clicked();
                    return true;
                }
                if (modifiers == Qt::ControlModifier) {
                    m_sendEdit->insertPlainText(QStringLiteral("\r"));
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusIn) {
            m_sendBox->setStyleSheet(kSendBoxStyle.arg(QStringLiteral("#ffffff")));
        } else if (event->type() == QEvent::FocusOut) {
            m_sendBox->setStyleSheet(kSendBoxStyle.arg(QStringLiteral("#f9fafc")));
        }
    } else if (watched == m_chatViewBox && event->type() == QEvent::Resize && m_netBreakTip) {
        m_netBreakTip->setFixedWidth(static_cast<QResizeEvent *>(event)->size().width());
    }
    return QWidget::eventFilter(watched, event);
}

void CChatViewBase::setTitleLabels(const QStringList &labels, const QString &groupName)
{
    if (!groupName.isEmpty() && KXConfiger::instance()->getSingleGroup().isEmpty()) {
        m_labelGroup->setText(groupName);
        m_labelGroup->show();
    }
    switch (labels.size()) {
    case 1: {
        const QString shown = GetElidedText(labels.at(0), m_labelTitle->font(), kTitleWidth);
        m_labelTitle->setText(shown);
        if (shown.endsWith(QChar(0x2026)))
            m_labelTitle->setToolTip(labels.at(0));
        m_labelTitle->show();
        for (QWidget *label : {static_cast<QWidget *>(m_labelOrgan1), static_cast<QWidget *>(m_labelNick1),
                               static_cast<QWidget *>(m_labelOrgan2), static_cast<QWidget *>(m_labelNick2),
                               m_widgetSpace})
            label->hide();
        return;
    }
    case 2:
        m_labelOrgan1->setText(labels.at(0));
        m_labelNick1->setText(labels.at(1));
        m_labelOrgan1->show();
        m_labelNick1->show();
        m_labelOrgan2->hide();
        m_labelNick2->hide();
        m_labelTitle->hide();
        return;
    case 4: {
        QLabel *targets[] = {m_labelOrgan1, m_labelNick1, m_labelOrgan2, m_labelNick2};
        for (int i = 0; i < 4; ++i) {
            targets[i]->setText(labels.at(i));
            targets[i]->show();
        }
        m_labelTitle->hide();
        return;
    }
    default:
        return;
    }
}

void CChatViewBase::onDetailExpend(bool expend)
{
    m_detailLayout->setColumnStretch(0, expend ? 3 : 0);
    m_detailLayout->setColumnStretch(1, expend ? 1 : 0);
    m_moreDetail->setVisible(expend);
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
        m_netBreakTip = new CNetBreakTip(m_chatViewBox);
        m_netBreakTip->hide();
    }
    m_netBreakTip->move(0, 0);
    m_netBreakTip->setFixedWidth(m_chatView->width());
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
        m_chatTip = new ChatTip(m_chatViewBox);
        // Only the session chat page knows how to add the staff member.
        if (metaObject()->indexOfSlot("onAddIndoorStaff()") >= 0)
            connect(m_chatTip, SIGNAL(sgOkClick()), this, SLOT(onAddIndoorStaff()));
        m_chatTip->hide();
    }
    m_chatTip->move(0, 0);
    m_chatTip->setFixedWidth(m_chatView->width());
    m_chatTip->showTip(title, text);
    m_chatTip->raise();
}

void CChatViewBase::showRiskTip(const QString &title, const QString &text, int msec)
{
    if (!m_riskTip) {
        m_riskTip = new CRiskTip(m_chatViewBox);
        m_riskTip->hide();
    }
    m_riskTip->move(0, 0);
    m_riskTip->setFixedWidth(m_chatView->width());
    m_riskTip->showTip(title, text);
    if (msec > 0)
        m_riskTip->startCloseTimer(msec);
    m_riskTip->raise();
}

// Sending.

QString CChatViewBase::ownId() const
{
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
    return self ? self->getID() : QString();
}

void CChatViewBase::sendMessage(KXMessage message)
{
    const QString me = ownId();
    message.setID(me + QLatin1Char('_') + KXUtils::createObjGuid());
    message.setSenderId(me);
    message.setSendStatus(KXMessage::Sending);
    beforeSendMessage(message);
    IContextService *context = KXPlatform::instance()->getContextService();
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
        m_chatView->updateMessageItem(message);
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

KXMessage CChatViewBase::imagePartMessage(const QString &content)
{
    const QString path = imagePath(content);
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
    message.setThumbLocalPath(
        scaledCopy(path, image, kThumbSide, key + QStringLiteral("@170w_170h.%1").arg(suffix)));
    return message;
}

void CChatViewBase::on_pushButtonSendMsg_clicked()
{
    const QList<KXTextPart> parts = m_sendEdit->getRichTextParts();
    if (parts.size() == 1 && parts.at(0).type == 0 && parts.at(0).text.trimmed().isEmpty())
        return;
    if (!isImConnected()) {
        showNetBreakTip();
    } else {
        for (const KXTextPart &part : parts) {
            if (part.type == 0)
                sendText(part.text);
            else if (part.type == 1)
                sendMessage(imagePartMessage(part.text));
        }
        m_sendEdit->clear();
    }
    m_chatView->scrollToBottom();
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
    message.setThumb1000LocalPath(
        scaledCopy(path, image, kLargeSide, key + QStringLiteral("@%1w_%1h.%2").arg(kLargeSide).arg(suffix)));
    sendMessage(message);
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

// Send-menu tools.

QPoint CChatViewBase::sendAreaTopLeft() const
{
    const QWidget *title = findChild<QWidget *>(QStringLiteral("groupBoxTitle"));
    return mapToGlobal(QPoint(m_sendBox->x(), title->height() + m_sendBox->y()));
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
        m_sendEdit->doPaste();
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
        if (KXUser *user = RosterProvider::instance()->getUserByDbId(session->userDBId().toInt(), QString(), false))
            m_phoneWnd->loadTradeUserPhone(user->getExtID());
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
    KXUser *self = KXPlatform::instance()->getContextService()->GetMySelf();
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
    m_chatView->setMultiSelect(true, false);
    bool selectable = false;
    for (int i = 0; i < m_chatView->getCount() && !selectable; ++i) {
        auto *bubble = dynamic_cast<CKXChatViewItemTalk *>(m_chatView->getItem(i));
        selectable = bubble && !dynamic_cast<CKXChatViewItemObject *>(bubble);
    }
    if (!selectable)
        return;
    m_sendBox->hide();
    m_transfer->show();
}

void CChatViewBase::onCloseSelectItem()
{
    m_sendBox->show();
    m_transfer->hide();
    m_chatView->setMultiSelect(false, true);
}

void CChatViewBase::showNotice(const QString &title, const QString &text)
{
    CKXMessageBox::information(this, title, text, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

bool CChatViewBase::chooseForwardTargets(QList<ForwardTarget> &targets)
{
    Q_UNUSED(targets)
    return false;
}

QString CChatViewBase::chooseSaveFolder()
{
    return QFileDialog::getExistingDirectory(this, QStringLiteral("请选择保存路径"), QStringLiteral("./"),
                                             QFileDialog::ShowDirsOnly);
}

void CChatViewBase::forwardTo(const QString &targetSessionId, const QStringList &messageIds)
{
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    IContextService *context = KXPlatform::instance()->getContextService();
    const QString own = IChatShell::current()->myself().buId;
    for (const QString &id : messageIds) {
        KXMessage *stored = context->GetKXMessage(m_sessionId, id);
        if (!stored || !im)
            continue;
        // Assignment gives the copy a parameter map of its own: the stored
        // message keeps its id, session, sender and time.
        KXMessage copy;
        copy = *stored;
        copy.setID(QStringLiteral("%1_%2").arg(own, KXUtils::createObjGuid()));
        copy.setSessionId(targetSessionId);
        copy.setSenderId(own);
        copy.setTime(KXUtils::getCurrentTimestamp());
        copy.setExtendParam(QStringLiteral("unionId"), QString(), QStringLiteral("business"));
        copy.setExtendParam(QStringLiteral("unionName"), QString(), QStringLiteral("business"));
        im->SendIMMessage(targetSessionId, copy);
    }
}

void CChatViewBase::onTransferMsg()
{
    const QStringList ids = m_chatView->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("转发消息"), QStringLiteral("请选择需要转发的消息"));
        return;
    }
    QList<ForwardTarget> targets;
    if (!chooseForwardTargets(targets))
        return;
    const QString own = IChatShell::current()->myself().buId;
    for (const ForwardTarget &target : targets) {
        QString targetId;
        if (target.kind == ForwardTarget::Room) {
            if (KXSession *session = findSession(target.roomId))
                targetId = session->getID();
        } else if (KXUser *user = RosterProvider::instance()->getUser(target.buId, QString(), false)) {
            const QString group = target.kind == ForwardTarget::GroupUser ? QString::number(target.grpId) : QString();
            if (ChatSession *session = openUserChat(user->getID(), own, group, false))
                targetId = session->getID();
        }
        if (!targetId.isEmpty())
            forwardTo(targetId, ids);
    }
}

void CChatViewBase::onCollectMsg()
{
    const QStringList ids = m_chatView->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("收藏消息"), QStringLiteral("请选择需要收藏的消息"));
        return;
    }
    collectMessages(ids);
}

void CChatViewBase::onSaveMsg()
{
    const QStringList ids = m_chatView->selectedItems();
    if (ids.isEmpty()) {
        showNotice(QStringLiteral("保存消息"), QStringLiteral("请选择需要保存的消息"));
        return;
    }
    IContextService *context = KXPlatform::instance()->getContextService();
    QList<FileMessage *> files;
    for (const QString &id : ids) {
        KXMessage *stored = context->GetKXMessage(m_sessionId, id);
        if (!stored)
            continue;
        if (stored->getType() != 5 && stored->getType() != 6) {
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
