#include "tests/platform/im/KXImRoomTestRig.h"

#include "platform/core/IContextService.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QLoggingCategory>
#include <QtTest>

#include <atomic>

namespace {

// Stops the server when alice's client takes in the form of the room it is
// making, before it submits it: the client is inside the room, which names
// nobody yet, and waits for the server for as long as the test likes. The
// client's traffic passes through the library's log, on the IM thread.
class HoldAtTheRoomForm
{
public:
    explicit HoldAtTheRoomForm(KXXmppTestServer *server)
    {
        s_server = server;
        s_held = false;
        QLoggingCategory::setFilterRules(QStringLiteral("gloox.debug=true"));
        s_previous = qInstallMessageHandler(&HoldAtTheRoomForm::look);
    }
    ~HoldAtTheRoomForm()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
        s_server.load()->resume();
    }
    HoldAtTheRoomForm(const HoldAtTheRoomForm &) = delete;
    HoldAtTheRoomForm &operator=(const HoldAtTheRoomForm &) = delete;

    static bool held() { return s_held; }

private:
    static void look(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "gloox") != 0) {
            if (const QtMessageHandler previous = s_previous)
                previous(type, context, message);
            return;
        }
        // The room's form, as the room sends it (the submitted one is a
        // "submit"), logged before the client reads it.
        if (!s_held && message.contains(QLatin1String("muc#owner")) && message.contains(QLatin1String("type='form'"))) {
            s_server.load()->pause();
            s_held = true;
        }
    }

    // Read on the IM thread, which may log while the handler is put in.
    static inline std::atomic<KXXmppTestServer *> s_server{nullptr};
    static inline std::atomic_bool s_held{false};
    static inline std::atomic<QtMessageHandler> s_previous{nullptr};
};

} // namespace

// The IM account in rooms run as the service runs them, against a real
// prosody with our room module: a room hands each line to every member who
// has no occupant in it. alice is the platform's account, bob a scripted
// peer who stays out of the rooms.
class tst_KXImServiceRooms : public QObject, private KXImRoomTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void linesWrittenWhileThePairRoomIsMadeReachTheAbsentPeer();
};

void tst_KXImServiceRooms::initTestCase()
{
    auto *prosody = dynamic_cast<KXProsodyServer *>(m_server.get());
    if (!prosody)
        QSKIP("the rooms' delivery to absent members is our prosody module");
    prosody->setRoomHandsToAbsentMembers(true);
    startServer();
    if (QTest::currentTestFailed())
        return;
    restartClient();
}

void tst_KXImServiceRooms::cleanupTestCase()
{
    stopServer();
}

// A new one-to-one: the first line makes the room, and the lines written
// one after another while the room is being made (alice's client inside it,
// the peer not named yet) wait for the room to take the peer. bob, away
// from the room, gets each line from it, once.
void tst_KXImServiceRooms::linesWrittenWhileThePairRoomIsMadeReachTheAbsentPeer()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString room = QStringLiteral("organ_0_12_7_301_100@muc.kx.test");
    KXSession pair;
    pair.setID(room);
    pair.setType(KXSessionRoom);
    pair.setName(QStringLiteral("bob"));
    pair.addAdmin(QStringLiteral("alice"));
    pair.addAdmin(QStringLiteral("bob"));
    context()->OnAddSession(pair);

    const QStringList lines{QStringLiteral("quick-1"), QStringLiteral("quick-2"), QStringLiteral("quick-3"),
                            QStringLiteral("quick-4")};
    const auto write = [this, &room](const QString &line) {
        KXMessage outgoing;
        outgoing.setID(line);
        outgoing.setBody(QStringLiteral("你好，") + line);
        m_im->SendIMMessage(room, outgoing);
    };
    {
        HoldAtTheRoomForm hold(m_server.get());
        write(lines.first());
        QTRY_VERIFY_WITH_TIMEOUT(HoldAtTheRoomForm::held(), 15000);
        for (const QString &line : lines.mid(1))
            write(line);
    }

    for (const QString &line : lines) {
        QTRY_VERIFY_WITH_TIMEOUT(stored(room, line) && stored(room, line)->getSendStatus() == KXMessage::Sent, 15000);
        QTRY_VERIFY2(m_bob->count([&room, &line](const QJsonObject &s) {
            return s.value("type").toString() == "groupchat" && s.value("from").toString() == room + "/alice"
                && s.value("body").toString().contains(line);
        }) == 1, qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(tst_KXImServiceRooms)
#include "tst_KXImServiceRooms.moc"
