/*
 * Runs a second, frameless window holding a web page under its own title bar, and does by hand
 * what a system frame would do: dragging, maximising, restoring and the shadow. The constructor
 * builds everything through InitWindow, which also starts loading the page before the window is
 * first shown. The state methods share m_normalGeometry, the place a restore returns to; while it
 * is empty, a restore works out a first place. Dragging and double-clicking work only after
 * initTitleBar has installed the event filter, and the shadow exists only once the window has a
 * native handle.
 */
#include "business/shell/CTRVWebMainWindow.h"

#include "business/cef3/JsOperations.h"
#include "business/cef3/KXPageAddress.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/KXBusiUtils.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "business/shell/WindowPlacement.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/KXAppPaths.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the window is deleted, so getWebMainWindow does not hand out a
// dangling pointer.
QPointer<CTRVWebMainWindow> g_webMainWindow;

constexpr int kFirstWidth = WindowPlacement::kToolsWidth;
// Taken off the height, while kFirstTop moves the window down by half as much: in an area 1040
// high the window runs from 30 to 1010, with 30 px free above and below.
constexpr int kFirstHeightShort = 60;
constexpr int kFirstRightOfMain = 80;
constexpr int kFirstTop = 30;

QRect workArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

CTRVWebMainWindow *getWebMainWindow()
{
    return g_webMainWindow;
}

void setWebMainWindow(CTRVWebMainWindow *window)
{
    g_webMainWindow = window;
}

CTRVWebMainWindow::CTRVWebMainWindow(QWidget *parent)
    : CKXWindowBase(parent)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setWindowOpacity(0.99);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    m_shadowCreated = false;
    m_dragging = false;
    // A virtual call in a constructor reaches this class's own version, not an override in a
    // derived class.
    InitWindow();
}

CTRVWebMainWindow::~CTRVWebMainWindow()
{
    // The pages' queued client operations end with the tools window, which
    // lives until the client shuts down.
    JsOperations::instance()->stop();
}

void CTRVWebMainWindow::InitWindow()
{
    setObjectName(QStringLiteral("webtoolsmainwnd"));
    resize(754, 557);
    setWindowTitle(QStringLiteral("工具集"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_frameMain = new QFrame(this);
    m_frameMain->setObjectName(QStringLiteral("frameMain"));
    m_frameMain->setFrameShape(QFrame::NoFrame);
    m_frameMain->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(m_frameMain);
    m_layoutMain = new QVBoxLayout(m_frameMain);
    m_layoutMain->setObjectName(QStringLiteral("verticalLayoutMain"));
    m_layoutMain->setSpacing(0);
    m_layoutMain->setContentsMargins(0, 0, 0, 0);
    m_page = new KXUnifiedToolsFrame(m_frameMain);
    m_page->setObjectName(QStringLiteral("webToolsPage"));
    m_page->setStyleSheet(QStringLiteral("#webToolsPage{background-color:#ffffff;border:0px;}"));
    m_layoutMain->addWidget(m_page);

    m_titleBar = new CTRVMainMenu(m_frameMain);
    m_titleBar->setFixedHeight(26);
    // Qt paints a style sheet background on a custom QWidget subclass only with this attribute.
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setStyleSheet(QStringLiteral("CTRVMainMenu{background-color:#4FB4FF;border:0px;}"));
    m_titleBar->setCloseVisible(false);
    m_titleBar->setTitle(QGuiApplication::applicationDisplayName(), QString());
    // The installation's own logo when it brings one, else the built-in one.
    const QString logo = KXAppPaths::path(QStringLiteral("Resources/phplogo.png"));
    m_titleBar->setIcon(QFileInfo::exists(logo) ? logo : QStringLiteral(":/Resources/mainmenu/phplogo.png"));

    auto *hide = new QIconPushButton(m_titleBar);
    hide->setObjectName(QStringLiteral("pushButtonWebToolsHide"));
    hide->setFixedSize(34, 26);
    hide->setStyleSheet(QStringLiteral("QPushButton{background-color:transparent;border:0px;}"
                                       "QPushButton:hover{background-color:#459FE2;}"));
    const QString icon = QStringLiteral(":/Resources/mainmenu/sysMenu/webMenu/收起.png");
    hide->SetIcon(icon, icon, icon, 14);
    hide->setToolTip(QStringLiteral("收起"));
    hide->setCursor(Qt::PointingHandCursor);
    connect(hide, &QPushButton::clicked, this, &CTRVWebMainWindow::on_pushButtonWebToolsHide_clicked);
    m_titleBar->addWidget(hide);

    // The page was added first, so putting the bar at 0 moves the page to index 1. The stretch
    // below must name that index for the page to take all the height the bar leaves.
    m_layoutMain->insertWidget(0, m_titleBar);
    m_layoutMain->setStretch(1, 1);
    // A page that asks to be closed only hides the window, exactly as the hide button does.
    connect(m_page, &KXBrowserFrame::closeBrowser, this, &CTRVWebMainWindow::on_pushButtonWebToolsHide_clicked);
    m_page->loadUrl(pageUrl(), false);
}

QString CTRVWebMainWindow::pageUrl()
{
    const QString base = KXPageAddress::base();
    // The suffix carries the access token only for the service's own hosts.
    return base + KXPageAddress::localPrefix(QStringLiteral("wyx.html"))
        + KXBusiUtils::getCommonPhpUrlSuffix(0, QUrl(base));
}

void CTRVWebMainWindow::initTitleBar(bool isToolsMenu)
{
    m_titleBar->setToolsMenu(isToolsMenu);
    // Both objects share one filter, and eventFilter tells them apart. Qt moves a filter that is
    // installed again instead of adding it twice, so repeated calls do not double the events.
    m_titleBar->installEventFilter(this);
    m_frameMain->installEventFilter(this);
}

void CTRVWebMainWindow::updateShadow()
{
    if (m_shadowCreated)
        m_shadow.Update();
}

void CTRVWebMainWindow::setLeftBorder(bool left)
{
    // The selector names this one frame, so the border does not spread to the widgets inside it.
    m_frameMain->setStyleSheet(QStringLiteral("QFrame#frameMain{background-color:#ffffff;border:1px solid #d3dce6;%1}")
                                   .arg(left ? QString() : QStringLiteral("border-left:0px;")));
}

void CTRVWebMainWindow::setMinWindow()
{
    m_normalGeometry = geometry();
    setWindowState(Qt::WindowMinimized);
}

void CTRVWebMainWindow::setMaxWindow()
{
    // Read before the state changes, because maximising may already alter the geometry.
    const QRect before = geometry();
    setWindowState(Qt::WindowMaximized);
    m_titleBar->setRestoreMaxChecked(true);
    const QRect area = workArea();
    // A window that already covers the work area keeps the place a restore
    // goes back to.
    if (before != area)
        m_normalGeometry = before;
    setFixedSize(area.size());
    setGeometry(area);
    // Placing a top-level window clears Qt's maximised state, which keeps
    // the bar from dragging the window.
    setWindowState(Qt::WindowMaximized);
}

void CTRVWebMainWindow::setRestoreWindow()
{
    setWindowState(Qt::WindowNoState);
    m_titleBar->setRestoreMaxChecked(false);
    const QRect area = workArea();
    QRect wanted = m_normalGeometry;
    // A default rectangle has width 0, which marks a window without a stored place. With the main
    // window at x 100 and a work area of 1920 by 1040 from (0, 0), the first place is x 180, y 30
    // and height 980.
    if (wanted.width() <= 0) {
        QWidget *mainWindow = getMainWindow();
        wanted = QRect((mainWindow ? mainWindow->x() : area.left()) + kFirstRightOfMain, area.top() + kFirstTop,
                       kFirstWidth, area.height() - kFirstHeightShort);
    }
    // Beside the main window where there is room, but never off the screen.
    const QRect placed = WindowPlacement::within(wanted, area);
    // The fixed size has to change first, since setGeometry cannot go beyond the limits left by
    // the previous placement.
    setFixedSize(placed.size());
    setGeometry(placed);
    m_normalGeometry = geometry();
}

void CTRVWebMainWindow::setNormalGeometry(const QRect &placed)
{
    // Takes the place as given, without fitting it into the work area as setRestoreWindow does;
    // the caller must have done that.
    setWindowState(Qt::WindowNoState);
    m_titleBar->setRestoreMaxChecked(false);
    setFixedSize(placed.size());
    setGeometry(placed);
    m_normalGeometry = geometry();
}

void CTRVWebMainWindow::setCloseWindow()
{
    close();
}

void CTRVWebMainWindow::on_pushButtonWebToolsHide_clicked()
{
    setVisible(false);
    // Hiding this window also restores the main one. If there is no main window, or it is of
    // another class, only the hiding happens.
    if (auto *mainWindow = dynamic_cast<CKXWindowBase *>(getMainWindow()))
        mainWindow->setRestoreWindow();
}

bool CTRVWebMainWindow::event(QEvent *event)
{
    switch (event->type()) {
    // Qt sends this when the native handle is made or replaced. The shadow is bound to a handle,
    // so it has to be created anew for the current one.
    case QEvent::WinIdChange:
        m_shadow.SetDarkness(50);
        m_shadow.SetSharpness(20);
        m_shadow.SetSize(10);
        m_shadow.SetPosition(0, 2);
        m_shadow.Create(KXWindowHandle(winId()));
        m_shadowCreated = true;
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        updateShadow();
        break;
    default:
        break;
    }
    return CKXWindowBase::event(event);
}

bool CTRVWebMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_titleBar && watched != m_frameMain)
        return CKXWindowBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_titleBar && !isMaximized() && mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // The offset from the window's corner to the cursor stays constant during a drag.
            // Pressed at (260, 110) with the window at (200, 100) it is (60, 10); moving to (300,
            // 5) then gives (240, -5), and y is raised to the top of the work area.
            m_dragOffset = mouse->globalPos() - pos();
        }
        m_page->resizeBrowser();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The button check stops the window from following the cursor when the release never
        // reached this filter and m_dragging is still set.
        if (m_dragging && mouse->buttons() != Qt::NoButton) {
            QPoint target = mouse->globalPos() - m_dragOffset;
            // The window may leave the work area on every side but the top.
            const QRect area = workArea();
            if (target.y() < area.top())
                target.setY(area.top());
            move(target);
        }
        m_page->resizeBrowser();
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_titleBar) {
            // Compares places rather than the window state, so a window that fills the work area
            // by any means is restored by the double click.
            if (geometry() == workArea())
                setRestoreWindow();
            else
                setMaxWindow();
        }
        break;
    default:
        break;
    }
    // The event is passed on after the handling above, so the bar and the frame still get their
    // mouse events unless the base class filters them.
    return CKXWindowBase::eventFilter(watched, event);
}
