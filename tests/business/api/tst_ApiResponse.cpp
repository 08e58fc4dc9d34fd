/*
 * Feeds decoded reply maps to ApiResponse and checks the header fields, typed body and texts that
 * come out, with no network involved. A reply passes through setHeaders, which reads the return
 * code, messages and total, and then through setBody, which converts the value under a given key
 * to the body type. Unless told to ignore errors, setHeaders also emits a signal on the shared
 * ApiService instance, so the tests that are not about that signal switch it off first. Sample
 * replies come from JSON files in the directory named by KX_FIXTURES_DIR, and a table of fill
 * functions runs one check over many body types.
 */
#include "business/api/ApiResponses.h"
#include "business/api/ApiService.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Gives an empty map when the file cannot be opened or does not hold a JSON object. The caller
// then sees a failed comparison on the first value it expects, not an error about the file.
QVariantMap readReply(const QString &name)
{
    // With KX_FIXTURES_DIR unset the prefix is empty and the path becomes "/api/<name>" from the
    // root, so the variable has to be set for the fixture tests to find their data.
    QFile file(QString::fromLocal8Bit(qgetenv("KX_FIXTURES_DIR")) + QStringLiteral("/api/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

// Splices raw JSON text into a reply with return code 200, so callers choose the JSON kind of the
// result: 7 is a number, while "text" needs its own quotes. Text that does not parse leaves an
// empty map.
QVariantMap replyWith(const QByteArray &resultJson)
{
    const QByteArray text = "{\"retCode\":\"200\",\"result\":" + resultJson + "}";
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    return doc.object().toVariantMap();
}

// Fills a response of body type T from a reply; true when it stays successful.
template<typename T>
bool fillFrom(const QVariantMap &reply)
{
    // T is the only thing that varies here, so one function template serves every entry of
    // recordBodies() under a single signature.
    ApiResponse<T> response;
    response.setIgnoreErrors(true);
    response.setHeaders(reply);
    response.setBody(reply, QStringLiteral("result"));
    // Success and error text are read from a copy, so for each T the copy constructor has to carry
    // both over as well.
    ApiResponse<T> copy(response);
    return copy.isSuccess() && copy.getErrorMsg().isEmpty();
}

using Filler = std::function<bool(const QVariantMap &)>;

// Maps a body type's name to the function that fills it. The name is also the key of its sample in
// records.json, so the two spellings must agree exactly.
const QHash<QString, Filler> &recordBodies()
{
    // Built once, on the first call, and shared by the data function and the test. A new body type
    // needs an entry here and a sample under the same name in the fixture; a sample without an
    // entry is not tested.
    static const QHash<QString, Filler> bodies = {
        {QStringLiteral("AccountInfo"), &fillFrom<AccountInfo>},
        {QStringLiteral("AccountInfoBody"), &fillFrom<AccountInfoBody>},
        {QStringLiteral("AnnouncementBody"), &fillFrom<AnnouncementBody>},
        {QStringLiteral("AnnouncementDetail"), &fillFrom<AnnouncementDetail>},
        {QStringLiteral("AppMenuRoot"), &fillFrom<AppMenuRoot>},
        {QStringLiteral("AppUpdateInfo"), &fillFrom<AppUpdateInfo>},
        {QStringLiteral("AppVersionBody"), &fillFrom<AppVersionBody>},
        {QStringLiteral("AreaBody"), &fillFrom<AreaBody>},
        {QStringLiteral("BrandsBody"), &fillFrom<BrandsBody>},
        {QStringLiteral("BusiGroupAdBody"), &fillFrom<BusiGroupAdBody>},
        {QStringLiteral("BusiGroupMembersBody"), &fillFrom<BusiGroupMembersBody>},
        {QStringLiteral("BusinessGroupBody"), &fillFrom<BusinessGroupBody>},
        {QStringLiteral("BusinessGroupDetailBody"), &fillFrom<BusinessGroupDetailBody>},
        {QStringLiteral("CarPicBody"), &fillFrom<CarPicBody>},
        {QStringLiteral("CategoryBody"), &fillFrom<CategoryBody>},
        {QStringLiteral("ChatRoomDetail"), &fillFrom<ChatRoomDetail>},
        {QStringLiteral("CimOrganBody"), &fillFrom<CimOrganBody>},
        {QStringLiteral("CollectOrganBody"), &fillFrom<CollectOrganBody>},
        {QStringLiteral("ConfigBody"), &fillFrom<ConfigBody>},
        {QStringLiteral("FFriendsBody"), &fillFrom<FFriendsBody>},
        {QStringLiteral("FriendListBody"), &fillFrom<FriendListBody>},
        {QStringLiteral("FriendRequestsBody"), &fillFrom<FriendRequestsBody>},
        {QStringLiteral("FriendsBody"), &fillFrom<FriendsBody>},
        {QStringLiteral("FriendsMember"), &fillFrom<FriendsMember>},
        {QStringLiteral("GCategoryListBody"), &fillFrom<GCategoryListBody>},
        {QStringLiteral("GroupAgreementBody"), &fillFrom<GroupAgreementBody>},
        {QStringLiteral("GroupAgreementStatus"), &fillFrom<GroupAgreementStatus>},
        {QStringLiteral("GroupAgreementsBody"), &fillFrom<GroupAgreementsBody>},
        {QStringLiteral("GroupChat"), &fillFrom<GroupChat>},
        {QStringLiteral("GroupChatUserBody"), &fillFrom<GroupChatUserBody>},
        {QStringLiteral("GroupMemberBody"), &fillFrom<GroupMemberBody>},
        {QStringLiteral("GroupServiceStaffInfoListBody"), &fillFrom<GroupServiceStaffInfoListBody>},
        {QStringLiteral("GrpAdBody"), &fillFrom<GrpAdBody>},
        {QStringLiteral("GrpAdDetail"), &fillFrom<GrpAdDetail>},
        {QStringLiteral("ImBuddysBody"), &fillFrom<ImBuddysBody>},
        {QStringLiteral("IndExtBody"), &fillFrom<IndExtBody>},
        {QStringLiteral("IndustryBody"), &fillFrom<IndustryBody>},
        {QStringLiteral("IndustryCategoryBody"), &fillFrom<IndustryCategoryBody>},
        {QStringLiteral("InquiryInfoBody"), &fillFrom<InquiryInfoBody>},
        {QStringLiteral("InviteInfo"), &fillFrom<InviteInfo>},
        {QStringLiteral("InviteRegisterBody"), &fillFrom<InviteRegisterBody>},
        {QStringLiteral("JoinChatBody"), &fillFrom<JoinChatBody>},
        {QStringLiteral("LabelExtBody"), &fillFrom<LabelExtBody>},
        {QStringLiteral("LabelMemberBody"), &fillFrom<LabelMemberBody>},
        {QStringLiteral("LatestNews"), &fillFrom<LatestNews>},
        {QStringLiteral("LocationCityBody"), &fillFrom<LocationCityBody>},
        {QStringLiteral("LoginRespBody"), &fillFrom<LoginRespBody>},
        {QStringLiteral("MakersBody"), &fillFrom<MakersBody>},
        {QStringLiteral("MsgCollectProjects"), &fillFrom<MsgCollectProjects>},
        {QStringLiteral("MsgRecordsBody"), &fillFrom<MsgRecordsBody>},
        {QStringLiteral("MyCategoryBody"), &fillFrom<MyCategoryBody>},
        {QStringLiteral("NewsListBody"), &fillFrom<NewsListBody>},
        {QStringLiteral("OfflineMessageBody"), &fillFrom<OfflineMessageBody>},
        {QStringLiteral("OfflineOrganBody"), &fillFrom<OfflineOrganBody>},
        {QStringLiteral("OrganFullInfoBody"), &fillFrom<OrganFullInfoBody>},
        {QStringLiteral("OrganGroupsBody"), &fillFrom<OrganGroupsBody>},
        {QStringLiteral("OrganInfoExtBody"), &fillFrom<OrganInfoExtBody>},
        {QStringLiteral("OrganLabelExtBody"), &fillFrom<OrganLabelExtBody>},
        {QStringLiteral("OrganListBody"), &fillFrom<OrganListBody>},
        {QStringLiteral("OrganMemberBody"), &fillFrom<OrganMemberBody>},
        {QStringLiteral("PubService"), &fillFrom<PubService>},
        {QStringLiteral("QuickReplyBody"), &fillFrom<QuickReplyBody>},
        {QStringLiteral("RoomMsgsBody"), &fillFrom<RoomMsgsBody>},
        {QStringLiteral("SPInfo"), &fillFrom<SPInfo>},
        {QStringLiteral("SeriesListBody"), &fillFrom<SeriesListBody>},
        {QStringLiteral("ServiceOrganInfo"), &fillFrom<ServiceOrganInfo>},
        {QStringLiteral("ServiceRespBody"), &fillFrom<ServiceRespBody>},
        {QStringLiteral("ServiceSessionListBody"), &fillFrom<ServiceSessionListBody>},
        {QStringLiteral("ServiceStaffListBody"), &fillFrom<ServiceStaffListBody>},
        {QStringLiteral("SessionListBody"), &fillFrom<SessionListBody>},
        {QStringLiteral("SessionUserInfo"), &fillFrom<SessionUserInfo>},
        {QStringLiteral("ShortcutMenusBody"), &fillFrom<ShortcutMenusBody>},
        {QStringLiteral("SimpleOrganBody"), &fillFrom<SimpleOrganBody>},
        {QStringLiteral("StoreManage"), &fillFrom<StoreManage>},
        {QStringLiteral("StrictSelectionInfo"), &fillFrom<StrictSelectionInfo>},
        {QStringLiteral("ToolsMenuBody"), &fillFrom<ToolsMenuBody>},
        {QStringLiteral("TransferOrderMsgRecordsBody"), &fillFrom<TransferOrderMsgRecordsBody>},
        {QStringLiteral("UserBody"), &fillFrom<UserBody>},
        {QStringLiteral("VerificationCodes"), &fillFrom<VerificationCodes>},
    };
    return bodies;
}

} // namespace

// QtTest runs the private slots, and a slot ending in _data supplies the rows for the slot it is
// named after. Each test builds its own responses, so no state passes between them in this object.
class tst_ApiResponse : public QObject
{
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void reportsUnlessQuiet();
    void wrongKindResult_data();
    void wrongKindResult();
    void pointerBodyNeverFilled();
    void emptyKeyTakesWholeReply();
    void copyHeadersTakesCountOnlyFromCarrier();
    void displayTextsAreMasked();
    void everyRecordBody_data();
    void everyRecordBody();
    void realisticReplies();
};

void tst_ApiResponse::headers_data()
{
    // Column names and types must match the QFETCH lines in headers(). A null returnMsg means the
    // message is not compared, and a count of -1 stands for a reply without "total".
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("returnMsg");
    QTest::addColumn<int>("count");

    const QString code = QStringLiteral("retCode");
    QTest::newRow("numeric 200") << QVariantMap{{code, 200}} << true << QString() << -1;
    // The code is compared as exact text after conversion: the number 200 becomes "200" and
    // succeeds, while "200 " and "0200" fail although they look like the same number.
    QTest::newRow("trailing blank") << QVariantMap{{code, QStringLiteral("200 ")}} << false << QString() << -1;
    QTest::newRow("leading zero") << QVariantMap{{code, QStringLiteral("0200")}} << false << QString() << -1;
    QTest::newRow("no code") << QVariantMap{} << false << QString() << -1;
    // A total of 0 must stay distinct from a missing one, which gives -1.
    QTest::newRow("total zero") << QVariantMap{{code, QStringLiteral("200")}, {QStringLiteral("total"), 0}} << true
                                << QString() << 0;
    QTest::newRow("total text") << QVariantMap{{code, QStringLiteral("200")}, {QStringLiteral("total"), QStringLiteral("25")}}
                                << true << QString() << 25;
    // The key is present but its text is no number, so the count is 0 and not the -1 of a missing
    // total. The response still succeeds, since success hangs on the return code.
    QTest::newRow("total no number") << QVariantMap{{code, QStringLiteral("200")}, {QStringLiteral("total"), QStringLiteral("x")}}
                                     << true << QString() << 0;
    // On failure retMsg and errMsg are joined in that order with nothing between them: "A" and "B"
    // give "AB".
    QTest::newRow("failure joins messages")
        << QVariantMap{{code, QStringLiteral("500")}, {QStringLiteral("retMsg"), QStringLiteral("A")}, {QStringLiteral("errMsg"), QStringLiteral("B")}}
        << false << QStringLiteral("AB") << -1;
    // A retMsg that reports a time-out is replaced by the connection failure text before errMsg is
    // appended, so the "B" survives and the original wording does not.
    QTest::newRow("time-out message")
        << QVariantMap{{code, QStringLiteral("500")}, {QStringLiteral("retMsg"), QStringLiteral("请求超时")}, {QStringLiteral("errMsg"), QStringLiteral("B")}}
        << false << QStringLiteral("连接服务器失败!B") << -1;
}

void tst_ApiResponse::headers()
{
    QFETCH(QVariantMap, reply);
    QFETCH(bool, success);
    QFETCH(QString, returnMsg);
    QFETCH(int, count);
    ApiResponse<QVariantMap> response;
    response.setIgnoreErrors(true);
    response.setHeaders(reply);
    QCOMPARE(response.isSuccess(), success);
    // Tests for null, not empty: a row that expected an empty but non-null message would be
    // compared.
    if (!returnMsg.isNull())
        QCOMPARE(response.getReturnMsg(), returnMsg);
    QCOMPARE(response.getRecordsCount(), count);
}

// Sends three headers through setHeaders, two loud and one quiet. A success is announced just as a
// failure is; only the ignore flag holds the signal back.
void tst_ApiResponse::reportsUnlessQuiet()
{
    // The spy listens on the process-wide instance because responses have no signal of their own.
    // It has to exist before the first setHeaders call, or that emission is missed.
    QSignalSpy spy(ApiService::instance(), &ApiService::setReturnMessage);
    ApiResponse<void *> loud;
    loud.setHeaders({{QStringLiteral("retCode"), QStringLiteral("200")}});
    ApiResponse<void *> failed;
    failed.setHeaders({{QStringLiteral("retCode"), QStringLiteral("403")}, {QStringLiteral("retMsg"), QStringLiteral("异地登录")}});
    ApiResponse<void *> quiet;
    // The flag must be set before setHeaders, since the signal goes out during that call. Code 500
    // would otherwise raise the count to 3.
    quiet.setIgnoreErrors(true);
    quiet.setHeaders({{QStringLiteral("retCode"), QStringLiteral("500")}});
    QCOMPARE(spy.count(), 2);
    // Index 1 is the second emission, the one from the failed response, and its first argument
    // carries the header as a value.
    QCOMPARE(spy.at(1).at(0).value<ApiResponseHeader>().getReturnCode(), QStringLiteral("403"));
}

void tst_ApiResponse::wrongKindResult_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<bool>("fits");

    // Eight kinds of result meet five body types, which makes 40 rows. The null value still leaves
    // the key in the reply, so it tests an unfit value and not a missing one.
    const QList<QByteArray> values{"true", "false", "null", "7", "1.5", "\"text\"", "[1,2]", "{\"id\":5}"};
    const QStringList bodies{QStringLiteral("record"), QStringLiteral("map"), QStringLiteral("int"),
                             QStringLiteral("text"), QStringLiteral("bool")};
    for (const QString &body : bodies) {
        for (const QByteArray &value : values) {
            // Four of the 40 rows fit: the object for "record" and for "map", 7 for "int" and
            // "text" for "text". The bool body is in none of the conditions, so even "bool true"
            // is expected to fail.
            const bool fits = (value == "{\"id\":5}" && (body == QLatin1String("record") || body == QLatin1String("map")))
                    || (value == "7" && body == QLatin1String("int"))
                    || (value == "\"text\"" && body == QLatin1String("text"));
            QTest::newRow(qPrintable(body + QLatin1Char(' ') + QString::fromUtf8(value))) << body << value << fits;
        }
    }
}

void tst_ApiResponse::wrongKindResult()
{
    QFETCH(QString, body);
    QFETCH(QByteArray, result);
    QFETCH(bool, fits);
    const QVariantMap reply = replyWith(result);
    // Makes sure the row's JSON was parsed. A reply without the key is a different case, in which
    // setBody leaves the body as it was.
    QVERIFY(reply.contains(QStringLiteral("result")));
    // Shared by the body types that take the reply as parsed. The predicate says what an unfilled
    // body looks like for its type. A failing QCOMPARE in here returns from the lambda, not from
    // the test, so the lines after the call still run.
    auto check = [&](auto &response, auto untouched) {
        response.setIgnoreErrors(true);
        response.setHeaders(reply);
        response.setBody(reply, QStringLiteral("result"));
        QCOMPARE(response.isSuccess(), fits);
        if (!fits) {
            QVERIFY(!response.getErrorMsg().isEmpty());
            // The reply has no message of its own, so the conversion error has to show up as the
            // return message too.
            QCOMPARE(response.getReturnMsg(), response.getErrorMsg());
            QVERIFY(untouched(response.getBody()));
        }
    };
    // Integers from JSON arrive as doubles; the int body takes only an Int.
    QVariantMap intReply = reply;
    // Swaps the parsed 7 for a real Int so that the "int 7" row can fit. Other values, 1.5 among
    // them, stay as parsed and must be turned down.
    if (result == "7")
        intReply.insert(QStringLiteral("result"), 7);
    if (body == QLatin1String("record")) {
        ApiResponse<LoginRespBody> response;
        check(response, [](const LoginRespBody &b) { return b.user.id == 0; });
        // The object {"id":5} is the right kind, so it converts, but its id sits at the top level
        // and not under the user. The nested id therefore stays 0 while the response succeeds.
        if (fits)
            QCOMPARE(response.getBody().user.id, 0);
    } else if (body == QLatin1String("map")) {
        ApiResponse<QVariantMap> response;
        check(response, [](const QVariantMap &b) { return b.isEmpty(); });
        if (fits)
            QCOMPARE(response.getBody().value(QStringLiteral("id")).toInt(), 5);
    } else if (body == QLatin1String("int")) {
        // Goes round the shared check because it needs intReply in place of reply. An unfit value
        // has to leave the body at exactly 0.
        ApiResponse<int> response;
        response.setIgnoreErrors(true);
        response.setHeaders(intReply);
        response.setBody(intReply, QStringLiteral("result"));
        QCOMPARE(response.isSuccess(), fits);
        QCOMPARE(response.getBody(), fits ? 7 : 0);
    } else if (body == QLatin1String("text")) {
        ApiResponse<QString> response;
        check(response, [](const QString &b) { return b.isEmpty(); });
        if (fits)
            QCOMPARE(response.getBody(), QStringLiteral("text"));
    } else {
        // No row fits this type, so there is no value to compare afterwards: the result true must
        // fail the response and leave the body false.
        ApiResponse<bool> response;
        check(response, [](bool b) { return !b; });
    }
}

// A void pointer body is for calls that care about the headers alone. setBody passes over the
// result without treating it as a conversion error, so the success set by the headers stands and
// the pointer stays null.
void tst_ApiResponse::pointerBodyNeverFilled()
{
    ApiResponse<void *> response;
    const QVariantMap reply = replyWith("{\"id\":5}");
    response.setIgnoreErrors(true);
    response.setHeaders(reply);
    response.setBody(reply, QStringLiteral("result"));
    QVERIFY(response.isSuccess());
    QCOMPARE(response.getBody(), nullptr);
}

void tst_ApiResponse::emptyKeyTakesWholeReply()
{
    ApiResponse<VerificationCodes> response;
    // With a null key the reply itself is converted as the body, not a member of it. The value
    // "0042" must keep its leading zeros, so it has to travel as text.
    response.setBody({{QStringLiteral("verId"), QStringLiteral("0042")}}, QString());
    QCOMPARE(response.getBody().verId, QStringLiteral("0042"));
    // The key is absent from this reply, so the body filled by the call above must survive. A
    // response that is used again can therefore still hold its earlier body.
    response.setBody({{QStringLiteral("other"), 1}}, QStringLiteral("result"));
    QCOMPARE(response.getBody().verId, QStringLiteral("0042"));
}

// copyHeaders takes the count and request sequence from a response whose body is a QVariantMap,
// but not from one with another body type. Both sources get the same reply, so the body type is
// the only difference between them.
void tst_ApiResponse::copyHeadersTakesCountOnlyFromCarrier()
{
    const QVariantMap reply{{QStringLiteral("retCode"), QStringLiteral("200")}, {QStringLiteral("total"), 9},
                            {QStringLiteral("reqSeq"), QStringLiteral("s1")}};
    ApiResponse<QVariantMap> carrier;
    carrier.setIgnoreErrors(true);
    carrier.setHeaders(reply);
    ApiResponse<UserBody> other;
    other.setIgnoreErrors(true);
    other.setHeaders(reply);

    ApiResponse<QString> fromCarrier;
    // The carrier is given no URL, so an address that is still there after copyHeaders shows that
    // the target keeps its own.
    fromCarrier.setUrl(QStringLiteral("http://127.0.0.1/own"));
    fromCarrier.copyHeaders(&carrier);
    QCOMPARE(fromCarrier.getRecordsCount(), 9);
    QCOMPARE(fromCarrier.getReqSeq(), QStringLiteral("s1"));
    QCOMPARE(fromCarrier.getUrl(), QStringLiteral("http://127.0.0.1/own"));
    QVERIFY(fromCarrier.isSuccess());

    ApiResponse<QString> fromOther;
    fromOther.copyHeaders(&other);
    // The count is 0 here, not 9 from the source and not the -1 that setHeaders gives for a
    // missing total.
    QCOMPARE(fromOther.getRecordsCount(), 0);
    QVERIFY(fromOther.getReqSeq().isEmpty());
}

// The raw JSON is handed in and the getters must give back text without the password or token,
// while an ordinary field such as the user name stays readable.
void tst_ApiResponse::displayTextsAreMasked()
{
    ApiResponse<LoginRespBody> response;
    response.setPost(QStringLiteral("{\"userName\":\"wang\",\"passWord\":\"hunter2\"}"));
    response.setResp(QStringLiteral("{\"result\":{\"accessToken\":\"tok-123\"}}"));
    QVERIFY(!response.getPost().contains(QStringLiteral("hunter2")));
    QVERIFY(response.getPost().contains(QStringLiteral("wang")));
    QVERIFY(!response.getResp().contains(QStringLiteral("tok-123")));

    // Copying to a response of another body type must not bring the raw password back.
    ApiResponse<QString> copy;
    copy.copyHeaders(&response);
    QVERIFY(!copy.getPost().contains(QStringLiteral("hunter2")));
}

void tst_ApiResponse::everyRecordBody_data()
{
    QTest::addColumn<QString>("body");
    // The keys of a QHash come in no fixed order, so the rows may run in a different order from
    // the table. They are independent of each other.
    const QStringList names = recordBodies().keys();
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_ApiResponse::everyRecordBody()
{
    QFETCH(QString, body);
    const QVariantMap records = readReply(QStringLiteral("records.json"));
    // Separates a missing sample or an unreadable file, which gives an empty map, from a sample
    // that fails to convert.
    QVERIFY(records.contains(body));
    const QVariantMap reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                            {QStringLiteral("result"), records.value(body)}};
    QVERIFY(recordBodies().value(body)(reply));
    // The same body meets a reply whose result is of the wrong kind.
    const QVariantMap wrong{{QStringLiteral("retCode"), QStringLiteral("200")}, {QStringLiteral("result"), true}};
    // A flag is used as the wrong value because none of the listed bodies is built from one. The
    // return code is still 200, so the failure can come only from the body.
    QVERIFY(!recordBodies().value(body)(wrong));
}

// Runs whole replies through setHeaders and setBody and spot-checks nested values, which the
// table-driven test does not look at.
void tst_ApiResponse::realisticReplies()
{
    const QVariantMap login = readReply(QStringLiteral("login.json"));
    ApiResponse<LoginRespBody> loginResponse;
    loginResponse.setIgnoreErrors(true);
    loginResponse.setHeaders(login);
    loginResponse.setBody(login, QStringLiteral("result"));
    QVERIFY(loginResponse.isSuccess());
    QCOMPARE(loginResponse.getReqSeq(), QStringLiteral("pc-000102"));
    QCOMPARE(loginResponse.getBody().user.buID, QStringLiteral("u10231"));
    // This value is far above 2147483647, the largest 32-bit int, so the field and its conversion
    // must be 64 bits wide.
    QCOMPARE(loginResponse.getBody().user.loginTime, Q_INT64_C(1702345678901));
    QCOMPARE(loginResponse.getBody().organ.organVehicleList.at(0).brandID, QStringLiteral("12"));
    QVERIFY(loginResponse.getBody().domain.isEmpty());

    const QVariantMap config = readReply(QStringLiteral("config.json"));
    ApiResponse<ConfigBody> configResponse;
    configResponse.setIgnoreErrors(true);
    configResponse.setHeaders(config);
    configResponse.setBody(config, QStringLiteral("result"));
    QCOMPARE(configResponse.getBody().im.imPcPort.toInt(), 5222);
    QCOMPARE(configResponse.getBody().csTelephone, QStringLiteral("400-800-1234"));
    // toMap() leaves out csTelephone although the body was read with it, so its output cannot
    // stand in for the full body.
    QVERIFY(!configResponse.getBody().toMap().contains(QStringLiteral("csTelephone")));

    const QVariantMap menus = readReply(QStringLiteral("menus.json"));
    ApiResponse<AppMenuRoot> menuResponse;
    menuResponse.setIgnoreErrors(true);
    menuResponse.setHeaders(menus);
    menuResponse.setBody(menus, QStringLiteral("result"));
    QCOMPARE(menuResponse.getBody().pcLeft.size(), 3);
    QCOMPARE(menuResponse.getBody().tops.at(0).grpSkip, 1);

    const QVariantMap room = readReply(QStringLiteral("room_detail.json"));
    ApiResponse<ChatRoomDetail> roomResponse;
    roomResponse.setIgnoreErrors(true);
    roomResponse.setHeaders(room);
    roomResponse.setBody(room, QStringLiteral("result"));
    // A failed QCOMPARE ends the test, so the second entry is read only when the list has two.
    QCOMPARE(roomResponse.getBody().list.size(), 2);
    QCOMPARE(roomResponse.getBody().list.at(1).userId, 20488);
    QCOMPARE(roomResponse.getBody().dutyMap.size(), 2);

    const QVariantMap contacts = readReply(QStringLiteral("contacts.json"));
    ApiResponse<FFriendsBody> contactResponse;
    contactResponse.setIgnoreErrors(true);
    contactResponse.setHeaders(contacts);
    contactResponse.setBody(contacts, QStringLiteral("result"));
    // The count is read from the reply's header and the friends from its result: two separate
    // reads that must both give 3.
    QCOMPARE(contactResponse.getRecordsCount(), 3);
    QCOMPARE(contactResponse.getBody().friends.size(), 3);
    QCOMPARE(contactResponse.getBody().friends.at(0).users.at(0).nickName, QStringLiteral("小李"));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ApiResponse)
#include "tst_ApiResponse.moc"
