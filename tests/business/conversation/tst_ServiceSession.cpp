/*
 * Drives the two customer-service operations against a fake API server: asking for a staff member
 * for a service chat, and finding the organisation's service room. Both hand their result to a
 * callback, so two helpers turn the event loop until it has run and return the value. The tests
 * then compare that value with the requests the fake received, the sessions in the context and the
 * member changes sent to the rig's messaging stub. The service room is kept between calls, so
 * tests that count its requests drop it first.
 */
#include "business/conversation/SessionOperations.h"

#include "business/api/ApiService.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/conversation/KXSessionOperationsTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

const QString kFailed = KXApiTestTools::reply(QStringLiteral("500"));

// Gives the room id, an empty text if the request failed, or a marker if no callback came within
// ten seconds. The optional keeps the last two apart, since an empty id is a proper answer. It is
// shared with the callback, which may outlive this call.
QString serviceSessionId()
{
    auto answer = std::make_shared<std::optional<QString>>();
    getServiceSession([answer](const QString &id) { *answer = id; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        return QStringLiteral("<no answer>");
    return answer->value();
}

// The staff request's notice, once done has run.
NoticeMessage askServiceStaff(const QString &sessionId, const QString &unionId)
{
    std::optional<NoticeMessage> answer;
    requestServiceStaff(sessionId, unionId, QStringLiteral("100"),
                        [&answer](const NoticeMessage &notice) { answer = notice; });
    // The wait processes events, which the answer needs to get here. Without an answer the caller
    // receives a default notice.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        return NoticeMessage();
    return *answer;
}

} // namespace

// The customer-service session: the staff a service chat asks for, and the
// organisation's service room, from the API fake.
class tst_ServiceSession : public QObject, private KXSessionOperationsTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void serviceStaffOnFailedRequest();
    void serviceStaffFromServer_data();
    void serviceStaffFromServer();
    void serviceStaffRefusedByTheRoom();
    void serviceSessionFromServer();
    void serviceSessionSharesOneRequest();
};

void tst_ServiceSession::initTestCase()
{
    setUp();
}

// QtTest calls this before each test function and again before each data row.
void tst_ServiceSession::init()
{
    resetCase();
}

void tst_ServiceSession::serviceStaffOnFailedRequest()
{
    ChatSession service;
    // This id ends in _cs and no union is set, and the question goes to cs003. The sessions below,
    // with _gcs and union 15, are asked for at gpcs003.
    service.setID(QStringLiteral("tev_4_15_cs@muc.kx.test"));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/cs003"), KXJsonApiFake::Json, kFailed));
    // The signal spy can only record and return an argument whose type the meta-object system
    // knows.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    // Has to exist before the request is made, or the report would be missed.
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    const NoticeMessage notice = askServiceStaff(service.getID(), service.unionId());
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/cs003")).size(), 1);
    QCOMPARE(notice.text(), QStringLiteral("后台服务凌乱中，请稍候再试..."));
    // The notice tells it: the application's box does not as well.
    QTRY_COMPARE(reports.size(), 1);
    QVERIFY(reports.first().at(0).value<ApiResponseHeader>().isToldByAction());
    QCOMPARE(notice.subtype(), int(NoticeMessage::Own));
    // The notice's own id is built from the session's id, an underscore and a further part.
    QVERIFY(notice.getID().startsWith(service.getID() + QLatin1Char('_')));
    QCOMPARE(notice.getSenderId(), QStringLiteral("100"));
}

void tst_ServiceSession::serviceStaffFromServer_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("text");
    // A staff member and a prompt together: the prompt must be dropped and the notice stay empty.
    QTest::newRow("staff joins") << QStringLiteral("202") << QStringLiteral("ignored") << QString();
    QTest::newRow("no staff, the server's prompt") << QString() << QStringLiteral("请留言") << QStringLiteral("请留言");
    // With neither staff nor prompt, the notice falls back on a text of the client's own.
    QTest::newRow("no staff, no prompt") << QString() << QString() << QStringLiteral("客服暂时失联，请稍候再试...");
}

// A business group's staff: asked with the session's union as group.
void tst_ServiceSession::serviceStaffFromServer()
{
    QFETCH(QString, staff);
    QFETCH(QString, prompt);
    QFETCH(QString, text);
    const QString path = QStringLiteral("/trv2/gpcs003");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            okReply({{QStringLiteral("userJId"), staff}, {QStringLiteral("prompt"), prompt}})));
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_5_%1_gcs@muc.kx.test").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
    fresh.setUnionId(QStringLiteral("15"));
    ChatSession *service = static_cast<ChatSession *>(context()->OnAddSession(fresh));
    // Counted beforehand so that the check below measures only what this request adds.
    const int calls = m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + service->getID());

    const NoticeMessage notice = askServiceStaff(service->getID(), service->unionId());

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("grpId")).toInt(), 15);
    QCOMPARE(notice.text(), text);
    // The room is asked to change its members once if a staff member was named, and not at all
    // otherwise.
    QCOMPARE(m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + service->getID()), calls + (staff.isEmpty() ? 0 : 1));
    // The membership may follow after the notice, so the session is looked up anew on each try.
    if (!staff.isEmpty())
        QTRY_VERIFY(ChatSession::getSession(service->getID())->members().contains(staff));
}

// The room does not take the staff member: he leaves the session again,
// stored, the user is told once, and the waiting message goes without a
// staff notice.
void tst_ServiceSession::serviceStaffRefusedByTheRoom()
{
    const QString path = QStringLiteral("/trv2/gpcs003");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            okReply({{QStringLiteral("userJId"), QStringLiteral("202")},
                                     {QStringLiteral("prompt"), QString()}})));
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_5_refused_gcs@muc.kx.test"));
    fresh.setUnionId(QStringLiteral("15"));
    fresh.addUser(QStringLiteral("100"));
    const QString id = context()->OnAddSession(fresh)->getID();
    KXBoxAnswerer answerer;
    // Holds back the room's answer, so the test can wait until the change is pending and then
    // decide how it ends.
    m_rig.im->holdMemberChanges();
    std::optional<NoticeMessage> answer;
    requestServiceStaff(id, QStringLiteral("15"), QStringLiteral("100"),
                        [&answer](const NoticeMessage &notice) { answer = notice; });
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    // False makes the room refuse the held change; only then may the callback run.
    m_rig.im->releaseMemberChanges(false);
    QTRY_VERIFY(answer.has_value());
    QVERIFY(answer->text().isEmpty());
    QTRY_COMPARE(answerer.texts, QStringList{staffRefusedText()});
    QVERIFY(!ChatSession::getSession(id)->hasUser(QStringLiteral("202")));
    // Read back from persistence: removing 202 from the session in memory alone would bring him
    // back when sessions are next loaded.
    const KXSession stored = KXPlatform::instance()->getDataPersistence()->LoadSession().value(id);
    QVERIFY(!stored.members().contains(QStringLiteral("202")));
    // Gives a second message box the chance to appear before the count is checked again.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
}

// The organisation's customer-service room: a failed request gives none and
// the next call asks again; a known room takes its members from the room's
// details.
void tst_ServiceSession::serviceSessionFromServer()
{
    const QString idPath = QStringLiteral("/trv2/cs001");
    const QString detailPath = QStringLiteral("/trv2/rms002");
    KXConfiger::instance()->setSingleGroup(QString());
    // Drops a room kept from an earlier call, which would otherwise answer without a request.
    resetServiceSession();
    QVERIFY(m_fake.setRoute(idPath, KXJsonApiFake::Json, kFailed));
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    // An empty id, not the helper's marker: the callback runs on failure too.
    QCOMPARE(serviceSessionId(), QString());
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    // Whoever opens the service row is told; the application's box is not.
    QTRY_COMPARE(reports.size(), 1);
    QVERIFY(reports.first().at(0).value<ApiResponseHeader>().isToldByAction());
    QCOMPARE(m_fake.requests(detailPath).size(), 0);

    // Starts the request record afresh, so the single request counted below is the new attempt. It
    // shows that the failure was not kept as an answer.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(idPath, KXJsonApiFake::Json, okReply({{QStringLiteral("roomId"), QStringLiteral("cs-5120")}})));
    const QString service = serviceSessionId();
    // The server names the bare room, cs-5120; callers get it as a full room address under the
    // configured domain.
    const QString room = KXUtils::getRoomJid(QStringLiteral("cs-5120"), KXConfiger::instance()->getMucDomain());
    QCOMPARE(service, room);
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/cs002")).size(), 0);
    const QList<QVariantMap> detail = KXApiTestTools::sentParams(m_fake, detailPath);
    QCOMPARE(detail.size(), 1);
    // The details are asked for with the full address, not with the bare name the server gave.
    QCOMPARE(detail.first().value(QStringLiteral("roomId")).toString(), room);
    QCOMPARE(detail.first().value(QStringLiteral("qryGrp")).toInt(), 1);
    // The members of the canned room detail, after the own user.
    QTRY_VERIFY(ChatSession::getSession(room)->members().contains(QStringLiteral("u20488")));
    QVERIFY(ChatSession::getSession(room)->members().contains(QStringLiteral("u10231")));
    QVERIFY(ChatSession::getSession(room)->members().contains(QStringLiteral("100")));

    QCOMPARE(serviceSessionId(), service); // kept: no second request
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    // The room is kept beyond this test unless it is dropped here.
    resetServiceSession();
}

// Callers while the room is being asked for share that one request; the
// window thread's loop turns meanwhile, and every caller gets the room on
// this thread.
void tst_ServiceSession::serviceSessionSharesOneRequest()
{
    const QString idPath = QStringLiteral("/trv2/cs001");
    KXConfiger::instance()->setSingleGroup(QString());
    resetServiceSession();
    QVERIFY(m_fake.setRoute(idPath, KXJsonApiFake::Hang, okReply({{QStringLiteral("roomId"), QStringLiteral("cs-6000")}}), 2));
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    // Filled by the callbacks, one entry per caller, and shared with them because they run after
    // the loop below has ended.
    auto ids = std::make_shared<QStringList>();
    auto threads = std::make_shared<QList<QThread *>>();
    // The three calls are made without turning the event loop in between, so the second and third
    // find the first request still open.
    for (int caller = 0; caller < 3; ++caller) {
        getServiceSession([ids, threads](const QString &id) {
            *ids << id;
            *threads << QThread::currentThread();
        });
    }
    // No caller is answered from within its own call.
    QVERIFY(ids->isEmpty());
    QTRY_VERIFY(ticked);
    QVERIFY(ids->isEmpty()); // the server still waits
    QTRY_COMPARE_WITH_TIMEOUT(ids->size(), 3, 15000);
    const QString room = KXUtils::getRoomJid(QStringLiteral("cs-6000"), KXConfiger::instance()->getMucDomain());
    QCOMPARE(*ids, QStringList({room, room, room}));
    QCOMPARE(*threads, QList<QThread *>({QThread::currentThread(), QThread::currentThread(), QThread::currentThread()}));
    // Three answers from one request: the later callers were added to the waiting ones.
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    QVERIFY(ChatSession::getSession(room));
    resetServiceSession();
}

QTEST_MAIN(tst_ServiceSession)
#include "tst_ServiceSession.moc"
