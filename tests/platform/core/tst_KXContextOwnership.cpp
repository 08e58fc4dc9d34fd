/*
 * Checks the context service with several threads at work. The test's own thread plays the window
 * thread, and short-lived QThreads play the pool and the IM thread. A change asked for on such a
 * thread is queued, so the cases usually join the thread first, look at the unchanged state, and
 * then turn the event loop with QTRY checks until the change shows. init() wires the service to
 * in-memory storage and stubs, whose std::function hooks let a case start a second thread in the
 * middle of an operation.
 */
#include "platform/core/KXContextServiceImpl.h"
#include "platform/core/KXPlatformEvent.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXStubImAccountService.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The same suffix is handed to the service as its room domain in init(), so the ids built with it
// count as rooms of that domain.
const QString kRoomSuffix = QStringLiteral("@muc.kx.test");
// Used both as the watchdog's limit and as the limit for joining worker threads. In noLockCycle
// the watchdog starts counting first, so a hang there ends in its message and not in a failed
// join.
constexpr int kWatchdogSecs = 30;
// Longest time one thread holds still to let the other get ahead. Running out is not a failure,
// only the signal to go on.
constexpr int kStepWaitMs = 1000;

// Sender, time and type are fixed, so messages differ only in id and session. The sender "200" is
// not the own user, who is "100" after init().
KXMessage chatMessage(const QString &id, const QString &sessionId)
{
    KXMessage message;
    message.setID(id);
    message.setSessionId(sessionId);
    message.setSenderId(QStringLiteral("200"));
    message.setTime(1000);
    message.setType(2);
    message.setBody(QStringLiteral("你好"));
    return message;
}

// Sessions of this type are left through QuitRoom when they are deleted, which the delete row of
// noLockCycle depends on.
KXSession roomSession(const QString &id)
{
    KXSession session;
    session.setID(id);
    session.setType(KXSessionType(1));
    return session;
}

// Ends the process with a message when a case has not finished in time: a
// lock cycle would otherwise hang the test until the runner kills it.
class Watchdog
{
public:
    // The watching thread starts in the initialiser list, so the time runs from the moment the
    // object is constructed.
    explicit Watchdog(const QString &what)
        : m_what(what.toStdString())
        , m_thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate guards against spurious wake-ups and against a case that ended before
            // this wait began. On a timeout qFatal ends the process, as a thread stuck in a lock
            // could not be unwound.
            if (!m_done.wait_for(lock, std::chrono::seconds(kWatchdogSecs), [this] { return m_finished; }))
                qFatal("deadlock: '%s' did not finish within %d s", m_what.c_str(), kWatchdogSecs);
        })
    {
    }
    // The flag is set under the mutex so that the change cannot fall between the predicate check
    // and the sleep. The notification would then be lost and the join would last until the
    // timeout. The join itself must come before the members the thread uses are destroyed.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Has to stay the last member: members are initialised in the order they are declared, and the
    // thread uses the text, mutex, condition and flag as soon as it starts.
    std::thread m_thread;
};

// An IM account service whose room quit waits for work of the IM thread, as
// the real one waits for the library's lock.
class QuittingImService : public KXStubImAccountService
{
public:
    // Runs on whichever thread calls QuitRoom, and before that call returns. Left empty, the
    // service acts like the plain stub.
    std::function<void()> onQuit;
    using KXStubImAccountService::QuitRoom;
    // This override would hide any other QuitRoom overloads of the base, which the using
    // declaration keeps visible. The base runs first, so its part is done before onQuit starts
    // other threads.
    void QuitRoom(const QString &roomId) override
    {
        KXStubImAccountService::QuitRoom(roomId);
        if (onQuit)
            onQuit();
    }
};

// Calls back into the context from an event receiver.
class CallingReceiver : public QObject
{
    Q_OBJECT
public:
    std::function<void(uint, const KXEventMessage &)> onEvent;

public slots:
    // The signature is matched as text by SLOT(event(uint, KXEventMessage)). A changed name or
    // parameter type would still compile but break the registration at run time.
    void event(uint type, KXEventMessage message)
    {
        if (onEvent)
            onEvent(type, message);
    }
};

using ContextStep = std::function<void(KXContextServiceImpl &)>;
using ContextCheck = std::function<bool(KXContextServiceImpl &)>;

} // namespace

// Both callable types travel through QTest::addColumn and QFETCH, which need registered metatypes.
// The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ContextStep)
Q_DECLARE_METATYPE(ContextCheck)

// The context belongs to the window thread: what other threads ask of it
// waits for that thread, no lock cycle can form between the window, pool and
// IM threads, and receivers of its events may call back into it.
class tst_KXContextOwnership : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void noLockCycle_data();
    void noLockCycle();
    void changesFromAnotherThreadWaitForTheWindowThread_data();
    void changesFromAnotherThreadWaitForTheWindowThread();
    void eventsOfAnOperationFollowIt();
    void eventsReachAReceiversNestedLoop();
    void imBurstIsFiledInOrder();
    void ownUserCopyFollowsTheWindowThread();
    void lookUpsFromAnotherThreadAreRefused_data();
    void lookUpsFromAnotherThreadAreRefused();
    void storedMessagesLoadOnTheWindowThread();

private:
    std::unique_ptr<KXContextServiceImpl> m_service;
    std::unique_ptr<KXStubBusiProcess> m_hooks;
    std::unique_ptr<KXMemoryPersistence> m_storage;
    std::unique_ptr<KXStubCodec> m_codec;
    // Shared, because the account source given to the service hands out its own references to it.
    std::shared_ptr<QuittingImService> m_im;
    // Lives as long as the test object and not just for one case, which is why init() has to clear
    // it.
    KXEventRecorder m_events;
};

// QtTest calls this before each test function and each data row, so no row sees what another one
// stored. It runs on the thread that the cases treat as the window thread.
void tst_KXContextOwnership::init()
{
    m_hooks = std::make_unique<KXStubBusiProcess>();
    m_storage = std::make_unique<KXMemoryPersistence>();
    m_codec = std::make_unique<KXStubCodec>();
    m_im = std::make_shared<QuittingImService>();
    m_service = std::make_unique<KXContextServiceImpl>();
    // These are raw pointers: the fixture keeps ownership, and the three objects must outlive the
    // service.
    m_service->setServices(m_hooks.get(), m_storage.get(), m_codec.get());
    // The lambda captures a shared_ptr of its own, so the source does not depend on the fixture's
    // member.
    m_service->setImAccountSource([im = m_im] { return im; });
    m_service->setRoomDomainSource([] { return kRoomSuffix; });
    m_service->GetMySelf()->setID(QStringLiteral("100"));
    m_service->Regist(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    // Drops events from an earlier row and from the set-up, so that a case counts from zero.
    m_events.clear();
}

void tst_KXContextOwnership::cleanup()
{
    // Work still queued for the window thread refers to the service.
    QCoreApplication::processEvents();
    // Destroyed here, while the hooks, storage and codec still exist. Left to the next init(), it
    // would outlive them, since they are replaced first; left to the destructor, it would go last,
    // being the first member declared.
    m_service.reset();
}

// The row's word selects the branch in the test and also becomes part of both room ids.
void tst_KXContextOwnership::noLockCycle_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("window adds a session while the IM thread files for a new room") << "window";
    QTest::newRow("pool adds a session while the IM thread files for a new room") << "pool";
    QTest::newRow("window deletes a room while the IM thread files for a new room") << "delete";
    QTest::newRow("a receiver of the new session calls back") << "receiver";
}

// Each order once formed a cycle: the adding thread held the sessions while
// its hook loaded messages, the filing thread held the messages while it
// added its session; a delete held the sessions while quitting the room on
// the IM thread; an event was emitted with the sessions held. A stand-in hook
// loads messages inside OnAddSession like the client's, and a semaphore lets
// the other thread get as far as it can before the first goes on.
void tst_KXContextOwnership::noLockCycle()
{
    QFETCH(QString, order);
    // Constructed ahead of the threads and hooks and so destroyed after them, which puts the whole
    // row under its limit, joins included.
    const Watchdog watchdog(order);
    const QString first = QStringLiteral("first-") + order + kRoomSuffix;
    const QString second = QStringLiteral("second-") + order + kRoomSuffix;
    QSemaphore imInside;
    std::unique_ptr<QThread> imThread;
    // Files a message for the second room, which has no session yet, so the filing has to add one
    // as well. Each branch must call this exactly once, because the checks at the end join
    // imThread.
    auto startImFiling = [&] {
        imThread.reset(QThread::create([this, second] {
            m_service->OnAddMessage(chatMessage(QStringLiteral("m-") + second, second), true);
        }));
        imThread->start();
    };
    // Marks how far the filing has come: the semaphore is released when the service hands the
    // message to this hook.
    m_hooks->preProcessMessage = [&imInside](KXMessage *) {
        imInside.release();
        return true;
    };

    if (order == QLatin1String("window") || order == QLatin1String("pool")) {
        m_hooks->onAddSession = [&, first](KXSession *session) {
            // The second room's session can reach this hook too. Without the check, that would
            // replace imThread while its thread may still be running.
            if (session->getID() != first)
                return;
            startImFiling();
            // The result is ignored on purpose. If the filing is queued for this very thread, the
            // hook cannot run during the wait, and the full time passes before the load goes on.
            imInside.tryAcquire(1, kStepWaitMs);
            // Calls back into the service while its OnAddSession is still under way.
            m_service->LoadKXMessages(session->getID());
        };
        if (order == QLatin1String("window")) {
            m_service->OnAddSession(roomSession(first));
        } else {
            std::unique_ptr<QThread> pool(QThread::create([this, first] { m_service->OnAddSession(roomSession(first)); }));
            pool->start();
            // Joined before this thread's loop turns, so OnAddSession must return on the pool
            // thread without waiting for the window thread. The addition itself runs in the QTRY
            // checks further down.
            QVERIFY(pool->wait(kWatchdogSecs * 1000));
        }
    } else if (order == QLatin1String("delete")) {
        // No onAddSession hook is set in this row, so adding the room does not start the filing;
        // the quit does.
        m_service->OnAddSession(roomSession(first));
        m_im->onQuit = [&] {
            startImFiling();
            imInside.tryAcquire(1, kStepWaitMs);
            // This join has no limit of its own. If OnAddMessage needed something that the
            // deletion holds, both threads would stand still here until the watchdog ends the
            // process.
            imThread->wait(); // like joining the IM thread's step under the library's lock
        };
        m_service->OnDeleteSession(m_service->GetSession(first));
        // Checked without turning the loop: on the window thread a deletion takes effect before
        // the call returns.
        QVERIFY(!m_service->GetSession(first));
        QVERIFY(m_im->calls().contains(QStringLiteral("QuitRoom:") + first));
    } else {
        CallingReceiver receiver;
        receiver.onEvent = [this, first](uint type, const KXEventMessage &message) {
            // The rename below raises an event of its own, and without this check that event would
            // set off another rename and load.
            if (type != KXPlatformEvent::SessionAdded || message.getID() != first)
                return;
            KXSession renamed = roomSession(first);
            renamed.setName(QStringLiteral("改名"));
            m_service->OnUpdateSession(renamed, 0);
            m_service->LoadKXMessages(first);
        };
        m_service->Regist(&receiver, SLOT(event(uint, KXEventMessage)));
        m_service->OnAddSession(roomSession(first));
        // No loop has turned since OnAddSession, so the receiver has run and its rename has taken
        // effect within that call.
        QCOMPARE(m_service->GetSession(first)->getName(), QStringLiteral("改名"));
        // Started after the callback, so that the checks shared by all rows find a thread and a
        // message here too.
        startImFiling();
    }

    // The pool's addition, and with it the IM filing, waits for this loop.
    QTRY_VERIFY(imThread != nullptr);
    QVERIFY(imThread->wait(kWatchdogSecs * 1000));
    // Joining the thread only shows that its call returned. The message appears when this thread's
    // loop runs the queued work.
    QTRY_VERIFY(m_service->GetKXMessage(second, QStringLiteral("m-") + second));
    // In the delete row the first room was removed, so there is nothing to find.
    if (order != QLatin1String("delete"))
        QTRY_VERIFY(m_service->GetSession(first));
}

// Each row holds three callables: prepare builds the state the change needs, change is the one
// call under test, and changed tells whether it has taken effect. It has to be false after
// prepare, or the row fails before the change is made.
void tst_KXContextOwnership::changesFromAnotherThreadWaitForTheWindowThread_data()
{
    QTest::addColumn<ContextStep>("prepare"); // on the window thread
    QTest::addColumn<ContextStep>("change"); // on another thread
    QTest::addColumn<ContextCheck>("changed");

    const ContextStep nothing = [](KXContextServiceImpl &) {};
    const QString room = QStringLiteral("affinity") + kRoomSuffix;
    // The room is captured by value here and in the other lambdas, because they run after this
    // function has returned.
    auto hasSession = [room](KXContextServiceImpl &c) { return c.GetSession(room) != nullptr; };
    auto hasUser = [](KXContextServiceImpl &c) { return c.GetUser(QStringLiteral("300")) != nullptr; };
    auto addSession = [room](KXContextServiceImpl &c) { c.OnAddSession(roomSession(room)); };
    auto addUser = [](KXContextServiceImpl &c) {
        KXUser user;
        user.setID(QStringLiteral("300"));
        // An old nick that the OnUpdateUser row replaces, so its check can tell an update from the
        // mere presence of the user.
        user.setNick(QStringLiteral("旧"));
        c.OnAddUser(user);
    };

    // No session exists for the room, so this row also covers the session that is made along with
    // the message.
    QTest::newRow("OnAddMessage") << nothing
                                  << ContextStep([room](KXContextServiceImpl &c) {
                                         c.OnAddMessage(chatMessage(QStringLiteral("a-1"), room), true);
                                     })
                                  << ContextCheck([room](KXContextServiceImpl &c) {
                                         return c.GetKXMessage(room, QStringLiteral("a-1")) != nullptr;
                                     });
    QTest::newRow("OnAddFreshMessage") << nothing
                                       << ContextStep([room](KXContextServiceImpl &c) {
                                              c.OnAddFreshMessage(chatMessage(QStringLiteral("a-2"), room), true);
                                          })
                                       << ContextCheck([room](KXContextServiceImpl &c) {
                                              return c.GetKXMessage(room, QStringLiteral("a-2")) != nullptr;
                                          });
    // The message must be filed beforehand, as the check follows the looked-up pointer without
    // testing it for null. The rows for OnUpdateSession, OnUpdateUser and OnRosterPresence depend
    // on their prepare step in the same way.
    QTest::newRow("OnUpdateMessage") << ContextStep([room](KXContextServiceImpl &c) {
                                            c.OnAddMessage(chatMessage(QStringLiteral("a-3"), room), true);
                                        })
                                     << ContextStep([room](KXContextServiceImpl &c) {
                                            KXMessage update = chatMessage(QStringLiteral("a-3"), room);
                                            update.setSendStatus(KXMessage::SendFailed);
                                            c.OnUpdateMessage(update);
                                        })
                                     << ContextCheck([room](KXContextServiceImpl &c) {
                                            return c.GetKXMessage(room, QStringLiteral("a-3"))->getSendStatus()
                                                == KXMessage::SendFailed;
                                        });
    QTest::newRow("OnAddSession") << nothing << ContextStep(addSession) << ContextCheck(hasSession);
    QTest::newRow("OnBatchSession") << nothing
                                    << ContextStep([room](KXContextServiceImpl &c) {
                                           // The batch is keyed by session id, so the id appears
                                           // both as the key and inside the session.
                                           c.OnBatchSession({{room, roomSession(room)}});
                                       })
                                    << ContextCheck(hasSession);
    QTest::newRow("OnUpdateSession") << ContextStep(addSession)
                                     << ContextStep([room](KXContextServiceImpl &c) {
                                            KXSession renamed = roomSession(room);
                                            renamed.setName(QStringLiteral("新名"));
                                            c.OnUpdateSession(renamed, 0);
                                        })
                                     << ContextCheck([room](KXContextServiceImpl &c) {
                                            return c.GetSession(room)->getName() == QStringLiteral("新名");
                                        });
    // The session is looked up on the window thread; the other thread holds
    // the pointer only to name it.
    auto held = std::make_shared<KXSession *>(nullptr);
    // held is a shared cell that prepare fills and change reads, and the copies in the lambdas
    // keep it alive after this function returns. The check is inverted, as the change counts as
    // made once the session is gone.
    QTest::newRow("OnDeleteSession") << ContextStep([addSession, held, room](KXContextServiceImpl &c) {
                                            addSession(c);
                                            *held = c.GetSession(room);
                                        })
                                     << ContextStep([held](KXContextServiceImpl &c) { c.OnDeleteSession(*held); })
                                     << ContextCheck([hasSession](KXContextServiceImpl &c) { return !hasSession(c); });
    QTest::newRow("OnAddUser") << nothing << ContextStep(addUser) << ContextCheck(hasUser);
    QTest::newRow("OnBatchUser") << nothing
                                 << ContextStep([](KXContextServiceImpl &c) {
                                        KXUser user;
                                        user.setID(QStringLiteral("300"));
                                        c.OnBatchUser({user});
                                    })
                                 << ContextCheck(hasUser);
    QTest::newRow("OnUpdateUser") << ContextStep(addUser)
                                  << ContextStep([](KXContextServiceImpl &c) {
                                         KXUser user;
                                         user.setID(QStringLiteral("300"));
                                         user.setNick(QStringLiteral("新"));
                                         c.OnUpdateUser(user);
                                     })
                                  << ContextCheck([](KXContextServiceImpl &c) {
                                         return c.GetUser(QStringLiteral("300"))->getNick() == QStringLiteral("新");
                                     });
    // The user is added without a presence, so the status must read as false until the change
    // turns it on.
    QTest::newRow("OnRosterPresence") << ContextStep(addUser)
                                      << ContextStep([](KXContextServiceImpl &c) {
                                             c.OnRosterPresence(true, QStringLiteral("300"), QStringLiteral("tavo"));
                                         })
                                      << ContextCheck([](KXContextServiceImpl &c) {
                                             return c.GetUser(QStringLiteral("300"))->getStatus();
                                         });
    // The session id is left empty: a notice is found by its message id alone.
    QTest::newRow("OnAddNotifyMessage") << nothing
                                        << ContextStep([](KXContextServiceImpl &c) {
                                               c.OnAddNotifyMessage(chatMessage(QStringLiteral("n-1"), QString()));
                                           })
                                        << ContextCheck([](KXContextServiceImpl &c) {
                                               return c.GetNotifyMessage(QStringLiteral("n-1")) != nullptr;
                                           });
    QTest::newRow("OnAddOrg") << nothing
                              << ContextStep([](KXContextServiceImpl &c) {
                                     KXOrganize org;
                                     org.setID(QStringLiteral("o-1"));
                                     c.OnAddOrg(org);
                                 })
                              << ContextCheck([](KXContextServiceImpl &c) {
                                     return c.GetOrg(QStringLiteral("o-1")) != nullptr;
                                 });
    QTest::newRow("OnAddUnion") << nothing
                                << ContextStep([](KXContextServiceImpl &c) {
                                       KXUnion u;
                                       u.setID(QStringLiteral("u-1"));
                                       c.OnAddUnion(u);
                                   })
                                << ContextCheck([](KXContextServiceImpl &c) {
                                       return c.GetUnion(QStringLiteral("u-1")) != nullptr;
                                   });
}

// Joins the other thread without turning the loop, which freezes the moment between asking for a
// change and making it. A call that waited for the window thread would run into the join's limit.
void tst_KXContextOwnership::changesFromAnotherThreadWaitForTheWindowThread()
{
    QFETCH(ContextStep, prepare);
    QFETCH(ContextStep, change);
    QFETCH(ContextCheck, changed);
    prepare(*m_service);
    // Makes sure that the check does not already hold; otherwise the last line would prove
    // nothing.
    QVERIFY(!changed(*m_service));
    // Removes the events raised by prepare, so that the list checked below can only hold those of
    // the change.
    m_events.clear();

    std::unique_ptr<QThread> other(QThread::create([this, change] { change(*m_service); }));
    other->start();
    QVERIFY(other->wait(kWatchdogSecs * 1000));
    // Nothing has changed, and nothing was announced, before this thread's
    // loop runs.
    QVERIFY(!changed(*m_service));
    QVERIFY(m_events.events().isEmpty());
    // Turns the loop between attempts, which lets the queued change run.
    QTRY_VERIFY(changed(*m_service));
}

void tst_KXContextOwnership::eventsOfAnOperationFollowIt()
{
    // A receiver of "session added" sees the session stored, and hears of
    // its own change once that change has returned.
    const QString room = QStringLiteral("order") + kRoomSuffix;
    QList<uint> seen;
    bool storedWhenAnnounced = false;
    CallingReceiver receiver;
    receiver.onEvent = [&](uint type, const KXEventMessage &message) {
        // Noted on entry, before the receiver makes its own change, so the list shows the order in
        // which events arrived.
        seen << type;
        if (type == KXPlatformEvent::SessionAdded && message.getID() == room) {
            // Looks into the storage and not into the service, so the session's row must already
            // be written when the event goes out.
            storedWhenAnnounced = m_storage->sessionRows().contains(room);
            KXSession renamed = roomSession(room);
            renamed.setName(QStringLiteral("x"));
            m_service->OnUpdateSession(renamed, 0);
        }
    };
    m_service->Regist(&receiver, SLOT(event(uint, KXEventMessage)));
    m_service->OnAddMessage(chatMessage(QStringLiteral("o-1"), room), true);
    QVERIFY(storedWhenAnnounced);
    // The message finds no session, so the session is added and announced first. The receiver
    // renames it, and the rename is announced before the message that began it all. No loop turns
    // in between.
    QCOMPARE(seen, (QList<uint>{KXPlatformEvent::SessionAdded, KXPlatformEvent::SessionNameChanged,
                                KXPlatformEvent::MessageAdded}));
}

void tst_KXContextOwnership::eventsReachAReceiversNestedLoop()
{
    // A receiver that runs a modal loop (a message box, say) still hears of
    // what is filed meanwhile.
    const QString first = QStringLiteral("modal") + kRoomSuffix;
    const QString second = QStringLiteral("meanwhile") + kRoomSuffix;
    bool heardInside = false;
    CallingReceiver receiver;
    receiver.onEvent = [&](uint type, const KXEventMessage &message) {
        // The second room's session is announced to this receiver as well, inside the nested loop.
        // Without the id check it would start another thread and another wait.
        if (type != KXPlatformEvent::SessionAdded || message.getID() != first)
            return;
        std::unique_ptr<QThread> im(QThread::create([this, second] {
            m_service->OnAddMessage(chatMessage(QStringLiteral("m-1"), second), true);
        }));
        im->start();
        // Joining here works because OnAddMessage only queues its work; this thread is still
        // inside the receiver and could not serve a call that waits for it.
        im->wait();
        // Turns the loop while the outer event is still being delivered. If queued work were held
        // back until the receiver returns, no MessageAdded could reach the recorder and the wait
        // would end after 5 seconds with false.
        heardInside = QTest::qWaitFor([this] { return m_events.count(KXPlatformEvent::MessageAdded) > 0; }, 5000);
    };
    m_service->Regist(&receiver, SLOT(event(uint, KXEventMessage)));
    m_service->OnAddSession(roomSession(first));
    QVERIFY(heardInside);
}

void tst_KXContextOwnership::imBurstIsFiledInOrder()
{
    // A burst posted from another thread is filed in the order it was made,
    // in one turn of the window thread's loop.
    constexpr int kMessages = 200;
    const QString room = QStringLiteral("burst") + kRoomSuffix;
    std::unique_ptr<QThread> im(QThread::create([this, room] {
        // The ids are padded to three digits, from b-000 to b-199.
        for (int i = 0; i < kMessages; ++i)
            m_service->OnAddMessage(chatMessage(QStringLiteral("b-%1").arg(i, 3, 10, QLatin1Char('0')), room), true);
    }));
    im->start();
    // The thread has ended before this loop turns, so all 200 messages are waiting at that point.
    QVERIFY(im->wait(kWatchdogSecs * 1000));
    QTRY_COMPARE(m_events.count(KXPlatformEvent::MessageAdded), kMessages);
    const QList<KXEventRecorder::Event> events = m_events.events();
    int next = 0;
    for (const KXEventRecorder::Event &event : events) {
        // The room's session is announced in the same recording and is passed over here.
        if (event.first != KXPlatformEvent::MessageAdded)
            continue;
        // The info string of MessageAdded is the message id. next moves on with each such event,
        // so a lost, doubled or swapped message shows up as a mismatch: the third one must be
        // b-002.
        QCOMPARE(event.second.getInfoString(), QStringLiteral("b-%1").arg(next++, 3, 10, QLatin1Char('0')));
    }
}


void tst_KXContextOwnership::ownUserCopyFollowsTheWindowThread()
{
    // Another thread reads the own user as the window thread last left it:
    // a change made in place through GetMySelf() reaches it at the next turn
    // of the loop, a login's own user at once.
    const auto readElsewhere = [this] {
        KXUser copy;
        // The thread writes into a local of this lambda by reference, which holds only because it
        // is joined before the return.
        std::unique_ptr<QThread> other(QThread::create([this, &copy] { copy = m_service->MySelfCopy(); }));
        other->start();
        other->wait();
        return copy;
    };
    // QTRY_COMPARE evaluates its argument on each attempt, so every try reads on a new thread,
    // with the loop turning in between. The id was set in place by init().
    QTRY_COMPARE(readElsewhere().getID(), QStringLiteral("100"));

    m_service->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    // On the window thread itself the copy shows the change at once, before the loop has turned.
    QCOMPARE(m_service->MySelfCopy().getPhone(), QStringLiteral("13800000000"));
    QTRY_COMPARE(readElsewhere().getPhone(), QStringLiteral("13800000000"));

    KXUser filled;
    filled.setID(QStringLiteral("200"));
    filled.setPhone(QStringLiteral("13900000000"));
    m_service->OnSetMySelf(filled);
    // Read once and compared without QTRY: no loop turns after OnSetMySelf, so the other thread
    // must already see the new user.
    const KXUser seen = readElsewhere();
    QCOMPARE(seen.getID(), QStringLiteral("200"));
    QCOMPARE(seen.getPhone(), QStringLiteral("13900000000"));
}

void tst_KXContextOwnership::lookUpsFromAnotherThreadAreRefused_data()
{
    QTest::addColumn<QString>("operation");
    // The same check runs on both threads. It has to be false on the window thread, where the
    // objects exist, and true on the other one.
    QTest::addColumn<ContextCheck>("refused"); // true when nothing was handed out
    const QString room = QStringLiteral("look") + kRoomSuffix;
    QTest::newRow("own user") << "GetMySelf" << ContextCheck([](KXContextServiceImpl &c) { return !c.GetMySelf(); });
    QTest::newRow("user") << "GetUser"
                          << ContextCheck([](KXContextServiceImpl &c) { return !c.GetUser(QStringLiteral("300")); });
    // User 300 is stored but this sub-user is not, so the row also shows that a refused look-up
    // leaves none behind.
    QTest::newRow("sub-user, not made there")
        << "GetUser" << ContextCheck([](KXContextServiceImpl &c) { return !c.GetUser(QStringLiteral("300a5")); });
    QTest::newRow("users") << "getUsers" << ContextCheck([](KXContextServiceImpl &c) { return c.getUsers().isEmpty(); });
    QTest::newRow("login info") << "GetLoginInfo" << ContextCheck([](KXContextServiceImpl &c) { return !c.GetLoginInfo(); });
    QTest::newRow("session") << "GetSession" << ContextCheck([room](KXContextServiceImpl &c) { return !c.GetSession(room); });
    QTest::newRow("message") << "GetKXMessage" << ContextCheck([room](KXContextServiceImpl &c) {
        return !c.GetKXMessage(room, QStringLiteral("l-1"));
    });
    QTest::newRow("notice") << "GetNotifyMessage"
                            << ContextCheck([](KXContextServiceImpl &c) { return !c.GetNotifyMessage(QStringLiteral("n-1")); });
    QTest::newRow("notices") << "GetAllNotifyMessage"
                             << ContextCheck([](KXContextServiceImpl &c) { return c.GetAllNotifyMessage().isEmpty(); });
    QTest::newRow("company") << "GetOrg" << ContextCheck([](KXContextServiceImpl &c) { return !c.GetOrg(QStringLiteral("o-1")); });
    QTest::newRow("union") << "GetUnion" << ContextCheck([](KXContextServiceImpl &c) { return !c.GetUnion(QStringLiteral("u-1")); });
}

// A look-up on another thread would hand out an object this thread goes on
// changing: it gets nothing, each time with a line in the log, and changes
// nothing (no sub-user is made there).
void tst_KXContextOwnership::lookUpsFromAnotherThreadAreRefused()
{
#ifndef QT_NO_DEBUG
    // The assertion would end the whole test process and not just fail a row, so debug builds
    // leave the function here.
    QSKIP("a debug build stops at the assertion that guards this refusal");
#endif
    QFETCH(QString, operation);
    QFETCH(ContextCheck, refused);
    const QString room = QStringLiteral("look") + kRoomSuffix;
    // One object of each kind is stored first, whichever row runs, so an empty answer on the other
    // thread means a refusal and not a missing object.
    KXUser user;
    user.setID(QStringLiteral("300"));
    m_service->OnAddUser(user);
    m_service->OnAddMessage(chatMessage(QStringLiteral("l-1"), room), true);
    KXMessage notice = chatMessage(QStringLiteral("n-1"), QString());
    m_service->OnAddNotifyMessage(notice);
    KXOrganize org;
    org.setID(QStringLiteral("o-1"));
    m_service->OnAddOrg(org);
    KXUnion alliance;
    alliance.setID(QStringLiteral("u-1"));
    m_service->OnAddUnion(alliance);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    m_service->OnSetLoginInfo(login);
    // Left out for the sub-user, because asking on this thread could make it, and the last check
    // needs it to be absent.
    if (qstrcmp(QTest::currentDataTag(), "sub-user, not made there") != 0)
        QVERIFY(!refused(*m_service)); // this thread gets the object

    // Starts after the set-up and the check on this thread, so the captured lines come from what
    // follows.
    KXLogCapture log("kxplatform");
    bool first = false;
    bool second = false;
    std::unique_ptr<QThread> other(QThread::create([&] {
        first = refused(*m_service);
        // Asked twice, so that a log line written only the first time would fail the count of 2
        // below.
        second = refused(*m_service);
    }));
    other->start();
    QVERIFY(other->wait(kWatchdogSecs * 1000));
    QVERIFY(first);
    QVERIFY(second);
    const QStringList lines = log.take().filter(operation + QStringLiteral(" refused off the window thread"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(!m_service->GetUser(QStringLiteral("300"))->getSub(QStringLiteral("300a5")));
}

// Loading the stored messages files them into the session: asked on another
// thread, the load happens on this one, and the other thread is handed none.
void tst_KXContextOwnership::storedMessagesLoadOnTheWindowThread()
{
#ifndef QT_NO_DEBUG
    QSKIP("a debug build stops at the assertion that guards this refusal");
#endif
    const QString room = QStringLiteral("stored") + kRoomSuffix;
    // Written straight to the storage before the session exists, so the context knows none of
    // these messages until it loads them.
    for (int i = 0; i < 3; ++i)
        m_storage->SaveMessage(chatMessage(QStringLiteral("s-%1").arg(i), room));
    m_service->OnAddSession(roomSession(room));
    KXSession *session = m_service->GetSession(room);
    QVERIFY(session && !session->isLocalMsgLoad());

    // Starts at -1, so the 0 expected below must come from the call on the other thread.
    int handedOut = -1;
    std::unique_ptr<QThread> other(QThread::create([&] { handedOut = m_service->LoadKXMessages(room).size(); }));
    other->start();
    QVERIFY(other->wait(kWatchdogSecs * 1000));
    QCOMPARE(handedOut, 0);
    // The request is only queued so far; the load waits for this thread's loop, which the next
    // line turns.
    QVERIFY(!session->isLocalMsgLoad());
    QTRY_VERIFY(session->isLocalMsgLoad());
    QVERIFY(m_service->GetKXMessage(room, QStringLiteral("s-2")));
    // Asking again on the window thread, once the stored messages are in, hands out nothing
    // further.
    QVERIFY(m_service->LoadKXMessages(room).isEmpty());
}

// Creates a QCoreApplication without a GUI, whose event loop is what processEvents and the QTRY
// checks turn. The moc file is included below because classes with Q_OBJECT are defined in this
// source file.
QTEST_GUILESS_MAIN(tst_KXContextOwnership)
#include "tst_KXContextOwnership.moc"
