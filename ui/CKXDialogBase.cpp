/*
 * Runs a window frame of its own in place of the system's. The constructor builds a title bar over
 * a content frame and puts one event filter on the dialog and both frames. With zoom on, a mouse
 * move with no button held works out which border the pointer is over; a left press then starts a
 * resize from that border, or otherwise a move, and release ends it. That chain shares m_region,
 * m_bPressed and m_dragOffset. event() keeps the shadow and the maximize button in step with the
 * window, and done() counts endings so that late answers can be recognised.
 */
#include "ui/CKXDialogBase.h"
#include "ui/KXUiUtils.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Depth of the border band that resizes, in pixels, both ends included.
constexpr int kBorderBand = 2;

QString tipClose() { return QStringLiteral("关闭"); }
QString tipMin() { return QStringLiteral("最小化"); }
QString tipMax() { return QStringLiteral("最大化"); }
QString tipRestore() { return QStringLiteral("还原"); }

} // namespace

CKXDialogBase::CKXDialogBase(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<TitleParts>())
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(0.99);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The parts must exist before the filters and connections below, which dereference them;
    // isOwnPart reads them for each press as well.
    buildParts();

    installEventFilter(this);
    m_ui->titleFrame->installEventFilter(this);
    m_ui->contentFrame->installEventFilter(this);

    connect(m_ui->minButton, &QPushButton::clicked, this, &CKXDialogBase::setDlgMin);
    connect(m_ui->maxButton, &QPushButton::clicked, this, &CKXDialogBase::setDlgMax);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    m_ui->minButton->hide();
    m_ui->maxButton->hide();
}

CKXDialogBase::~CKXDialogBase() = default;

void CKXDialogBase::buildParts()
{
    TitleParts &ui = *m_ui;
    ui.mainLayout = new QVBoxLayout(this);
    ui.mainLayout->setContentsMargins(0, 0, 0, 0);
    ui.mainLayout->setSpacing(0);

    ui.titleFrame = new QFrame(this);
    ui.titleFrame->setObjectName(QStringLiteral("dialogbase_titleBackground"));
    ui.titleLayout = new QGridLayout(ui.titleFrame);
    ui.titleLayout->setContentsMargins(10, 0, 0, 0);
    ui.titleLayout->setSpacing(0);

    ui.titleLabel = new QLabel(ui.titleFrame);
    ui.titleLabel->setObjectName(QStringLiteral("dialogbase_titleText"));
    // The title text and the expanding spacer span both grid rows in columns 0 and 1; the spacer
    // takes the spare width and so pushes the buttons in columns 2 to 4 to the right edge.
    ui.titleLayout->addWidget(ui.titleLabel, 0, 0, 2, 1);
    ui.titleLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 2, 1);

    ui.closeButton = new QPushButton(ui.titleFrame);
    ui.closeButton->setObjectName(QStringLiteral("dialogbase_btnClose"));
    ui.closeButton->setToolTip(tipClose());
    ui.closeButton->setCursor(Qt::PointingHandCursor);
    ui.titleLayout->addWidget(ui.closeButton, 0, 4);

    ui.minButton = new QPushButton(ui.titleFrame);
    ui.minButton->setObjectName(QStringLiteral("dialogbase_btnMin"));
    ui.minButton->setToolTip(tipMin());
    ui.minButton->setCursor(Qt::PointingHandCursor);
    ui.titleLayout->addWidget(ui.minButton, 0, 2);

    ui.maxButton = new QPushButton(ui.titleFrame);
    ui.maxButton->setObjectName(QStringLiteral("dialogbase_btnMax"));
    ui.maxButton->setToolTip(tipMax());
    ui.maxButton->setCheckable(true);
    ui.maxButton->setCursor(Qt::PointingHandCursor);
    ui.titleLayout->addWidget(ui.maxButton, 0, 3);
    ui.titleLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 2);

    ui.contentFrame = new QFrame(this);
    ui.contentFrame->setObjectName(QStringLiteral("dialogbase_contentBackground"));

    ui.mainLayout->addWidget(ui.titleFrame);
    ui.mainLayout->addWidget(ui.contentFrame);
    ui.mainLayout->setStretch(1, 1);
}

void CKXDialogBase::setTitle(const QString &text)
{
    SetPlainText(m_ui->titleLabel, text);
}

QWidget *CKXDialogBase::getParent() const
{
    return m_ui->contentFrame;
}

QWidget *CKXDialogBase::getClose() const
{
    return m_ui->closeButton;
}

void CKXDialogBase::ShowMinButton(bool show)
{
    m_ui->minButton->setVisible(show);
}

void CKXDialogBase::ShowMaxButton(bool show)
{
    m_ui->maxButton->setVisible(show);
}

void CKXDialogBase::ShowMinAndMaxButton(bool show)
{
    ShowMinButton(show);
    ShowMaxButton(show);
}

void CKXDialogBase::setFrameTitleVisible(bool visible)
{
    m_ui->titleFrame->setVisible(visible);
}

void CKXDialogBase::setZoom(bool zoom)
{
    m_bZoom = zoom;
    // Without tracking, Qt delivers moves only while a button is held, and getRegion would not run
    // before a press to choose the border. The frames need it as well because they cover the
    // dialog.
    setAttribute(Qt::WA_MouseTracking, zoom);
    m_ui->titleFrame->setAttribute(Qt::WA_MouseTracking, zoom);
    m_ui->contentFrame->setAttribute(Qt::WA_MouseTracking, zoom);
}

void CKXDialogBase::setSize(int w, int h)
{
    setFixedSize(w, h);
    resetMinimumSize(w, h);
}

void CKXDialogBase::resetMinimumSize(int w, int h)
{
    QRect area = geometry();
    // Grows the window where it is too small and never shrinks it: 300 by 200 with a minimum of
    // 400 by 150 becomes 400 by 200, its top left corner unmoved.
    if (area.width() < w || area.height() < h) {
        area.setWidth(qMax(area.width(), w));
        area.setHeight(qMax(area.height(), h));
        setGeometry(area);
    }
    setMinimumWidth(w);
    setMinimumHeight(h);
}

void CKXDialogBase::setDlgMin()
{
    setWindowState(Qt::WindowMinimized);
}

void CKXDialogBase::setDlgMax()
{
    // Decided before setWindowState, whose WindowStateChange event makes event() rewrite
    // m_bMaximized; negating the member afterwards could give the wrong direction.
    const bool maximize = !m_bMaximized;
    setWindowState(maximize ? Qt::WindowMaximized : Qt::WindowNoState);
    m_ui->maxButton->setChecked(maximize);
    m_ui->maxButton->setToolTip(maximize ? tipRestore() : tipMax());
    m_bMaximized = maximize;
}

// Sets m_region and the cursor from a global position. Each band is three pixels deep: for a
// dialog whose first and last columns are 100 and 499, x from 100 to 102 is left and from 497 to
// 499 is right.
void CKXDialogBase::getRegion(const QPoint &globalPos)
{
    const QPoint topLeft = mapToGlobal(rect().topLeft());
    const QPoint bottomRight = mapToGlobal(rect().bottomRight());
    const int x = globalPos.x();
    const int y = globalPos.y();
    const bool left = x >= topLeft.x() && x <= topLeft.x() + kBorderBand;
    const bool right = x >= bottomRight.x() - kBorderBand && x <= bottomRight.x();
    const bool top = y >= topLeft.y() && y <= topLeft.y() + kBorderBand;
    const bool bottom = y >= bottomRight.y() - kBorderBand && y <= bottomRight.y();

    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners come first, since a corner point also satisfies both of its single edges and would
    // otherwise resize in one direction only.
    if (left && top) {
        m_region = TopLeft;
        shape = Qt::SizeFDiagCursor;
    } else if (right && bottom) {
        m_region = BottomRight;
        shape = Qt::SizeFDiagCursor;
    } else if (left && bottom) {
        m_region = BottomLeft;
        shape = Qt::SizeBDiagCursor;
    } else if (right && top) {
        m_region = TopRight;
        shape = Qt::SizeBDiagCursor;
    } else if (left) {
        m_region = Left;
        shape = Qt::SizeHorCursor;
    } else if (right) {
        m_region = Right;
        shape = Qt::SizeHorCursor;
    } else if (top) {
        m_region = Top;
        shape = Qt::SizeVerCursor;
    } else if (bottom) {
        m_region = Bottom;
        shape = Qt::SizeVerCursor;
    } else {
        m_region = None;
    }
    setCursor(shape);
}

bool CKXDialogBase::isOwnPart(QObject *object) const
{
    return object == this || object == m_ui->titleFrame || object == m_ui->contentFrame;
}

void CKXDialogBase::resizeTo(const QPoint &p)
{
    const QPoint topLeft = mapToGlobal(rect().topLeft());
    const QPoint bottomRight = mapToGlobal(rect().bottomRight());
    int l = topLeft.x();
    int t = topLeft.y();
    int r = bottomRight.x();
    int b = bottomRight.y();
    const auto moveTop = [&] {
        if (b - p.y() > minimumHeight())
            t = p.y();
    };
    // The left edge moves only while the width stays above the minimum. With the right edge at 499
    // and a minimum of 300, x 150 is taken (349 > 300) and x 250 is refused (249). Without the
    // test, setGeometry would enforce the minimum by pushing the right edge outwards.
    const auto moveLeft = [&] {
        if (r - p.x() > minimumWidth())
            l = p.x();
    };
    switch (m_region) {
    case Top:
        moveTop();
        break;
    case Bottom:
        // QRect corners are inclusive, so the last row is the one just before the pointer: 600
        // gives 599.
        b = p.y() - 1;
        break;
    case Left:
        moveLeft();
        break;
    case Right:
        r = p.x() - 1;
        break;
    case TopLeft:
        moveLeft();
        moveTop();
        break;
    case BottomLeft:
        l = p.x();
        b = p.y() - 1;
        break;
    case BottomRight:
        r = p.x() - 1;
        b = p.y() - 1;
        break;
    case TopRight:
        r = p.x() - 1;
        t = p.y();
        break;
    default:
        return;
    }
    setGeometry(QRect(QPoint(l, t), QPoint(r, b)));
}

bool CKXDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!isOwnPart(watched) || mouse->button() != Qt::LeftButton)
            break;
        m_bPressed = true;
        // Grip point of a move, kept for the whole drag: a press at (130, 110) on a window at
        // (100, 100) gives (30, 10), and a later pointer at (200, 150) puts the window at (170,
        // 140). A resize does not need it.
        if (!(m_bZoom && m_region != None))
            m_dragOffset = mouse->globalPos() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_bPressed = false;
        if (m_region != None) {
            if (QWidget *grabber = mouseGrabber())
                grabber->releaseMouse();
            setCursor(Qt::ArrowCursor);
        }
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent *>(event)->globalPos();
        // The region is worked out only between presses, so it stays fixed during a drag even when
        // the pointer leaves the border band.
        if (!m_bPressed) {
            if (m_bZoom)
                getRegion(p);
            return true;
        }
        if (m_bZoom && m_region != None) {
            resizeTo(p);
            return true;
        }
        QPoint target = p - m_dragOffset;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        // Only the top and left edges are kept on screen, so the title bar
        // can always be reached again.
        if (screen && !area.contains(target)) {
            // Either coordinate is only ever raised. On an area starting at (0, 0), (-20, 50)
            // becomes (0, 50), while a target past the right edge enters this branch and keeps its
            // x.
            target.setX(qMax(target.x(), area.left()));
            target.setY(qMax(target.y(), area.top()));
        }
        move(target);
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool CKXDialogBase::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WinIdChange:
        // The shadow is tied to a native handle, and Qt can replace that handle during the
        // dialog's life, so it is set up again for each new one.
        m_shadow.Create(KXWindowHandle(winId()));
        m_shadow.SetDarkness(50);
        m_shadow.SetSharpness(20);
        m_shadow.SetSize(11);
        m_shadow.SetPosition(0, 2);
        break;
    case QEvent::WindowDeactivate:
        // Losing focus mid-drag would otherwise leave the press pending forever.
        m_bPressed = false;
        break;
    case QEvent::WindowStateChange:
        // Covers state changes that did not come through setDlgMax, such as one made by the window
        // system.
        m_bMaximized = isMaximized();
        m_ui->maxButton->setChecked(m_bMaximized);
        m_ui->maxButton->setToolTip(m_bMaximized ? tipRestore() : tipMax());
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool CKXDialogBase::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return QDialog::nativeEvent(eventType, message, result);
}

std::function<bool()> CKXDialogBase::stillOpen() const
{
    // Copied by value: if the count is 3 at the request, done() makes it 4 and the check stays
    // false even when the dialog is opened again.
    const unsigned long long opening = m_endings;
    return [this, opening] { return m_endings == opening; };
}

void CKXDialogBase::done(int result)
{
    // Counted before the base call, which hides the dialog and emits finished(): slots run from
    // there already see this opening as ended.
    ++m_endings;
    QDialog::done(result);
}
