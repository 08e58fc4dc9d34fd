#include "support/browser/KXWebEngineView.h"

#include "support/browser/KXFileChooser.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <deque>

Q_LOGGING_CATEGORY(lcBrowser, "kx.support.browser")

namespace {

// The DOM event that carries one call from the page's world to the channel's.
const char kMessageEvent[] = "kx-bridge-message";

// Receives the page's calls from the isolated world. The only object on the
// channel.
class BridgeObject : public QObject
{
    Q_OBJECT
public:
    explicit BridgeObject(KXWebEngineView *view)
        : QObject(view)
        , m_view(view)
    {
    }

    Q_INVOKABLE void post(const QString &address, const QVariantList &texts)
    {
        QStringList list;
        list.reserve(texts.size());
        for (const QVariant &text : texts) {
            if (text.type() == QVariant::String)
                list << text.toString();
        }
        m_view->deliver(address, list);
    }

private:
    KXWebEngineView *m_view;
};

// A window the page opens: its first navigation goes into the owner view
// instead, and the window never shows.
class PopupPage : public QWebEnginePage
{
public:
    PopupPage(QWebEngineProfile *profile, KXWebEngineView *owner)
        : QWebEnginePage(profile, owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && m_owner && !m_done) {
            m_done = true;
            m_owner->pageNavigated(url, true);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<KXWebEngineView> m_owner;
    bool m_done = false;
};

class WebPage : public QWebEnginePage
{
public:
    WebPage(QWebEngineProfile *profile, KXWebEngineView *owner)
        : QWebEnginePage(profile, owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || type == NavigationTypeRedirect)
            return true;
        if (m_owner->takeClientLoad())
            return true;
        if (url.adjusted(QUrl::RemoveFragment) != this->url().adjusted(QUrl::RemoveFragment))
            m_owner->pageNavigated(url, false);
        return true;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return new PopupPage(profile(), m_owner); }

    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override
    {
        return KXFileChooser::choose(view(), mode == FileSelectOpenMultiple, oldFiles, acceptedMimeTypes);
    }

private:
    KXWebEngineView *m_owner;
};

class WebView : public QWebEngineView
{
public:
    WebView(KXWebEngineView *owner, QWidget *parent)
        : QWebEngineView(parent)
        , m_owner(owner)
    {
        setAcceptDrops(false);
    }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        event->accept();
        emit m_owner->sgContextMenuRequested(event->globalPos());
    }

    // QWebEngineView takes every drag and hands it to the page; refused
    // here too, for drags that reach the view directly.
    void dragEnterEvent(QDragEnterEvent *event) override { event->ignore(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->ignore(); }
    void dropEvent(QDropEvent *event) override { event->ignore(); }

private:
    KXWebEngineView *m_owner;
};

// Keys the page leaves unhandled are sent to the view's parent widget.
class KeyFilter : public QObject
{
public:
    explicit KeyFilter(KXWebEngineView *owner)
        : QObject(owner)
        , m_owner(owner)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat())
                emit m_owner->sgKeyPressed(key->key(), int(key->modifiers()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KXWebEngineView *m_owner;
};

QString channelScriptLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// In the isolated world of the main frame: collects the calls, in order, and
// passes them on in one channel call per turn of the page's event loop, once
// the channel is up.
QString channelScript(const KXOriginPolicy &policy)
{
    return channelScriptLibrary()
        + QStringLiteral("\n(function(){if(!%1)return;var q=[],b=null,s=false;"
                         "function f(){s=false;if(!b||!q.length)return;var t=q;q=[];b.post(location.href,t);}"
                         "document.addEventListener('%2',function(e){var t=e.detail;if(typeof t!=='string')return;"
                         "q.push(t);if(b&&!s){s=true;Promise.resolve().then(f);}},true);"
                         "new QWebChannel(qt.webChannelTransport,function(c){b=c.objects.kxBridge;"
                         "window.kxChannel=c;f();});})();")
              .arg(policy.scriptCondition(), QLatin1String(kMessageEvent));
}

// In the page's own world of every frame: window.cpp for trusted pages and
// for sub-frames that share the top page's origin. The function keeps its
// own references, so a page that replaces dispatchEvent or CustomEvent
// cannot break it; it takes exactly one string, returns undefined and never
// throws.
QString pageScript(const KXOriginPolicy &policy)
{
    return QStringLiteral("(function(){try{if(!%1)return;var d;try{d=window.top.document;}catch(e){return;}"
                          "if(!d)return;var E=CustomEvent,p=EventTarget.prototype.dispatchEvent;"
                          "window.cpp={JS_COMMUNICATION:function(t){try{if(arguments.length===1&&typeof t==='string')"
                          "p.call(d,new E('%2',{detail:t}));}catch(e){}}};}catch(e){}})();")
        .arg(policy.scriptCondition(), QLatin1String(kMessageEvent));
}

QWebEngineScript makeScript(const QString &name, const QString &source, quint32 world, bool subFrames)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

} // namespace

KXWebEngineView::KXWebEngineView(std::function<QWebEngineProfile *()> profile, const KXOriginPolicy &policy,
                                 QObject *parent)
    : KXBrowserView(parent)
    , m_profile(std::move(profile))
    , m_policy(policy)
{
}

KXWebEngineView::~KXWebEngineView()
{
    delete m_devTools.data();
    // The page must go before the profile and before this object's children.
    if (m_view) {
        QWebEnginePage *page = m_view->page();
        delete m_view.data();
        delete page;
    }
}

int KXWebEngineView::channelWorld()
{
    return QWebEngineScript::ApplicationWorld;
}

namespace {

// How long a build waits for the first paint of its window at most (a
// window shown minimised is not painted), and how often it looks.
constexpr int kPaintWaitMs = 1000;
constexpr int kPaintWaitStepMs = 10;

struct PendingBuild
{
    QPointer<KXWebEngineView> view;
    QPointer<QWidget> host;
    QElapsedTimer queued;
};

// GUI thread only.
std::deque<PendingBuild> s_pendingBuilds;
QPointer<QTimer> s_buildTimer;

// The host's window is shown but not painted yet, or made and not shown or
// hidden yet: a window is often shown a turn after it is built, and a page
// built in between would hold its first paint back.
bool awaitsFirstPaint(const QWidget *host)
{
    const QWidget *window = host->window();
    if (!window->isVisible())
        return !window->testAttribute(Qt::WA_WState_ExplicitShowHide);
    return window->windowHandle() && !window->windowHandle()->isExposed();
}

} // namespace

void KXWebEngineView::create(QWidget *parent)
{
    if (m_creating || m_view)
        return;
    m_creating = true;
    // Views are built one to a turn of the event loop, after the first paint
    // of the window they are in: building a page and starting its first load
    // holds the GUI thread for 10 to 50 ms, a window that makes several
    // frames at once would hold it for all of them together, and a window
    // just shown would wait for them before it is painted. A timer, not a
    // posted call: posted calls made together are all delivered in one turn.
    PendingBuild build{this, parent, {}};
    build.queued.start();
    s_pendingBuilds.push_back(build);
    if (!s_buildTimer) {
        s_buildTimer = new QTimer(QCoreApplication::instance());
        QObject::connect(s_buildTimer, &QTimer::timeout, &KXWebEngineView::buildNext);
    }
    if (!s_buildTimer->isActive()) {
        s_buildTimer->setInterval(0);
        s_buildTimer->start();
    }
}

void KXWebEngineView::buildNext()
{
    while (!s_pendingBuilds.empty()) {
        const PendingBuild &next = s_pendingBuilds.front();
        // A view or host gone meanwhile takes no turn.
        if (!next.view || !next.host) {
            s_pendingBuilds.pop_front();
            continue;
        }
        if (awaitsFirstPaint(next.host) && !next.queued.hasExpired(kPaintWaitMs)) {
            s_buildTimer->setInterval(kPaintWaitStepMs);
            return;
        }
        const PendingBuild ready = next;
        s_pendingBuilds.pop_front();
        ready.view->build(ready.host);
        break;
    }
    if (s_pendingBuilds.empty())
        s_buildTimer->stop();
    else
        s_buildTimer->setInterval(0);
}

void KXWebEngineView::build(QWidget *parent)
{
    auto *page = new WebPage(m_profile(), this);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);

    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("kxBridge"), new BridgeObject(this));
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    page->scripts().insert(makeScript(QStringLiteral("kx-bridge-channel"), channelScript(m_policy),
                                      QWebEngineScript::ApplicationWorld, false));
    page->scripts().insert(makeScript(QStringLiteral("kx-bridge-page"), pageScript(m_policy),
                                      QWebEngineScript::MainWorld, true));

    // Qt WebEngine reports an HTTP error status as a failed load too, so the
    // server's own error text never counts as the page.
    connect(page, &QWebEnginePage::loadFinished, this, &KXBrowserView::sgLoadFinished);

    m_view = new WebView(this, parent);
    m_view->setPage(page);
    m_view->show();
    parent->installEventFilter(new KeyFilter(this));
    emit sgCreated();
}

bool KXWebEngineView::isCreated() const
{
    return m_view;
}

void KXWebEngineView::load(const QUrl &url)
{
    if (!m_view)
        return;
    m_clientLoad = true;
    m_view->page()->load(url);
}

void KXWebEngineView::reload()
{
    if (!m_view)
        return;
    m_clientLoad = true;
    m_view->page()->triggerAction(QWebEnginePage::Reload);
}

QUrl KXWebEngineView::url() const
{
    return m_view ? m_view->page()->url() : QUrl();
}

void KXWebEngineView::runScript(const QString &script)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, script] { runScript(script); }, Qt::QueuedConnection);
        return;
    }
    if (m_view)
        m_view->page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void KXWebEngineView::setGeometry(const QRect &rect)
{
    if (m_view)
        m_view->setGeometry(rect);
}

void KXWebEngineView::showDevTools(const QString &title, QWidget *window)
{
    if (!m_view)
        return;
    if (!m_devTools) {
        m_devTools = new QWebEngineView(window);
        m_devTools->setWindowFlags(Qt::Window);
        m_devTools->setAttribute(Qt::WA_DeleteOnClose);
        m_view->page()->setDevToolsPage(m_devTools->page());
    }
    m_devTools->setWindowTitle(title);
    m_devTools->show();
    m_devTools->raise();
}

void KXWebEngineView::print()
{
    if (!m_view)
        return;
    auto *printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, m_view);
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    // The printer must live until the engine has finished with it.
    m_view->page()->print(printer, [printer](bool) { delete printer; });
}

QWebEngineView *KXWebEngineView::widget() const
{
    return m_view;
}

QWebEnginePage *KXWebEngineView::page() const
{
    return m_view ? m_view->page() : nullptr;
}

void KXWebEngineView::deliver(const QString &pageAddress, const QStringList &texts)
{
    // The address comes from the isolated world, out of the page's reach;
    // both it and the page's committed address must be trusted.
    const QUrl address(pageAddress);
    if (!m_policy.isTrusted(address) || !m_policy.isTrusted(url())) {
        if (!m_warnedForeign)
            qCWarning(lcBrowser) << "messages of a foreign page dropped:" << KXOriginPolicy::originOf(address);
        m_warnedForeign = true;
        return;
    }
    for (const QString &text : texts)
        emit sgMessage(text);
}

void KXWebEngineView::pageNavigated(const QUrl &url, bool intoThisView)
{
    if (intoThisView) {
        // Only ordinary addresses: a "javascript:" or "data:" pop-up would
        // otherwise run as the page's own document.
        const QString scheme = url.scheme();
        if (!m_view || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file")))
            return;
        m_clientLoad = true;
        m_view->page()->load(url);
    }
    emit sgNavigated(url);
}

bool KXWebEngineView::takeClientLoad()
{
    const bool client = m_clientLoad;
    m_clientLoad = false;
    return client;
}

#include "KXWebEngineView.moc"
