/*
 * Checks that the update hub is a single object even when several threads ask for it at once, and
 * that a posted id has reached the connected slots by the time the post returns. Listeners connect
 * themselves to the shared hub and write name and id into a log owned by the test, so the log
 * shows who was called and in which order.
 */
#include "business/hubs/EventUpdateUI.h"

#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Stands for a widget that paints a user: it connects in its constructor and
// never disconnects.
class Listener : public QObject
{
    Q_OBJECT
public:
    explicit Listener(QStringList *log, const QString &name)
        : m_log(log)
        , m_name(name)
    {
        connect(EventUpdateUI::instance(), &EventUpdateUI::UpdateUI, this, &Listener::UpdateUI);
    }

public slots:
    void UpdateUI(const QString &id) { *m_log << m_name + QLatin1Char(':') + id; }

private:
    QStringList *m_log;
    QString m_name;
};

} // namespace

class tst_EventUpdateUI : public QObject
{
    Q_OBJECT
private slots:
    void oneInstanceFromAnyThread();
    void deliversInOrderBeforeReturning();
    void destroyedListenerReceivesNothing();
};

void tst_EventUpdateUI::oneInstanceFromAnyThread()
{
    // Threads of our own, whose results the join hands over: the thread
    // sanitizer sees that, not the lock inside QFuture.
    EventUpdateUI *seen[8] = {};
    std::vector<std::thread> calls;
    // The capture binds to the array element itself, so each thread writes a slot of its own.
    for (EventUpdateUI *&one : seen)
        calls.emplace_back([&one] { one = EventUpdateUI::instance(); });
    for (std::thread &call : calls)
        call.join();
    for (EventUpdateUI *one : seen)
        QCOMPARE(one, EventUpdateUI::instance());
}

void tst_EventUpdateUI::deliversInOrderBeforeReturning()
{
    // Declared before the listeners, which keep a bare pointer to it, so it is destroyed after
    // them.
    QStringList log;
    Listener first(&log, QStringLiteral("first"));
    Listener second(&log, QStringLiteral("second"));

    EventUpdateUI::instance()->postUpdateUI(QStringLiteral("1024"));

    QCOMPARE(log, (QStringList{QStringLiteral("first:1024"), QStringLiteral("second:1024")}));
}

void tst_EventUpdateUI::destroyedListenerReceivesNothing()
{
    QStringList log;
    auto gone = std::make_unique<Listener>(&log, QStringLiteral("gone"));
    Listener stays(&log, QStringLiteral("stays"));
    // Destroying a QObject drops its connections, so the post below no longer reaches this
    // listener.
    gone.reset();

    EventUpdateUI::instance()->postUpdateUI(QStringLiteral("7"));

    QCOMPARE(log, QStringList{QStringLiteral("stays:7")});
}

QTEST_GUILESS_MAIN(tst_EventUpdateUI)
#include "tst_EventUpdateUI.moc"
