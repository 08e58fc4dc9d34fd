/*
 * Checks the page behind a command, then runs its handler directly or copies the command to a
 * queue that one pool thread works through. A handler sends its result back through answer() or
 * answerJson(), which build a call to the page's callback; runScript() carries that to the GUI
 * thread and checks the page again before it runs. Two locks are in use: the table's guards the
 * queue and the stop and end flags, the registry's guards the frame serials. Shutdown uninstalls
 * the table, stops the queue and then waits for the worker.
 */
#include "business/cef3/JsOperations.h"

#include "business/cef3/JsFileOperations.h"
#include "business/cef3/JsPageOperations.h"
#include "business/cef3/JsRoomOperations.h"
#include "business/cef3/JsSessionQueries.h"
#include "business/cef3/KXBrowserFrame.h"
#include "support/browser/KXScript.h"
#include "support/kx_base/GuiThreadCall.h"
#include "ui/CKXMessageBox.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <chrono>
#include <memory>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcJsOperations, "kx.business.cef3")

std::once_flag g_once;
std::unique_ptr<JsOperations> g_instance;

const QString kBrowserKey = QStringLiteral("browser");
const QString kTypeKey = QStringLiteral("type");

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void jsOperationsShowBox(QWidget *parent, const QString &title, const QString &text)
{
    CKXMessageBox::information(parent, title, text, CKXMessageBox::Ok, CKXMessageBox::Ok, true);
}

} // namespace

namespace JsOperationsLocal {

// The frame whose command this worker thread runs, with its serial: what the
// handler answers goes to that frame, not to one made later at its address.
struct RunningEntry
{
    const KXBrowserFrame *browser = nullptr;
    quint64 serial = 0;
};
// Set by runQueue() around each handler call and empty in other threads, where serialFor() falls
// back to the registry.
thread_local RunningEntry t_running;

// Runs gone when its parent, a frame, is destroyed.
class FrameWatch : public QObject
{
public:
    FrameWatch(QObject *frame, std::function<void()> gone)
        : QObject(frame)
        , m_gone(std::move(gone))
    {
    }
    // Runs inside a base class destructor of the frame, whose own part is already destroyed, so
    // the callback may use the frame's address as a key but must not call the frame.
    ~FrameWatch() override { m_gone(); }

private:
    std::function<void()> m_gone;
};

} // namespace JsOperationsLocal

JsOperations *JsOperations::instance()
{
    // The once flag is not reset by destroyInstance(), so a call after shutdown makes no second
    // table and returns null.
    std::call_once(g_once, [] {
        g_instance = std::make_unique<JsOperations>(clientOperations(), kQueuePassMs, &JsOperations::isOwnPage);
        IJsOperationTable::install(g_instance.get());
        // The worker holds a thread of the global pool, which waits for its
        // threads when it is destroyed after main(): the table must be gone
        // by then.
        qAddPostRoutine(&JsOperations::destroyInstance);
    });
    return g_instance.get();
}

void JsOperations::destroyInstance()
{
    // Frames must not find a table that is being deleted, so it is uninstalled first; a different
    // table installed meanwhile is left in place.
    if (IJsOperationTable::current() == g_instance.get())
        IJsOperationTable::install(nullptr);
    // The destructor waits for a handler in progress, so a queued handler that itself blocked on
    // this thread would hang the exit.
    g_instance.reset();
}

// Names are matched exactly, so openurl is found and openUrl is not. A new entry runs on the
// calling thread unless the constructor's m_queuedNames lists it too.
QList<JsOperations::Operation> JsOperations::clientOperations()
{
    return {
        {QStringLiteral("joinChatRoom"), &JsRoomOperations::joinChatRoom},
        {QStringLiteral("readClipboard"), &JsFileOperations::readClipboard},
        {QStringLiteral("openBusinessPage"), &JsPageOperations::openBusinessPage},
        {QStringLiteral("openMinePage"), &JsPageOperations::openMinePage},
        {QStringLiteral("openTagManagementPage"), &JsPageOperations::openTagManagementPage},
        {QStringLiteral("openSingleSession"), &JsSessionQueries::openSingleSession},
        {QStringLiteral("createChatRoomId"), &JsRoomOperations::createChatRoomId},
        {QStringLiteral("createChatRoom"), &JsRoomOperations::createChatRoom},
        {QStringLiteral("quitChatRoom"), &JsRoomOperations::quitChatRoom},
        {QStringLiteral("sendChatMessage"), &JsRoomOperations::sendChatMessage},
        {QStringLiteral("readExcel"), &JsFileOperations::readExcel},
        {QStringLiteral("refreshFriends"), &JsPageOperations::refreshFriends},
        {QStringLiteral("writeLog"), &JsFileOperations::writeLog},
        {QStringLiteral("getSessions"), &JsSessionQueries::getSessions},
        {QStringLiteral("getChatRoomMembers"), &JsSessionQueries::getChatRoomMembers},
        {QStringLiteral("getUserInfo"), &JsSessionQueries::getUserInfo},
        {QStringLiteral("showChatHistory"), &JsSessionQueries::showChatHistory},
        {QStringLiteral("downloadDoc"), &JsFileOperations::downloadDoc},
        {QStringLiteral("openDoc"), &JsFileOperations::openDoc},
        {QStringLiteral("openServiceChatSession"), &JsSessionQueries::openServiceChatSession},
        {QStringLiteral("refreshofflineclientlist"), &JsPageOperations::refreshofflineclientlist},
        {QStringLiteral("showOfflineList"), &JsPageOperations::showOfflineList},
        {QStringLiteral("activeMainWindow"), &JsPageOperations::activeMainWindow},
        {QStringLiteral("openurl"), &JsPageOperations::openurl},
        {QStringLiteral("uploadFile"), &JsFileOperations::uploadFile},
    };
}

bool JsOperations::isOwnPage(const KXBrowserFrame *browser)
{
    return browser && browser->isOwnPage();
}

JsOperations::JsOperations(const QList<Operation> &operations, int queuePassMs, PageCheck pageCheck)
    // createChatRoomId waits on the IM server for each address, so it runs
    // here too rather than on the window thread.
    : m_queuedNames{QStringLiteral("joinChatRoom"), QStringLiteral("createChatRoom"),
                    QStringLiteral("sendChatMessage"), QStringLiteral("quitChatRoom"),
                    QStringLiteral("createChatRoomId")},
      m_reservedKeys{QStringLiteral("roomId"), QStringLiteral("uid"),    QStringLiteral("buids"),
                     QStringLiteral("goto"),   QStringLiteral("notice"), QStringLiteral("targetUID")},
      m_queuePassMs(queuePassMs),
      m_pageCheck(std::move(pageCheck))
{
    // A name given twice keeps the later handler. After this loop the map is only read, which is
    // why the worker and dispatch() use it without the lock.
    for (const Operation &operation : operations)
        m_handlers.insert(operation.name, operation);
    m_worker.reset(QRunnable::create([this] { runQueue(); }));
    // m_worker owns the runnable; if the pool deleted it after the run, the destructor would free
    // it a second time.
    m_worker->setAutoDelete(false);
    {
        // The worker takes this lock first: what was made above reaches it
        // through the lock, which the thread sanitizer sees, and not only
        // through the hand-over inside Qt's pool, which it does not see.
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    QThreadPool::globalInstance()->start(m_worker.get());
}

JsOperations::~JsOperations()
{
    stop();
    // A worker that never got a thread is simply taken back.
    if (QThreadPool *pool = QThreadPool::globalInstance(); pool && pool->tryTake(m_worker.get()))
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_workerEnded.wait(lock, [this] { return m_workerDone; });
}

bool JsOperations::contains(const QString &name) const
{
    return m_handlers.contains(name);
}

void JsOperations::dispatch(const QString &name, const QVariantMap &params, KXBrowserFrame *browser)
{
    if (isStopped() || !contains(name))
        return;
    if (m_pageCheck && !m_pageCheck(browser)) {
        qCWarning(lcJsOperations) << "refused" << name << "for a page that is not the client's own";
        return;
    }
    // Done before either path: a handler run directly may pass work to another thread, and its
    // later answer is dropped unless the frame has a serial by then.
    FrameRegistry::watch(m_frames, browser);
    if (!m_queuedNames.contains(name)) {
        m_handlers.value(name).handler(*this, params, browser);
        return;
    }
    QVariantMap entry = params;
    // insert() overwrites, so a page parameter that is itself named type or browser gives way to
    // the real name and frame, and the worker looks up the handler that was asked for.
    entry.insert(kTypeKey, name);
    entry.insert(kBrowserKey, QVariant::fromValue(static_cast<void *>(browser)));
    const quint64 serial = m_frames->serialOf(browser);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The worker is not woken; when idle it finds the entry at its next pass, up to about
    // m_queuePassMs later.
    m_queue.append({entry, browser, serial});
}

void JsOperations::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_queue.clear();
    m_wake.notify_all();
}

bool JsOperations::isStopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

// Takes at most one entry per pass, then pauses. The lock is released during a handler and during
// the pause, so commands can be dispatched meanwhile and a handler may call isStopped() without
// deadlock.
void JsOperations::runQueue()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopped) {
        if (!m_queue.isEmpty()) {
            const Entry entry = m_queue.takeFirst();
            lock.unlock();
            // A frame that went away meanwhile takes its waiting commands along.
            const Operation operation = m_handlers.value(entry.params.value(kTypeKey).toString());
            if (operation.handler && m_frames->lives(entry.browser, entry.serial)) {
                JsOperationsLocal::t_running = {entry.browser, entry.serial};
                operation.handler(*this, entry.params, entry.browser);
                JsOperationsLocal::t_running = {};
            }
            lock.lock();
        }
        // The predicate ends the pause early only for stop(), and the pause also follows a pass
        // that ran something: with 100 ms, three commands queued together start at least 100 ms
        // apart.
        if (!m_stopped)
            m_wake.wait_for(lock, std::chrono::milliseconds(m_queuePassMs), [this] { return m_stopped; });
    }
    m_workerDone = true;
    // Notified with the lock held, so the destructor cannot return from its wait and free this
    // condition variable while the call is still using it.
    m_workerEnded.notify_all();
}

void JsOperations::FrameRegistry::watch(const std::shared_ptr<FrameRegistry> &registry, KXBrowserFrame *browser)
{
    if (!browser)
        return;
    {
        std::lock_guard<std::mutex> lock(registry->m_mutex);
        if (registry->m_serials.contains(browser))
            return;
        registry->m_serials.insert(browser, ++registry->m_last);
    }
    // The frame leaves on the GUI thread, where it is destroyed, before any
    // later call queued there can ask about it. Its signals are cut in its
    // destructor, so a child of it tells.
    new JsOperationsLocal::FrameWatch(browser, [registry, browser] {
        // The captured shared pointer keeps the registry valid here even when the table was
        // deleted before the frame.
        std::lock_guard<std::mutex> lock(registry->m_mutex);
        registry->m_serials.remove(browser);
    });
}

quint64 JsOperations::FrameRegistry::serialOf(const KXBrowserFrame *browser) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serials.value(browser, 0);
}

bool JsOperations::FrameRegistry::lives(const KXBrowserFrame *browser, quint64 serial) const
{
    // Without the test for 0 an unknown frame would count as living, since serialOf() also gives 0
    // for it.
    return serial != 0 && serialOf(browser) == serial;
}

quint64 JsOperations::serialFor(const KXBrowserFrame *browser) const
{
    const JsOperationsLocal::RunningEntry &running = JsOperationsLocal::t_running;
    // The registry knows only the frame now at this address. If the command came from serial 3 and
    // a new frame there has 8, the answer goes out with 3 and lives() turns it down; a lookup
    // would give 8 and reach the wrong page.
    if (browser && running.browser == browser)
        return running.serial;
    return m_frames->serialOf(browser);
}

QVariantMap JsOperations::extensionParams(const QVariantMap &params) const
{
    QVariantMap result;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!m_reservedKeys.contains(it.key()) && it.key() != kBrowserKey)
            result.insert(it.key(), it.value());
    }
    return result;
}

void JsOperations::answer(KXBrowserFrame *browser, const QString &callback, const QStringList &texts, bool quiet)
{
    const QString script = answerScript(callback, texts);
    if (script.isEmpty()) {
        qCWarning(lcJsOperations) << "refused a page callback that is not a plain name";
        return;
    }
    runScript(browser, script, quiet);
}

void JsOperations::answerJson(KXBrowserFrame *browser, const QString &callback, const QVariant &value, bool quiet)
{
    // fromVariant() makes a document of a map or list; a bare number or string gives a null one,
    // and the page then gets an empty text.
    const QByteArray json = QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
    answer(browser, callback, {QString::fromUtf8(json)}, quiet);
}

QString JsOperations::answerScript(const QString &callback, const QStringList &texts)
{
    if (!KXScript::isIdentifier(callback))
        return QString();
    switch (texts.size()) {
    case 1:
        return KXScript::call(callback, {texts.at(0)});
    case 2:
        return KXScript::call(callback, {texts.at(0), texts.at(1)});
    default:
        return QString();
    }
}

void JsOperations::runScript(KXBrowserFrame *browser, const QString &script, bool quiet)
{
    if (!browser)
        return;
    // The page may have gone elsewhere since it asked: an answer, which may
    // carry the login's tokens, reaches only a page that passes the check.
    const PageCheck check = m_pageCheck;
    // Captures copies rather than this, because the queued call may run after the table is
    // deleted.
    const auto deliver = [check, script, quiet](KXBrowserFrame *frame) {
        if (check && !check(frame)) {
            qCWarning(lcJsOperations) << "answer dropped: the page is no longer the client's own";
            return;
        }
        frame->executeJavaScript(script, quiet);
    };
    if (onGuiThread()) {
        deliver(browser);
        return;
    }
    // Off the GUI thread the frame may be going away: the script goes to the
    // GUI thread with the frame's serial and runs only if that frame lives.
    const quint64 serial = serialFor(browser);
    if (serial == 0 || !QCoreApplication::instance())
        return;
    callOnGuiThread([frames = m_frames, browser, serial, deliver] {
        if (frames->lives(browser, serial))
            deliver(browser);
    });
}

void JsOperations::showError(KXBrowserFrame *parent, const QString &title, const QString &text)
{
    if (onGuiThread()) {
        jsOperationsShowBox(parent, title, text);
        return;
    }
    if (!QCoreApplication::instance())
        return;
    const quint64 serial = serialFor(parent);
    callOnGuiThread([frames = m_frames, parent, serial, title, text] {
        // Check and use run on the thread that destroys frames, so the frame cannot vanish between
        // them. A null parent has serial 0 and takes the other branch: the message is still shown,
        // where an answer would be dropped.
        if (frames->lives(parent, serial))
            parent->showInfoDialog(title, text);
        else
            jsOperationsShowBox(nullptr, title, text);
    });
}

// For code "crm" and param {"id":7} the page function receives the single string
// {"param":{"id":7},"type":"crm"}. The function name is a constant, so it skips the identifier
// check that answerScript() makes for callbacks.
QString makeOpenTabScript(const QString &code, const QVariantMap &param)
{
    const QVariantMap command{{QStringLiteral("type"), code}, {QStringLiteral("param"), param}};
    const QByteArray json = QJsonDocument::fromVariant(command).toJson(QJsonDocument::Compact);
    return KXScript::call(QStringLiteral("window.jsBundle.openTab"), {QString::fromUtf8(json)});
}

QString makeOpenTabScript(const QString &code)
{
    return makeOpenTabScript(code, QVariantMap());
}
