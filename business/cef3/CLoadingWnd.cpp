/*
 * Shows an overlay with two stacked pages, an animated loading page and a failure page, while a
 * web page loads. The constructor builds the pages and three timers but starts none of them.
 * setLoadingState() then drives the window: 1 begins a load, 2 reports it finished and 3 shows the
 * failure. One timer swaps the pictures, one turns a load that takes too long into state 3, and
 * one keeps the overlay up for a minimum time. The buttons ask for a reload through
 * sg_webReload(); nothing is loaded here, so the owner must do it and report the result.
 */
#include "business/cef3/CLoadingWnd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes a flat button look like a link; the hover rule repeats the normal look and adds the
// underline.
const char kLinkStyle[] =
    "QPushButton{border:none;border-radius:2px;background:transparent;color:#29a1f7;font:16px;}"
    "QPushButton:hover{border:none;border-radius:2px;background:transparent;color:#29a1f7;font:16px;"
    "text-decoration:underline;}";
// The leading dot matches plain QWidget objects only, not subclasses, so labels, buttons and
// frames below keep their own look.
const char kTransparentWidget[] = ".QWidget{border:0px;background:transparent;}";
const char kHintLabel[] = ".QLabel{border:0px;background-color:transparent;color:#222222;font:18px;}";

QPushButton *linkButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(kLinkStyle));
    return button;
}

QLabel *label(const QString &objectName, const QString &text, const char *style, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(objectName);
    result->setStyleSheet(QString::fromLatin1(style));
    return result;
}

// A null style leaves the frame without a sheet of its own, as on the failure page.
QFrame *styledFrame(const QString &objectName, const char *style, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    if (style)
        frame->setStyleSheet(QString::fromLatin1(style));
    return frame;
}

// The timer is returned stopped. Once started it fires again and again until something stops it.
QTimer *repeatingTimer(int ms, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(ms);
    timer->setSingleShot(false);
    return timer;
}

} // namespace

CLoadingWnd::CLoadingWnd(int mode, QWidget *parent) : QFrame(parent)
{
    setStyleSheet(QStringLiteral("CLoadingWnd{border:0px;background:#ffffff;}"));
    setWindowTitle(QStringLiteral("Form"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    QFrame *main = styledFrame(QStringLiteral("framemain"), ".QFrame{border:0px;background:transparent;}", this);
    grid->addWidget(main, 0, 0);
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setObjectName(QStringLiteral("verticalLayout"));
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(main);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setStyleSheet(QString::fromLatin1(kTransparentWidget));
    mainLayout->addWidget(m_stack);
    // The order matters: the first page gets stack index 0 and the second index 1, and
    // setLoadingState() selects them by these numbers.
    buildLoadingPage();
    buildFailedPage();

    // Needs m_picture from buildLoadingPage(). The call shows 1.png and leaves m_picIndex at 1.
    m_picIndex = 0;
    on_pic_timeout();
    m_stack->setCurrentIndex(0);
    if (mode == 1)
        m_restartHint->hide();

    // Connected by hand: the timers' slots match no child, so name matching
    // would only warn.
    connect(m_reloadButton, &QPushButton::clicked, this, &CLoadingWnd::on_pushButtonReload_clicked);
    connect(m_restartButton, &QPushButton::clicked, this, &CLoadingWnd::on_pushButtonReStartTimer_clicked);

    // The timers are children of the window and are deleted with it. setLoadingState() and the
    // interval setters use them unchecked, so they must exist before the constructor ends.
    m_picTimer = repeatingTimer(kPictureIntervalMs, this);
    connect(m_picTimer, &QTimer::timeout, this, &CLoadingWnd::on_pic_timeout);
    m_timeoutTimer = repeatingTimer(kTimeoutMs, this);
    connect(m_timeoutTimer, &QTimer::timeout, this, &CLoadingWnd::on_timeout);
    m_minTimer = repeatingTimer(kMinimumDisplayMs, this);
    connect(m_minTimer, &QTimer::timeout, this, &CLoadingWnd::on_loadingmintimeout);
    m_state = 0;
}

// Builds the page from the top down: spacer, text with picture, restart hint, spacer. The two
// expanding spacers keep the content in the vertical middle at any window size.
void CLoadingWnd::buildLoadingPage()
{
    auto *page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("pageloading"));
    page->setStyleSheet(QString::fromLatin1(kTransparentWidget));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pageLayout->setSpacing(0);
    QFrame *frame = styledFrame(QStringLiteral("frameloading"), kTransparentWidget, page);
    pageLayout->addWidget(frame);

    auto *column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout_4"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addItem(new QSpacerItem(20, 344, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Created without a parent; addLayout() below hands it over to the column.
    auto *line = new QHBoxLayout;
    line->setObjectName(QStringLiteral("horizontalLayout"));
    line->setSpacing(0);
    line->setContentsMargins(0, 0, 0, 0);
    line->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel *text = label(QStringLiteral("label111"), QStringLiteral("页面加载中"),
                         "QLabel{border:0px;background-color:transparent;color:#29a1f7;font:bold 18px;}", frame);
    text->setFixedSize(96, 36);
    line->addWidget(text);
    // The picture is drawn by the style sheet as a border image, which stretches it to the fixed
    // label size. on_pic_timeout() changes it by replacing the sheet.
    m_picture = label(QStringLiteral("label"), QString(), "QLabel{border-image: url(:/Resources/msgpage/1.png);}",
                      frame);
    m_picture->setFixedSize(44, 36);
    line->addWidget(m_picture);
    line->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(line);

    auto *hint = new QFrame(frame);
    hint->setObjectName(QStringLiteral("framerestarttimer"));
    hint->setStyleSheet(QStringLiteral(".QFrame{border:0px;background:transparent;}"));
    auto *hintLayout = new QHBoxLayout(hint);
    hintLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    hintLayout->setSpacing(0);
    hintLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel *before = label(QStringLiteral("labeltxt"), QStringLiteral("若长时间未加载成功，请点击"), kHintLabel, hint);
    before->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hintLayout->addWidget(before);
    m_restartButton = linkButton(QStringLiteral("pushButtonReStartTimer"), QStringLiteral("此处"), hint);
    m_restartButton->setMinimumWidth(34);
    hintLayout->addWidget(m_restartButton);
    QLabel *after = label(QStringLiteral("labeltxt_2"), QStringLiteral("重新刷新！"), kHintLabel, hint);
    after->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hintLayout->addWidget(after);
    hintLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(hint);
    // Kept so that the constructor can hide the whole line, texts and button together, in mode 1.
    m_restartHint = hint;

    column->addItem(new QSpacerItem(20, 343, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_stack->addWidget(page);
}

// Uses a three by three grid with the content in the centre cell and expanding spacers on its four
// sides, which keeps it centred.
void CLoadingWnd::buildFailedPage()
{
    auto *page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("pageloadedfailed"));
    page->setStyleSheet(QString::fromLatin1(kTransparentWidget));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    pageLayout->setSpacing(0);
    QFrame *frame = styledFrame(QStringLiteral("frameloadedfailed"), nullptr, page);
    pageLayout->addWidget(frame);

    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->addItem(new QSpacerItem(398, 320, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(398, 320, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    grid->addItem(new QSpacerItem(299, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addItem(new QSpacerItem(299, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);

    auto *box = new QFrame(frame);
    box->setObjectName(QStringLiteral("fraess"));
    // Exactly the sum of its parts: 110 for the picture, 10 spacing and 250 for the texts.
    box->setFixedWidth(370);
    grid->addWidget(box, 1, 1);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    boxLayout->setSpacing(10);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *picture = label(QStringLiteral("label_2"), QString(),
                            ".QLabel{border-image: url(:/Resources/msgpage/loadedfalied.png);}", box);
    picture->setFixedSize(110, 110);
    boxLayout->addWidget(picture);

    auto *texts = new QFrame(box);
    texts->setObjectName(QStringLiteral("frame3"));
    texts->setFixedHeight(110);
    texts->setMaximumWidth(250);
    boxLayout->addWidget(texts);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setObjectName(QStringLiteral("verticalLayout_5"));
    textLayout->setSpacing(0);
    // Of the fixed height of 110, the margins leave 90 for the title and the reload line.
    textLayout->setContentsMargins(0, 10, 0, 10);
    QLabel *title = label(QStringLiteral("label_3"), QStringLiteral("好尴尬！"),
                          ".QLabel{border:0px;background:transparent;font:bold 24px;color:#a3c9f6;}", texts);
    title->setMaximumHeight(55);
    textLayout->addWidget(title);

    auto *reloadLine = new QFrame(texts);
    reloadLine->setObjectName(QStringLiteral("frame"));
    reloadLine->setFixedWidth(250);
    textLayout->addWidget(reloadLine);
    auto *reloadLayout = new QHBoxLayout(reloadLine);
    reloadLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    reloadLayout->setSpacing(0);
    reloadLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *failed = label(QStringLiteral("label_4"), QStringLiteral("页面加载失败，请尝试"),
                           ".QLabel{border:0px;background:transparent;font:18px;color:#222222;}", reloadLine);
    failed->setMaximumHeight(55);
    reloadLayout->addWidget(failed);
    m_reloadButton = linkButton(QStringLiteral("pushButtonReload"), QStringLiteral("重新加载"), reloadLine);
    reloadLayout->addWidget(m_reloadButton);

    m_stack->addWidget(page);
}

// Moves the overlay to another state. The state is stored before the switch because
// on_loadingmintimeout() reads it later to decide whether to hide.
void CLoadingWnd::setLoadingState(int state)
{
    // Stopped for every state and started again only for state 1, so a load that has finished or
    // failed cannot time out afterwards.
    m_picTimer->stop();
    m_timeoutTimer->stop();
    m_state = state;
    switch (state) {
    case 1:
        m_stack->setCurrentIndex(0);
        // Clears what an earlier load left behind, so the minimum time counts from this start.
        m_minTimer->stop();
        m_minElapsed = false;
        m_picIndex = 0;
        // Shows the first picture at once instead of after one timer interval.
        on_pic_timeout();
        m_picTimer->start();
        m_timeoutTimer->start();
        m_minTimer->start();
        show();
        break;
    // With a minimum of 500 ms, a report after 200 ms changes nothing visible yet, and
    // on_loadingmintimeout() hides the overlay at 500 ms. A report after 700 ms hides it right
    // here.
    case 2:
        m_stack->setCurrentIndex(0);
        // After a failed load no minimum-time timer runs that would hide the
        // overlay later, so a late finished report hides it at once.
        if ((m_minElapsed || !m_minTimer->isActive()) && isVisible()) {
            m_minTimer->stop();
            m_minElapsed = false;
            hide();
        }
        break;
    case 3:
        // Switches the page without calling show(), so the visibility stays as it was.
        m_stack->setCurrentIndex(1);
        m_minTimer->stop();
        m_minElapsed = false;
        break;
    // Other values are stored and stop the picture and timeout timers, but leave the page and the
    // minimum-time timer alone.
    default:
        break;
    }
}

// Setting the interval of a running QTimer restarts its wait, so a call during a load gives that
// load the full new time.
void CLoadingWnd::setTimeoutInterval(int ms)
{
    m_timeoutTimer->setInterval(ms);
}

// Called while the minimum time is running, this makes it count from the beginning with the new
// value.
void CLoadingWnd::setMinimumDisplayInterval(int ms)
{
    m_minTimer->setInterval(ms);
}

void CLoadingWnd::setPictureInterval(int ms)
{
    m_picTimer->setInterval(ms);
}

// Shows the current picture, then advances the index. Index 0 gives 1.png, 1 gives 2.png and 2
// gives 3.png, after which (2 + 1) % 3 returns to 0.
void CLoadingWnd::on_pic_timeout()
{
    m_picture->setStyleSheet(
            QStringLiteral("QLabel{border-image: url(:/Resources/msgpage/%1.png);}").arg(m_picIndex + 1));
    m_picIndex = (m_picIndex + 1) % 3;
}

// Going through setLoadingState() also stops the repeating timeout timer, so it fires once per
// load.
void CLoadingWnd::on_timeout()
{
    setLoadingState(3);
}

// If the load has already finished, the overlay was only waiting for this moment and is hidden.
// Otherwise the flag lets the later state 2 hide it without delay.
void CLoadingWnd::on_loadingmintimeout()
{
    m_minElapsed = true;
    if (m_state == 2)
        hide();
}

// The signal goes out first, so state 1 has the last word over a state that a directly connected
// receiver sets.
void CLoadingWnd::on_pushButtonReload_clicked()
{
    emit sg_webReload();
    setLoadingState(1);
}

// Gives the reload a full new timeout period without entering state 1 again, so the picture
// animation, the minimum-time timer and m_state carry on as they are.
void CLoadingWnd::on_pushButtonReStartTimer_clicked()
{
    m_timeoutTimer->stop();
    m_stack->setCurrentIndex(0);
    emit sg_webReload();
    m_timeoutTimer->start();
}
