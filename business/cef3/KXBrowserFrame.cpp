/*
 * Hosts one web page and carries traffic both ways between it and the client. Browser events enter
 * at OnBrowserEvent: the created event loads the address that waited, and page messages go to
 * onJsCommand, which picks a built-in command, the operation table or onJsMessage. Scripts queue
 * until the page sends "removeloading", and a navigation empties the queue. Script state is
 * guarded by m_scriptMutex and console lines by m_consoleMutex; where both are held, the script
 * mutex is taken first, so new code must not take them in the opposite order.
 */
#include "business/cef3/KXBrowserFrame.h"

#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/IJsOperationTable.h"
#include "business/conversation/IChatShell.h"
#include "business/hubs/KXPageEventFeed.h"
#include "business/services/PushMessage.h"
#include "platform/core/KXSecretMask.h"
#include "support/browser/KXBrowserRuntime.h"
#include "support/browser/KXBrowserView.h"
#include "support/browser/KXScript.h"
#include "ui/CKXMessageBox.h"

#include <QCloseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QUrl>

Q_LOGGING_CATEGORY(lcJsCommand, "js command")
Q_LOGGING_CATEGORY(lcExecuteJs, "execute js:")
Q_LOGGING_CATEGORY(lcFrame, "kx.business.cef3")

namespace {

// A command type is a name; anything longer is cut in the log.
constexpr int kLoggedTypeLimit = 64;
// The overlay mode without the reload hint under its loading line.
constexpr int kErrorViewMode = 1;
constexpr int kErrorViewFailed = 3;
constexpr int kErrorViewStopped = 0;

bool carriesAccessToken(const QVariantMap &command, const QVariantMap &params)
{
    return command.contains(QStringLiteral("accessToken")) || params.contains(QStringLiteral("accessToken"));
}

} // namespace

KXBrowserFrame::KXBrowserFrame(QWidget *parent)
    : QFrame(parent)
{
    // Connected before createBrowser, so that the created event, which loads the waiting address,
    // cannot be missed.
    m_app.connectEvent(this, SLOT(OnBrowserEvent(Cef3EventType, QString)));
    if (KXBrowserView *view = m_app.view()) {
        connect(view, &KXBrowserView::sgNavigated, this, [this] { dropPendingScripts(); });
        connect(view, &KXBrowserView::sgLoadFinished, this, &KXBrowserFrame::onLoadFinished);
    }
    m_app.createBrowser(this);
    if (QWidget *mainWindow = IChatShell::current()->mainWindow())
        mainWindow->installEventFilter(this);
    connect(&m_fileOpener, &FileOpener::mediaStatusChanged, this, &KXBrowserFrame::onMediaStatusChanged);
    if (KXPageEventFeed *feed = KXPageEventFeed::current()) {
        // The feed is also fed from other threads, so its arguments may come
        // queued: their types are registered here, whether or not the
        // platform has been made yet.
        qRegisterMetaType<PushMessage>("PushMessage");
        qRegisterMetaType<KXEventMessage>("KXEventMessage");
        connect(feed, &KXPageEventFeed::sgPushMessage, this, &KXBrowserFrame::on_message_received);
        connect(feed, &KXPageEventFeed::sgEventMessage, this, &KXBrowserFrame::on_event_message);
    }
}

KXBrowserFrame::~KXBrowserFrame()
{
    // From here browser events, load results and page commands return at once instead of working
    // on a frame that is being torn down.
    m_closing = true;
    disconnect();
}

void KXBrowserFrame::loadUrl(const QString &url, bool force)
{
    if (url.isEmpty())
        return;
    const QString encoded = QString::fromUtf8(QUrl(url, QUrl::TolerantMode).toEncoded(QUrl::FullyEncoded));
    setPageReady(false);
    dropPendingScripts();
    if (!m_browserCreated) {
        m_pendingUrl = encoded;
    } else if (force || encoded != m_currentUrl) {
        hideErrorView();
        m_app.loadUrl(url);
        resizeBrowser();
    }
    m_currentUrl = encoded;
}

void KXBrowserFrame::setUrl(const QString &url)
{
    if (url.isEmpty())
        return;
    // Scripts that arrive from here on are queued until the next "removeloading"; those queued for
    // the previous page go, as they would run in the wrong one.
    setPageReady(false);
    dropPendingScripts();
    if (m_browserCreated) {
        hideErrorView();
        m_app.loadUrl(url);
        resizeBrowser();
    } else {
        m_pendingUrl = url;
    }
    m_currentUrl = url;
}

void KXBrowserFrame::doReload()
{
    const QString address = m_currentUrl.isEmpty() ? m_pendingUrl : m_currentUrl;
    if (!address.isEmpty())
        loadUrl(address, true);
}

void KXBrowserFrame::executeJavaScript(const QString &script, bool quiet)
{
    // Held while the script is handed on, so that a script from a pool
    // thread cannot overtake the queue being released on the GUI thread.
    std::lock_guard<std::mutex> lock(m_scriptMutex);
    if (!m_pageReady) {
        // A full queue refuses the newest script and keeps the older ones: with 256 waiting, the
        // 257th is lost.
        if (m_pendingScripts.size() >= kMaxPendingScripts) {
            qCWarning(lcExecuteJs) << "script queue full; script dropped";
            return;
        }
        m_pendingScripts.append({script, quiet});
        return;
    }
    runPageScript(script, quiet);
}

// Callers hold m_scriptMutex, which is not recursive, so nothing called from here may use
// executeJavaScript, isPageReady or the other methods that lock it. The echo goes through
// consoleLog, which has its own mutex and so is allowed.
void KXBrowserFrame::runPageScript(const QString &script, bool quiet)
{
    if (!quiet)
        qCDebug(lcExecuteJs).noquote() << KXSecretMask::maskText(script);
    m_app.executeJavaScript(script);
    if (!quiet) {
        QString echo = script;
        echo.replace(QLatin1Char('\''), QLatin1Char('"'));
        consoleLog(QStringLiteral("c++ execute js: %1").arg(echo));
    }
}

void KXBrowserFrame::consoleLog(const QString &text)
{
    // Masked before it is cut, since a cut through the middle of a secret could leave a piece that
    // the mask no longer recognises. A masked line of 1200 characters ends up as 1000 plus the six
    // dots.
    QString line = KXSecretMask::maskText(text);
    if (line.size() > kConsoleEchoLimit)
        line = line.left(kConsoleEchoLimit) + QStringLiteral("......");
    std::lock_guard<std::mutex> lock(m_consoleMutex);
    // The line that makes the list one long posts the flush; later lines find it already posted
    // and join it. The queued call also moves the work to the frame's own thread when the line
    // came from a pool task.
    m_consoleLines << KXScript::literal(line);
    // One script for the lines of a turn: a script per line would cost the
    // page a round trip for every command it sends.
    if (m_consoleLines.size() == 1)
        QMetaObject::invokeMethod(this, &KXBrowserFrame::flushConsole, Qt::QueuedConnection);
}

void KXBrowserFrame::flushConsole()
{
    // Held until the list is cleared, so a line from another thread is either part of this script
    // or finds the list empty and posts a new flush. The script bypasses the ready queue, so
    // echoes do not wait for "removeloading".
    std::lock_guard<std::mutex> lock(m_consoleMutex);
    if (m_consoleLines.isEmpty())
        return;
    m_app.executeJavaScript(QLatin1Char('[') + m_consoleLines.join(QLatin1Char(','))
                            + QStringLiteral("].forEach(function(l){console.log(l);})"));
    m_consoleLines.clear();
}

bool KXBrowserFrame::isPageReady() const
{
    std::lock_guard<std::mutex> lock(m_scriptMutex);
    return m_pageReady;
}

bool KXBrowserFrame::isOwnPage() const
{
    const KXBrowserRuntime *runtime = KXBrowserRuntime::current();
    const KXBrowserView *view = m_app.view();
    // Asks the view for its address rather than using m_currentUrl, which holds what was last
    // requested and does not follow a navigation made by the page itself. Without a runtime or a
    // view the answer is no.
    return runtime && view && runtime->trustedOrigins().isTrusted(view->url());
}

void KXBrowserFrame::setPageReady(bool ready)
{
    std::lock_guard<std::mutex> lock(m_scriptMutex);
    m_pageReady = ready;
}

void KXBrowserFrame::dropPendingScripts()
{
    std::lock_guard<std::mutex> lock(m_scriptMutex);
    if (!m_pendingScripts.isEmpty())
        qCDebug(lcExecuteJs) << m_pendingScripts.size() << "queued scripts dropped: the page navigated";
    m_pendingScripts.clear();
}

void KXBrowserFrame::resizeBrowser()
{
    // Qt places the browser widget in the frame's own (device-independent)
    // coordinates; the device pixel ratio is Qt's business.
    if (m_browserCreated)
        m_app.resize(rect());
    // The error view is a child laid over the browser without a layout, so it has to follow the
    // frame's size by hand.
    if (m_errorView)
        m_errorView->setGeometry(rect());
}

void KXBrowserFrame::onLoadFinished(bool ok)
{
    if (m_closing)
        return;
    if (ok) {
        hideErrorView();
        return;
    }
    // Without query and fragment: the user query carries the access token.
    const KXBrowserView *view = m_app.view();
    const QUrl address = view ? view->url() : QUrl();
    qCWarning(lcFrame).noquote()
            << logName() + QStringLiteral("page failed to load: ")
                       + address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    // Made once and reused for later failures; the frame is its parent and deletes it. The reload
    // link reaches doReload as a virtual call, so an override in a subclass is used.
    if (!m_errorView) {
        m_errorView = new CLoadingWnd(kErrorViewMode, this);
        m_errorView->setObjectName(QStringLiteral("pageErrorView"));
        connect(m_errorView, &CLoadingWnd::sg_webReload, this, &KXBrowserFrame::doReload);
    }
    m_errorView->setLoadingState(kErrorViewFailed);
    m_errorView->setGeometry(rect());
    m_errorView->show();
    m_errorView->raise();
}

void KXBrowserFrame::hideErrorView()
{
    if (!m_errorView)
        return;
    m_errorView->setLoadingState(kErrorViewStopped);
    m_errorView->hide();
}

void KXBrowserFrame::logUnhandledCommand(const QString &type) const
{
    // Here too the mask comes before the cut, so the limit of 64 applies to the masked name.
    qCWarning(lcFrame).noquote() << logName() + QStringLiteral("page command not handled: ")
                                        + KXSecretMask::maskText(type).left(kLoggedTypeLimit);
}

QString KXBrowserFrame::logName() const
{
    return objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ");
}

void KXBrowserFrame::showInfoDialog(QString title, QString info)
{
    CKXMessageBox::information(this, title, info, CKXMessageBox::Ok, CKXMessageBox::Ok, true);
}

void KXBrowserFrame::OnBrowserEvent(Cef3EventType type, const QString &cmdline)
{
    if (m_closing)
        return;
    if (type == Cef3BrowserCreated) {
        if (m_pendingUrl.isEmpty())
            qWarning().noquote() << objectName() + QStringLiteral(" empty default url");
        // Set before resizeBrowser, which leaves the browser widget alone while this is false. The
        // onBrowserCreated hook runs last, when the address has been handed over and the size is
        // set.
        m_browserCreated = true;
        m_app.loadUrl(m_pendingUrl);
        resizeBrowser();
        onBrowserCreated();
    } else if (type == Cef3PageMessage) {
        onJsCommand(cmdline);
    }
}

// Parses one page command and routes it. The built-in names come first, then the operation table,
// then onJsMessage, so a subclass does not see a type that an earlier stage takes.
void KXBrowserFrame::onJsCommand(const QString &text)
{
    if (m_closing)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isNull()) {
        qWarning().noquote() << QStringLiteral("invalid json format js command: ") + KXSecretMask::maskText(text);
        return;
    }
    // Valid JSON that is not an object, such as [1,2], becomes an empty map here and ends at the
    // missing-type warning below. The parameters may stand under "params" or "param"; "params"
    // wins when both are present.
    const QVariantMap command = document.toVariant().toMap();
    const QVariantMap params = command.contains(QStringLiteral("params"))
        ? command.value(QStringLiteral("params")).toMap()
        : command.value(QStringLiteral("param")).toMap();
    const QString type = command.value(QStringLiteral("type")).toString();
    // A command with an accessToken key, at the top or among its parameters, is shown by its type
    // alone; others are shown as masked text.
    const QString shown = carriesAccessToken(command, params) ? type : KXSecretMask::maskText(text);
    qCDebug(lcJsCommand).noquote() << shown;
    consoleLog(QStringLiteral("c++ receive js command line: %1").arg(shown));
    if (!command.contains(QStringLiteral("type"))) {
        qWarning().noquote() << QStringLiteral("js command without type: ") + KXSecretMask::maskText(text);
        return;
    }

    // Lower case is for the built-in names below, so "openFile" and "openfile" are the same
    // command. The table and onJsMessage get the type as the page wrote it.
    const QString name = type.toLower();
    if (name == QLatin1String("openfile")) {
        openFile(params);
    } else if (name == QLatin1String("stopmedia")) {
        m_fileOpener.stopMedia();
    } else if (name == QLatin1String("removeloading")) {
        {
            // The ready flag and the release of the queue share one lock: a script from a pool
            // thread waits here and then runs after the queued ones. The inner block ends the lock
            // before removeLoading is emitted, because a slot that calls executeJavaScript would
            // otherwise block on the mutex its own thread holds.
            std::lock_guard<std::mutex> lock(m_scriptMutex);
            m_pageReady = true;
            const auto pending = m_pendingScripts;
            m_pendingScripts.clear();
            for (const auto &script : pending)
                runPageScript(script.first, script.second);
        }
        emit removeLoading();
    } else if (name == QLatin1String("closewindow")) {
        emit closeBrowser();
    } else if (name == QLatin1String("mouseclick")) {
        // Accepted and ignored.
    } else if (IJsOperationTable *table = IJsOperationTable::current(); table && table->contains(type)) {
        table->dispatch(type, params, this);
    } else {
        onJsMessage(type, params);
    }
}

void KXBrowserFrame::onJsMessage(const QString &type, const QVariantMap &params)
{
    // A listener on the signal takes over the command, including the handling of types it does not
    // know; the warning appears just when nobody is connected.
    if (isSignalConnected(QMetaMethod::fromSignal(&KXBrowserFrame::jsCommnad)))
        emit jsCommnad(type, params);
    else
        logUnhandledCommand(type);
}

void KXBrowserFrame::onBrowserCreated()
{
}

void KXBrowserFrame::on_message_received(PushMessage message)
{
    onPushMessage(message);
}

void KXBrowserFrame::onPushMessage(const PushMessage &message)
{
    // Off by default; a subclass that wants push notices passed to its page turns it on with
    // setPushForwarding.
    if (!m_forwardPush)
        return;
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(message.toMap()).toJson(QJsonDocument::Compact));
    executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.onPushMessage"), {json}));
}

void KXBrowserFrame::on_event_message(uint type, KXEventMessage msg)
{
    onEventMessage(type, msg);
}

void KXBrowserFrame::onEventMessage(uint type, const KXEventMessage &message)
{
}

bool KXBrowserFrame::event(QEvent *event)
{
    // The base class still gets the event, so normal frame handling goes on after the browser has
    // been fitted.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        resizeBrowser();
    return QFrame::event(event);
}

bool KXBrowserFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the main window, whose moves and resizes do not always reach this frame as events of
    // its own. The base result is returned, so the window still handles the event.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        resizeBrowser();
    return QFrame::eventFilter(watched, event);
}

void KXBrowserFrame::closeEvent(QCloseEvent *event)
{
    // Closing a widget does not by itself destroy it, so media would otherwise play on behind the
    // closed frame.
    m_fileOpener.stopMedia();
    QFrame::closeEvent(event);
}
