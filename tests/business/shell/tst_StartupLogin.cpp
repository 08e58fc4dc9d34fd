/*
 * Checks how a login is carried over a restart and how the start of the program waits for a login.
 * The token travels either inside an argument ("restart|…") or in a hand-over file that an
 * argument refers to, and the tests write such files, read them back and look at what is left in
 * the folder. The waiting tests queue their events with zero timers before calling the blocking
 * function, so the events can arrive only if that function runs the event loop. The last test
 * follows a login dialog from its factory to its hand-over or deletion.
 */
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/KXRestartHandover.h"
#include "business/shell/StartupLogin.h"

#include "platform/core/KXPlatformEvent.h"

#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// "@name" in a table stands for a hand-over of the token "name", written
// when the row runs; other texts are arguments as they are.
QStringList resolve(const QStringList &arguments, const QString &folder)
{
    QStringList resolved;
    // The order of the arguments is kept, because the tables depend on which of several tokens
    // comes last.
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('@')))
            resolved << KXRestartHandover::write({argument.mid(1), {}, {}}, folder);
        else
            resolved << argument;
    }
    return resolved;
}

} // namespace

class tst_StartupLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void handover_data();
    void handover();
    void restartsDoNotPileUp();
    void loggedArgumentsHideSecrets();
    void waitDeliversEvents();
    void tokenWaitTakesFirstLoginEvent_data();
    void tokenWaitTakesFirstLoginEvent();
    void acceptedDialogHandedOverInert_data();
    void acceptedDialogHandedOverInert();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each table row too, so every row starts with an empty folder and the check for
// leftover files sees only what that row wrote.
void tst_StartupLogin::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void tst_StartupLogin::handover_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("token");

    QTest::newRow("token form")          << QStringList{"/opt/kx/kxclient", "restart|t-1"} << "t-1";
    QTest::newRow("account form")        << QStringList{"/opt/kx/kxclient", "restart|13800138000|pw"} << "";
    QTest::newRow("bare restart")        << QStringList{"/opt/kx/kxclient", "restart"} << "";
    QTest::newRow("empty token")         << QStringList{"/opt/kx/kxclient", "restart|"} << "";
    QTest::newRow("no restart")          << QStringList{"/opt/kx/kxclient", "skip_update", "logout"} << "";
    QTest::newRow("hand-over")           << QStringList{"/opt/kx/kxclient", "skip_update", "@t-1"} << "t-1";
    // With several tokens the last argument wins, whichever of the two forms it has.
    QTest::newRow("two token forms")     << QStringList{"/opt/kx/kxclient", "restart|old", "restart|new"} << "new";
    QTest::newRow("two hand-overs")      << QStringList{"/opt/kx/kxclient", "@old", "skip_update", "@new"} << "new";
    QTest::newRow("hand-over after form") << QStringList{"/opt/kx/kxclient", "restart|old", "@new"} << "new";
    // No file of this name was written in the row's folder, so the hand-over yields nothing and
    // the earlier "restart|old" counts.
    QTest::newRow("spent hand-over")     << QStringList{"/opt/kx/kxclient", "restart|old", "restart-handover:Ab12Cd34Ef56"}
                                         << "old";
}

void tst_StartupLogin::handover()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, token);

    const QStringList resolved = resolve(arguments, m_dir->path());
    QCOMPARE(StartupLogin::handover(resolved, m_dir->path()).token, token);
    // The newest is taken and the older ones removed unread: no secret stays behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_StartupLogin::restartsDoNotPileUp()
{
    // Two restarts with a token in a row, then a logout.
    const QStringList first = StartupLogin::restartArguments({"/opt/kx/kxclient", "--debug-flag"}, "t-1");
    // Built from the first restart's arguments: the old hand-over and "skip_update" are replaced,
    // not added to, which leaves program, flag, "skip_update" and one hand-over, four in all.
    const QStringList second = StartupLogin::restartArguments(first, "t-2");
    QCOMPARE(second.size(), 4);
    QCOMPARE(second.mid(0, 3), (QStringList{"/opt/kx/kxclient", "--debug-flag", "skip_update"}));
    QCOMPARE(StartupLogin::handover(second).token, QStringLiteral("t-2"));
    // The first hand-over can still be read here: neither building the second list nor taking the
    // second token used it up.
    QCOMPARE(StartupLogin::handover(first).token, QStringLiteral("t-1"));

    // An empty token means a logout: the hand-over argument goes and "logout" is put at the end.
    const QStringList logout = StartupLogin::restartArguments(second, QString());
    QCOMPARE(logout, (QStringList{"/opt/kx/kxclient", "--debug-flag", "skip_update", "logout"}));
}

void tst_StartupLogin::loggedArgumentsHideSecrets()
{
    const QString handover = KXRestartHandover::write({"t-1", {}, {}}, m_dir->path());
    const QString logged = StartupLogin::loggedArguments(
        {"/opt/kx/kxclient", "restart|secret-token", "restart|13800138000|secret-pw", handover, "skip_update"});
    // All three restart forms, the hand-over argument included, are cut down to the bare word, so
    // neither token, account nor password reaches the log; other arguments stay whole, one to a
    // line.
    QCOMPARE(logged, QStringLiteral("/opt/kx/kxclient\nrestart\nrestart\nrestart\nskip_update\n"));
    KXRestartHandover::discard(handover, m_dir->path());
}

void tst_StartupLogin::waitDeliversEvents()
{
    bool done = false;
    QTimer::singleShot(0, this, [&done] { done = true; });
    // The timer can only fire while waitUntil processes events; a wait that merely slept would run
    // to its limit and return false.
    QVERIFY(StartupLogin::waitUntil([&done] { return done; }, 30, 10));
    // With a limit of 0 and a condition that never holds, the wait has to give up and say so.
    QVERIFY(!StartupLogin::waitUntil([] { return false; }, 0, 10));
}

void tst_StartupLogin::tokenWaitTakesFirstLoginEvent_data()
{
    QTest::addColumn<QList<uint>>("events");
    QTest::addColumn<bool>("loggedIn");

    QTest::newRow("succeeded")                 << QList<uint>{1} << true;
    QTest::newRow("failed")                    << QList<uint>{2} << false;
    QTest::newRow("other events, then login")  << QList<uint>{7, 16, 3, 1} << true;
    // The first login event decides: after the failure (2) the later success (1) no longer changes
    // the result.
    QTest::newRow("failed, then a late login") << QList<uint>{2, 1} << false;
    QTest::newRow("no login event")            << QList<uint>{7, 3} << false;
}

void tst_StartupLogin::tokenWaitTakesFirstLoginEvent()
{
    QFETCH(QList<uint>, events);
    QFETCH(bool, loggedIn);

    // The platform has no hooks here, so the events come from the relay.
    EventMessageReceiver *receiver = EventMessageReceiver::instance();
    QTimer::singleShot(0, receiver, [receiver, events] {
        for (uint type : events)
            receiver->notifyUIEvent(type, KXEventMessage());
    });
    // Rows that expect no login get the limit 1 instead of 30, since "no login event" has to wait
    // until the limit runs out.
    QCOMPARE(StartupLogin::loginWithToken(QStringLiteral("t-1"), loggedIn ? 30 : 1), loggedIn);
}

void tst_StartupLogin::acceptedDialogHandedOverInert_data()
{
    QTest::addColumn<bool>("askForIt");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("logged in, handed over") << true << true;
    QTest::newRow("logged in, not asked for") << false << true;
    QTest::newRow("closed") << true << false;
}

void tst_StartupLogin::acceptedDialogHandedOverInert()
{
    QFETCH(bool, askForIt);
    QFETCH(bool, accepted);
    // QPointer turns null when its object is deleted, so the test can ask whether the dialog still
    // exists without touching freed memory.
    QPointer<QDialog> made;
    QPointer<QTimer> timer;
    int heard = 0;
    const auto factory = [&]() -> QDialog * {
        auto *dialog = new QDialog;
        timer = new QTimer(dialog);
        // Ten minutes and repeating, so the timer can be found inactive later only because
        // something stopped it.
        timer->start(600000);
        connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, dialog, [&heard] { ++heard; });
        // Queued rather than called, because the dialog is not yet running while the factory is
        // still building it.
        if (accepted)
            QTimer::singleShot(0, dialog, &QDialog::accept);
        else
            QTimer::singleShot(0, dialog, &QDialog::reject);
        made = dialog;
        return dialog;
    };
    std::unique_ptr<QDialog> kept;
    QCOMPARE(StartupLogin::run(QStringList(), factory, askForIt ? &kept : nullptr), accepted);

    // Handed over only when asked for and logged in; deleted otherwise.
    const bool keeps = askForIt && accepted;
    QCOMPARE(bool(kept), keeps);
    QCOMPARE(!made.isNull(), keeps);
    if (!keeps)
        return;
    QVERIFY(!kept->isVisible());
    QVERIFY(!timer->isActive());
    // The dialog still exists and was connected to this signal, so a count of 0 means that its
    // connection was cut before the hand-over.
    emit EventMessageReceiver::instance()->eventReceived(KXPlatformEvent::LoginFailed, KXEventMessage());
    QCOMPARE(heard, 0);
}

QTEST_MAIN(tst_StartupLogin)
#include "tst_StartupLogin.moc"
