// The API service's operations of customer service and quick replies,
// business groups, unions, announcements and news, catalogues and industries,
// offline customers, inquiries, stores and payment accounts, driven through
// the real service against the JSON-API fake; and the update and bank
// queries, which speak the update service's and the payment platform's own
// forms.
#include "business/api/ApiService.h"

#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Distinctive enough that finding it in a header, a text or a log line can mean nothing else;
// updateRequest() and bankDetailsAreMaskedInTextsAndLog() search for it.
const char kToken[] = "T1-Secret-7";
const char *const kUpdatePath = KXJsonApiFake::UpdatePath;
const char kPaymentPath[] = "/kxp/"; // the platform's base, as configured
// Different from the 7 that the upgradeClient row passes as its argument, so that row shows which
// of the two numbers was sent.
constexpr int kVersionCode = 321;

// What a test reads of a filled response; body only for single-value replies.
struct Outcome
{
    bool success = false;
    QString returnCode;
    QString returnMsg;
    QString errorMsg;
    QVariant body;
};

// Runs one operation on a fresh response; quiet: setIgnoreErrors(true) first.
using Call = std::function<Outcome(bool quiet)>;

// Overload resolution decides what ends up in Outcome::body. A QString, int or bool body picks its
// exact overload below, while structs and void * land here and give an invalid QVariant, equal to
// the none of operations_data(). A further single-value type, such as qint64, needs an overload of
// its own; otherwise it would match this template and its value would be dropped without notice.
template<typename T>
QVariant scalarOf(const T &)
{
    return QVariant();
}
QVariant scalarOf(const QString &value) { return value; }
QVariant scalarOf(int value) { return value; }
QVariant scalarOf(bool value) { return value; }

// Wraps an operation with a typed response into an untyped Call, so operations with different body
// types fit into one data column. T has to be named at the call, because it cannot be deduced from
// a generic lambda. It selects the response type; the rows use void * where no result is read.
template<typename T, typename Operation>
Call op(Operation operation)
{
    // The operation is captured by copy because the Call lives on in the data table after op() has
    // returned. The response exists for one call, so whatever a test compares is copied into the
    // Outcome before it goes. This relies on the operation having filled the response by the time
    // it returns.
    return [operation](bool quiet) {
        ApiResponse<T> response;
        response.setIgnoreErrors(quiet);
        operation(ApiService::instance(), &response);
        return Outcome{response.isSuccess(), response.getReturnCode(), response.getReturnMsg(),
                       response.getErrorMsg(), scalarOf(response.getBody())};
    };
}

// QJsonObject keeps its keys sorted, so toUserId inserted before roomId still prints as
// {"roomId":"R3","toUserId":12}. Expected texts must therefore list their keys in that order.
// Arrays keep the order in which they were filled.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object gives an empty object, so a malformed request body turns into
// failed comparisons in operations().
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

UserInfo user(int id, int organId)
{
    UserInfo info;
    info.id = id;
    info.organID = organId;
    return info;
}

// Builds the body from pairs of id and count, in that order, and keeps the sequence of the list:
// {4, 3} becomes id 4 used 3 times.
QuickReplyFrequencyBody frequencies(const QList<QPair<int, int>> &idsAndCounts)
{
    QuickReplyFrequencyBody body;
    for (const auto &entry : idsAndCounts) {
        QuickReplyFrequency frequency;
        frequency.id = entry.first;
        frequency.count = entry.second;
        body.replyList.append(frequency);
    }
    return body;
}

} // namespace

// addColumn<Call> and QFETCH(Call, ...) store and fetch cells by their meta type, which a
// std::function does not have without this.
Q_DECLARE_METATYPE(Call)

class tst_ApiServiceOperations2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QTest runs the slots in the order declared here, and a route set with setRoute() stays in
    // force for later tests. Tests that need the fake's canned replies therefore stand before
    // those that replace them: cannedReplies before operations, and updateRequest before
    // updateReply.
    void cannedReplies_data();
    void cannedReplies();
    void operations_data();
    void operations();
    void singleValueReplies_data();
    void singleValueReplies();

    void updateOsType_data();
    void updateOsType();
    void updateRequest_data();
    void updateRequest();
    void updateReply_data();
    void updateReply();
    void bankReply_data();
    void bankReply();
    void bankQueryWithoutPlatformIsRefusedUnsent();
    void bankDetailsAreMaskedInTextsAndLog();

private:
    void setKxpUrl(const QString &url);

    // These members live as long as the test object, so the ini file and the fake's routes carry
    // over from one row to the next. What has to be fresh for a row is set again in init().
    QTemporaryDir m_dir;
    QString m_ini;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXLogCapture> m_apiLog; // while a test function runs
};

void tst_ApiServiceOperations2::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    QCoreApplication::setApplicationName(QStringLiteral("TRV"));
    m_ini = m_dir.filePath(QStringLiteral("config/kx.ini"));
    {
        // The inner scope destroys the settings object before the configuration is initialised.
        // QSettings writes pending changes in its destructor at the latest, so the file is
        // complete when init() below reads it.
        QSettings settings(m_ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("DefaultAccessToken"), QStringLiteral("qoz"));
    }
    KXConfiger::instance()->init(m_ini);
    KXConfiger::instance()->setVersionCode(kVersionCode);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    ApiServiceBase::RetryInterval = 0;
}

// Runs before every data row, not just once per test function. It restores what rows leave behind:
// operations() ends with the single-group edition switched on, and
// bankQueryWithoutPlatformIsRefusedUnsent() ends with an empty platform address.
void tst_ApiServiceOperations2::init()
{
    // The back end, the update service and the payment platform all sit on the same fake and are
    // told apart by path. m_fake.requests() therefore shows a request whichever of the three it
    // was meant for.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    KXConfiger::instance()->setAutoUpdateUrl(m_fake.url(QLatin1String(kUpdatePath)));
    setKxpUrl(m_fake.url(QLatin1String(kPaymentPath)));
    // Forgets the recorded requests but not the routes; operations() depends on this, as it sets
    // its route before it calls reset().
    QVERIFY(m_fake.reset());
    DataContext::setAccessToken(QLatin1String(kToken));
    // User 7 and organisation 5 are different numbers, so a mix-up of the two envelope members
    // would show in operations().
    DataContext::setMyself(user(7, 5));
    TRV::RunConfig::instance()->setSingleGroup(false);
    KXConfiger::instance()->setSingleGroup(QString());
    m_apiLog = std::make_unique<KXLogCapture>("api");
}

void tst_ApiServiceOperations2::cleanup()
{
    // Ended before the next init() makes another one. The assignment there would otherwise
    // construct the new capture while the old one was still active.
    m_apiLog.reset();
}

void tst_ApiServiceOperations2::setKxpUrl(const QString &url)
{
    // The configuration reads the same file through its own settings object.
    QSettings settings(m_ini, QSettings::IniFormat);
    // An empty address is a valid argument: it stands for a client with no payment platform
    // configured.
    settings.setValue(QStringLiteral("KxpUrl"), url);
    // Writes the value to the file at once instead of at some later point. The comparison that
    // follows shows that the configuration really sees the new address before a test depends on
    // it.
    settings.sync();
    QCOMPARE(KXConfiger::instance()->getValue(QStringLiteral("KxpUrl")), url);
}

// The fake's canned reply of every operation path fits the operation's body.
// Runs before the tests that put replies of their own on the paths.
void tst_ApiServiceOperations2::cannedReplies_data()
{
    // QTest finds a data function by its name, so this one passes on the rows of operations().
    // cannedReplies() fetches just the call and the path from them and leaves the other columns
    // unread.
    operations_data();
}

void tst_ApiServiceOperations2::cannedReplies()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QVERIFY(m_fake.reset());

    const Outcome outcome = call(false);

    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    // Exactly one request, so a repeated attempt or an additional query made by the operation
    // fails the row.
    QCOMPARE(sent.size(), 1);
    // The rows hold their paths without the leading slash, which is added here and in
    // operations().
    QCOMPARE(sent.first().path, QLatin1Char('/') + path);
    QVERIFY2(outcome.success, qPrintable(outcome.returnMsg));
}

// One row per operation and per conditional key, present and absent: the
// path, the "param" object sent (keys sorted at every level), the envelope's
// top-level members beyond the usual ones, and for single-value replies the
// value read from the canned "result".
void tst_ApiServiceOperations2::operations_data()
{
    // The columns param and extras describe the request. The column result is input: operations()
    // places it in the fake's reply, and body is the value expected to be read back out of it.
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("extras");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QVariant>("body");

    const QVariant none;
    // Customer service and quick replies.
    QTest::newRow("getServiceChatRoomId")
            << op<QString>([](auto *s, auto *r) { s->getServiceChatRoomId(r); })
            << "trv2/cs001" << "{}" << "{}" << R"({"roomId":"R1"})" << QVariant(QStringLiteral("R1"));
    // The key is missing from a successful result. That is no failure: the call still succeeds and
    // the body is an empty text.
    QTest::newRow("getServiceChatRoomId, none yet")
            << op<QString>([](auto *s, auto *r) { s->getServiceChatRoomId(r); })
            << "trv2/cs001" << "{}" << "{}" << "{}" << QVariant(QString());
    QTest::newRow("createServiceChartRoom")
            << op<void *>([](auto *s, auto *r) { s->createServiceChartRoom(QStringLiteral("R2"), r); })
            << "trv2/cs002" << R"({"roomId":"R2"})" << "{}" << "{}" << none;
    // The group id selects the path. Zero and, in the next row, -1 both mean the organisation and
    // go to cs003 without parameters; the 7 in the row after that goes to gpcs003 as grpId.
    QTest::newRow("getServiceStaff, organisation")
            << op<ServiceRespBody>([](auto *s, auto *r) { s->getServiceStaff(0, r); })
            << "trv2/cs003" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getServiceStaff, negative group")
            << op<ServiceRespBody>([](auto *s, auto *r) { s->getServiceStaff(-1, r); })
            << "trv2/cs003" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getServiceStaff, business group")
            << op<ServiceRespBody>([](auto *s, auto *r) { s->getServiceStaff(7, r); })
            << "trv2/gpcs003" << R"({"grpId":7})" << "{}" << "{}" << none;
    // The reply names another room than the request: R3 is handed in and R4 comes back. A body
    // that merely echoed the argument would fail.
    QTest::newRow("transferCustomer")
            << op<QString>([](auto *s, auto *r) { s->transferCustomer(QStringLiteral("R3"), 12, r); })
            << "trv2/cs005" << R"({"roomId":"R3","toUserId":12})" << "{}" << R"({"roomId":"R4"})"
            << QVariant(QStringLiteral("R4"));
    QTest::newRow("quitServiceChatRoom")
            << op<void *>([](auto *s, auto *r) { s->quitServiceChatRoom(QStringLiteral("R3"), r); })
            << "trv2/cs008" << R"({"roomId":"R3"})" << "{}" << "{}" << none;
    QTest::newRow("getTransferStaffList")
            << op<ServiceStaffListBody>([](auto *s, auto *r) { s->getTransferStaffList(r); })
            << "trv2/cs009" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getServiceSessionList")
            << op<ServiceSessionListBody>([](auto *s, auto *r) { s->getServiceSessionList(r); })
            << "trv2/cs011" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getGroupServiceChatRoomId")
            << op<QString>([](auto *s, auto *r) { s->getGroupServiceChatRoomId(5, r); })
            << "trv2/gpcs001" << R"({"grpId":5})" << "{}" << R"({"roomId":"G1"})" << QVariant(QStringLiteral("G1"));
    QTest::newRow("createGroupServiceChartRoom")
            << op<void *>([](auto *s, auto *r) { s->createGroupServiceChartRoom(5, QStringLiteral("G2"), r); })
            << "trv2/gpcs002" << R"({"grpId":5,"roomId":"G2"})" << "{}" << "{}" << none;
    QTest::newRow("getGroupServiceStaff")
            << op<ServiceRespBody>([](auto *s, auto *r) { s->getGroupServiceStaff(7, r); })
            << "trv2/gpcs003" << R"({"grpId":7})" << "{}" << "{}" << none;
    // The reply carries a roomId here as well, but the response type is void *, so the value is
    // ignored and the call still has to succeed.
    QTest::newRow("groupTransferCustomer, no body read")
            << op<void *>([](auto *s, auto *r) { s->groupTransferCustomer(QStringLiteral("G3"), 12, 5, r); })
            << "trv2/gpcs005" << R"({"grpId":5,"roomId":"G3","toUserId":12})" << "{}" << R"({"roomId":"G4"})"
            << none;
    QTest::newRow("quitGroupServiceChatRoom")
            << op<void *>([](auto *s, auto *r) { s->quitGroupServiceChatRoom(QStringLiteral("G3"), 5, r); })
            << "trv2/gpcs008" << R"({"grpId":5,"roomId":"G3"})" << "{}" << "{}" << none;
    QTest::newRow("getGroupTransferStaffList")
            << op<GroupServiceStaffInfoListBody>([](auto *s, auto *r) { s->getGroupTransferStaffList(5, r); })
            << "trv2/gpcs009" << R"({"grpId":5})" << "{}" << "{}" << none;
    // Paging travels in the envelope beside param, which is why it appears in the extras column.
    // The overload without page arguments still sends both members, as empty texts, whereas the
    // one in the next row sends the numbers 2 and 20.
    QTest::newRow("getQuickReplyList, empty paging texts and keyword")
            << op<QuickReplyBody>([](auto *s, auto *r) { s->getQuickReplyList(QString(), r); })
            << "trv2/cs012" << R"({"keyword":""})" << R"({"pageno":"","pagesize":""})" << "{}" << none;
    QTest::newRow("getQuickReplyList, one page")
            << op<QuickReplyBody>([](auto *s, auto *r) { s->getQuickReplyList(2, 20, QStringLiteral("hi"), r); })
            << "trv2/cs012" << R"({"keyword":"hi"})" << R"({"pageno":2,"pagesize":20})" << "{}" << none;
    // An empty list is sent as [] and not left out.
    QTest::newRow("updateQuickReplyList, none used")
            << op<void *>([](auto *s, auto *r) { s->updateQuickReplyList(QuickReplyFrequencyBody(), r); })
            << "trv2/cs013" << R"({"replyList":[]})" << "{}" << "{}" << none;
    // Ids 4 and 2 stand in descending order so that sorting by id would show. The second entry has
    // count 0 and is still sent.
    QTest::newRow("updateQuickReplyList, in list order")
            << op<void *>([](auto *s, auto *r) { s->updateQuickReplyList(frequencies({{4, 3}, {2, 0}}), r); })
            << "trv2/cs013" << R"({"replyList":[{"count":3,"id":4},{"count":0,"id":2}]})" << "{}" << "{}" << none;

    // Business groups, unions, announcements and news.
    QTest::newRow("getBusinessGroupList")
            << op<BusinessGroupBody>([](auto *s, auto *r) { s->getBusinessGroupList(r); })
            << "trv2/gis006" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getManagerBusiGroupList")
            << op<BusinessGroupBody>([](auto *s, auto *r) { s->getManagerBusiGroupList(r); })
            << "trv2/grpvs001" << "{}" << "{}" << "{}" << none;
    QTest::newRow("AddSearchBusinessGroup")
            << op<BusinessGroupBody>([](auto *s, auto *r) { s->AddSearchBusinessGroup(QStringLiteral("parts"), r); })
            << "trv2/gis007" << R"({"queryKey":"parts"})" << "{}" << "{}" << none;
    QTest::newRow("ApplyBusinessGroup")
            << op<void *>([](auto *s, auto *r) { s->ApplyBusinessGroup(3, 1, r); })
            << "trv2/gis008" << R"({"grpId":3,"type":1})" << "{}" << "{}" << none;
    QTest::newRow("getBusinessGroupDetail")
            << op<BusinessGroupDetailBody>([](auto *s, auto *r) { s->getBusinessGroupDetail(3, 1, 0, 1, r); })
            << "trv2/gis001" << R"({"grpId":3,"queryObserver":1,"querySellerMode":0,"querySetting":1})" << "{}"
            << "{}" << none;
    // The empty search text is sent as it is, unlike the empty keyword of getLatestNewsList, which
    // is left out.
    QTest::newRow("getBusiGroupMembers")
            << op<BusiGroupMembersBody>([](auto *s, auto *r) { s->getBusiGroupMembers(3, QString(), 1, r); })
            << "trv2/gis013" << R"({"grpId":3,"queryKey":"","querySell":1})" << "{}" << "{}" << none;
    // The first four arguments are all different, so each expected key proves which one it came
    // from: group 3, organisation 4, user 5, inviting employee 6. A swap of two neighbouring
    // integers would compile without complaint.
    QTest::newRow("agreeJoinBusiGroup")
            << op<int>([](auto *s, auto *r) { s->agreeJoinBusiGroup(3, 4, 5, 6, 1, r); })
            << "trv2/gis016" << R"({"createOrganId":4,"createUserId":5,"grpId":3,"inviteEmpId":6,"type":1})"
            << "{}" << R"({"status":2})" << QVariant(2);
    // Without the key the integer body is 0 and the call succeeds, so a caller cannot tell a
    // missing status from a status of 0.
    QTest::newRow("agreeJoinBusiGroup, no status")
            << op<int>([](auto *s, auto *r) { s->agreeJoinBusiGroup(3, 4, 5, 6, 1, r); })
            << "trv2/gis016" << R"({"createOrganId":4,"createUserId":5,"grpId":3,"inviteEmpId":6,"type":1})"
            << "{}" << "{}" << QVariant(0);
    QTest::newRow("getGroupAgreementStatus")
            << op<GroupAgreementStatus>([](auto *s, auto *r) { s->getGroupAgreementStatus(3, r); })
            << "trv2/gis017" << R"({"grpId":3})" << "{}" << "{}" << none;
    QTest::newRow("getLatestBusiGroupAgreement")
            << op<GroupAgreementsBody>([](auto *s, auto *r) { s->getLatestBusiGroupAgreement(3, r); })
            << "trv2/grpagree006" << R"({"grpId":3})" << "{}" << "{}" << none;
    QTest::newRow("getBusiGroupAgreement")
            << op<GroupAgreementBody>([](auto *s, auto *r) { s->getBusiGroupAgreement(3, 9, r); })
            << "trv2/grpagree003" << R"({"grpId":3,"id":9})" << "{}" << "{}" << none;
    QTest::newRow("agreeBusiGroupAgreement")
            << op<void *>([](auto *s, auto *r) { s->agreeBusiGroupAgreement(3, r); })
            << "trv2/grpagree007" << R"({"grpId":3})" << "{}" << "{}" << none;
    // Follows the argument order through to the keys: after the two organisations and the content
    // come the order number, busiType 0, isNew 1, strictSelect 0 and the return number. The zeros
    // and empty texts are all expected in the request.
    QTest::newRow("addBusiGroupComplain, empty numbers and texts still sent")
            << op<void *>([](auto *s, auto *r) {
                   s->addBusiGroupComplain(3, 10, 11, QStringLiteral("late"), QString(), 0, 1, 0, QString(), r);
               })
            << "trv2/gcpt001"
            << R"({"busiType":0,"content":"late","fromOrganId":10,"grpId":3,"isNew":1,"orderSN":"",)"
               R"("returnGoodsSN":"","strictSelect":0,"toOrganId":11})"
            << "{}" << "{}" << none;
    // The flags are reversed against the row above, isNew from 1 to 0 and strictSelect from 0 to
    // 1, so neither can be a fixed value or be exchanged with the other unnoticed.
    QTest::newRow("addBusiGroupComplain, about an order and a return")
            << op<void *>([](auto *s, auto *r) {
                   s->addBusiGroupComplain(3, 10, 11, QStringLiteral("x"), QStringLiteral("SO1"), 2, 0, 1,
                                           QStringLiteral("RG1"), r);
               })
            << "trv2/gcpt001"
            << R"({"busiType":2,"content":"x","fromOrganId":10,"grpId":3,"isNew":0,"orderSN":"SO1",)"
               R"("returnGoodsSN":"RG1","strictSelect":1,"toOrganId":11})"
            << "{}" << "{}" << none;
    QTest::newRow("getGrpAnnouncementList")
            << op<GrpAdBody>([](auto *s, auto *r) { s->getGrpAnnouncementList(3, r); })
            << "trv2/grpad306" << R"({"grpId":3})" << "{}" << "{}" << none;
    // Takes the group first and the announcement second. getBusiGroupAnnouncement in the next row
    // takes them the other way round, yet both have to produce the same path and the same
    // parameters. Mind the order when replacing one call by the other.
    QTest::newRow("getGrpAnnouncementDetail")
            << op<GrpAdDetail>([](auto *s, auto *r) { s->getGrpAnnouncementDetail(3, 8, r); })
            << "trv2/grpad307" << R"({"grpId":3,"id":8})" << "{}" << "{}" << none;
    QTest::newRow("getBusiGroupAnnouncement, announcement id first")
            << op<BusiGroupAdBody>([](auto *s, auto *r) { s->getBusiGroupAnnouncement(8, 3, r); })
            << "trv2/grpad307" << R"({"grpId":3,"id":8})" << "{}" << "{}" << none;
    QTest::newRow("getAnnouncementList")
            << op<AnnouncementBody>([](auto *s, auto *r) { s->getAnnouncementList(r); })
            << "trv2/oats001" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getAnnouncementDetail")
            << op<AnnouncementDetail>([](auto *s, auto *r) { s->getAnnouncementDetail(8, r); })
            << "trv2/oats002" << R"({"id":8})" << "{}" << "{}" << none;
    // Zeros are sent for aID and time, but an empty keyword drops its key altogether. The next row
    // shows the key present.
    QTest::newRow("getLatestNewsList, no keyword")
            << op<NewsListBody>([](auto *s, auto *r) { s->getLatestNewsList(0, 0, QString(), r); })
            << "trv2/oas008" << R"({"aID":0,"time":0})" << "{}" << "{}" << none;
    QTest::newRow("getLatestNewsList, time is the second argument")
            << op<NewsListBody>([](auto *s, auto *r) { s->getLatestNewsList(5, 9, QStringLiteral("brake"), r); })
            << "trv2/oas008" << R"({"aID":5,"keyWord":"brake","time":9})" << "{}" << "{}" << none;
    QTest::newRow("HasLatestNews")
            << op<LatestNews>([](auto *s, auto *r) { s->HasLatestNews(1700, r); })
            << "trv2/oas016" << R"({"time":1700})" << "{}" << "{}" << none;
    // The body is a bool, so the expected value is a QVariant(true) and not the number 1. The row
    // after this one shows that a missing flag reads as false.
    QTest::newRow("isUnionObserver")
            << op<bool>([](auto *s, auto *r) { s->isUnionObserver(4, r); })
            << "trv2/uos004" << R"({"unionId":4})" << "{}" << R"({"observer":true})" << QVariant(true);
    QTest::newRow("isUnionObserver, no flag")
            << op<bool>([](auto *s, auto *r) { s->isUnionObserver(4, r); })
            << "trv2/uos004" << R"({"unionId":4})" << "{}" << "{}" << QVariant(false);

    // Catalogues and industries.
    QTest::newRow("getAreas")
            << op<AreaBody>([](auto *s, auto *r) { s->getAreas(2, 110000, r); })
            << "lun/are001" << R"({"grade":2,"parentID":110000})" << "{}" << "{}" << none;
    // The arguments run from province to area: 1, 2, 3 become provinceID, cityID and areaID. The
    // expected text lists them in reverse just because of the sorted keys.
    QTest::newRow("getLocationCityList")
            << op<LocationCityBody>([](auto *s, auto *r) { s->getLocationCityList(1, 2, 3, r); })
            << "lun/are006" << R"({"areaID":3,"cityID":2,"provinceID":1})" << "{}" << "{}" << none;
    QTest::newRow("getAllBrands")
            << op<BrandsBody>([](auto *s, auto *r) { s->getAllBrands(r); })
            << "lun/car001" << "{}" << "{}" << "{}" << none;
    // Two overloads with different paths: with a brand the request goes to car003, without one to
    // car012 and with no parameters.
    QTest::newRow("getMakers, of a brand")
            << op<MakersBody>([](auto *s, auto *r) { s->getMakers(3, r); })
            << "lun/car003" << R"({"brandID":3})" << "{}" << "{}" << none;
    QTest::newRow("getMakers, all")
            << op<MakersBody>([](auto *s, auto *r) { s->getMakers(r); })
            << "lun/car012" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getCarPics")
            << op<CarPicBody>([](auto *s, auto *r) { s->getCarPics(6, r); })
            << "lun/car007" << R"({"modelID":6})" << "{}" << "{}" << none;
    // The id is handed in as text and stays text in the request, "42" with its quotes. Converting
    // it to a number would change what is sent and fail the row.
    QTest::newRow("getSeries, maker id as text")
            << op<SeriesListBody>([](auto *s, auto *r) { s->getSeries(QStringLiteral("42"), r); })
            << "lun/car013" << R"({"makeID":"42"})" << "{}" << "{}" << none;
    QTest::newRow("getCategories")
            << op<GCategoryListBody>([](auto *s, auto *r) { s->getCategories(0, r); })
            << "lun/gca001" << R"({"parentID":0})" << "{}" << "{}" << none;
    QTest::newRow("getMyCategories")
            << op<MyCategoryBody>([](auto *s, auto *r) { s->getMyCategories(r); })
            << "lun/gca011" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getCategoryList, empty keyword sent")
            << op<CategoryBody>([](auto *s, auto *r) { s->getCategoryList(0, QString(), r); })
            << "lun/gca033" << R"({"keyWord":"","parentID":0})" << "{}" << "{}" << none;
    QTest::newRow("getIndsList")
            << op<IndExtBody>([](auto *s, auto *r) { s->getIndsList(r); })
            << "trv2/inds001" << "{}" << "{}" << "{}" << none;
    QTest::newRow("getIndustryList")
            << op<IndustryBody>([](auto *s, auto *r) { s->getIndustryList(5, r); })
            << "trv2/inds002" << R"({"indId":5})" << "{}" << "{}" << none;
    // Path and parameters equal those of getIndustryList. Just the type the reply is read into
    // differs, so a change to the shared request concerns both operations.
    QTest::newRow("getIndustryCategory, the same request")
            << op<IndustryCategoryBody>([](auto *s, auto *r) { s->getIndustryCategory(5, r); })
            << "trv2/inds002" << R"({"indId":5})" << "{}" << "{}" << none;

    // Offline customers, inquiries, stores and payment accounts.
    QTest::newRow("getOfflineOrganDetail")
            << op<OfflineOrganBody>([](auto *s, auto *r) {
                   s->getOfflineOrganDetail(QStringLiteral("Acme"), QStringLiteral("010-1"), r);
               })
            << "trv2/grpos005" << R"({"organName":"Acme","telephone":"010-1"})" << "{}" << "{}" << none;
    // The zeros for type, province, city and district mean no filter and drop their keys, as does
    // the empty keyword. The group id is kept, and the page numbers go into the envelope.
    QTest::newRow("getCimOrganList, group only")
            << op<CimOrganBody>([](auto *s, auto *r) { s->getCimOrganList(1, 10, QString(), 0, 7, 0, 0, 0, r); })
            << "trv2/cim006" << R"({"groupId":7})" << R"({"pageno":1,"pagesize":10})" << "{}" << none;
    // Negative filters are treated like zero and left out. The group follows another rule: its 0
    // is sent, since the key is present whatever its value.
    QTest::newRow("getCimOrganList, negative filters left out, group 0 sent")
            << op<CimOrganBody>([](auto *s, auto *r) { s->getCimOrganList(2, 10, QString(), -1, 0, -1, -2, -3, r); })
            << "trv2/cim006" << R"({"groupId":0})" << R"({"pageno":2,"pagesize":10})" << "{}" << none;
    // Fixes the order of the integers: after the keyword come type 2, group 7, province 11, city
    // 12 and district 13, each with a number of its own.
    QTest::newRow("getCimOrganList, every filter")
            << op<CimOrganBody>([](auto *s, auto *r) {
                   s->getCimOrganList(1, 20, QStringLiteral("acme"), 2, 7, 11, 12, 13, r);
               })
            << "trv2/cim006" << R"({"city":12,"district":13,"groupId":7,"keyWord":"acme","province":11,"type":2})"
            << R"({"pageno":1,"pagesize":20})" << "{}" << none;
    // Every filter is decided by its own value; the district is sent although the province and
    // city above it are 0.
    QTest::newRow("getCimOrganList, district without province")
            << op<CimOrganBody>([](auto *s, auto *r) { s->getCimOrganList(1, 10, QString(), 0, 7, 0, 0, 13, r); })
            << "trv2/cim006" << R"({"district":13,"groupId":7})" << R"({"pageno":1,"pagesize":10})" << "{}"
            << none;
    // The group id follows the district in the argument list and is sent even when it is 0.
    QTest::newRow("addCimOrgan, group always")
            << op<CimOrganBody>([](auto *s, auto *r) {
                   s->addCimOrgan(QStringLiteral("Acme"), QStringLiteral("138"), QStringLiteral("desc"), 11, 12, 13, 0,
                                  QStringLiteral("Li"), QStringLiteral("Road 1"), r);
               })
            << "trv2/cim001"
            << R"({"address":"Road 1","city":12,"describe":"desc","district":13,"groupId":0,"linkMan":"Li",)"
               R"("organName":"Acme","phone":"138","province":11})"
            << "{}" << "{}" << none;
    // Takes the id of an existing customer first and has no group argument, so no groupId appears.
    // Zeros and empty texts are sent here, unlike in getCimOrganList: an edit has to be able to
    // clear a field.
    QTest::newRow("modifyCimOrgan, no group")
            << op<CimOrganBody>([](auto *s, auto *r) {
                   s->modifyCimOrgan(9, QStringLiteral("Acme"), QStringLiteral("138"), QString(), 0, 0, 0, QString(),
                                     QString(), r);
               })
            << "trv2/cim004"
            << R"({"address":"","city":0,"describe":"","district":0,"id":9,"linkMan":"","organName":"Acme",)"
               R"("phone":"138","province":0})"
            << "{}" << "{}" << none;
    QTest::newRow("delCimOrgan")
            << op<void *>([](auto *s, auto *r) { s->delCimOrgan(9, r); })
            << "trv2/cim005" << R"({"id":9})" << "{}" << "{}" << none;
    // The group is left out at 0 while the empty state is sent. The times need 64 bits:
    // 1700000000000 is far above the 32-bit limit, yet below 2^53, so it passes through a JSON
    // number without losing a digit.
    QTest::newRow("getInqInfoFromRoomid, no group, empty state")
            << op<InquiryInfoBody>([](auto *s, auto *r) {
                   s->getInqInfoFromRoomid(QStringLiteral("room1"), 0, QString(), 1, Q_INT64_C(1700000000000),
                                           Q_INT64_C(1700086400000), r);
               })
            << "oc2/iqm001"
            << R"({"endTime":1700086400000,"inqState":"","roomID":"room1","scope":1,"startTime":1700000000000})"
            << "{}" << "{}" << none;
    QTest::newRow("getInqInfoFromRoomid, in a group")
            << op<InquiryInfoBody>([](auto *s, auto *r) {
                   s->getInqInfoFromRoomid(QStringLiteral("room1"), 3, QStringLiteral("open"), 2, 10, 20, r);
               })
            << "oc2/iqm001" << R"({"endTime":20,"grpId":3,"inqState":"open","roomID":"room1","scope":2,"startTime":10})"
            << "{}" << "{}" << none;
    // The key is roomid, whereas getInqInfoFromRoomid sends roomID. JSON keys are case-sensitive,
    // so the two spellings are not interchangeable.
    QTest::newRow("getSPInfoFromRoomid, lower-case key")
            << op<SPInfo>([](auto *s, auto *r) { s->getSPInfoFromRoomid(QStringLiteral("room1"), r); })
            << "oc2/iqm012" << R"({"roomid":"room1"})" << "{}" << "{}" << none;
    QTest::newRow("getStoreManageStatus")
            << op<StoreManage>([](auto *s, auto *r) { s->getStoreManageStatus(21, 100, r); })
            << "trv2/odss007" << R"({"id":21,"status":100})" << "{}" << "{}" << none;
    // type and ctype are separate parameters of different kinds: the 1 is sent as a number, the
    // "1" as text. The organisation's key is toOrganID here but toOrganId in getAccountInfoList
    // below.
    QTest::newRow("createPayAccount")
            << op<AccountInfo>([](auto *s, auto *r) {
                   s->createPayAccount(4, QStringLiteral("ICBC"), QStringLiteral("6222"), 1, QStringLiteral("Acme Ltd"),
                                       QStringLiteral("1"), r);
               })
            << "oc2/bpfs011"
            << R"({"accountInfo":"ICBC","accountName":"Acme Ltd","accountNo":"6222","ctype":"1","toOrganID":4,"type":1})"
            << "{}" << "{}" << none;
    QTest::newRow("getAccountInfoList")
            << op<AccountInfoBody>([](auto *s, auto *r) { s->getAccountInfoList(4, r); })
            << "oc2/bpfs014" << R"({"toOrganId":4})" << "{}" << "{}" << none;
    QTest::newRow("delPayAccount")
            << op<void *>([](auto *s, auto *r) { s->delPayAccount(30, r); })
            << "oc2/bpfs013" << R"({"id":30})" << "{}" << "{}" << none;

    // The version query of the back end: the configured code, not the argument.
    QTest::newRow("upgradeClient")
            << op<AppVersionBody>([](auto *s, auto *r) { s->upgradeClient(QStringLiteral("PC_TRV"), 7, r); })
            << "trv2-self/sys901" << QStringLiteral(R"({"appCode":"PC_TRV","versionCode":%1})").arg(kVersionCode)
            << "{}" << "{}" << none;
}

// Sends each row's call twice, once per edition, against a successful reply built from the row.
// The request is taken apart member by member until just the row's extras are left, and then the
// filled response is compared.
void tst_ApiServiceOperations2::operations()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(QString, param);
    QFETCH(QString, extras);
    QFETCH(QString, result);
    QFETCH(QVariant, body);
    const QString route = QLatin1Char('/') + path;
    // A result of {"roomId":"R1"} becomes
    // {"retCode":"200","retMsg":"ok","result":{"roomId":"R1"}}. The route is set once and serves
    // both passes of the loop, because reset() leaves it in place.
    QVERIFY(m_fake.setRoute(route, KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200","retMsg":"ok","result":%1})").arg(result)));

    // Every edition sends the same path and parameters; only the envelope
    // gains the single group's id.
    for (const bool singleGroup : {false, true}) {
        // The flag and the group id live in two singletons and are switched together.
        TRV::RunConfig::instance()->setSingleGroup(singleGroup);
        KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("9") : QString());
        QVERIFY(m_fake.reset());

        const Outcome outcome = call(false);

        const QList<KXJsonApiFake::Request> sent = m_fake.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().path, route);
        QJsonObject envelope = parse(sent.first().body);
        // take() hands out a member and removes it, so every member checked here is gone by the
        // time the remainder is compared.
        QCOMPARE(compact(envelope.take(QStringLiteral("param")).toObject()), param);
        QCOMPARE(envelope.take(QStringLiteral("accessToken")).toString(), QLatin1String(kToken));
        QCOMPARE(envelope.take(QStringLiteral("organId")).toInt(), 5);
        QCOMPARE(envelope.take(QStringLiteral("userId")).toInt(), 7);
        QCOMPARE(envelope.take(QStringLiteral("channel")).toString(), QStringLiteral("PC"));
        QVERIFY(envelope.take(QStringLiteral("reqSeq")).toString().startsWith(QLatin1Char('S')));
        // Taking a key that is absent gives an undefined value, which tells "not sent" apart from
        // a group id of 0. Only the single-group pass may have the member.
        const QJsonValue group = envelope.take(QStringLiteral("grpId"));
        QCOMPARE(group.isUndefined(), !singleGroup);
        if (singleGroup)
            QCOMPARE(group.toInt(), 9);
        // Whatever the checks above did not remove has to match the extras exactly. For most rows
        // that is {}; for the paged ones it is the page number and size.
        QCOMPARE(compact(envelope), extras);

        QVERIFY2(outcome.success, qPrintable(outcome.errorMsg));
        QCOMPARE(outcome.returnCode, QStringLiteral("200"));
        QCOMPARE(outcome.returnMsg, QStringLiteral("ok"));
        // For operations without a single value both sides are invalid variants and compare equal,
        // so such rows check nothing about the body here.
        QCOMPARE(outcome.body, body);
    }
}

// The operations that answer with one value read it from a carrier response
// of their own, which is never quiet.
void tst_ApiServiceOperations2::singleValueReplies_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("returnCode");
    QTest::addColumn<QString>("returnMsg"); // ending in ",": a prefix
    QTest::addColumn<QVariant>("body");
    // How many times the service is expected to emit setReturnMessage during the call.
    QTest::addColumn<int>("announced");

    // One failed reply for two operations: it holds roomId, status and observer at once. All three
    // values differ from the defaults, so a value taken from a failed reply would show in the
    // body.
    const QString failed = QStringLiteral(R"({"retCode":"500","retMsg":"A","errMsg":"B","result":{"roomId":"R9",)"
                                          R"("status":3,"observer":true}})");
    // The message is put together from both texts of the reply, retMsg "A" and errMsg "B" giving
    // "AB". The caller asked for quiet, but the signal is still expected once, as the carrier has
    // a setting of its own.
    QTest::newRow("transferCustomer, failed reply: no body, reported although quiet")
            << op<QString>([](auto *s, auto *r) { s->transferCustomer(QStringLiteral("R3"), 12, r); })
            << "trv2/cs005" << KXJsonApiFake::Json << failed << false << "500" << "AB" << QVariant(QString()) << 1;
    QTest::newRow("agreeJoinBusiGroup, failed reply: no body")
            << op<int>([](auto *s, auto *r) { s->agreeJoinBusiGroup(3, 4, 5, 6, 1, r); })
            << "trv2/gis016" << KXJsonApiFake::Json << failed << false << "500" << "AB" << QVariant(0) << 1;
    // Text where a number belongs reads as 0 and does not make the call fail. The signal is
    // expected for this successful reply too, so it is not a sign of an error.
    QTest::newRow("agreeJoinBusiGroup, status that is no number")
            << op<int>([](auto *s, auto *r) { s->agreeJoinBusiGroup(3, 4, 5, 6, 1, r); })
            << "trv2/gis016" << KXJsonApiFake::Json << R"({"retCode":"200","result":{"status":"x"}})" << true
            << "200" << "" << QVariant(0) << 1;
    // With an empty reply there is no return code, and the text about it arrives as the return
    // message. The signal stays out, unlike for the replies that were delivered.
    QTest::newRow("isUnionObserver, no reply: false")
            << op<bool>([](auto *s, auto *r) { s->isUnionObserver(4, r); })
            << "trv2/uos004" << KXJsonApiFake::Empty << QString() << false << "" << "接口未返回任何结果"
            << QVariant(false) << 0;
    // The back end reported 200, but a list cannot be read as the expected object. The code is
    // kept, success is withdrawn and the conversion error stands in for the message.
    QTest::newRow("getGroupServiceChatRoomId, result of the wrong kind")
            << op<QString>([](auto *s, auto *r) { s->getGroupServiceChatRoomId(5, r); })
            << "trv2/gpcs001" << KXJsonApiFake::Json << R"({"retCode":"200","result":["R1"]})" << false << "200"
            << "QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！" << QVariant(QString())
            << 1;
}

void tst_ApiServiceOperations2::singleValueReplies()
{
    QFETCH(Call, call);
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(bool, success);
    QFETCH(QString, returnCode);
    QFETCH(QString, returnMsg);
    QFETCH(QVariant, body);
    QFETCH(int, announced);
    QVERIFY(m_fake.setRoute(QLatin1Char('/') + path, behaviour, reply));
    // Created after the route is set and before the call, so it counts the signals of this one
    // operation.
    QSignalSpy spy(ApiService::instance(), &ApiService::setReturnMessage);

    // Quiet is requested in every row; the rows that still expect a signal show that the request
    // does not reach the carrier.
    const Outcome outcome = call(true);

    QCOMPARE(outcome.success, success);
    QCOMPARE(outcome.returnCode, returnCode);
    QCOMPARE(outcome.returnMsg, returnMsg);
    QCOMPARE(outcome.body, body);
    QCOMPARE(spy.count(), announced);
}

void tst_ApiServiceOperations2::updateOsType_data()
{
    QTest::addColumn<bool>("webPackage");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("osType");

    // The product name is an argument, so the XP rule can be tested on any machine. The search for
    // XP ignores letter case, as the second row shows, and the package flag outweighs it: a
    // web-page package is "PHP" even on XP.
    QTest::newRow("client on XP") << false << "Windows XP" << "PC-XP";
    QTest::newRow("client, XP in any letter case") << false << "windows xP Professional" << "PC-XP";
    QTest::newRow("client elsewhere") << false << "Debian GNU/Linux 12 (bookworm)" << "PC";
    QTest::newRow("web-page package on XP") << true << "Windows XP" << "PHP";
    QTest::newRow("web-page package elsewhere") << true << "Windows 10" << "PHP";
}

void tst_ApiServiceOperations2::updateOsType()
{
    QFETCH(bool, webPackage);
    QFETCH(QString, productName);
    QFETCH(QString, osType);
    QCOMPARE(ApiService::updateOsType(webPackage, productName), osType);
}

void tst_ApiServiceOperations2::updateRequest_data()
{
    QTest::addColumn<bool>("webPackage");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("body");

    // The client's type depends on the machine running the test, so the expected text asks
    // updateOsType() for it; that function's own rules are covered by updateOsType() above.
    QTest::newRow("client")
            << false << "3.1.0"
            << QStringLiteral(R"({"h":{"appcode":"TRV","appversion":"3.1.0","ostype":"%1"},"p":{}})")
                       .arg(ApiService::updateOsType(false, QSysInfo::prettyProductName()));
    // The package changes three things against the client: the application code gains _PHP, the
    // version is a date-like number, and the system type is fixed.
    QTest::newRow("web-page package")
            << true << "20240101" << R"({"h":{"appcode":"TRV_PHP","appversion":"20240101","ostype":"PHP"},"p":{}})";
}

void tst_ApiServiceOperations2::updateRequest()
{
    QFETCH(bool, webPackage);
    QFETCH(QString, version);
    QFETCH(QString, body);

    ApiResponse<AppUpdateInfo> response;
    // No route is set here, so the success checked at the end depends on the fake's canned update
    // reply.
    ApiService::instance()->getAppUpdateInfo(webPackage, version, &response);

    // The update service's own form, exactly: no token, sequence or channel.
    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().path, QLatin1String(kUpdatePath));
    // Compared as raw text and not as parsed JSON, so the order of the keys and the absence of
    // blanks are part of what is checked.
    QCOMPARE(sent.first().body, body);
    // The body is already compared in full; the token could otherwise still travel in a header.
    for (const QVariant &header : sent.first().headers)
        QVERIFY(!header.toString().contains(QLatin1String(kToken)));
    QVERIFY(response.isSuccess());
}

void tst_ApiServiceOperations2::updateReply_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("returnMsg");
    QTest::addColumn<QString>("errorMsg"); // ending in ",": a prefix
    QTest::addColumn<QString>("versionName");
    QTest::addColumn<int>("forced");

    // A complete record shared by several rows. Its isforcible of 1 also tells updateReply() that
    // the row expects the full record.
    const QString record = QStringLiteral(R"("p":{"versionname":"3.2","downloadpath":"http://d/full.exe",)"
                                          R"("partdownloadpath":"http://d/part.zip","description":"fix",)"
                                          R"("isforcible":1})");
    // The status in c counts as success when it is "0" as text or 0 as a number. The rows after
    // this one show that "00", " 0" and a missing status do not, so the text is compared and not
    // converted to a number first.
    QTest::newRow("status as text") << KXJsonApiFake::Json << QStringLiteral(R"({"c":"0","m":"ok",%1})").arg(record)
                                    << true << "ok" << "" << "3.2" << 1;
    QTest::newRow("status as number") << KXJsonApiFake::Json << QStringLiteral(R"({"c":0,%1})").arg(record) << true
                                      << "" << "" << "3.2" << 1;
    // A failed status does not keep the record from being read: version 3.2 is expected in the
    // body all the same. Callers have to look at isSuccess() and not at whether the body is
    // filled.
    QTest::newRow("status 00") << KXJsonApiFake::Json << QStringLiteral(R"({"c":"00","m":"bad",%1})").arg(record)
                               << false << "bad" << "" << "3.2" << 1;
    QTest::newRow("status with a blank") << KXJsonApiFake::Json << R"({"c":" 0"})" << false << "" << "" << "" << 0;
    QTest::newRow("no status") << KXJsonApiFake::Json << QStringLiteral(R"({"m":"x",%1})").arg(record) << false
                               << "x" << "" << "3.2" << 1;
    // A refusal by the service puts its text into the return message and leaves the error message
    // empty.
    QTest::newRow("refused by the service") << KXJsonApiFake::Json << R"({"c":"1","m":"no update"})" << false
                                            << "no update" << "" << "" << 0;
    // A successful status without a record, or with a null one, is accepted and leaves the body at
    // its defaults.
    QTest::newRow("no record") << KXJsonApiFake::Json << R"({"c":"0"})" << true << "" << "" << "" << 0;
    QTest::newRow("null record") << KXJsonApiFake::Json << R"({"c":"0","p":null})" << true << "" << "" << "" << 0;
    // A record that cannot be converted turns the status "0" into a failure. The conversion text
    // replaces the service's "ok" and appears in both messages.
    QTest::newRow("record of the wrong kind")
            << KXJsonApiFake::Json << R"({"c":"0","m":"ok","p":"3.2"})" << false
            << "QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！"
            << "QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！" << "" << 0;
    QTest::newRow("record that is a list")
            << KXJsonApiFake::Json << R"({"c":"0","p":[1]})" << false
            << "QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！"
            << "QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！" << "" << 0;
    // When no usable JSON arrives, the text goes into the error message alone and the return
    // message stays empty.
    QTest::newRow("empty reply") << KXJsonApiFake::Empty << QString() << false << "" << "接口未返回任何结果" << ""
                                 << 0;
    QTest::newRow("not json") << KXJsonApiFake::Text << "<html>502</html>" << false << "" << "接口返回解析失败,"
                              << "" << 0;
}

void tst_ApiServiceOperations2::updateReply()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(bool, success);
    QFETCH(QString, returnMsg);
    QFETCH(QString, errorMsg);
    QFETCH(QString, versionName);
    QFETCH(int, forced);
    QVERIFY(m_fake.setRoute(QLatin1String(kUpdatePath), behaviour, reply));
    QSignalSpy spy(ApiService::instance(), &ApiService::setReturnMessage);

    ApiResponse<AppUpdateInfo> response;
    ApiService::instance()->getAppUpdateInfo(false, QStringLiteral("3.1.0"), &response);

    QCOMPARE(response.isSuccess(), success);
    QCOMPARE(response.getReturnMsg(), returnMsg);
    // A trailing comma in the expected text marks it as a prefix: the parser's own description
    // follows it and is not fixed by the test. Texts without the comma have to match in full.
    if (errorMsg.endsWith(QLatin1Char(',')))
        QVERIFY2(response.getErrorMsg().startsWith(errorMsg), qPrintable(response.getErrorMsg()));
    else
        QCOMPARE(response.getErrorMsg(), errorMsg);
    // The update service's status is never passed on as a return code, not even when c is "0" or
    // "1".
    QCOMPARE(response.getReturnCode(), QString());
    QCOMPARE(response.getBody().versionname, versionName);
    QCOMPARE(response.getBody().isforcible, forced);
    // The rows that expect isforcible 1 are those built from the shared record, so the remaining
    // fields can be compared with its fixed values.
    if (forced) {
        QCOMPARE(response.getBody().downloadpath, QStringLiteral("http://d/full.exe"));
        QCOMPARE(response.getBody().partdownloadpath, QStringLiteral("http://d/part.zip"));
        QCOMPARE(response.getBody().description, QStringLiteral("fix"));
    }
    // The response was not made quiet, and still no row may emit the signal: neither refusals nor
    // unreadable replies of the update service are announced.
    QCOMPARE(spy.count(), 0);
}

void tst_ApiServiceOperations2::bankReply_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("errorMsg"); // ending in ",": a prefix
    QTest::addColumn<QString>("retcode");
    QTest::addColumn<QString>("bankname");

    QTest::newRow("known bank") << KXJsonApiFake::Json
                                << R"({"retcode":"0000","retmsg":"ok","bankname":"ICBC","cardname":"Peony",)"
                                   R"("cardtype":"DC","isbind":"1","singleamount":"5000","yamount":"0"})"
                                << true << "" << "0000" << "ICBC";
    // Success means here that a readable reply arrived. The platform's refusal E01 counts as
    // delivered, and the caller has to look at retcode in the body to notice it.
    QTest::newRow("platform refusal is still a delivered reply")
            << KXJsonApiFake::Json << R"({"retcode":"E01","retmsg":"unknown bank"})" << true << "" << "E01" << "";
    // A JSON number is converted for the text field, so 123 arrives as "123".
    QTest::newRow("bank name as number") << KXJsonApiFake::Json << R"({"retcode":"0000","bankname":123})" << true
                                         << "" << "0000" << "123";
    QTest::newRow("empty reply") << KXJsonApiFake::Empty << QString() << false << "接口未返回任何结果" << "" << "";
    QTest::newRow("not json") << KXJsonApiFake::Text << "<html>502</html>" << false << "接口返回解析失败," << ""
                              << "";
}

void tst_ApiServiceOperations2::bankReply()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(bool, success);
    QFETCH(QString, errorMsg);
    QFETCH(QString, retcode);
    QFETCH(QString, bankname);
    // Base and script name join to /kxp/kxpapi.do. The route is set without the query, while the
    // recorded path includes it, hence the ?txid=pub004 added in the comparison below.
    const QString route = QLatin1String(kPaymentPath) + QStringLiteral("kxpapi.do");
    QVERIFY(m_fake.setRoute(route, behaviour, reply));
    QSignalSpy spy(ApiService::instance(), &ApiService::setReturnMessage);

    ApiResponse<PubService> response;
    ApiService::instance()->getBankType(QStringLiteral("ICBC01"), &response);

    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().path, route + QStringLiteral("?txid=pub004"));
    // Compared as raw text, so any further member, such as the access token, would fail the row.
    QCOMPARE(sent.first().body,
             QStringLiteral(R"({"appcode":"trv","bankcode":"ICBC01","channel":"PC","mmbno":"mmbno"})"));
    QCOMPARE(response.isSuccess(), success);
    if (errorMsg.endsWith(QLatin1Char(',')))
        QVERIFY2(response.getErrorMsg().startsWith(errorMsg), qPrintable(response.getErrorMsg()));
    else
        QCOMPARE(response.getErrorMsg(), errorMsg);
    // The platform's status stays in the body, out of the header.
    QCOMPARE(response.getReturnCode(), QString());
    QCOMPARE(response.getReturnMsg(), QString());
    QCOMPARE(response.getBody().retcode, retcode);
    QCOMPARE(response.getBody().bankname, bankname);
    // Replies of the payment platform are not announced, whether they are readable or not.
    QCOMPARE(spy.count(), 0);
}

void tst_ApiServiceOperations2::bankQueryWithoutPlatformIsRefusedUnsent()
{
    // Takes back the address that init() has just set; the init() of the next test restores it.
    setKxpUrl(QString());

    ApiResponse<PubService> response;
    ApiService::instance()->getBankType(QStringLiteral("ICBC01"), &response);

    QVERIFY(!response.isSuccess());
    // The expected text ends in a comma because details of the failure follow it. It differs from
    // the texts for an empty or unreadable reply, so the row cannot pass by reaching the fake.
    QVERIFY2(response.getErrorMsg().startsWith(QStringLiteral("接口请求出错,")), qPrintable(response.getErrorMsg()));
    // The fake would have recorded a request on any path, so an empty list shows that nothing was
    // sent to it.
    QVERIFY(m_fake.requests().isEmpty());
    QCOMPARE(response.getBody().bankname, QString());
}

void tst_ApiServiceOperations2::bankDetailsAreMaskedInTextsAndLog()
{
    // Long, unusual values, so that finding one of them in a text cannot be a coincidence.
    const QString accountNo = QStringLiteral("6222020200112233445");
    const QString bankCode = QStringLiteral("ICBC-Secret-5");
    // Both fakes send the confidential value back, so it occurs in the reply as well as in the
    // request and both directions have to be masked.
    QVERIFY(m_fake.setRoute(QStringLiteral("/oc2/bpfs011"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200","result":{"accountNo":"%1"}})").arg(accountNo)));
    QVERIFY(m_fake.setRoute(QLatin1String(kPaymentPath) + QStringLiteral("kxpapi.do"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retcode":"0000","bankcode":"%1"})").arg(bankCode)));

    ApiResponse<AccountInfo> account;
    ApiService::instance()->createPayAccount(4, QStringLiteral("ICBC"), accountNo, 1, QStringLiteral("Acme"),
                                             QStringLiteral("1"), &account);
    ApiResponse<PubService> bank;
    ApiService::instance()->getBankType(bankCode, &bank);

    QVERIFY(account.isSuccess());
    QVERIFY(bank.isSuccess());
    // The body still holds the real code: the masking applies to the texts kept for display and
    // logging and must not change the data the caller works with.
    QCOMPARE(bank.getBody().bankcode, bankCode);
    // Taken after both calls, so the captured lines cover the account request and the bank query
    // alike.
    QStringList texts = m_apiLog->take();
    // Without a minimum, a log that captured nothing would let the loop below pass on too little.
    // Two lines are the least expected for two calls.
    QVERIFY(texts.size() >= 2);
    // The responses keep the request and reply texts for later use; they are searched together
    // with the log lines.
    texts << account.getPost() << account.getResp() << bank.getPost() << bank.getResp();
    // Each text is searched for all three values, so a secret of one call that turned up in a text
    // of the other would be found too.
    for (const QString &text : qAsConst(texts)) {
        QVERIFY2(!text.contains(accountNo), qPrintable(text));
        QVERIFY2(!text.contains(bankCode), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String(kToken)), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(tst_ApiServiceOperations2)
#include "tst_ApiServiceOperations2.moc"
