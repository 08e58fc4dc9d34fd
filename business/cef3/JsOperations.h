#pragma once

#include "business/cef3/IJsOperationTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class KXBrowserFrame;
class QRunnable;

// The table of operations a page may ask the client for by name. The browser
// frame asks contains() with the command's type exactly as the page sent it
// and, when true, hands the command to dispatch(). Most operations run at
// once on the calling (GUI) thread; the queued ones run one at a time, in
// arrival order, on one thread of the global pool that the table keeps for
// its whole life.
//
// The sending frame is never dereferenced off the GUI thread: answers and
// error boxes reach it through queued calls, which are dropped once the frame
// is gone, and queued entries of a destroyed frame are discarded before they
// run. Off the GUI thread a frame is known only by its address and the serial
// it got when it first sent a command; whether it lives is told by the
// registry of frames, which the GUI thread keeps up to date.
class JsOperations : public IJsOperationTable
{
public:
    using Handler = std::function<void(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)>;
    struct Operation
    {
        QString name;
        Handler handler;
    };

    // Pause between two passes of the queue worker.
    static constexpr int kQueuePassMs = 100;

    // The client's table, made and installed as the frames' operation table
    // by the first call.
    static JsOperations *instance();
    // Uninstalls the table, stops the worker, waits for it and deletes the
    // table; at process exit.
    static void destroyInstance();

    // Whether a frame's page may be served; asked on the GUI thread.
    using PageCheck = std::function<bool(const KXBrowserFrame *browser)>;

    // A table of the given operations; instance() makes the client's own.
    // With a page check, commands of pages it refuses are dropped, and
    // answers reach a page only while it passes the check.
    explicit JsOperations(const QList<Operation> &operations, int queuePassMs = kQueuePassMs,
                          PageCheck pageCheck = PageCheck());
    ~JsOperations() override;
    JsOperations(const JsOperations &) = delete;
    JsOperations &operator=(const JsOperations &) = delete;

    // The client's operations in registration order; pages get exactly these.
    static QList<Operation> clientOperations();
    // The client's page check: only the client's own pages are served.
    static bool isOwnPage(const KXBrowserFrame *browser);

    bool contains(const QString &name) const override; // exact, case-sensitive
    // Runs or queues one operation; nothing for an unknown name or after
    // stop(). A queued entry is a copy of params with "type" (the name) and
    // "browser" (the frame, for handlers that compare it) added.
    void dispatch(const QString &name, const QVariantMap &params, KXBrowserFrame *browser) override;
    // From now on dispatch does nothing; waiting entries are dropped and the
    // worker ends at its next pass.
    void stop();
    bool isStopped() const;

    // Keys a room operation keeps for itself; the rest of a page's
    // parameters become the room's extension parameters.
    const QStringList &reservedKeys() const { return m_reservedKeys; }
    const QStringList &queuedNames() const { return m_queuedNames; }
    // The parameters to store with a room: every key that is not reserved,
    // without the queue's own "browser" entry, whose pointer must never
    // outlive the command.
    QVariantMap extensionParams(const QVariantMap &params) const;

    // Runs callback(texts...) in the sending page: each text reaches the page
    // function unchanged as one string argument. A callback that is not a
    // plain identifier is refused (logged, nothing runs). Callable from any
    // thread. quiet keeps the script out of the log and the page console.
    void answer(KXBrowserFrame *browser, const QString &callback, const QStringList &texts, bool quiet = false);
    // The same with one argument: the compact JSON text of value.
    void answerJson(KXBrowserFrame *browser, const QString &callback, const QVariant &value, bool quiet = false);
    // The script answer() runs: callback(text) or callback(text1,text2) with
    // each text a string literal; empty for a callback that is not a plain
    // identifier or for another number of texts.
    static QString answerScript(const QString &callback, const QStringList &texts);

    // An information box with one button: shown at once on the GUI thread;
    // from another thread queued to the frame's "showInfoDialog" slot while
    // the frame lives, else shown on the GUI thread without a parent.
    void showError(KXBrowserFrame *parent, const QString &title, const QString &text);

private:
    // The frames that sent commands, by address, each with the serial it got
    // when first seen: a frame made later at a freed frame's address gets
    // another one. Filled and emptied on the GUI thread (a frame leaves at its
    // destruction), read on any; it outlives the table while frames live.
    class FrameRegistry
    {
    public:
        quint64 serialOf(const KXBrowserFrame *browser) const; // 0: unknown or gone
        bool lives(const KXBrowserFrame *browser, quint64 serial) const;
        static void watch(const std::shared_ptr<FrameRegistry> &registry, KXBrowserFrame *browser);

    private:
        mutable std::mutex m_mutex;
        QHash<const KXBrowserFrame *, quint64> m_serials;
        quint64 m_last = 0;
    };

    struct Entry
    {
        QVariantMap params;
        KXBrowserFrame *browser = nullptr; // a key only off the GUI thread
        quint64 serial = 0;
    };

    void runQueue();
    // The serial an answer to browser goes with: off the GUI thread, that of
    // the command the thread runs for it.
    quint64 serialFor(const KXBrowserFrame *browser) const;
    void runScript(KXBrowserFrame *browser, const QString &script, bool quiet);

    QMap<QString, Operation> m_handlers;
    QList<Entry> m_queue;
    QStringList m_queuedNames;
    QStringList m_reservedKeys;
    mutable std::mutex m_mutex; // the queue, the stop flag and the live frames
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::shared_ptr<FrameRegistry> m_frames = std::make_shared<FrameRegistry>();
    int m_queuePassMs;
    PageCheck m_pageCheck;
    bool m_workerDone = false;
    std::condition_variable m_workerEnded;
    std::unique_ptr<QRunnable> m_worker;
};

// The script that opens a tab of the business web window with the page code
// and its parameters: window.jsBundle.openTab(<the JSON text as a string>).
QString makeOpenTabScript(const QString &code, const QVariantMap &param);
QString makeOpenTabScript(const QString &code);
