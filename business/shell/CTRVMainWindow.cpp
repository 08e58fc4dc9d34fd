/*
 * Runs the client's main window. The constructor sets only flags, logging and event routing;
 * InitWindow() then builds the form, creates the tools window, connects the services and loads the
 * data, and it reads the login answer, so it belongs after login. Title bars call the window
 * operations here, which place the window and write the maximised state back to the listed bars.
 * One event filter on the whole application handles dragging, the avatar's card, the settings
 * label and the shortcuts. The stored screen area, the normal geometry and the smart-layout flag
 * link the placement methods.
 */
#include "business/shell/CTRVMainWindow.h"

#include "business/api/ApiService.h"
#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/KXMineBrowser.h"
#include "business/constants/KXBusiStatics.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/organisations/CCardsIntroducePage.h"
#include "business/people/CFriendsImpl.h"
#include "business/shell/ClassLogInfo.h"
#include "business/shell/CTRVMainMenu.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXChatShell.h"
#include "business/shell/KXMainWindowParts.h"
#include "business/shell/LoggerView.h"
#include "business/shell/MainWindowEventRouter.h"
#include "business/shell/MainWindowShortcuts.h"
#include "business/shell/WindowPlacement.h"
#include "business/widgets/CPushButtonOnlineState.h"
#include "business/widgets/KXAvatar.h"
#include "platform/services/GlobalShortcut.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 850;
constexpr int kHeight = 720;

const QString kTitleStyle = QStringLiteral("QLabel{font:12px;color:#999999;border:0px;}");

// Returns the widget with its own type, so creating, naming and storing fit in one expression.
template<typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

CTRVMainWindow::CTRVMainWindow(QWidget *parent)
    : CKXWindowBase(parent)
    , m_fileOpener(false, true)
{
    loadAvatarMasks();
    setWindowOpacity(0.99);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The viewer exists only with the developer tools switched on, so the rest of the class must
    // accept a null m_loggerView and m_logAppender.
    if (KXConfiger::instance()->enableDevTools())
        setupLogViewer();
    m_eventRouter = std::make_unique<MainWindowEventRouter>(this, contextService());
    // Events are followed from construction on, before the form exists; the replies are connected
    // later, in InitWindow().
    m_eventRouter->followEvents(EventMessageReceiver::instance());
    setStyleSheet(QStringLiteral("CTRVMainWindow{background-color:#f9fafc;border:0px;border-radius:6px;}"));
}

CTRVMainWindow::~CTRVMainWindow()
{
    // The shell is withdrawn only if it is still the installed one; a shell another owner has
    // installed since then stays in place. It must happen while m_chatShell is alive, since the
    // installed pointer does not own it.
    if (m_chatShell && IChatShell::current() == m_chatShell.get())
        IChatShell::install(nullptr);
    // The card page and the tools window are created without a parent, so Qt does not delete them
    // with this window. Either may still be null, which delete accepts.
    delete m_cardPage;
    if (getWebMainWindow() == m_webWindow)
        setWebMainWindow(nullptr);
    delete m_webWindow;
    // This one does have the window as parent. Deleting it here takes it out of the child list, so
    // it is not deleted a second time.
    delete m_loggerView;
    // The appender stays with the root logger; it must not call back here.
    if (m_logAppender)
        disconnect(m_logAppender.get(), nullptr, this, nullptr);
}

void CTRVMainWindow::setupLogViewer()
{
    m_logAppender = ClassLogInfo::attachToRootLogger(QStringLiteral("pubsub.") +
                                                     KXConfiger::instance()->getBaseDomain());
    if (!m_logAppender)
        return;
    m_loggerView = new LoggerView(this);
    // Queued, so initLoggerData() runs from this window's event loop and not inside the logging
    // call, which may come from another thread.
    connect(m_logAppender.get(), &ClassLogInfo::dataChanged, this, &CTRVMainWindow::initLoggerData,
            Qt::QueuedConnection);
}

void CTRVMainWindow::InitWindow()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Must be set before the first placement: setTRVMainWindowPostion() centres the window in this
    // area, and the smart layout divides it later.
    m_screenArea = available;
    buildForm();
    // Installed after buildForm(), because the filter compares the watched object with the form's
    // pages and reads the avatar's geometry. From here on it sees the events of every object in
    // the GUI thread.
    qApp->installEventFilter(this);
    setTRVMainWindowPostion(kWidth, kHeight);

    m_webWindow = new CTRVWebMainWindow;
    // The tools window's bar follows only its own window.
    CTRVMainMenu::removeFromTitleBarList(m_webWindow->getTitleMenu());
    m_webWindow->getTitleMenu()->setCanItems(true, true);
    m_webWindow->setWebMenu(true);
    setWebMainWindow(m_webWindow);

    m_avatar->setFixedSize(40, 40);
    m_flashTimer = new QTimer(this);
    m_flashTimer->setInterval(kFlashIntervalMs);
    // The timer is only prepared here; on_startflushWindow() starts it.
    connect(m_flashTimer, &QTimer::timeout, this, &CTRVMainWindow::on_reflushWinow);

    m_titleBar->setMainLook(true);
    m_titleBar->installEventFilter(this);
    m_titleBar->setIcon(QString());
    const LoginRespBody login = DataContext::getLoginResp();
    // Organisation mode 1 shows the staff name alone; other modes give name-organisation. Both
    // parts are filled in one pass, so a percent sign in a name does no harm.
    const QString title = login.organ.mode == 1
            ? login.user.staffName
            : QStringLiteral("%1-%2").arg(login.user.staffName, login.organ.organName);
    m_titleBar->setTitle(title, kTitleStyle);
    m_menuColumn->installEventFilter(this);
    m_msgPage->installEventFilter(this);
    m_minePage->installEventFilter(this);

    // Replies are connected only now that the pages, the title bar and the tools window they may
    // concern have been created.
    m_eventRouter->followReplies(ApiService::instance(), PushMessageReceiver::instance());
    connect(CFriendsImpl::instance(), &CFriendsImpl::sgImageDownloaded, this, &CTRVMainWindow::onUpdateAvatar);
    // The slot is given as text, so its name and parameter list must match the declaration
    // exactly; the compiler does not check it.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadMenuIconFinished(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
    // Comes after the title bar exists, because setMaxWindow() also sets the maximised state on
    // the listed bars.
    if (m_startMaximized)
        setMaxWindow();

    m_chatShell = std::make_unique<KXChatShell>(this);
    IChatShell::install(m_chatShell.get());

    // Status 0 is replaced before updateWorkStatus() runs: 2 for service staff, 1 for others. A
    // status that is already set stays.
    if (DataContext::getMyself().workStatus == 0) {
        const int status = DataContext::isServiceStaff() ? 2 : 1;
        DataContext::updateMyself([status](UserInfo &user) { user.workStatus = status; });
    }
    updateWorkStatus();
    loadData();
    InitMenus();
}

QFrame *CTRVMainWindow::buildMenuColumn()
{
    // The widgets are made without parents and get one when their layout is attached. The column
    // itself is returned without a parent until buildForm() adds it to a row.
    m_menuColumn = named(new QFrame, "frameMainOption");
    m_menuColumn->setFixedWidth(50);
    m_menuColumn->setFrameShape(QFrame::StyledPanel);
    m_menuColumn->setFrameShadow(QFrame::Raised);
    m_menuColumn->setStyleSheet(QStringLiteral("QFrame#frameMainOption{background-color:#324057;border:0px;}"));
    auto *column = named(new QVBoxLayout(m_menuColumn), "verticalLayout");
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto *account = named(new QFrame, "frameAccount");
    account->setFixedHeight(124);
    account->setStyleSheet(QStringLiteral("QFrame#frameAccount{background:transparent;border:0px;}"));
    auto *grid = named(new QGridLayout(account), "gridLayout_2");
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(2, 24, 2, 0);
    auto *avatarRow = named(new QHBoxLayout, "horizontalLayout");
    avatarRow->setSpacing(0);
    m_avatar = named(new KXAvatar, "labelAvter");
    m_avatar->setFixedSize(40, 40);
    m_avatar->setCursor(Qt::PointingHandCursor);
    avatarRow->addStretch();
    avatarRow->addWidget(m_avatar);
    avatarRow->addStretch();
    grid->addLayout(avatarRow, 0, 0, 1, 2);
    m_onlineState = named(new CPushButtonOnlineState, "pushButtonOnlineState");
    m_onlineState->setFixedHeight(20);
    m_onlineState->setCursor(Qt::PointingHandCursor);
    m_onlineState->setStyleSheet(QStringLiteral(
            "QPushButton{color:#ffffff;font:12px;padding:0px 10px 0px 12px;background:transparent;border:0px;}"
            "QPushButton:hover{background-color:#475669;}QPushButton:pressed{background-color:#3c4b5f;}"));
    m_onlineState->setText(QStringLiteral("在线"));
    // Connected by hand, like the settings button; the object names alone connect nothing in this
    // class.
    connect(m_onlineState, &QPushButton::clicked, this, &CTRVMainWindow::on_pushButtonOnlineState_clicked);
    grid->addWidget(m_onlineState, 1, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    // The account frame has to stay first in a column without margins. dragFilter() compares
    // positions in the column with the avatar's geometry, which is relative to this frame, and the
    // two agree only while both start at the same corner.
    column->addWidget(account);

    m_menusFrame = named(new QFrame, "frameMenus");
    m_menusFrame->setFrameShape(QFrame::StyledPanel);
    m_menusFrame->setFrameShadow(QFrame::Raised);
    m_menuLayout = named(new QVBoxLayout(m_menusFrame), "layoutMenus");
    m_menuLayout->setSpacing(0);
    m_menuLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_menusFrame);
    column->addItem(new QSpacerItem(20, 525, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *settings = named(new QPushButton, "pushButtonLogout");
    settings->setFixedHeight(30);
    settings->setCursor(Qt::PointingHandCursor);
    settings->setToolTip(QStringLiteral("注销"));
    settings->setStyleSheet(QStringLiteral(
            "QPushButton{image:url(:/Resources/mainmenu/menu.png);image-position:center;border:0px;}"
            "QPushButton:hover{image:url(:/Resources/mainmenu/menu_hover.png);}"));
    connect(settings, &QPushButton::clicked, this, &CTRVMainWindow::on_pushButtonLogout_clicked);
    column->addWidget(settings);
    // A plain label has no clicked signal; eventFilter() catches the mouse release on it and opens
    // the same menu as the button above.
    m_settingsLabel = named(new QLabel(QStringLiteral("设置")), "label");
    m_settingsLabel->setAlignment(Qt::AlignCenter);
    m_settingsLabel->setCursor(Qt::PointingHandCursor);
    m_settingsLabel->setStyleSheet(QStringLiteral("QLabel{color:#ffffff;font:12px;background:transparent;border:0px;}"));
    column->addWidget(m_settingsLabel);
    return m_menuColumn;
}

void CTRVMainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("trvmainwindow"));
    // Only a starting size; InitWindow() places the window with kWidth and kHeight right after the
    // form is built.
    resize(832, 603);
    setWindowTitle(QCoreApplication::translate("trv", "Tevan"));
    auto *outer = named(new QHBoxLayout(this), "horizontalLayout_3");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frameMain = named(new QFrame, "frameMain");
    m_frameMain->setStyleSheet(QStringLiteral("QFrame#frameMain{background:transparent;border:0px;}"));
    outer->addWidget(m_frameMain);
    auto *mainRow = named(new QHBoxLayout(m_frameMain), "horizontalLayoutMain");
    mainRow->setSpacing(0);
    mainRow->setContentsMargins(0, 0, 0, 0);
    auto *trvMain = named(new QFrame, "frameTRVMain");
    trvMain->setFrameShape(QFrame::StyledPanel);
    trvMain->setFrameShadow(QFrame::Raised);
    trvMain->setStyleSheet(QStringLiteral("QFrame#frameTRVMain{background:transparent;border:0px;}"));
    mainRow->addWidget(trvMain);
    auto *row = named(new QHBoxLayout(trvMain), "horizontalLayout_2");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildMenuColumn());

    auto *content = named(new QFrame, "frameContent");
    content->setFrameShape(QFrame::NoFrame);
    auto *grid = named(new QGridLayout(content), "gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_titleBar = named(new CTRVMainMenu(content), "controlMenu");
    m_titleBar->setFixedHeight(26);
    m_titleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_titleBar->setStyleSheet(QStringLiteral("CTRVMainMenu{background-color:#ffffff;border:0px;}"));
    grid->addWidget(m_titleBar, 0, 0);
    m_stack = named(new QStackedWidget, "stackedWidgetMainOption");
    // The parts factory supplies this page, so a factory must be in place before InitWindow()
    // runs.
    m_msgPage = KXMainWindowParts::current()->createMessagePage();
    m_msgPage->setObjectName(QStringLiteral("pageMsgPage"));
    m_stack->addWidget(m_msgPage);
    // An empty page that holds index 1 between the message page at 0 and the account page at 2. It
    // is also the page shown first.
    m_stack->addWidget(named(new QWidget, "pageFriendPage"));
    m_minePage = named(new KXMineBrowser, "pageMinePage");
    // Hands the page two functions in place of the friends service itself: one asks for a user's
    // picture by number, the other for an organisation, whose outcome arrives through the done
    // callback.
    m_minePage->setAccountStore(
            {[](const QString &userNumber) {
                 return CFriendsImpl::instance()->DownloadImage(TRV_IMG_USER, userNumber, QString());
             },
             [](int organId, std::function<void(const WriteVerdict &)> done) {
                 CFriendsImpl::instance()->getOrganInfo(organId, std::move(done));
             }});
    m_stack->addWidget(m_minePage);
    m_stack->setCurrentIndex(1);
    grid->addWidget(m_stack, 1, 0);
    row->addWidget(content);
}

CKXWindowBase *CTRVMainWindow::getToolsetWnd()
{
    // Null until InitWindow() has created the tools window; the title bar's slots test for that.
    return m_webWindow;
}

namespace {

void setTitleBarsMaximised(bool maximised)
{
    // Covers the bars still in the shared list. The tools window's bar was taken out in
    // InitWindow(), so it does not follow this window's state.
    for (CTRVMainMenu *bar : CTRVMainMenu::titleBarList())
        bar->setMaxState(maximised);
}

} // namespace

void CTRVMainWindow::setTRVMainMenuCanItems(bool restoreMax, bool smartLayout)
{
    for (CTRVMainMenu *bar : CTRVMainMenu::titleBarList())
        bar->setCanItems(restoreMax, smartLayout);
}

void CTRVMainWindow::setTRVMainWindowPostion(int width, int height)
{
    setWindowPostion(this, width, height);
    // Uses the height the window really has after placing, not the requested one. The parameter
    // hides the method of the same name, hence the explicit this.
    m_frameMain->setFixedHeight(this->height());
}

void CTRVMainWindow::setWindowPostion(QWidget *widget, int width, int height)
{
    setWindowPostion(widget, WindowPlacement::centred(QSize(width, height), m_screenArea));
}

void CTRVMainWindow::setWindowPostion(QWidget *widget, const QRect &placed)
{
    // The fixed size comes first: setGeometry() is bounded by the widget's size limits, so an
    // earlier fixed size would otherwise hold the widget at its old size.
    widget->setFixedSize(placed.size());
    widget->setGeometry(placed);
}

void CTRVMainWindow::createShadow()
{
    // Each call replaces the former shadow, because a shadow is tied to the native handle it was
    // created with.
    m_shadow = std::make_unique<KXShadow>();
    m_shadow->Create(KXWindowHandle(winId()));
    m_shadow->SetDarkness(50);
    m_shadow->SetSharpness(20);
    m_shadow->SetSize(10);
    m_shadow->SetPosition(0, 2);
    m_shadowCreated = true;
}

void CTRVMainWindow::setMinWindow()
{
    setWindowState(Qt::WindowMinimized);
}

void CTRVMainWindow::setMaxWindow()
{
    setWindowState(Qt::WindowMaximized);
    setTitleBarsMaximised(true);
}

void CTRVMainWindow::setRestoreWindow()
{
    // A window that starts maximised skips the shadow when its handle is created, so the first
    // restore has to make it.
    if (m_startMaximized && !m_shadowCreated)
        createShadow();
    if (m_shadow)
        m_shadow->Update();
    setWindowState(Qt::WindowNoState);
    setTitleBarsMaximised(false);
    // While the tools window is showing, the restore stops here: the smart layout, its flag and
    // the current width all remain.
    if (m_webWindow && m_webWindow->isVisible())
        return;
    if (m_smartLayout) {
        m_smartLayout = false;
        setTRVMainWindowPostion(kWidth, kHeight);
        // The size was fixed by the line before, so what this brings back is mainly the position
        // the window had before the smart layout.
        setGeometry(m_normalGeometry);
    }
    setFixedWidth(kWidth);
}

void CTRVMainWindow::setCloseWindow()
{
    close();
}

void CTRVMainWindow::setSmartLayoutWindow()
{
    // Remembered only on entering the layout. A second call would otherwise store the side-by-side
    // place as the normal one, and setRestoreWindow() could not get back.
    if (!m_smartLayout)
        m_normalGeometry = geometry();
    // Side by side in the work area, neither covering the other.
    const int minimumWidth = layout() ? layout()->minimumSize().width() : 0;
    const WindowPlacement::SideBySide placed =
            WindowPlacement::sideBySide(m_normalGeometry.width(), minimumWidth, m_screenArea);
    setWindowPostion(this, placed.main);
    if (m_webWindow)
        setWindowPostion(m_webWindow, placed.tools);
    // The inner frame has a fixed height from the last placement, so it must be stretched to the
    // full work area by hand.
    m_frameMain->setFixedHeight(m_screenArea.height());
    if (m_shadow)
        m_shadow->Update();
    if (m_webWindow)
        m_webWindow->updateShadow();
    // Tells the next call to keep the stored geometry and setRestoreWindow() to undo the layout.
    m_smartLayout = true;
}

void CTRVMainWindow::ShotcutAction(uint nativeModifiers, uint nativeKeycode)
{
    // Two steps: actionFor() turns the native codes into an action and run() carries it out.
    // Opening the business window is passed as a function, so it happens only if run() calls it.
    MainWindowShortcuts::run(MainWindowShortcuts::actionFor(nativeModifiers, nativeKeycode), this, m_webWindow,
                             [this] { showWebBusinessWnd(); });
}

bool CTRVMainWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // The window lost the input focus: a drag cannot go on.
        m_dragging = false;
        // Losing activation also refreshes the shadow, so this case shares the next one's code.
        Q_FALLTHROUGH();
    case QEvent::WindowActivate:
        if (m_shadowCreated)
            m_shadow->Update();
        break;
    // The native handle is new, so the shadow has to be created again for it. With a maximised
    // start this is left to setRestoreWindow().
    case QEvent::WinIdChange:
        if (!m_startMaximized)
            createShadow();
        break;
    default:
        break;
    }
    return CKXWindowBase::event(event);
}

bool CTRVMainWindow::dragFilter(QObject *watched, QEvent *event)
{
    // The areas by which the frameless window can be dragged. Mouse events on other objects can
    // still end a drag, but not begin one.
    const bool dragObject = watched == m_msgPage || (m_friendsPage && watched == m_friendsPage)
            || watched == m_menuColumn || watched == m_titleBar;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (windowState() == Qt::WindowMaximized || !dragObject || mouse->button() != Qt::LeftButton)
            return false;
        // A press on the avatar hides an open card and starts no drag; the release then opens the
        // card afresh.
        if (m_avatar->geometry().contains(mouse->pos())) {
            if (m_cardPage)
                m_cardPage->hide();
        } else {
            m_dragging = true;
            // Keeps the distance from the window's corner to the cursor. With the cursor at
            // (500,300) and the window at (400,250) it is (100,50); a move to (520,310) then puts
            // the window at (420,260).
            m_dragPosition = mouse->globalPos() - pos();
        }
        return true;
    case QEvent::MouseButtonRelease:
        // Ends the drag whichever object gets the release, since the cursor may have left the
        // widget where it began.
        m_dragging = false;
        if (watched == m_menuColumn && mouse->button() == Qt::LeftButton
            && m_avatar->geometry().contains(mouse->pos())) {
            // Made on first use and kept for later clicks; initData() runs again each time it is
            // shown.
            if (!m_cardPage)
                m_cardPage = new CCardsIntroducePage;
            m_cardPage->setGeometry(QRect(mapToGlobal(mouse->pos()), QSize(248, 150)));
            m_cardPage->initData();
            m_cardPage->show();
            m_cardPage->repaint();
            repaint();
        }
        return true;
    case QEvent::MouseMove:
        // A move event reports no single button, so the held buttons are tested. If none is held,
        // a drag flag left over from a lost release moves nothing.
        if (!m_dragging || mouse->buttons() == Qt::NoButton || m_avatar->geometry().contains(mouse->pos()))
            return true;
        {
            QPoint topLeft = mouse->globalPos() - m_dragPosition;
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            // Only the top edge is a limit: with the work area starting at y 0, a corner at
            // (-100,-15) becomes (-100,0). The window may still leave the screen at the sides and
            // below.
            if (!available.contains(topLeft) && topLeft.y() < available.top())
                topLeft.setY(available.top());
            move(topLeft);
        }
        return true;
    default:
        return false;
    }
}

bool CTRVMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The label under the settings button opens its menu too.
    if (watched == m_settingsLabel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The press went on to the column, which began a drag.
        m_dragging = false;
        // Returning true afterwards ends the label's release here, so it does not also run through
        // dragFilter().
        on_pushButtonLogout_clicked();
        return true;
    }
    // A true result does not swallow the event; it only skips the key and resize handling. In both
    // cases the event goes on to the base class at the end.
    if (!dragFilter(watched, event)) {
        // This filter watches the whole application and some children again,
        // and a key press passes the window, the focus widget and its
        // parents: only its arrival at the window counts, once per press.
        if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Ignoring the keypad flag makes Ctrl with a keypad key count as plain Ctrl. A keypad
            // key pressed alone is left without a modifier and so triggers no shortcut.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (modifiers != Qt::NoModifier)
                ShotcutAction(GlobalShortcut::nativeModifiers(modifiers),
                              GlobalShortcut::nativeKeycode(Qt::Key(key->key())));
        } else if (event->type() == QEvent::Resize && watched == m_minePage) {
            // The lookup gives null when the page has no loading overlay. For a page of 800 by 600
            // the overlay gets 800 by 574, starting at y 26.
            if (CLoadingWnd *overlay = m_loadingWnds.value(MinePage))
                overlay->setGeometry(0, 26, m_minePage->width(), m_minePage->height() - 26);
        }
    }
    return CKXWindowBase::eventFilter(watched, event);
}

void CTRVMainWindow::on_startflushWindow()
{
    // Starting again while already flashing renews this time and restarts the timer, so the period
    // counts from the latest call. The timer comes from InitWindow(), which must have run.
    m_flashStart = QDateTime::currentSecsSinceEpoch();
    // The desktop draws the attention state; it ends when the window is activated.
    QApplication::alert(this);
    m_flashTimer->start();
}

bool CTRVMainWindow::isFlashing() const
{
    // The timer is null before InitWindow(), which counts as not flashing.
    return m_flashTimer && m_flashTimer->isActive();
}

void CTRVMainWindow::on_reflushWinow()
{
    // The timer keeps ticking and each tick only checks the elapsed whole seconds, so flashing
    // ends at the first tick that finds kFlashSeconds reached, not at an exact moment.
    if (QDateTime::currentSecsSinceEpoch() - m_flashStart < kFlashSeconds)
        return;
    m_flashTimer->stop();
    stopflushWinow();
}

void CTRVMainWindow::stopflushWinow()
{
    // Nothing to undo here: the desktop clears the attention state itself.
}

bool CTRVMainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // Adds nothing of its own; native messages are handled by the base class.
    return CKXWindowBase::nativeEvent(eventType, message, result);
}
