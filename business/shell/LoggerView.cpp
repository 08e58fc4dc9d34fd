/*
 * Shows three kinds of log text on three stacked pages, switched by a bar of buttons. Text enters
 * through initLoggerData(), which masks and stores it as the latest of its kind and then appends
 * that stored copy to the matching page. After each append the page is trimmed from the top to its
 * character budget. The button ids, the order of the pages in the stack and the arithmetic in
 * changePage() depend on each other and must change together.
 */
#include "business/shell/LoggerView.h"

#include "business/shell/ClassLogInfo.h"
#include "business/widgets/TGPlainTextEdit.h"
#include "platform/core/KXSecretMask.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kLoggerViewFormWidth = 948;
constexpr int kLoggerViewFormHeight = 700;
constexpr int kMinimumWidth = 850;
constexpr int kMinimumHeight = 720;
constexpr int kButtonWidth = 111;
constexpr int kButtonHeight = 31;

// The three buttons read as one segmented bar: only the last one closes it
// on the right.
const char kButtonStyle[] =
    "QPushButton{border-left:1px solid #CCCCCC;border-top:1px solid #CCCCCC;"
    "border-bottom:1px solid #CCCCCC;border-right:%1;font-size:14px;"
    "background-color:transparent;color:#282828;}"
    "QPushButton:checked{background-color:#20a0ff;color:#ffffff;}";
// Inner buttons draw no right border, because the left border of the next button already forms the
// dividing line; a border here would double it.
const char kInnerRightBorder[] = "0px solid #D3DCE6";
const char kOuterRightBorder[] = "1px solid #CCCCCC";

const char kPageStyle[] =
    "QPlainTextEdit{border:0px;border-top:1px solid #E4E4E4;padding-right:10px;}"
    "QScrollBar:vertical{max-width:10px;border:0px;background:#F6F7F9;}"
    "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:5px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
    "QScrollBar:horizontal{max-height:7px;border:0px;background:#F6F7F9;}"
    "QScrollBar::handle:horizontal{background:rgba(100,100,100,20%);border-radius:3px;}"
    "QScrollBar::handle:horizontal:hover{background:rgba(100,100,100,40%);}"
    "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:none;}";

// rightBorder fills the %1 of kButtonStyle, the only part in which the buttons' styles differ.
QPushButton *makePageButton(const QString &name, const QString &caption, const char *rightBorder,
                            QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle).arg(QLatin1String(rightBorder)));
    return button;
}

// Appends the page to the stack, so the order of the calls decides the page indexes. The stack
// owns the page and the page its text edit; the returned pointer is only for access.
TGPlainTextEdit *makePage(const QString &pageName, const QString &layoutName, const QString &editName,
                          int maxLines, QStackedWidget *stack)
{
    auto *page = new QWidget(stack);
    page->setObjectName(pageName);
    auto *layout = new QGridLayout(page);
    layout->setObjectName(layoutName);
    auto *edit = new TGPlainTextEdit(page);
    edit->setObjectName(editName);
    edit->setReadOnly(true);
    // Qt drops the oldest blocks itself once this count is passed; a value of 0 or less means no
    // limit.
    edit->setMaximumBlockCount(maxLines);
    layout->addWidget(edit, 0, 0);
    stack->addWidget(page);
    return edit;
}

} // namespace

LoggerView::LoggerView(QWidget *parent, int maxLinesPerPage, int maxCharsPerPage)
    : CTRVDialogTemplate(parent)
    , m_maxCharsPerPage(maxCharsPerPage)
{
    // Must come first: it creates the stack and the button group that changePage() and the connect
    // below use.
    setupForm(maxLinesPerPage);

    setFrameTitleVisible(true);
    const QString title = QStringLiteral("系统日志");
    setWindowTitle(title);
    setTitle(title);
    setZoom(true);
    // The minimum height of 720 is greater than the 700 that setupForm() asks for, so the minimum
    // decides the initial height.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    ShowMinAndMaxButton(true);

    changePage(1);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &LoggerView::changePage);
}

LoggerView::~LoggerView() = default;

void LoggerView::setupForm(int maxLinesPerPage)
{
    setObjectName(QStringLiteral("LoggerView"));
    resize(kLoggerViewFormWidth, kLoggerViewFormHeight);
    // The content goes into the widget the dialog template provides for it, not into the dialog
    // itself.
    QWidget *root = getParent();

    auto *gridLayout = new QGridLayout(root);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(4, 4, 4, 4);

    auto *frame = new QFrame(root);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    frameLayout->setContentsMargins(0, 6, 0, 6);
    auto *barLayout = new QHBoxLayout();
    barLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    barLayout->setSpacing(0);
    frameLayout->addLayout(barLayout);

    QPushButton *apiButton = makePageButton(QStringLiteral("apiButton"), QStringLiteral("API"),
                                            kInnerRightBorder, frame);
    QPushButton *chatButton = makePageButton(QStringLiteral("chatButton"), QStringLiteral("聊天消息"),
                                             kInnerRightBorder, frame);
    QPushButton *notifyButton = makePageButton(QStringLiteral("notifyButton"), QStringLiteral("通知消息"),
                                               kOuterRightBorder, frame);
    // Has to match the page shown at start, index 0, since changePage() doesn't touch the buttons.
    apiButton->setChecked(true);
    // This spacer and its twin after the buttons take up equal shares of the spare width, which
    // keeps the bar centred.
    barLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    barLayout->addWidget(apiButton);
    barLayout->addWidget(chatButton);
    barLayout->addWidget(notifyButton);
    barLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addWidget(frame, 0, 0);

    m_stackedWidget = new QStackedWidget(root);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_stackedWidget->setStyleSheet(QString::fromLatin1(kPageStyle));
    // The three calls give the API page index 0, the chat page 1 and the notification page 2, each
    // one less than its button's id below.
    m_apiTextEdit = makePage(QStringLiteral("apiPage"), QStringLiteral("gridLayout_5"),
                             QStringLiteral("apiTextEdit"), maxLinesPerPage, m_stackedWidget);
    m_chatTextEdit = makePage(QStringLiteral("chatPage"), QStringLiteral("gridLayout_6"),
                              QStringLiteral("chatTextEdit"), maxLinesPerPage, m_stackedWidget);
    m_notifyTextEdit = makePage(QStringLiteral("notifyPage"), QStringLiteral("gridLayout_7"),
                                QStringLiteral("notifyTextEdit"), maxLinesPerPage, m_stackedWidget);
    m_apiTextEdit->setFocusPolicy(Qt::WheelFocus);
    m_stackedWidget->setCurrentIndex(0);
    gridLayout->addWidget(m_stackedWidget, 1, 0);

    // idClicked reports the id given here, and changePage() subtracts 1 from it: the chat button
    // sends 2 and index 1 is shown.
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    m_buttonGroup->addButton(apiButton, 1);
    m_buttonGroup->addButton(chatButton, 2);
    m_buttonGroup->addButton(notifyButton, 3);
}

// Masking happens on the way in, so apiData() and the page both get the masked text and the
// original isn't kept. The two setters below do the same.
void LoggerView::setApiData(const QString &text)
{
    m_apiData = KXSecretMask::maskText(text);
}

void LoggerView::setChatData(const QString &text)
{
    m_chatData = KXSecretMask::maskText(text);
}

void LoggerView::setNotifyData(const QString &text)
{
    m_notifyData = KXSecretMask::maskText(text);
}

QString LoggerView::apiData() const
{
    return m_apiData;
}

QString LoggerView::chatData() const
{
    return m_chatData;
}

QString LoggerView::notifyData() const
{
    return m_notifyData;
}

// Appends whatever is stored at the moment, so a second call without new data writes the same text
// again.
void LoggerView::appendData(int type)
{
    switch (type) {
    case ClassLogInfo::Api:
        appendTo(m_apiTextEdit, m_apiData);
        break;
    case ClassLogInfo::Chat:
        appendTo(m_chatTextEdit, m_chatData);
        break;
    case ClassLogInfo::Notify:
        appendTo(m_notifyTextEdit, m_notifyData);
        break;
    default:
        break;
    }
}

// Called by the constructor and by button clicks. QStackedWidget ignores an index that has no
// page, so a wrong id leaves the current page showing.
void LoggerView::changePage(int index)
{
    m_stackedWidget->setCurrentIndex(index - 1);
}

void LoggerView::initLoggerData(const QString &text, int type)
{
    switch (type) {
    case ClassLogInfo::Api:
        setApiData(text);
        break;
    case ClassLogInfo::Chat:
        setChatData(text);
        break;
    case ClassLogInfo::Notify:
        setNotifyData(text);
        break;
    default:
        // Leaves before appendData(): an unknown kind is neither stored nor shown.
        return;
    }
    appendData(type);
}

void LoggerView::appendTo(TGPlainTextEdit *page, const QString &text)
{
    // The line budget is the text edit's own; the character budget drops
    // whole lines from the top, always keeping the newest one.
    page->appendPlainText(text);
    QTextDocument *document = page->document();
    // characterCount() and block.length() both count the paragraph separator, so the lengths
    // summed below can be compared with this excess.
    const int excess = document->characterCount() - m_maxCharsPerPage;
    if (excess <= 0)
        return;
    QTextBlock block = document->firstBlock();
    int dropped = 0;
    // Example: blocks of 60, 30 and 40 characters with a budget of 100 make an excess of 30.
    // Dropping the first block covers it and 70 characters stay. With a budget of 50 the excess is
    // 80, so the first two go and 40 stay.
    while (dropped < excess && block.isValid() && block != document->lastBlock()) {
        dropped += block.length();
        block = block.next();
    }
    QTextCursor cursor(document);
    // A new cursor stands at position 0, so this selects everything before the first block to
    // keep. If the only block is also the last, the position is 0 and nothing is removed.
    cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
