#pragma once

#include "business/widgets/CKXWindowBase.h"
#include "platform/services/FileOpener.h"
#include "ui/KXShadow.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QVariant>

#include <memory>

struct AppMenu;
class CLoadingWnd;
class CTRVMainMenu;
class CTRVWebMainWindow;
class CCardsIntroducePage;
class KXAvatar;
class KXChatShell;
class KXFileInfo;
class KXMineBrowser;
class LoggerView;
class MainWindowEventRouter;
class QButtonGroup;
class QFrame;
class QLabel;
class QIconMenuButton;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class CPushButtonOnlineState;
class ClassLogInfo;

// The client's main window after login: a menu column (own avatar, presence,
// one button per server menu item, settings), a title bar and three pages
// (messages, contacts, the "mine" web page). Other menu items open in the
// tools window beside it. It is the hub of the logged-in client: its event
// router brings it the platform's events, the pages' UI events, every API
// reply header and push notices, and it owns the ways out (quit, logout,
// restart).
//
// Start-up makes it, calls InitWindow() once and shows it. GUI thread only.
class CTRVMainWindow : public CKXWindowBase
{
    Q_OBJECT
public:
    enum Menuitems { MinePage = 2, ToolsWebPage = 5, GoodsWebPage = 6 };

    // Pauses that tests shorten; the defaults are the product's.
    static constexpr int kFlashIntervalMs = 300;
    static constexpr int kFlashSeconds = 3;
    static constexpr int kLogoutPauseMs = 300;

    explicit CTRVMainWindow(QWidget *parent = nullptr);
    ~CTRVMainWindow() override;

    void InitWindow() override;
    void setMinWindow() override;
    void setMaxWindow() override;
    void setRestoreWindow() override;
    void setCloseWindow() override;
    void setSmartLayoutWindow() override;
    CKXWindowBase *getToolsetWnd() override; // the tools window; null when there is none

    virtual void InitMenus();
    virtual void initMenu(const AppMenu &item, const QString &buttonStyle, const QString &textStyle,
                          const QString &iconDir);
    virtual void showStateMenu(QPoint pos);
    virtual void loadData();

    // A key that no menu button carries does nothing.
    void jumpToPage(const QString &key);
    void updateMenuButtonState();
    void showWebBusinessWnd();
    void placeToolsWindowAgain();
    void setTRVMainMenuCanItems(bool restoreMax, bool smartLayout);
    void setTRVMainWindowPostion(int width, int height);
    void setWindowPostion(QWidget *widget, int width, int height);
    void setWindowPostion(QWidget *widget, const QRect &placed);
    void createShadow();
    void showloading(Menuitems item);
    void hideloading(Menuitems item);
    void updateWorkStatus();
    void setUnreadMsgCount(int count);
    void setUserAvater(const QString &path);
    void jumpToIntegral(bool);
    void jumpToDocumentPage(int page);
    void jumpToUpdate();
    // Runs a script in the tools window's page or the "mine" page; an empty
    // script does nothing.
    void runInToolsPage(const QString &script);
    void runInMinePage(const QString &script);
    // Shows the contacts page (made on first use) on one of its entries.
    void openContactsEntry(int entry);
    // The contacts page's new-friend entry listing the friend requests.
    void openFriendRequests();
    void stopflushWinow();
    // Alt+Y: the tools window on the enterprise set-up page; Alt+H: this
    // window restored and active. Windows modifier bits and key codes.
    void ShotcutAction(uint nativeModifiers, uint nativeKeycode);

    // Ends the event loop; the program starts again with the access token
    // (restartWithToken) or at the login dialog. callLogout tells the server.
    void logout(bool callLogout, bool restartWithToken);
    void restart();
    // Records a user operation with the server in the background.
    void RecordUserOperator(int operatorType, QString modelId);

    // For tests and hosts.
    QIconMenuButton *menuButton(const QString &key) const { return m_menuButtons.value(key); }
    QStackedWidget *pages() const { return m_stack; }
    CTRVMainMenu *titleBar() const { return m_titleBar; }
    void setLogoutPauseMs(int ms) { m_logoutPauseMs = ms; }
    bool isFlashing() const;
    MainWindowEventRouter *eventRouter() const { return m_eventRouter.get(); }

public slots:
    void onMenuChange(const QString &key, QMap<QString, QVariant> params);
    void onOnlineEmptyClicked();
    void onOnlineLeaveClicked();
    void on_pushButtonOnlineState_clicked();
    void on_pushButtonLogout_clicked();
    void on_logout();
    void on_about();
    void on_log();
    void setFriendMsgCount(bool show, int count);
    void on_startflushWindow();
    void on_reflushWinow();
    void onToolsWebRemoveLoading();
    void onGoodsWebRemoveLoading();
    void onUpdateAvatar(int kind, QString path);
    void on_webReload();
    void onPhpUpdateFinished(bool updated);
    void OnDownloadMenuIconFinished(const KXFileInfo &info, uint code);
    void OnMsgDoubleClick();
    void initLoggerData(QString text, int kind);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private:
    void buildForm();
    QFrame *buildMenuColumn();
    void setupLogViewer();
    void activateMainWindow();
    bool askBeforeQuit(int *workStatus);
    void startLogoutCall(int workStatus);
    // Asks the server for the work status; the state button waits for it.
    void requestWorkStatus(int status);
    void pauseForEvents();
    bool dragFilter(QObject *watched, QEvent *event);

    std::unique_ptr<KXShadow> m_shadow;
    QWidget *m_friendsPage = nullptr;
    bool m_dragging = false;
    QPoint m_dragPosition;
    QButtonGroup *m_menuGroup = nullptr;
    QMap<QString, QIconMenuButton *> m_menuButtons;
    QMap<Menuitems, CLoadingWnd *> m_loadingWnds;
    QTimer *m_flashTimer = nullptr;
    qint64 m_flashStart = 0;
    CCardsIntroducePage *m_cardPage = nullptr;
    FileOpener m_fileOpener;
    std::shared_ptr<ClassLogInfo> m_logAppender;
    LoggerView *m_loggerView = nullptr;
    bool m_exitAskAgain = true;
    bool m_startMaximized = false;
    bool m_smartLayout = false;
    QRect m_normalGeometry;
    bool m_shadowCreated = false;
    QRect m_screenArea; // the primary screen's available area
    CTRVWebMainWindow *m_webWindow = nullptr;
    bool m_webWindowShown = false;
    QMap<QString, QIconMenuButton *> m_menuButtonsByCode;
    int m_logoutPauseMs = kLogoutPauseMs;

    // The form's widgets.
    QFrame *m_frameMain = nullptr;
    QFrame *m_menuColumn = nullptr;
    QLabel *m_settingsLabel = nullptr; // opens the settings menu like the button above it
    KXAvatar *m_avatar = nullptr;
    CPushButtonOnlineState *m_onlineState = nullptr;
    bool m_workStatusOut = false; // a work-status change waits for the server
    QVBoxLayout *m_menuLayout = nullptr;
    QFrame *m_menusFrame = nullptr;
    CTRVMainMenu *m_titleBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_msgPage = nullptr;
    KXMineBrowser *m_minePage = nullptr;
    std::unique_ptr<KXChatShell> m_chatShell;
    std::unique_ptr<MainWindowEventRouter> m_eventRouter;
};
