/*
 * Builds the main window's left menu from the configured entries and turns a click or a jump into
 * a page of the stacked widget or a tab in the separate tools window. initMenu files a button
 * under its code, by which finished icon downloads find it, and under its link, by which jumps and
 * message counts find it. Clicks and jumpToPage meet in onMenuChange, after which
 * updateMenuButtonState clears the look of unchecked buttons. InitMenus has to run first, since
 * jumps and counts do nothing without a button. The rest loads the user's data, changes the work
 * status and covers the mine page while it loads.
 */
#include "business/shell/CTRVMainWindow.h"

#include "business/api/ApiService.h"
#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXMineBrowser.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/PHPUpdater.h"
#include "business/services/WriteAnswer.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXMainWindowParts.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "business/shell/LoggerView.h"
#include "business/shell/WindowPlacement.h"
#include "business/widgets/CPushButtonOnlineState.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "support/browser/KXScript.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"

#include <QButtonGroup>
#include <QIcon>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// These four are compared with menu links character by character, so a changed spelling here would
// send the entry down the last branch of onMenuChange and open it as a tab.
const QString kMsgKey = QStringLiteral("mmMsg");
const QString kFriendsKey = QStringLiteral("mmFriends");
const QString kMineKey = QStringLiteral("mmMine");
const QString kBusinessKey = QStringLiteral("mmBusinees");
// Hidden for an organisation of the first kind.
const QString kFirstKindHiddenCode = QStringLiteral("5002");
constexpr int kMenuIconSize = 30;

const QString kMenuButtonStyle = QStringLiteral(
        "QPushButton{border:0px;padding:35px 0px 10px 0px;background:transparent;}"
        "QPushButton:!checked:hover,QPushButton:!checked:disabled{border:0px;padding:35px 0px 10px 0px;"
        "background-color:#475669;}"
        "QPushButton:checked{border:0px;padding:35px 0px 10px 0px;background-color:#20a0ff;}");
const QString kMenuTextStyle = QStringLiteral("QLabel{font:12px; color:#ffffff;}");

// The built-in picture, or the fallback when it does not load.
QString builtInIcon(const QString &name, const QString &state, const QString &fallback)
{
    // Both places are filled in one pass, so a name that itself contains "%2" stays as it is. The
    // picture is decoded as a test, so a damaged file also leads to the fallback.
    const QString path = QStringLiteral(":/Resources/mainmenu/%1_%2.png").arg(name, state);
    return QImage(path).isNull() ? fallback : path;
}

// The object of the un-hovered picture: "_un" before the key's last ".".
QString unselectedKey(const QString &key)
{
    // "menu/a.png" becomes "menu/a_un.png", "a.b.png" becomes "a.b_un.png", and a key without a
    // dot, "a", becomes "a_un".
    const int dot = key.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? key + QStringLiteral("_un") : key.left(dot) + QStringLiteral("_un") + key.mid(dot);
}

void queueIconDownload(const QString &key, const QString &localPath)
{
    KXFileInfo file;
    file.m_url = key;
    file.setFile(localPath);
    KXOssInterface::GetInstance()->AddTask(file, TaskDownload, TaskPriorNormal);
}

} // namespace

void CTRVMainWindow::InitMenus()
{
    const AppMenuRoot menus = DataContext::getAppMenus();
    m_menuButtonsByCode.clear();
    m_menuGroup = new QButtonGroup(this);
    const QString iconDir = KXBusiUtils::GetUserPath(QStringLiteral("menuIcon"));
    for (const AppMenu &item : menus.pcLeft)
        initMenu(item, kMenuButtonStyle, kMenuTextStyle, iconDir);
    // The configuration's "StartPage" may name another page of the user's
    // menus to open first (the demo run's pictures of a page use it).
    const QString start = KXConfiger::instance()->getValue(QStringLiteral("StartPage"));
    // Must follow the loop, because m_menuButtons is filled by initMenu. A missing setting or a
    // page the user has no entry for falls back to the messages page.
    jumpToPage(m_menuButtons.contains(start) ? start : kMsgKey);
}

void CTRVMainWindow::initMenu(const AppMenu &item, const QString &buttonStyle, const QString &textStyle,
                              const QString &iconDir)
{
    // Leaving before the button is made keeps the entry out of both maps, so a later jumpToPage to
    // its link does nothing either.
    if (item.code == kFirstKindHiddenCode && DataContext::organType() == TRV_ORGANIZE_SCOPE_FIRST)
        return;
    auto *button = new QIconMenuButton(m_menusFrame);
    button->setFixedSize(50, 60);
    button->setContentsMargins(0, 5, 0, 5);
    button->setStyleSheet(buttonStyle);
    button->SetText(item.name, textStyle, textStyle, textStyle);
    button->setObjectName(item.code);
    // Filed by code because the local icon file names are made from the code;
    // OnDownloadMenuIconFinished rebuilds them from this key.
    m_menuButtonsByCode.insert(item.code, button);

    if (item.pcIcon.isEmpty()) {
        // Each picture falls back separately, so an entry may show its own normal picture together
        // with the shared hover one.
        const QString hover = builtInIcon(item.name, QStringLiteral("hover"),
                                          QStringLiteral(":/Resources/mainmenu/goods_on.png"));
        button->SetIcon(builtInIcon(item.name, QStringLiteral("nor"), QStringLiteral(":/Resources/mainmenu/goods.png")),
                        hover, hover, kMenuIconSize);
    } else {
        // The code names local files: it must stay a plain name in the icon folder.
        const QString normal = KXAppPaths::childPath(iconDir, item.code + QStringLiteral("_nor.png"));
        const QString hover = KXAppPaths::childPath(iconDir, item.code + QStringLiteral("_hover.png"));
        // No picture is set here. The button has only its text until OnDownloadMenuIconFinished is
        // told of one of these two files, and an empty path skips both downloads.
        if (!iconDir.isEmpty() && !normal.isEmpty() && !hover.isEmpty()) {
            // The configured key names the highlighted picture, so it is stored as the hover file
            // and its "_un" companion as the normal one.
            queueIconDownload(unselectedKey(item.pcIcon), normal);
            queueIconDownload(item.pcIcon, hover);
        }
    }

    m_menuButtons.insert(item.pcLink, button);
    m_menuLayout->addWidget(button);
    // Only these three links are pages of the stack. The group lets one of them be checked at a
    // time, while an entry that opens in the tools window leaves the current page's button
    // checked.
    if (item.pcLink == kMsgKey || item.pcLink == kFriendsKey || item.pcLink == kMineKey) {
        button->setCheckable(true);
        m_menuGroup->addButton(button);
        if (item.pcLink == kMsgKey)
            connect(button, &QIconMenuButton::sgDoubleClick, this, &CTRVMainWindow::OnMsgDoubleClick);
    }
    const QString code = item.code;
    // The mode changes only what a click opens: the button stays filed under pcLink. Code and key
    // are copied into the handler because item lives in a list that is gone once InitMenus
    // returns.
    const QString key = item.mode != 0 ? item.toolsPcLink : item.pcLink;
    // Qt moves the check within the group before it emits clicked, so updateMenuButtonState
    // already sees which button is checked now.
    connect(button, &QPushButton::clicked, this, [this, code, key] {
        RecordUserOperator(1, code);
        onMenuChange(key, QMap<QString, QVariant>());
        updateMenuButtonState();
    });
}

void CTRVMainWindow::OnMsgDoubleClick()
{
    // Opens the session with the latest time among those whose getInc() is not 0. With (inc 2,
    // time 50), (inc 0, time 90) and (inc 1, time 70) the third is opened. The comparison is
    // strict, so the first of two equal times wins and a session with time 0 is not chosen.
    const QList<void *> sessions = contextService()->GetSpecificList(QStringLiteral("Session"));
    KXSession *newest = nullptr;
    quint64 newestTime = 0;
    for (void *entry : sessions) {
        auto *session = static_cast<KXSession *>(entry);
        if (session && session->getInc() != 0 && session->getLastTime() > newestTime) {
            newest = session;
            newestTime = session->getLastTime();
        }
    }
    if (!newest)
        return;
    KXEventMessage event;
    event.setID(newest->getID());
    EventMessageReceiver::instance()->notifyUIEvent(UIEventOpenSession, event);
}

void CTRVMainWindow::OnDownloadMenuIconFinished(const KXFileInfo &info, uint code)
{
    const QString iconDir = KXBusiUtils::GetUserPath(QStringLiteral("menuIcon"));
    if (code != 200 || iconDir.isEmpty() || !info.m_localPath.startsWith(iconDir))
        return;
    // The paths rebuilt here must equal the ones initMenu queued, or the file matches no button.
    // Either file sets both pictures again, so the later arrival completes a pair of which one was
    // still absent.
    for (auto it = m_menuButtonsByCode.cbegin(); it != m_menuButtonsByCode.cend(); ++it) {
        const QString normal = iconDir + it.key() + QStringLiteral("_nor.png");
        const QString hover = iconDir + it.key() + QStringLiteral("_hover.png");
        if (info.m_localPath == normal || info.m_localPath == hover)
            it.value()->SetIcon(normal, hover, hover, kMenuIconSize);
    }
}

void CTRVMainWindow::loadData()
{
    const UserInfo myself = DataContext::getMyself();
    CFriendsImpl *friends = CFriendsImpl::instance();
    friends->getOrganInfo(myself.organID);
    // Without a user object only the pictures are skipped; the updater below still starts.
    if (KXUser *self = contextService()->GetMySelf()) {
        const QString avatar = friends->DownloadImage(TRV_IMG_USER, QString::number(self->getExtID()), QString());
        self->setAvatar(avatar);
        setUserAvater(avatar);
        friends->DownloadImage(TRV_IMG_ORGAN, self->getOrgId(), QString());
        // A value that is not a number converts to 0, which means no referrer picture is fetched.
        const int referrer = self->getExtendParam(QStringLiteral("referrerOrgan"), QStringLiteral("business")).toInt();
        if (referrer > 0)
            friends->DownloadImage(TRV_IMG_ORGAN, QString::number(referrer), QString());
    }
    // Connected before the start so that an early finish is not missed, and uniquely so that a
    // second loadData does not make the slot run twice for one finish.
    connect(PHPUpdater::instance(), &PHPUpdater::updateFinish, this, &CTRVMainWindow::onPhpUpdateFinished,
            Qt::UniqueConnection);
    PHPUpdater::instance()->StartUpdater(QString());
}

void CTRVMainWindow::onMenuChange(const QString &key, QMap<QString, QVariant> params)
{
    if (key == kMsgKey) {
        m_stack->setCurrentIndex(0);
    } else if (key == kFriendsKey) {
        // The contacts page is made on first use. If none can be made, the placeholder stays in
        // the stack and the next visit tries again.
        if (!m_friendsPage) {
            m_friendsPage = KXMainWindowParts::current()->createContactsPage();
            if (m_friendsPage) {
                m_friendsPage->installEventFilter(this);
                // Offered by the contacts page when it has a count of requests.
                if (m_friendsPage->metaObject()->indexOfSignal("sgUpdateFriendApplyCount(bool,int)") >= 0)
                    connect(m_friendsPage, SIGNAL(sgUpdateFriendApplyCount(bool, int)), this,
                            SLOT(setFriendMsgCount(bool, int)));
                QWidget *placeholder = m_stack->widget(1);
                // Index 1 has to be freed and filled again in one go, because the mine page is
                // addressed by the fixed index 2. removeWidget does not delete the placeholder,
                // hence the separate deleteLater.
                m_stack->removeWidget(placeholder);
                placeholder->deleteLater();
                m_stack->insertWidget(1, m_friendsPage);
            }
        }
        m_stack->setCurrentIndex(1);
        // Called by name, so the page has to offer InitFriendsPage(bool) to Qt's meta-object
        // system. Clicks and jumps pass an empty map, which reads as false for showOffline.
        if (m_friendsPage)
            QMetaObject::invokeMethod(m_friendsPage, "InitFriendsPage",
                                      Q_ARG(bool, params.value(QStringLiteral("showOffline")).toBool()));
    } else if (key == kMineKey) {
        m_stack->setCurrentIndex(2);
    } else if (key == kBusinessKey) {
        showWebBusinessWnd();
    } else {
        // Any other key is taken as something to open in a tab: the window is shown first, then
        // the page's script gets the key. The business entry above shows the window with whatever
        // it holds.
        showWebBusinessWnd();
        runInToolsPage(makeOpenTabScript(key));
    }
}

void CTRVMainWindow::jumpToPage(const QString &key)
{
    // A page without a button in this user's menu cannot be reached this way; the call then
    // changes nothing.
    QIconMenuButton *button = m_menuButtons.value(key);
    if (!button)
        return;
    // setChecked emits no clicked signal, so the page change is called directly and no user
    // operation is recorded. On a button that is not checkable it has no effect, and
    // updateMenuButtonState then takes the selected look away again.
    button->setChecked(true);
    button->setSelectState(true);
    onMenuChange(key, QMap<QString, QVariant>());
    updateMenuButtonState();
}

void CTRVMainWindow::openContactsEntry(int entry)
{
    activateWindow();
    // The jump comes before the call into the page because it is what creates the page on the
    // first visit.
    jumpToPage(kFriendsKey);
    if (m_friendsPage)
        QMetaObject::invokeMethod(m_friendsPage, "OnItemClicked", Q_ARG(int, entry));
}

void CTRVMainWindow::openFriendRequests()
{
    activateWindow();
    jumpToPage(kFriendsKey);
    // Still null when the menu has no contacts entry or no contacts page could be made.
    if (!m_friendsPage)
        return;
    // A contacts page that cannot list the requests shows its new friends.
    if (m_friendsPage->metaObject()->indexOfMethod("showFriendRequests()") >= 0)
        QMetaObject::invokeMethod(m_friendsPage, "showFriendRequests");
    else
        QMetaObject::invokeMethod(m_friendsPage, "OnItemClicked", Q_ARG(int, 1));
}

void CTRVMainWindow::updateMenuButtonState()
{
    // Only takes the selected look away; it does not give it to the checked button.
    for (QIconMenuButton *button : qAsConst(m_menuButtons)) {
        if (!button->isChecked())
            button->setSelectState(false);
    }
}

void CTRVMainWindow::showWebBusinessWnd()
{
    if (!m_webWindow)
        return;
    if (!m_webWindow->isVisible()) {
        // The first showing is placed by setRestoreWindow below. Later ones are checked before
        // show(), so the window does not appear at an outdated place and then move.
        if (m_webWindowShown)
            placeToolsWindowAgain();
        m_webWindow->show();
        m_webWindow->raise();
        if (!m_webWindowShown) {
            m_webWindow->setRestoreWindow();
            m_webWindowShown = true;
        }
        m_webWindow->updateShadow();
    }
    m_webWindow->activateWindow();
    if (m_webWindow->windowState() == Qt::WindowMinimized)
        m_webWindow->setWindowState(Qt::WindowNoState);
}

// The tools window keeps its place while hidden, but the main window may
// have moved meanwhile (smart layout undone by 收起, a drag): a place off the
// screen or over the main window's title bar, with its buttons, goes beside
// the main window as it now stands. A maximised window stays maximised.
void CTRVMainWindow::placeToolsWindowAgain()
{
    if (m_webWindow->windowState() & Qt::WindowMaximized)
        return;
    const QRect titleBar(m_titleBar->mapToGlobal(QPoint(0, 0)), m_titleBar->size());
    const QRect kept = m_webWindow->geometry();
    // The old place is kept only if it lies wholly inside the screen area and clear of the title
    // bar. With an area 1920 wide, a window 1000 wide kept at x 1200 would end at 2200, so it is
    // moved beside the main window with its size unchanged.
    if (m_screenArea.contains(kept) && !kept.intersects(titleBar))
        return;
    m_webWindow->setNormalGeometry(WindowPlacement::beside(kept.size(), geometry(), titleBar, m_screenArea));
}

void CTRVMainWindow::runInToolsPage(const QString &script)
{
    if (m_webWindow && !script.isEmpty())
        m_webWindow->getToolsFrame()->executeJavaScript(script);
}

void CTRVMainWindow::runInMinePage(const QString &script)
{
    if (!script.isEmpty())
        m_minePage->executeJavaScript(script);
}

void CTRVMainWindow::jumpToIntegral(bool)
{
    jumpToPage(kMineKey);
    // Sent even when the jump found no mine button, since the page exists apart from the menu.
    runInMinePage(KXScript::call(QStringLiteral("window.jsBundle.openMineMenu"), {QStringLiteral("mine_myintegral")}));
}

void CTRVMainWindow::jumpToDocumentPage(int page)
{
    jumpToPage(kMineKey);
    const QJsonObject route{{QStringLiteral("name"), QStringLiteral("mine_wordmanage")},
                            {QStringLiteral("params"), QJsonObject{{QStringLiteral("activename"), page}}}};
    runInMinePage(KXScript::call(QStringLiteral("window.jsBundle.gotoMineRoute"), {route}));
}

void CTRVMainWindow::jumpToUpdate()
{
    jumpToPage(kMineKey);
    const QJsonObject route{{QStringLiteral("param"), QJsonObject{{QStringLiteral("isMode"), QStringLiteral("1")}}},
                            {QStringLiteral("type"), QStringLiteral("mine_personage")}};
    // Here the route goes over as one string, {"param":{"isMode":"1"},"type":"mine_personage"},
    // while jumpToDocumentPage hands the same function an object.
    const QString json = QString::fromUtf8(QJsonDocument(route).toJson(QJsonDocument::Compact));
    runInMinePage(KXScript::call(QStringLiteral("window.jsBundle.gotoMineRoute"), {json}));
}

void CTRVMainWindow::on_pushButtonOnlineState_clicked()
{
    // Puts the menu's corner 10 px left of the button's top left corner and 20 px below it, in
    // screen coordinates.
    showStateMenu(mapToGlobal(m_onlineState->mapTo(this, QPoint(-10, 20))));
}

void CTRVMainWindow::showStateMenu(QPoint pos)
{
    auto *menu = new QMenu(this);
    // A new menu is made for each click with the window as parent; without this attribute they
    // would pile up until the window goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setCursor(Qt::PointingHandCursor);
    menu->setStyleSheet(QStringLiteral(
            "QMenu{background-color:#ffffff;border:1px solid #d3dce6;color:#222222;font:12px;}"
            "QMenu::item{height:30px;padding-left:30px;}QMenu::icon{padding-left:28px;}"
            "QMenu::item:selected{background-color:#c8e5fb;}"
            "QMenu::separator{height:1px;background:#d3dce6;}"));
    menu->setFixedSize(80, 60);
    const auto icon = [](const QString &path) { return QIcon(QPixmap(path).scaled(10, 10)); };
    menu->addAction(icon(QStringLiteral(":/Resources/mainmenu/online_empty.png")), QStringLiteral("在线"), this,
                    &CTRVMainWindow::onOnlineEmptyClicked);
    menu->addSeparator();
    menu->addAction(icon(QStringLiteral(":/Resources/mainmenu/online_leave.png")), QStringLiteral("挂起"), this,
                    &CTRVMainWindow::onOnlineLeaveClicked);
    menu->exec(pos);
}

void CTRVMainWindow::onOnlineEmptyClicked()
{
    // 1 stands for 在线 and 2 for 挂起, both in the request and in the stored user.
    requestWorkStatus(1);
}

void CTRVMainWindow::onOnlineLeaveClicked()
{
    requestWorkStatus(2);
}

void CTRVMainWindow::requestWorkStatus(int status)
{
    // One choice at a time: the state button waits for the server's answer,
    // whatever IM events ask it to show meanwhile (see updateWorkStatus).
    if (m_workStatusOut)
        return;
    // Set before the request goes out, so that an updateWorkStatus call in the meantime keeps the
    // button disabled.
    m_workStatusOut = true;
    // Has to run on success and on failure alike: if one path left it out, the flag would stay set
    // and block every later choice.
    const auto answered = [this] {
        m_workStatusOut = false;
        updateWorkStatus();
    };
    // The redraw reads the stored user, so the new status must be stored before answered() runs.
    // After a failure nothing was stored and the old state comes back.
    WriteAnswer(this)
            .holding(m_onlineState)
            .failureText(QStringLiteral("设置工作状态失败！"))
            // The button shows the state it had.
            .failed([answered](const WriteVerdict &) { answered(); })
            .post<void *>(
                    [status](ApiResponse<void *> *response) {
                        ApiService::instance()->setUserWorkStatus(status, response);
                    },
                    [status](void *const &) {
                        DataContext::updateMyself([status](UserInfo &user) { user.workStatus = status; });
                    },
                    [answered](void *const &) { answered(); });
}

void CTRVMainWindow::updateWorkStatus()
{
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    const int status = DataContext::getMyself().workStatus;
    // Without an active IM account the button shows state 0 and cannot be used, whatever status is
    // stored; the stored status returns to view at the next call with an active one.
    if (im && im->IsActive()) {
        m_onlineState->setOnlineState(status);
        m_onlineState->setEnabled(!m_workStatusOut);
        if (DataContext::isServiceStaff() && status == 2)
            m_onlineState->setText(QStringLiteral("挂起"));
    } else {
        m_onlineState->setOnlineState(0);
        m_onlineState->setEnabled(false);
    }
}

void CTRVMainWindow::showloading(Menuitems item)
{
    if (item != MinePage)
        return;
    // The overlay is made once for the page and reused, as its child, which is also how
    // on_webReload recognises it.
    CLoadingWnd *overlay = m_loadingWnds.value(item);
    if (!overlay) {
        overlay = new CLoadingWnd(0, m_minePage);
        connect(overlay, &CLoadingWnd::sg_webReload, this, &CTRVMainWindow::on_webReload);
        m_loadingWnds.insert(item, overlay);
    }
    overlay->raise();
    // Leaves the top 26 px of the page uncovered: a page 600 high gets an overlay from 26 down,
    // 574 high. The size is taken anew at each showing.
    overlay->setGeometry(0, 26, m_minePage->width(), m_minePage->height() - 26);
    overlay->setLoadingState(1);
    overlay->show();
}

void CTRVMainWindow::hideloading(Menuitems item)
{
    if (CLoadingWnd *overlay = m_loadingWnds.value(item)) {
        overlay->setLoadingState(2);
        overlay->hide();
    }
}

void CTRVMainWindow::onToolsWebRemoveLoading()
{
    hideloading(ToolsWebPage);
}

void CTRVMainWindow::onGoodsWebRemoveLoading()
{
    hideloading(GoodsWebPage);
}

void CTRVMainWindow::on_webReload()
{
    // sender() is null when the slot is called directly rather than by a signal; nothing is
    // reloaded then.
    QObject *overlay = sender();
    if (overlay && overlay->parent() == m_minePage)
        m_minePage->loadUrl(m_minePage->currentUrl(), true);
}

void CTRVMainWindow::setUnreadMsgCount(int count)
{
    // A count that arrives before the button exists is dropped, not kept for later.
    if (QIconMenuButton *button = m_menuButtons.value(kMsgKey))
        button->SetMsgNum(count);
}

void CTRVMainWindow::setFriendMsgCount(bool show, int count)
{
    if (QIconMenuButton *button = m_menuButtons.value(kFriendsKey))
        button->SetMsgNum(show ? count : 0);
}

void CTRVMainWindow::setUserAvater(const QString &)
{
    KXUser *self = contextService()->GetMySelf();
    // The avatar is set from the user's ID, so the path a caller passes does not affect the
    // picture.
    if (self)
        m_avatar->setAvatar(1, {self->getID()});
}

void CTRVMainWindow::onUpdateAvatar(int kind, QString path)
{
    if (kind == 0)
        setUserAvater(path);
}

void CTRVMainWindow::initLoggerData(QString text, int kind)
{
    if (m_loggerView)
        m_loggerView->initLoggerData(text, kind);
}
