/*
 * Builds the widget tree of the chat page: a title bar on top and, under it, a grid with the
 * transcript column, the detail tabs and the member panel. setupUi drives the work and calls
 * setupTitle and setupSendArea, and the three fill the public widget pointers of the form. The
 * order matters: the send area becomes a child of the transcript's group box, and the tab chain
 * looks up tool buttons by object name once they exist. File-local helpers turn a table of tools
 * into buttons and give the title labels a shared look.
 */
#include "business/chat/ChatPageForm.h"

#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/chat/MsgTransferWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CStyleSheetTabWidget.h"
#include "ui/CKXRichEdit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The sheet has no selector, so it also reaches child widgets. The tool box and the input box
// therefore clear their borders in sheets of their own.
const char *const kSendBoxStyle = "background-color:%1;border-top:1px solid #d3dce6;border-bottom:0px;"
                                  "border-left:0px;border-right:0px;";

// The pointers refer to string literals, so an entry owns nothing and can be copied freely.
struct SendTool
{
    // Also compared by value in sendTool and setupSendArea to choose width and placement, so
    // renaming a tool here can change its layout too.
    const char *object;
    // Stem of the image file names: "face" leads to face_nor.png and face_hover.png.
    const char *icon;
    // Holds UTF-8 text and must be decoded with fromUtf8; reading it as Latin-1 would garble the
    // characters.
    const char *tip;
};

// Table order is the left-to-right order of the tools. The two capture entries share one frame,
// which enters the row at pushButtonCap.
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

// Makes a tool from a check box whose indicator is drawn as an icon, with a second image under the
// mouse. No rule covers the checked state, so the sheet gives it no look of its own. The parent
// owns the box.
QCheckBox *sendTool(const SendTool &tool, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(tool.object));
    box->setToolTip(QString::fromUtf8(tool.tip));
    box->setCursor(Qt::PointingHandCursor);
    // The capture option is a 6 pixel strip beside the capture tool; the other tools get 24
    // pixels.
    const int side = qstrcmp(tool.object, "pushButtonCapOption") == 0 ? 6 : 24;
    if (side == 6)
        box->setFixedWidth(6);
    const QString base = QStringLiteral(":/Resources/msgpage/chatSendMenu/%1").arg(QLatin1String(tool.icon));
    // The first arg() fills both places marked %1 and the second both marked %2. With side 24 and
    // icon "face" the sheet reads width:24px;height:24px, and the images are face_nor.png and
    // face_hover.png under the chatSendMenu path.
    box->setStyleSheet(QStringLiteral("QCheckBox{border:0px;background:transparent;}"
                                      "QCheckBox::indicator{width:%1px;height:%1px;image:url(%2_nor.png);}"
                                      "QCheckBox::indicator:hover{image:url(%2_hover.png);}")
                           .arg(side)
                           .arg(base));
    return box;
}

// Builds the font rule from weight and size: bold with 16 gives "font:bold 16px". Without bold the
// weight is empty and the rule becomes "font: 14px", which is still valid.
QLabel *titleLabel(const char *name, int pixels, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("QLabel{font:%1 %2px;color:#222222;}")
                             .arg(bold ? QStringLiteral("bold") : QString())
                             .arg(pixels));
    return label;
}

} // namespace

// Puts the colour in place of %1, so "#f9fafc" yields "background-color:#f9fafc;" followed by the
// fixed border rules. A caller that changes the colour must set the whole result, since
// setStyleSheet replaces the earlier sheet.
QString ChatPageForm::sendBoxStyle(const QString &background)
{
    return QString::fromLatin1(kSendBoxStyle).arg(background);
}

// Call it once, on a page that has no layout yet: it installs one, and a second call would meet
// the existing layout and overwrite the pointers of the first set of widgets.
void ChatPageForm::setupUi(QWidget *page)
{
    // The QWidget#msgchatview selector below matches this name, so the two must change together.
    page->setObjectName(QStringLiteral("msgchatview"));
    page->resize(735, 677);
    page->setWindowTitle(QStringLiteral("Form"));
    page->setStyleSheet(QStringLiteral("QWidget#msgchatview{background-color:#f9fafc;}"));

    auto *grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayoutChatview"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("frameChat"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("QFrame#frameChat{border:0px;}"));
    grid->addWidget(frame, 0, 0);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    frameLayout->addWidget(setupTitle(frame));

    // Transcript, send area, detail panel and member panel.
    auto *chatBox = new QGroupBox(frame);
    chatBox->setObjectName(QStringLiteral("groupBoxChat"));
    chatBox->setStyleSheet(QStringLiteral("QGroupBox#groupBoxChat{border:0px;}"));
    // Row 0 has three columns: the transcript at 0, the detail panel at 1 and the member panel at
    // 2.
    gridLayoutChatDetail = new QGridLayout(chatBox);
    gridLayoutChatDetail->setObjectName(QStringLiteral("gridLayoutChatDetail"));
    gridLayoutChatDetail->setSpacing(0);
    gridLayoutChatDetail->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(chatBox);

    groupBoxChatView = new QGroupBox(chatBox);
    groupBoxChatView->setObjectName(QStringLiteral("groupBoxChatView"));
    // The selector names this one box, which keeps the rule from reaching the group boxes nested
    // inside it.
    groupBoxChatView->setStyleSheet(QStringLiteral("QGroupBox#groupBoxChatView{border:0px;}"));
    // Stacks the column from top to bottom: read-failure line, transcript, send area, transfer
    // panel.
    auto *viewLayout = new QVBoxLayout(groupBoxChatView);
    viewLayout->setSpacing(0);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    historyReadFailed = new CReadFailedLine(groupBoxChatView);
    viewLayout->addWidget(historyReadFailed);
    graphicsViewChat = new CTRVGraphicsView(groupBoxChatView);
    graphicsViewChat->setObjectName(QStringLiteral("graphicsViewChat"));
    graphicsViewChat->setFrameShape(QFrame::NoFrame);
    graphicsViewChat->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    graphicsViewChat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Used twice, on the transcript's scroll bar here and at the end of the input box's sheet in
    // setupSendArea, so both bars look alike.
    const QString thinBar = QStringLiteral(
        "QScrollBar:vertical{width:7px;background:transparent;}"
        "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:#CCCCCC;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}");
    graphicsViewChat->verticalScrollBar()->setStyleSheet(thinBar);
    viewLayout->addWidget(graphicsViewChat);

    // Must run after groupBoxChatView is created, because that box becomes the parent, and before
    // the next line, which places the groupBoxSendmsg it sets.
    setupSendArea(thinBar, page);
    viewLayout->addWidget(groupBoxSendmsg);

    widgetTransferMsg = new MsgTransferWidget(groupBoxChatView);
    widgetTransferMsg->setObjectName(QStringLiteral("widgetTransferMsg"));
    // The same height as the send area, so showing one in place of the other leaves the
    // transcript's height unchanged.
    widgetTransferMsg->setFixedHeight(148);
    viewLayout->addWidget(widgetTransferMsg);
    gridLayoutChatDetail->addWidget(groupBoxChatView, 0, 0);

    groupBoxMoreDetail = new QGroupBox(chatBox);
    groupBoxMoreDetail->setObjectName(QStringLiteral("groupBoxMoreDetail"));
    groupBoxMoreDetail->setStyleSheet(
        QStringLiteral("QGroupBox#groupBoxMoreDetail{border:0px;border-left:1px solid #d3dce6;}"));
    auto *detailRow = new QHBoxLayout(groupBoxMoreDetail);
    detailRow->setSpacing(0);
    detailRow->setContentsMargins(0, 0, 0, 0);
    tabWidgetMoreDetail = new CStyleSheetTabWidget(groupBoxMoreDetail);
    tabWidgetMoreDetail->setObjectName(QStringLiteral("tabWidgetMoreDetail"));
    // Tabs have a fixed width of 88 pixels, so enough of them overflow the bar. The QToolButton
    // rules style the scroll arrows that QTabBar then shows.
    tabWidgetMoreDetail->setStyleSheet(QStringLiteral(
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
    detailRow->addWidget(tabWidgetMoreDetail);
    gridLayoutChatDetail->addWidget(groupBoxMoreDetail, 0, 1);

    widgetChatRoom = new ChatRoomWidget(chatBox);
    widgetChatRoom->setObjectName(QStringLiteral("widgetChatRoom"));
    // A fixed width sends any extra window width to the other two columns.
    widgetChatRoom->setFixedWidth(200);
    widgetChatRoom->setStyleSheet(QStringLiteral("QWidget#widgetChatRoom{border-left:1px solid #d3dce6;}"));
    gridLayoutChatDetail->addWidget(widgetChatRoom, 0, 2);

    // Chains the Tab key from transcript to detail tabs, emotion, capture, picture, file, input
    // box and send button. This has to come last, as findChild only finds widgets that already
    // exist. A renamed object would no longer be found and its links would be lost.
    QWidget::setTabOrder(graphicsViewChat, tabWidgetMoreDetail);
    QWidget::setTabOrder(tabWidgetMoreDetail, page->findChild<QWidget *>("pushButtonEmotion"));
    QWidget::setTabOrder(page->findChild<QWidget *>("pushButtonEmotion"), page->findChild<QWidget *>("pushButtonCap"));
    QWidget::setTabOrder(page->findChild<QWidget *>("pushButtonCap"), page->findChild<QWidget *>("pushButtonPic"));
    QWidget::setTabOrder(page->findChild<QWidget *>("pushButtonPic"), page->findChild<QWidget *>("pushButtonFile"));
    QWidget::setTabOrder(page->findChild<QWidget *>("pushButtonFile"), textEditSendMsg);
    QWidget::setTabOrder(textEditSendMsg, page->findChild<QWidget *>("pushButtonSendMsg"));

    }

// Fills the title pointers and returns the bar for the caller to place. From left to right the row
// holds two organ-over-nick columns, the single title label, the group column and the menu box.
// All of them are created here, and none is hidden.
QGroupBox *ChatPageForm::setupTitle(QWidget *parent)
{
    auto *titleBox = new QGroupBox(parent);
    titleBox->setObjectName(QStringLiteral("groupBoxTitle"));
    titleBox->setFixedHeight(55);
    titleBox->setStyleSheet(QStringLiteral("QGroupBox#groupBoxTitle{border:0px;border-bottom:1px solid #d3dce6;}"));
    auto *titleOuter = new QVBoxLayout(titleBox);
    titleOuter->setSpacing(0);
    titleOuter->setContentsMargins(10, 0, 5, 6);
    // Takes the spare height above the row, so the titles rest on the bottom margin of 6 pixels.
    titleOuter->addStretch();
    // Created without a parent; addLayout below hands it to the outer layout, which then owns it.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleOuter->addLayout(titleRow);
    auto *first = new QVBoxLayout;
    first->setSpacing(0);
    // The assignment inside the call stores the member pointer and passes the same label to the
    // layout.
    first->addWidget(labelOrgan1 = titleLabel("labelOrgan1", 14, false, titleBox));
    first->addWidget(labelNick1 = titleLabel("labelNick1", 14, true, titleBox));
    titleRow->addLayout(first);
    auto *second = new QVBoxLayout;
    second->setSpacing(0);
    second->addWidget(labelOrgan2 = titleLabel("labelOrgan2", 14, false, titleBox));
    second->addWidget(labelNick2 = titleLabel("labelNick2", 14, true, titleBox));
    titleRow->addLayout(second);
    titleRow->addWidget(labelTitle = titleLabel("labelTitle", 16, true, titleBox));
    auto *groupColumn = new QVBoxLayout;
    groupColumn->setSpacing(0);
    auto *groupRow = new QHBoxLayout;
    labelGroup = new QLabel(QStringLiteral("群组"), titleBox);
    labelGroup->setObjectName(QStringLiteral("labelGroup"));
    labelGroup->setMaximumHeight(20);
    labelGroup->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#20a0ff;border:1px solid #CBE5FF;"
                                               "border-radius:3px;background-color:#EBF5FF;}"));
    pushButtonEditTitle = new QPushButton(QStringLiteral("编辑主题"), titleBox);
    pushButtonEditTitle->setObjectName(QStringLiteral("pushButtonEditTitle"));
    pushButtonEditTitle->setCursor(Qt::PointingHandCursor);
    pushButtonEditTitle->setStyleSheet(QStringLiteral("QPushButton{border:0px;margin-left:5px;font:14px;color:#20a0ff;"
                                              "background:transparent;}QPushButton:hover{color:#6cc0ff;}"));
    groupRow->addWidget(labelGroup);
    groupRow->addWidget(pushButtonEditTitle);
    // Absorbs the spare width, so the group tag and the edit button stay together on the left.
    groupRow->addStretch();
    groupColumn->addLayout(groupRow);
    // Has no content of its own here; it takes up space below the group row.
    widgetSpace = new QWidget(titleBox);
    widgetSpace->setObjectName(QStringLiteral("widgetSpace"));
    groupColumn->addWidget(widgetSpace);
    titleRow->addLayout(groupColumn);
    groupBoxTitleMenu = new QGroupBox(titleBox);
    groupBoxTitleMenu->setObjectName(QStringLiteral("groupBoxTitleMenu"));
    groupBoxTitleMenu->setMinimumHeight(40);
    groupBoxTitleMenu->setStyleSheet(QStringLiteral("QGroupBox{border:0px;background:transparent;}"));
    // Left empty here. Its object name lets other code find the layout and add buttons to it.
    auto *menuLayout = new QHBoxLayout(groupBoxTitleMenu);
    menuLayout->setObjectName(QStringLiteral("horizontalLayoutTitleMenu"));
    menuLayout->setSpacing(0);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(groupBoxTitleMenu);
    return titleBox;
}

// The tool row, the input box and the send button.
void ChatPageForm::setupSendArea(const QString &scrollBarStyle, QWidget *page)
{
    // Requires groupBoxChatView to be set already, since it is the parent.
    groupBoxSendmsg = new QGroupBox(groupBoxChatView);
    groupBoxSendmsg->setObjectName(QStringLiteral("groupBoxSendmsg"));
    groupBoxSendmsg->setFixedHeight(148);
    // Starts with the same colour as the input box without focus, so the two blend.
    groupBoxSendmsg->setStyleSheet(sendBoxStyle(QStringLiteral("#f9fafc")));
    auto *sendLayout = new QVBoxLayout(groupBoxSendmsg);
    sendLayout->setSpacing(2);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    auto *menuBox = new QGroupBox(groupBoxSendmsg);
    menuBox->setObjectName(QStringLiteral("groupBoxSendMenu"));
    menuBox->setFixedHeight(30);
    menuBox->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    auto *toolRow = new QHBoxLayout(menuBox);
    toolRow->setSpacing(5);
    toolRow->setContentsMargins(6, 0, 6, 0);
    // Holds the capture tool and its option with no gap between them, while the row around it
    // spaces its tools by 5 pixels.
    auto *capFrame = new QFrame(menuBox);
    capFrame->setObjectName(QStringLiteral("frameCap"));
    capFrame->setStyleSheet(QStringLiteral("QFrame#frameCap{background:transparent;}"));
    auto *capLayout = new QHBoxLayout(capFrame);
    capLayout->setSpacing(0);
    capLayout->setContentsMargins(0, 0, 0, 0);
    // Most entries go straight into the row. The capture pair goes into capFrame, which is added
    // once, at pushButtonCap; adding it for both names would insert the same frame again.
    for (const SendTool &tool : kSendTools) {
        const QByteArray name(tool.object);
        if (name == "pushButtonCap" || name == "pushButtonCapOption") {
            capLayout->addWidget(sendTool(tool, capFrame));
            if (name == "pushButtonCap")
                toolRow->addWidget(capFrame);
            continue;
        }
        // The stretch goes in just before the message record tool and pushes it to the right end
        // of the row.
        if (name == "pushButtonMsgRecord")
            toolRow->addStretch();
        toolRow->addWidget(sendTool(tool, menuBox));
    }
    sendLayout->addWidget(menuBox);

    textEditSendMsg = new CKXRichEdit(groupBoxSendmsg);
    textEditSendMsg->setObjectName(QStringLiteral("textEditSendMsg"));
    textEditSendMsg->setFrameShape(QFrame::NoFrame);
    // The focus rule changes only the input box. The box around it keeps its colour until a new
    // sendBoxStyle sheet is set on it.
    textEditSendMsg->setStyleSheet(QStringLiteral("QTextEdit{border:0px;font:14px;selection-background-color:#3399FF;"
                                             "selection-color:#ffffff;background-color:#f9fafc;}"
                                             "QTextEdit:focus{background-color:#ffffff;}")
                              + scrollBarStyle);
    sendLayout->addWidget(textEditSendMsg);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(6, 6, 10, 10);
    // The quick-reply row of customer-service staff sits here.
    widgetQuickReply = new QWidget(groupBoxSendmsg);
    widgetQuickReply->setObjectName(QStringLiteral("widgetQuickReply"));
    widgetQuickReply->setMinimumWidth(100);
    widgetQuickReply->setStyleSheet(
        QStringLiteral("QWidget#widgetQuickReply{background-color:#E1EDF7;border-radius:3px;}"));
    buttonRow->addWidget(widgetQuickReply);
    // Keeps the quick-reply area on the left and the send button on the right.
    buttonRow->addStretch();
    auto *sendButton = new QPushButton(QStringLiteral("发送"), groupBoxSendmsg);
    // The tab chain at the end of setupUi finds the button by this name; no member pointer is kept
    // for it.
    sendButton->setObjectName(QStringLiteral("pushButtonSendMsg"));
    sendButton->setFixedSize(80, 30);
    sendButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:#ffffff;border:1px solid #2087d3;border-radius:2px;color:#2087d3;"
        "padding:5px;font:14px;}QPushButton:hover{border:0px;background-color:#4ab0fb;color:#ffffff;}"
        "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;}"));
    buttonRow->addWidget(sendButton);
    sendLayout->addLayout(buttonRow);
}
