/*
 * Checks how business notices are routed and what opening one changes, using a fake API server, an
 * in-memory store and recorders that take the place of windows, dialogs and message boxes. The
 * table in routes_data() pairs a notice code, type and JSON parameters with the buttons offered
 * and the actions recorded, for notices that send no request. The other tests script a reply per
 * path, file the notice with the platform context, open it or click its card, and then compare the
 * boxes, the sent parameters and the marks left on the notice. The platform, the store and the
 * push session outlive a single test, while init() resets the fake server and the single group
 * setting before each row.
 */
#include "business/conversation/ChatSession.h"
#include "business/context/UIEventType.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/services/WriteVerdict.h"
#include "business/messages/BusiGroupNoticeActions.h"
#include "business/messages/NoticeActions.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/messages/KXNoticeRecorder.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

namespace {

// A value with a quote of each kind, a backslash, both line separators and
// a line feed, as a JSON literal for the tables below.
const QString kHostile = QStringLiteral("\"q\x27\\\"\\\\\\u2028\\u2029\\n\"");

// Opening an 8001 notice asks kStatusPath first and calls kAgreePath only after that answer. An
// 8002 notice uses kJoinPath and an 8006 notice kAnnouncementPath.
const QString kStatusPath = QStringLiteral("/trv2/gis017");
const QString kAgreePath = QStringLiteral("/trv2/grpagree007");
const QString kJoinPath = QStringLiteral("/trv2/gis016");
const QString kAnnouncementPath = QStringLiteral("/trv2/grpad307");

// kHostile already carries its own quotes, so rows write %H bare, as in {"orderSn":%H}.
// QString::arg() does not take %H for a place marker, so it survives openTab() and trade() and is
// filled in last. The same marker stands in the parameters and in the expected actions, so a row
// passes only if the value comes through decoding and encoding unchanged.
QString json(QString text)
{
    return text.replace(QStringLiteral("%H"), kHostile);
}

QString base64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Undefined is Qt's mark for a JSON value that is not there, as distinct from null. It serves the
// replies whose acceptance carries no data.
QString ok(const QJsonValue &result = QJsonValue(QJsonValue::Undefined))
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// param goes in as raw JSON and must be a complete value, while menu is put between quotes. Both
// are filled in by one arg() call, so a place marker inside the first could not be replaced by the
// second.
QString openTab(const QString &menu, const QString &param)
{
    return QString::fromUtf8(R"({"code":1006,"call":"window.jsBundle.openTab","arg":{"type":"%1","param":%2}})")
            .arg(menu, param);
}

QString openBusiness(const QString &request)
{
    return QString::fromUtf8(R"({"code":1006,"call":"window.jsBundle.openBusiness","arg":%1})").arg(request);
}

// numberPair is a bare key and value without braces, or empty for a request without a number. For
// example "quo", "quoUniqSN":"Q9", "tradeAlert" and 3 give the param
// {"quoUniqSN":"Q9","isZIBUser":"0","from":"tradeAlert","cateAmt":3}. cateAmt is written even when
// it is 0.
QString trade(const QString &kind, const QString &numberPair, const QString &from, int cateAmt = 0)
{
    // The comma belongs to the pair: without a number it must go too, or the object would start
    // with a comma and not parse.
    const QString pair = numberPair.isEmpty() ? QString() : numberPair + QLatin1Char(',');
    return openBusiness(
            QString::fromUtf8(R"({"type":"%1","channel":"tev","param":{%2"isZIBUser":"0","from":"%3","cateAmt":%4}})")
                    .arg(kind, pair, from)
                    .arg(cateAmt));
}

// url is inserted without escaping, so it must hold no quote or backslash.
QString window(const QString &kind, const QString &url)
{
    return QString::fromUtf8(R"({"window":"%1","url":"%2"})").arg(kind, url);
}

// Files the notice with the context as the platform does and points it at
// its stored message, as the push receiver hands it on.
KXMessage *storedNotice(PushMessage &notice)
{
    // The message gets the notice's seq as its ID, because the lookup at the end finds it by that.
    // This local object is gone on return, so callers get the context's own pointer, which is null
    // if the notice was not filed; they check it themselves.
    KXMessage message;
    message.setID(notice.seq);
    message.setType(23);
    message.setExtendParam(QStringLiteral("msg_map"), notice.toMap(), QStringLiteral("business"));
    // The spy has to exist before the notice is added, since a signal sent during that call would
    // otherwise be missed.
    QSignalSpy received(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived);
    KXPlatform::instance()->getContextService()->OnAddNotifyMessage(message);
    // wait() waits for a further signal, so calling it after the signal has already come would use
    // up the whole ten seconds.
    if (received.isEmpty())
        received.wait(10000);
    notice.sourceMessage = KXPlatform::instance()->getContextService()->GetNotifyMessage(notice.seq);
    return notice.sourceMessage;
}

// Lets every request already started come back and its answer be applied,
// also a request that an answer started in turn (the agreement after its
// status). Only for answers nothing shows: effects that show are awaited.
void answersApplied()
{
    // Waiting for the pool ends the running requests, and processing events then applies their
    // answers on this thread. For an agreement, the first pass applies the status, which starts
    // the second request; the active thread makes the loop go round again for it.
    QThreadPool *pool = QThreadPool::globalInstance();
    do {
        // On a timeout QVERIFY marks the test as failed but returns only from this helper, so the
        // calling test still runs on.
        QVERIFY(pool->waitForDone(60000));
        QCoreApplication::processEvents();
    } while (pool->activeThreadCount() > 0);
}

// Loads the stored row into a fresh message, so the result shows what was written to the store and
// not just what the live message holds.
QVariant storedFlag(KXMemoryPersistence *store, const QString &id, const QString &key)
{
    KXMessage row;
    row.loadMap(store->messageRows().value(id));
    return row.getExtendParam(key, QStringLiteral("business"));
}

} // namespace

// Qt Test runs initTestCase() once and init() before each test function and each of its data rows.
// A slot whose name ends in _data fills the table for the slot without that ending.
class tst_NoticeActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void routes_data();
    void routes();
    void invitationJoin_data();
    void invitationJoin();
    void failedOrCancelledJoinChangesNothing();
    void cardAndNoticeDroppedWhileDialogRuns();
    void agreeStaysOffUntilItsAnswer_data();
    void agreeStaysOffUntilItsAnswer();
    void agreement_data();
    void agreement();
    void announcementReadOnceAfterFetch();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Handed to the platform in initTestCase() and kept here only to look at the rows; this class
    // does not delete it.
    KXMemoryPersistence *m_store = nullptr;
};

void tst_NoticeActions::initTestCase()
{
    // The application directory and the configuration file are moved into the temporary directory
    // before the platform is initialised, so the order of these lines matters.
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    m_store = new KXMemoryPersistence;
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXStubCodec);
    // If this fails, Qt Test runs none of the test functions, so they need not check for a running
    // server. The address set next can only be asked for once the server has started.
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // The host that the address rows in routes_data() count as their own.
    KXConfiger::instance()->setToolsHost(QStringLiteral("https://tools.kx.test"));
    ApiServiceBase::RetryInterval = 0;
    EventMessageReceiver::instance(); // notices reach the context's listeners
}

// routes() and agreement() can leave the single group set to "9", which changes buttons and
// routes, so it is cleared here. A failure in init() skips the row it was meant to prepare.
void tst_NoticeActions::init()
{
    QVERIFY(m_fake.reset());
    KXConfiger::instance()->setSingleGroup(QString());
}

// The letters in the buttons column must keep the order D, B, S, R, C, because routes() builds its
// text in that order and compares the two as strings. The params and actions columns may both hold
// %H.
void tst_NoticeActions::routes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("noticeType");
    QTest::addColumn<QString>("params");
    QTest::addColumn<bool>("singleGroup");
    QTest::addColumn<QString>("buttons"); // D detail, B buyer, S seller, R room, C complaint
    QTest::addColumn<QString>("actions"); // JSON array

    const QString none = QStringLiteral("[]");
    // Trade reminders.
    QTest::newRow("sales order page") << "ORD_S_004" << 100 << R"({"orderSn":%H,"roomId":"r1"})" << false << "DB"
                                      << "[" + openTab("t_sales", R"({"menu":"sales","orderSN":%H})") + "]";
    // No sn is given, so the number comes from inqSn and is sent as inqUniqSN. This is also the
    // one row with a room button, though other trade rows carry a roomId as well.
    QTest::newRow("inquiry falls back to inqSn")
            << "INQ_S_001" << 100 << R"({"inqSn":%H,"roomId":"r1"})" << false << "DBR"
            << "[" + trade("inq", R"("inqUniqSN":%H)", "tradeAlert") + "]";
    // Empty strings count as missing: sn and quoteSn are passed over and Q9 is taken from
    // quoUniqSN. The P in the middle of the code gives the seller button, where S in the rows
    // above gives the buyer button.
    QTest::newRow("quote falls back past empty sn")
            << "QUO_P_002" << 100 << R"({"sn":"","quoteSn":"","quoUniqSN":"Q9","cateAmt":3})" << false << "DS"
            << "[" + trade("quo", R"("quoUniqSN":"Q9")", "tradeAlert", 3) + "]";
    // With both present, sn wins: S1 is sent and x is ignored.
    QTest::newRow("order takes sn first") << "ORD_W_003" << 100 << R"({"sn":"S1","orderSn":"x"})" << false << "DB"
                                          << "[" + trade("order", R"("orderuniqsn":"S1")", "tradeAlert") + "]";
    // The request still goes out, but with an empty type and without the id, as there is no known
    // key to send it under.
    QTest::newRow("unknown document kind sends no number")
            << "XYZ_D_001" << 100 << R"({"id":"7"})" << false << "DS" << "[" + trade("", "", "tradeAlert") + "]";
    // Without the three-part form neither side can be read from the code, so both the buyer and
    // the seller button are offered. The number falls back to id.
    QTest::newRow("code of other shape is an order")
            << "1020" << 100 << R"({"roomId":"r1","id":"8"})" << false << "DBS"
            << "[" + trade("order", R"("orderuniqsn":"8")", "tradeAlert") + "]";
    // No number is found here, so orderuniqsn is sent as an empty string. That differs from an
    // unknown document kind, where the key is left out.
    QTest::newRow("complaint with group") << "1019" << 100 << R"({"grpId":5,"roomId":"r1"})" << false << "DC"
                                          << "[" + trade("order", R"("orderuniqsn":"")", "tradeAlert") + "]";
    // A grpId of "0" counts as no group even as a string, which takes away the complaint button.
    QTest::newRow("complaint without group") << "1019" << 100 << R"({"grpId":"0"})" << false << "D"
                                             << "[" + trade("order", R"("orderuniqsn":"")", "tradeAlert") + "]";
    // The button checks and the routing are independent: nothing is offered here, yet opening the
    // notice still sends a request.
    QTest::newRow("reply notice has no buttons") << "REP_S_001" << 100 << R"({"roomId":"r1"})" << false << ""
                                                 << "[" + trade("", "", "tradeAlert") + "]";
    // Business groups that need no back end.
    QTest::newRow("group page") << "8013" << 200 << R"({"grpId":9})" << false << "D"
                                << "[" + openTab("t_groupmindex", R"({"grpId":9})") + "]";
    // With a single group set, the detail button goes but the route stays. The grpId given as the
    // string "9" comes out as the number 9.
    QTest::newRow("group page, single group") << "8013" << 200 << R"({"grpId":"9"})" << true << ""
                                              << "[" + openTab("t_groupmindex", R"({"grpId":9})") + "]";
    QTest::newRow("member management") << "8007" << 200 << R"({"grpId":9})" << false << "D"
                                       << "[" + openTab("t_businessindex", R"({"type":"t_membermng","grpId":9})") + "]";
    QTest::newRow("group complaint") << "8015" << 200 << R"({"grpId":9,"organName":%H})" << false << "D"
                                     << "[" + openTab("t_businessindex", R"({"type":"t_complain","keyWord":%H,"grpId":9})")
                                                + "]";
    QTest::newRow("other group code") << "8099" << 200 << R"({"grpId":9})" << false << "" << none;
    // System notices.
    const QString own = QStringLiteral("https://tools.kx.test/page?a=1&b=2");
    // The address travels as base64. It opens in the service window only with both https and the
    // configured tools host; the next two rows each break one of these conditions and end up in
    // the desktop browser.
    QTest::newRow("own https address") << "1203" << 300 << QString::fromUtf8(R"({"url":"%1"})").arg(base64(own)) << false
                                       << "D" << "[" + window("servicePage", own) + "]";
    const QString foreign = QStringLiteral("https://elsewhere.example/x");
    QTest::newRow("foreign address") << "1203" << 300 << QString::fromUtf8(R"({"url":"%1"})").arg(base64(foreign))
                                     << false << "D" << "[" + window("desktopBrowser", foreign) + "]";
    const QString plain = QStringLiteral("http://tools.kx.test/x");
    QTest::newRow("own host without tls") << "1203" << 300 << QString::fromUtf8(R"({"url":"%1"})").arg(base64(plain))
                                          << false << "D" << "[" + window("desktopBrowser", plain) + "]";
    // The button depends on an address being present, not on its being usable: this row and the
    // next offer detail but open nothing, while the one without an address has no button.
    QTest::newRow("script address refused")
            << "1203" << 300 << QString::fromUtf8(R"({"url":"%1"})").arg(base64(QStringLiteral("javascript:alert(1)")))
            << false << "D" << none;
    QTest::newRow("address not base64") << "1203" << 300 << R"({"url":"%%%"})" << false << "D" << none;
    QTest::newRow("no address") << "1203" << 300 << "{}" << false << "" << none;
    QTest::newRow("friend requests") << "4001" << 300 << "{}" << false << "D" << R"([{"code":1009}])";
    QTest::newRow("new friends") << "4002" << 300 << "{}" << false << "D" << R"([{"code":1008}])";
    QTest::newRow("organisation details") << "9001" << 300 << R"({"organId":"42"})" << false << ""
                                          << R"([{"window":"organDetails","organId":42}])";
    // An id of 0 counts as missing and opens nothing, while the string "42" in the row above is
    // sent as the number 42.
    QTest::newRow("organisation details without id") << "9001" << 300 << R"({"organId":0})" << false << "" << none;
    QTest::newRow("logistics") << "JSB_LW_002" << 300 << R"({"tydSn":%H})" << false << "D"
                               << "[" + openTab("logistics_details", R"({"billSN":%H,"type":"2"})") + "]";
    // Written out by hand because trade() would add cateAmt, which this request does not carry.
    QTest::newRow("system order") << "YXS_005" << 300 << R"({"orderSn":%H})" << false << "D"
                                  << "[" + openBusiness(R"({"type":"order","channel":"tev","param":)"
                                                        R"({"orderuniqsn":%H,"isZIBUser":"0","from":"system"}})")
                                             + "]";
    // The notice type is decided before the code: 8001 starts the agreement under type 200, but
    // under 300 it opens nothing and sends nothing.
    QTest::newRow("group code among system notices") << "8001" << 300 << "{}" << false << "D" << none;
    QTest::newRow("other system code") << "7777" << 300 << "{}" << false << "" << none;
    // Payments.
    QTest::newRow("purchase account") << "ORD_DAK_002" << 500 << R"({"appChan":"HUX","payType":1,"orderSn":"A_B_C"})"
                                      << false << "" << "[" + openTab("t_account", R"({"menu":"purchase","orderSN":"A"})") + "]";
    // An orderSn without an underscore is used whole, while the row above cuts A_B_C at the first
    // one and sends A. payType works as the string "1" as well as the number 1.
    QTest::newRow("sales account") << "ORD_DAK_003" << 500 << R"({"appChan":"HUX","payType":"1","orderSn":"WHOLE"})"
                                   << false << "" << "[" + openTab("t_account", R"({"menu":"sales","orderSN":"WHOLE"})") + "]";
    // The same code as the sales account row, but payType 2 leads to the order page, with the
    // number taken from sn.
    QTest::newRow("channel order") << "ORD_DAK_003" << 500 << R"({"appChan":"HUX","payType":2,"sn":"P1"})" << false
                                   << "" << "[" + trade("order", R"("orderuniqsn":"P1")", "system") + "]";
    // %1 takes an optional further member, which brings its own leading comma; %H is left for
    // json() to fill in.
    const QString dak = QString::fromUtf8(R"({"name":%H,"appcode":"KXP"%1})");
    // ORD_DAK_003 appears here again without appChan and payType, and then opens page 3 instead of
    // an account or an order.
    const QList<QPair<const char *, int>> pages{{"ORD_DAK_001", 1}, {"ORD_DAK_013", 2}, {"ORD_DAK_003", 3},
                                                {"ORD_DAK_016", 5}, {"ORD_DAK_007", 6}, {"ORD_DAK_999", 0}};
    for (const auto &page : pages) {
        // 0 stands for a code without a page of its own: the page member is then left out, not
        // sent as 0.
        const QString extra = page.second ? QString::fromUtf8(R"(,"page":%1)").arg(page.second) : QString();
        QTest::addRow("payment page %s", page.first)
                << page.first << 500 << R"({"peername":%H})" << false << "" << "[" + openTab("dak_index", dak.arg(extra)) + "]";
    }
    // The fifth service family.
    QTest::newRow("exchange sale") << "EXC_S_002" << 600 << R"({"proSaleID":11,"saleSN":%H})" << false << "D"
                                   << "[" + openTab("zib_saledetail", R"({"showType":"4","proSaleID":11,"proSaleSN":%H})") + "]";
    QTest::newRow("loading") << "PRO_P_014" << 600 << R"({"proPurID":"p","purSN":"s"})" << false << "D"
                             << "[" + openTab("zib_loadingpage", R"({"proPurID":"p","proPurSN":"s"})") + "]";
    // The code picks showType: PRO_S_002 gives "0", PRO_S_007 "1", PRO_S_011 "3" and EXC_S_002
    // "4". A missing saleSN is sent as an empty string.
    QTest::newRow("sale shown 0") << "PRO_S_002" << 600 << R"({"proSaleID":1})" << false << "D"
                                  << "[" + openTab("zib_saledetail", R"({"showType":"0","proSaleID":1,"proSaleSN":""})") + "]";
    QTest::newRow("tally") << "PRO_T_009" << 600 << R"({"proTallyID":3})" << false << "D"
                           << "[" + openTab("zib_taskdetails", R"({"proTallyID":3})") + "]";
    // All but the first value change their key on the way: saleSN becomes tabTitle and inqInSN
    // becomes tabKey.
    QTest::newRow("quote detail") << "PRO_P_006" << 600 << R"({"inqInID":1,"saleSN":"t","inqInSN":"k"})" << false
                                  << "D" << "[" + openTab("zib_quotedetail", R"({"inqInID":1,"tabTitle":"t","tabKey":"k"})") + "]";
    QTest::newRow("sale shown 1") << "PRO_S_007" << 600 << R"({"proSaleID":1,"saleSN":"s"})" << false << "D"
                                  << "[" + openTab("zib_saledetail", R"({"showType":"1","proSaleID":1,"proSaleSN":"s"})") + "]";
    QTest::newRow("sale shown 3") << "PRO_S_011" << 600 << R"({"proSaleID":1,"saleSN":"s"})" << false << "D"
                                  << "[" + openTab("zib_saledetail", R"({"showType":"3","proSaleID":1,"proSaleSN":"s"})") + "]";
    // Unlike unknown codes of the group and system types, an unknown code of this type still opens
    // a tab, with an empty type and an empty object.
    QTest::newRow("unrouted family code") << "PRO_X_001" << 600 << R"({"proSaleID":1})" << false << "D"
                                          << "[" + openTab("", "{}") + "]";
    QTest::newRow("other notice type") << "ORD_S_001" << 400 << "{}" << false << "" << none;
}

void tst_NoticeActions::routes()
{
    QFETCH(QString, code);
    QFETCH(int, noticeType);
    QFETCH(QString, params);
    QFETCH(bool, singleGroup);
    QFETCH(QString, buttons);
    QFETCH(QString, actions);

    KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("9") : QString());
    const QString paramText = json(params);
    // Catches a badly written row here, where it would otherwise look like a routing error.
    QVERIFY2(QJsonDocument::fromJson(paramText.toUtf8()).isObject(), qPrintable(paramText));
    const PushMessage notice = KXNoticeRecorder::notice(code, noticeType, paramText);

    QString shown;
    if (hasNoticeDetail(notice))
        shown += QLatin1Char('D');
    if (hasNoticeBuyer(notice))
        shown += QLatin1Char('B');
    if (hasNoticeSeller(notice))
        shown += QLatin1Char('S');
    if (hasNoticeRoom(notice))
        shown += QLatin1Char('R');
    if (hasNoticeComplaint(notice))
        shown += QLatin1Char('C');
    QCOMPARE(shown, buttons);

    // The recorder has to exist before the notice is opened, or the actions would not be
    // collected.
    KXNoticeRecorder recorder;
    openNoticeDetail(notice, nullptr);
    const QJsonDocument expected = QJsonDocument::fromJson(json(actions).toUtf8());
    QVERIFY2(expected.isArray(), qPrintable(json(actions)));
    // Both sides are written out again by QJsonDocument, so the order of keys and the spacing in a
    // row do not matter, and a mismatch prints as readable text.
    QCOMPARE(QJsonDocument(recorder.actions()).toJson(QJsonDocument::Compact),
             QJsonDocument(expected.array()).toJson(QJsonDocument::Compact));
    QVERIFY(m_fake.requests().isEmpty());
}

// Both replies count as accepted: the status changes only the text told to the user, while the
// button and the stored mark end up the same.
void tst_NoticeActions::invitationJoin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("joined") << 1 << QStringLiteral("加入群通知成功！");
    QTest::newRow("waits for the secretary") << 0 << QStringLiteral("您已同意加入该群，请等待群秘书长审核！");
}

void tst_NoticeActions::invitationJoin()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Json, ok(QJsonObject{{"status", status}})));
    // inviteOrganId is a string on purpose; the request checked below must carry it as the number
    // 31, under the name createOrganId.
    PushMessage notice = KXNoticeRecorder::notice(
            QStringLiteral("8002"), 200, R"({"grpId":9,"inviteOrganId":"31","inviteUserId":32,"inviteEmpId":33})");
    // The context and the store keep notices from earlier rows, so each row needs its own seq;
    // otherwise the second would find the notice already handled.
    notice.seq = QStringLiteral("seq-join-") + QLatin1String(QTest::currentDataTag());
    KXMessage *stored = storedNotice(notice);
    QVERIFY(stored);
    BusiGroupMsgItemWidget card(notice);
    // The card itself is never shown, so isVisible() would be false; isVisibleTo() tells whether
    // the button would appear along with the card.
    QVERIFY(card.agreeButton()->isVisibleTo(&card));
    QVERIFY(card.agreeButton()->isEnabled());

    KXNoticeRecorder recorder;
    KXBoxAnswerer boxes;
    openNoticeDetail(notice, &card);

    QTRY_COMPARE(boxes.texts, QStringList{text});
    QTRY_COMPARE(card.agreeButton()->text(), QStringLiteral("已同意"));
    QVERIFY(!card.agreeButton()->isEnabled());
    QCOMPARE(storedFlag(m_store, notice.seq, QStringLiteral("Handled")).toBool(), true);
    // type is 2 for a join accepted in the dialog; a click on the card's own button sends 1.
    const QVariantMap sent{{"grpId", 9}, {"createOrganId", 31}, {"createUserId", 32}, {"inviteEmpId", 33}, {"type", 2}};
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath), QList<QVariantMap>{sent});
    // The first action is the dialog being opened, before the user accepted, so it must still say
    // not handled.
    QCOMPARE(recorder.actions().first().toObject().value("handled").toBool(), false);

    // A card built again for the stored notice shows the accepted state.
    BusiGroupMsgItemWidget again(notice);
    QVERIFY(!again.agreeButton()->isEnabled());
    QCOMPARE(again.agreeButton()->text(), QStringLiteral("已同意"));
}

// Tries three ways in turn: a cancelled dialog, a refused join from the dialog and a refused join
// from the card's button. Only the last two reach the server.
void tst_NoticeActions::failedOrCancelledJoinChangesNothing()
{
    PushMessage notice = KXNoticeRecorder::notice(QStringLiteral("8002"), 200, R"({"grpId":9})");
    notice.seq = QStringLiteral("seq-refused");
    KXMessage *stored = storedNotice(notice);
    QVERIFY(stored);
    BusiGroupMsgItemWidget card(notice);
    KXNoticeRecorder recorder;
    KXBoxAnswerer boxes;

    recorder.dialog.accept = false;
    openNoticeDetail(notice, &card);
    QVERIFY(m_fake.requests().isEmpty());

    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    recorder.dialog.accept = true;
    openNoticeDetail(notice, &card);
    // The first refusal must be applied before the click below, since the button takes no click
    // while a join is out.
    answersApplied();
    QTest::mouseClick(card.agreeButton(), Qt::LeftButton);
    answersApplied();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath).size(), 2);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath).last().value("type").toInt(), 1);

    QVERIFY(card.agreeButton()->isEnabled());
    QCOMPARE(card.agreeButton()->text(), QStringLiteral("同意"));
    // Both the live message and the stored row are checked, as the mark could be set on one
    // without the other.
    QVERIFY(!stored->getExtendParam(QStringLiteral("Handled"), QStringLiteral("business")).toBool());
    QVERIFY(!storedFlag(m_store, notice.seq, QStringLiteral("Handled")).toBool());
    // Each refusal is told once, with the server's message.
    QTRY_COMPARE(boxes.texts, QStringList({"失败", "失败"}));
}

void tst_NoticeActions::agreeStaysOffUntilItsAnswer_data()
{
    QTest::addColumn<bool>("movedOn"); // the card's page gave its place to another
    QTest::newRow("card still shown") << false;
    QTest::newRow("card's page left") << true;
}

// The card's 同意 takes no second click while the join is out, however long
// the server takes; a refusal is told once, naming the group once the card
// is no longer shown, and the button takes a click again.
void tst_NoticeActions::agreeStaysOffUntilItsAnswer()
{
    QFETCH(bool, movedOn);
    // The refusal carries an empty message, so the box has to fall back on
    // WriteVerdict::refusedText().
    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Hold, QStringLiteral(R"({"retCode":"500","retMsg":""})"), 20));
    PushMessage notice = KXNoticeRecorder::notice(QStringLiteral("8002"), 200, R"({"grpId":9})");
    notice.seq = QStringLiteral("seq-held-") + QLatin1String(QTest::currentDataTag());
    QVERIFY(storedNotice(notice));
    // Whether the card is shown decides the wording of the refusal, so here it sits in a window
    // that is really shown. The window owns the card and deletes it.
    QWidget window;
    auto *card = new BusiGroupMsgItemWidget(notice, &window);
    window.show();
    KXBoxAnswerer boxes;
    QTest::mouseClick(card->agreeButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fake.requests(kJoinPath).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!card->agreeButton()->isEnabled());
    QTest::mouseClick(card->agreeButton(), Qt::LeftButton);
    // Hiding stands for a change of page. It must come before the release, so that the answer
    // finds the card already hidden.
    if (movedOn)
        card->hide();
    QVERIFY(m_fake.release(kJoinPath));
    const QString refused = WriteVerdict::refusedText();
    QTRY_COMPARE(boxes.texts, QStringList{movedOn ? QStringLiteral("“群通知”：") + refused : refused});
    QTRY_VERIFY(card->agreeButton()->isEnabled());
    QCOMPARE(card->agreeButton()->text(), QStringLiteral("同意"));
    // Still one request: the second click fell on the disabled button and sent nothing.
    QCOMPARE(m_fake.requests(kJoinPath).size(), 1);
}

void tst_NoticeActions::cardAndNoticeDroppedWhileDialogRuns()
{
    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Json, ok(QJsonObject{{"status", 1}})));
    PushMessage notice = KXNoticeRecorder::notice(QStringLiteral("8002"), 200, R"({"grpId":9})");
    notice.seq = QStringLiteral("seq-dropped");
    KXMessage *stored = storedNotice(notice);
    QVERIFY(stored);
    // On the heap and without a parent, because the callback below deletes it; the QPointer then
    // turns null and lets the test see that.
    QPointer<BusiGroupMsgItemWidget> card = new BusiGroupMsgItemWidget(notice);
    KXNoticeRecorder recorder;
    KXBoxAnswerer boxes;
    // A newer notice replaces this one while the dialog is open: the view
    // drops the card and the context frees the stored notice.
    recorder.dialog.whileOpen = [&card, stored] {
        delete card.data();
        KXPlatform::instance()->getContextService()->OnDelNotifyMessage(stored);
    };
    // The card is deleted inside its own slot, which the meta object calls directly on this
    // thread. Whatever runs after the dialog closes may touch neither the card nor the stored
    // message.
    QMetaObject::invokeMethod(card.data(), "OnButtonDetailClicked");
    QVERIFY(card.isNull());
    QTRY_COMPARE(boxes.texts.size(), 1); // the join itself went through
    QVERIFY(!KXPlatform::instance()->getContextService()->GetNotifyMessage(notice.seq));
}

// An empty statusReply means that the connection is reset. An empty agreeReply means that the
// agreement must not be sent at all.
void tst_NoticeActions::agreement_data()
{
    QTest::addColumn<QString>("statusReply");
    QTest::addColumn<bool>("singleGroup");
    QTest::addColumn<QString>("agreeReply");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("told");

    // The expected course of the dialog: opened as not handled, given the id 77 from the status
    // reply, loaded, then run. seq-8001 is only a marker, which agreement() replaces with the
    // row's own seq.
    const QString dialog = QStringLiteral(
            R"([{"window":"busiGroupDialog","seq":"seq-8001","mode":1,"handled":false},)"
            R"({"dialog":"agreementId","id":77},{"dialog":"loadAgreement"},{"dialog":"exec"}])");
    const QString page = "[" + openTab("t_groupmindex", R"({"grpId":9})") + "]";
    const QString agreed = ok(QJsonObject{{"agreement", 1}, {"id", 77}});
    const QString pending = ok(QJsonObject{{"agreement", 0}, {"id", 77}});
    const QString failed = KXApiTestTools::reply(QStringLiteral("500"));
    const QStringList none;
    QTest::newRow("agreed before: group page") << agreed << false << QString() << page << false << none;
    QTest::newRow("agreed before, single group: dialog") << agreed << true << ok() << dialog << true << none;
    QTest::newRow("pending: dialog, accepted") << pending << false << ok() << dialog << true << none;
    // The dialog runs just as for an accepted agreement, but the refusal leaves the notice
    // unhandled and is told with the notice's name in front.
    QTest::newRow("pending: acceptance refused") << pending << false << failed << dialog << false
                                                 << QStringList({"“群通知”：失败"});
    // The user opened the notice: a status that could not be read is told
    // once, and nothing opens as if the agreement were answered.
    QTest::newRow("status refused: told") << failed << false << QString() << "[]" << false
                                          << QStringList({"成员协议加载失败：失败"});
    QTest::newRow("status refused, single group: told") << failed << true << QString() << "[]" << false
                                                        << QStringList({"成员协议加载失败：失败"});
    QTest::newRow("status not answered: told") << QString() << false << QString() << "[]" << false
                                               << QStringList({"成员协议加载失败：服务器没有应答，请检查网络。"});
}

void tst_NoticeActions::agreement()
{
    QFETCH(QString, statusReply);
    QFETCH(bool, singleGroup);
    QFETCH(QString, agreeReply);
    QFETCH(QString, actions);
    QFETCH(bool, handled);
    QFETCH(QStringList, told);

    KXBoxAnswerer boxes;
    KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("9") : QString());
    // No reply: the connection is reset.
    QVERIFY(m_fake.setRoute(kStatusPath, statusReply.isEmpty() ? KXJsonApiFake::Refuse : KXJsonApiFake::Json,
                            statusReply));
    if (!agreeReply.isEmpty())
        QVERIFY(m_fake.setRoute(kAgreePath, KXJsonApiFake::Json, agreeReply));
    PushMessage notice = KXNoticeRecorder::notice(QStringLiteral("8001"), 200, R"({"grpId":9})");
    notice.seq = QStringLiteral("seq-agreement-") + QLatin1String(QTest::currentDataTag());
    KXMessage *stored = storedNotice(notice);
    QVERIFY(stored);
    KXNoticeRecorder recorder;

    openNoticeDetail(notice, nullptr);
    // Some rows expect nothing to show, so there is no effect to wait for; the requests have to be
    // run to their end before anything is compared.
    answersApplied();

    // The quotes are part of the search text, so only the whole value is replaced. The row names
    // contain no quote or backslash and can go into the JSON as they are.
    actions.replace(QStringLiteral("\"seq-8001\""), QLatin1Char('"') + notice.seq + QLatin1Char('"'));
    QCOMPARE(QJsonDocument(recorder.actions()).toJson(QJsonDocument::Compact),
             QJsonDocument::fromJson(actions.toUtf8()).toJson(QJsonDocument::Compact));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAgreePath).size(), agreeReply.isEmpty() ? 0 : 1);
    QCOMPARE(stored->getExtendParam(QStringLiteral("Handled"), QStringLiteral("business")).toBool(), handled);
    QTRY_COMPARE(boxes.texts, told);
}

void tst_NoticeActions::announcementReadOnceAfterFetch()
{
    PushMessage notice = KXNoticeRecorder::notice(QStringLiteral("8006"), 200, R"({"grpId":9,"noticeId":12})");
    KXMessage *stored = storedNotice(notice);
    QVERIFY(stored);
    ChatSession *session = getPushSession(200, true);
    QVERIFY(session);
    // An unread count of 1 lets the test see whether a reading takes off one, none, or more than
    // it should.
    session->setInc(1);
    KXNoticeRecorder recorder;
    KXBoxAnswerer boxes;
    // Adds up comparisons, each worth 1 or 0, to count the recorded events that tell of read
    // notices.
    const auto readEvents = [&recorder] {
        int count = 0;
        for (const QJsonValue &action : recorder.actions())
            count += action.toObject().value("code").toInt() == UIEventNoticesRead;
        return count;
    };

    QVERIFY(m_fake.setRoute(kAnnouncementPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    openNoticeDetail(notice, nullptr);
    QTRY_COMPARE(boxes.texts.size(), 1); // the failure is told, not an empty dialog
    // A failed fetch must leave everything unread: no mark, the count still at 1 and no event.
    QVERIFY(!stored->getExtendParam(QStringLiteral("Readed"), QStringLiteral("business")).toBool());
    QCOMPARE(session->getInc(), 1u);
    QCOMPARE(readEvents(), 0);

    const QJsonObject announcement{{"title", "春节公告"}, {"content", "放假"}};
    QVERIFY(m_fake.setRoute(kAnnouncementPath, KXJsonApiFake::Json, ok(QJsonObject{{"grpAd", announcement}})));
    openNoticeDetail(notice, nullptr);
    answersApplied();
    // The second opening comes after the first answer was applied, so it is not dropped as a
    // repeated click. The dialog appears again, but the count and the event must not change a
    // second time.
    openNoticeDetail(notice, nullptr);
    answersApplied();
    QCOMPARE(session->getInc(), 0u);
    QCOMPARE(readEvents(), 1);
    // The notice's noticeId is sent as id.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAnnouncementPath).last(), QVariantMap({{"id", 12}, {"grpId", 9}}));
    QCOMPARE(storedFlag(m_store, notice.seq, QStringLiteral("Readed")).toBool(), true);
    QCOMPARE(m_store->sessionRows().value(session->getID()).isEmpty(), false);
    int shown = 0;
    QStringList titles;
    for (const QJsonValue &action : recorder.actions()) {
        shown += action.toObject().value("dialog").toString() == QLatin1String("exec");
        if (action.toObject().value("dialog").toString() == QLatin1String("showAnnouncement"))
            titles << action.toObject().value("title").toString();
    }
    QCOMPARE(shown, 2);
    QCOMPARE(titles, QStringList({"春节公告", "春节公告"}));

    // Read while the count is already 0: it stays 0.
    PushMessage other = KXNoticeRecorder::notice(QStringLiteral("8006"), 200, R"({"grpId":9})");
    // Another seq makes this a separate notice that is still unread, so opening it does reach the
    // step that lowers the count.
    other.seq = QStringLiteral("seq-other");
    QVERIFY(storedNotice(other));
    // The count is unsigned, so taking one off 0 would wrap round to a huge number instead of
    // going below zero.
    session->setInc(0);
    openNoticeDetail(other, nullptr);
    answersApplied();
    QCOMPARE(session->getInc(), 0u);
}

void tst_NoticeActions::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("busiType");
    QTest::addColumn<QString>("path");
    QTest::newRow("invitation joined from the card") << "8002" << kJoinPath;
    QTest::newRow("agreement status") << "8001" << kStatusPath;
    QTest::newRow("announcement") << "8006" << kAnnouncementPath;
}

// The server holds its answer: the click returns, the window's loop turns,
// a second click sends nothing and opens nothing, and the effect follows
// the answer once.
void tst_NoticeActions::heldReplyKeepsTheWindowTurning()
{
    QFETCH(QString, busiType);
    QFETCH(QString, path);
    QString reply = ok(QJsonObject{{"status", 1}});
    if (path == kStatusPath)
        reply = ok(QJsonObject{{"agreement", 0}, {"id", 77}});
    else if (path == kAnnouncementPath)
        reply = ok(QJsonObject{{"grpAd", QJsonObject{{"title", "公告"}, {"content", "内容"}}}});
    // Routed for each row, although only the status row gets there: releasing the status starts
    // the agreement at once, when it is too late to add a route.
    QVERIFY(m_fake.setRoute(kAgreePath, KXJsonApiFake::Json, ok()));
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply, 30));
    PushMessage notice = KXNoticeRecorder::notice(busiType, 200, R"({"grpId":9})");
    notice.seq = QStringLiteral("seq-held-") + busiType;
    KXMessage *stored = storedNotice(notice);
    QVERIFY(stored);
    BusiGroupMsgItemWidget card(notice);
    KXNoticeRecorder recorder;
    KXBoxAnswerer boxes;
    // Both clicks come before the answer is released, so the second one meets a request still
    // under way. The join goes through the card's button, which opens no dialog; the other two go
    // through the notice's detail.
    for (int click = 0; click < 2; ++click) {
        if (path == kJoinPath)
            QTest::mouseClick(card.agreeButton(), Qt::LeftButton);
        else
            openNoticeDetail(notice, &card);
    }
    // Counts how often a dialog was actually run, not just prepared.
    const auto shown = [&recorder] {
        int count = 0;
        for (const QJsonValue &action : recorder.actions())
            count += action.toObject().value("dialog").toString() == QLatin1String("exec");
        return count;
    };

    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    // With the answer still held, the event loop must go on turning, which it could not do if the
    // click waited for the server.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(card.agreeButton()->text(), QStringLiteral("同意"));
    QCOMPARE(shown(), 0);

    QVERIFY(m_fake.release(path));
    // Each kind has its own visible effect to wait for: the join changes the button and shows one
    // box, the others run a dialog.
    if (path == kJoinPath) {
        QTRY_COMPARE(card.agreeButton()->text(), QStringLiteral("已同意"));
        QCOMPARE(boxes.texts.size(), 1);
    } else {
        QTRY_COMPARE(shown(), 1);
    }
    // After a status the agreement is a second request, so it has to come back before the handled
    // mark is checked below.
    answersApplied();
    QCOMPARE(m_fake.requests(path).size(), 1);
    QCOMPARE(shown(), path == kJoinPath ? 0 : 1);
    // An announcement is marked as read, while a join and an agreement are marked as handled.
    const QString mark = path == kAnnouncementPath ? QStringLiteral("Readed") : QStringLiteral("Handled");
    QVERIFY(stored->getExtendParam(mark, QStringLiteral("business")).toBool());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAgreePath).size(), path == kStatusPath ? 1 : 0);
}

// The class is declared in this source file, so the moc output has to be included here for its
// meta object to be built.
QTEST_MAIN(tst_NoticeActions)
#include "tst_NoticeActions.moc"
