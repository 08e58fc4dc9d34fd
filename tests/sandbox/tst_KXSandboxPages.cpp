#include "sandbox/KXSandboxPages.h"

#include "business/api/records/AppMenuRoot.h"
#include "business/cef3/CefStartup.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/services/PushMessage.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "sandbox/KXSandboxData.h"
#include "support/browser/KXOriginPolicy.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const char kBucket[] = "pages";

// The parameters of the first command of that type, as compact JSON; null
// when none came.
QByteArray paramsOf(const QSignalSpy &spy, const QString &type)
{
    for (const QList<QVariant> &call : spy) {
        if (call.at(0).toString() == type)
            return QJsonDocument::fromVariant(call.at(1)).toJson(QJsonDocument::Compact);
    }
    return QByteArray();
}

int countOf(const QSignalSpy &spy, const QString &type)
{
    return int(std::count_if(spy.cbegin(), spy.cend(),
                             [&type](const QList<QVariant> &call) { return call.at(0).toString() == type; }));
}

// The user picks a 300×200 picture for 更换头像 in the 我的 page.
const char kPickPicture[] =
        "var c = document.createElement('canvas'); c.width = 300; c.height = 200;"
        "var g = c.getContext('2d'); g.fillStyle = '#13ce66'; g.fillRect(0, 0, 300, 200);"
        "c.toBlob(function (png) {"
        "  var picked = new DataTransfer();"
        "  picked.items.add(new File([png], 'me.png', {type: 'image/png'}));"
        "  var input = document.getElementById('avatar-file');"
        "  input.files = picked.files;"
        "  input.dispatchEvent(new Event('change'));"
        "}, 'image/png');";
const QString kAvatarKey = QStringLiteral("logo/user/10231_logo");
const QString kMinePage = QStringLiteral("mine.html?channel=PC&userId=10231");

} // namespace

// The sandbox's pages in Qt WebEngine under a private Xvfb, installed by the
// client's page updater and served by tev-server: each page kind reports
// that it loaded through the bridge and sends the commands of its kind.
class tst_KXSandboxPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageKinds_data();
    void pageKinds();
    void pickedPictureBecomesTheAvatar();
    void avatarUploadUnansweredIsToldAsItEnds_data();
    void avatarUploadUnansweredIsToldAsItEnds();
    void toolsHomeListsEachNoticeOnce_data();
    void toolsHomeListsEachNoticeOnce();
    void newsShownAgainKeepsItsDocument();

private:
    // Shows the frame with the page ("mine.html?…") and waits until the
    // page says it is ready; false when it does not.
    bool showPage(KXBrowserFrame &frame, const QString &address) const;

    QTemporaryDir m_storeRoot;
    KXObjectStoreFake m_store;
    std::unique_ptr<KXTevServerProcess> m_server;
    quint16 m_port = 0;
};

void tst_KXSandboxPages::initTestCase()
{
    KXSandboxPages::Offer offer;
    QString error;
    QVERIFY(m_store.start(m_storeRoot.path()));
    const QByteArray package = KXSandboxPages::package(&offer.version, &error,
                                                       m_store.endpoint() + QLatin1Char('/') + QLatin1String(kBucket));
    QVERIFY2(!package.isEmpty(), qPrintable(error));
    QVERIFY(m_store.putObject(QLatin1String(kBucket), QStringLiteral("pages.zip"), package));
    offer.url = m_store.url(QLatin1String(kBucket), QStringLiteral("pages.zip"));

    m_server = std::make_unique<KXTevServerProcess>(QStringLiteral(TEV_SERVER_PATH));
    QVERIFY(KXSandboxPages::install(m_server->dir(), offer));
    m_port = KXTestEnv::freeLoopbackPort();
    QVERIFY(m_server->start({QStringLiteral("-port=%1").arg(m_port),
                             QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                             QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                            {}, m_port));
    KXOriginPolicy policy;
    policy.addOrigin(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    startBrowserRuntime(false, policy);
}

void tst_KXSandboxPages::cleanupTestCase()
{
    shutdownCef();
    if (m_server) {
        m_server->interrupt();
        m_server->waitFinished();
    }
}

void tst_KXSandboxPages::pageKinds_data()
{
    // The page and route as the client addresses them, a script that acts
    // as the user once the page is ready, and the page command expected
    // with a part of its parameters.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("detail");
    QTest::newRow("mine") << "mine.html?channel=PC&userName=test" << QString() << "mineLoadingSuccess" << "{}";
    QTest::newRow("mine: nick name") << "mine.html?channel=PC"
                                     << "document.getElementById('nick').value = 'n';"
                                        "document.getElementById('save-nick').click();"
                                     << "updateUserInfo" << "\"nickName\":\"n\"";
    // The tools window answers the scripts of menu keys and notice details
    // with tabs; it reports the tab it shows.
    QTest::newRow("tools window") << "wyx.html?channel=PC"
                                  << "window.jsBundle.openTab('{\"type\":\"t_sales\",\"param\":{}}');"
                                     "window.jsBundle.openBusiness('{\"type\":\"order\",\"param\":{}}');"
                                     "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {tab: "
                                     "document.querySelector('nav span.current').textContent}}));"
                                  << "shown" << "订单详情";
    // A notice's details: a form with labels, not the parameters' keys.
    QTest::newRow("notice details")
            << "wyx.html?channel=PC"
            << "window.jsBundle.openBusiness('{\"type\":\"inq\",\"param\":"
               "{\"inqUniqSN\":\"INQ20261217001\",\"cateAmt\":2}}');"
               "var panel = document.querySelector('main > div:not([hidden])');"
               "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {"
               "raw: /inqUniqSN|cateAmt/.test(panel.textContent), organ: panel.textContent.indexOf('宁波顺达') >= 0,"
               "labels: Array.prototype.map.call(panel.querySelectorAll('dt'), function (t) { return t.textContent; })"
               "}}));"
            << "shown" << "{\"labels\":[\"询价单号\",\"询价方\",\"配件\",\"数量\",\"状态\",\"配件种类\"],"
                          "\"organ\":true,\"raw\":false}";
    // A business group the user opens from the contacts page.
    QTest::newRow("business group")
            << "wyx.html?channel=PC"
            << "window.jsBundle.openTab('{\"type\":\"t_businessindex\",\"param\":{\"grpId\":12}}');"
               "var panel = document.querySelector('main > div:not([hidden])');"
               "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {"
               "title: panel.querySelector('h2').textContent, rows: panel.querySelectorAll('td').length > 4}}));"
            << "shown" << "{\"rows\":true,\"title\":\"德利行商圈\"}";
    // The pages notices open: the sale slip of the fifth service's notice
    // (as its details open it), the sales list at the paid order.
    const QString shownPanel = QStringLiteral(
            "var panel = document.querySelector('main > div:not([hidden])');"
            "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {"
            "missing: panel.textContent.indexOf('演示服务没有') >= 0, %1}}));");
    QTest::newRow("notice: sale slip")
            << "wyx.html?channel=PC"
            << makeOpenTabScript(QStringLiteral("zib_saledetail"),
                                 {{QStringLiteral("showType"), QStringLiteral("0")},
                                  {QStringLiteral("proSaleID"), QStringLiteral("88")},
                                  {QStringLiteral("proSaleSN"), QStringLiteral("XS20261217003")}})
                       + QLatin1Char(';')
                       + shownPanel.arg(QStringLiteral("customer: panel.textContent.indexOf('宁波顺达') >= 0"))
            << "shown" << "{\"customer\":true,\"missing\":false}";
    QTest::newRow("notice: paid order")
            << "wyx.html?channel=PC"
            << makeOpenTabScript(QStringLiteral("t_sales"), {{QStringLiteral("menu"), QStringLiteral("sales")},
                                                           {QStringLiteral("orderSN"), QStringLiteral("ORD20261216008")}})
                       + QLatin1Char(';')
                       + shownPanel.arg(QStringLiteral("marked: panel.querySelector('tr.current').textContent"))
            << "shown" << "{\"marked\":\"ORD20261216008";
    // The tools' home lists the notices the service sent, newest first.
    QTest::newRow("tools home: latest notices")
            << "wyx.html?channel=PC"
            << shownPanel.arg(QStringLiteral("first: document.querySelector('#notices li').textContent"))
            << "shown" << "{\"first\":\"销售单：销售单 XS20261217003 已审核\"";
    // A company's trade pages name the company, not its number.
    QTest::newRow("trade records: company named")
            << "wyx.html#/tools/dialog/historyorder?channel=PC&isDialog=1&orgID=6001"
            << "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {text: "
               "document.querySelector('main p').textContent}}));"
            << "shown" << "与宁波顺达汽车配件有限公司的往来订单";
    QTest::newRow("start page") << "wyx.html#/tools/common/index?channel=PC&isDialog=1" << QString() << "ads"
                                << "\"amount\":1";
    QTest::newRow("choose people") << "wyx.html#/tools/dialog/selectuser?channel=PC&isDialog=1&type=1&isShowTitle=0"
                                   << "document.getElementById('user-u20488').click();"
                                      "document.getElementById('confirm').click();"
                                   << "onGetSelectedUsers" << "\"buId\":\"u20488\"";
    QTest::newRow("trade records") << "wyx.html#/tools/dialog/historyorder?channel=PC&isDialog=1&orgID=6001"
                                   << "document.querySelector('tr.link').click();" << "openOrderDialog"
                                   << "\"orderuniqsn\":\"ORD20261216008\"";
    QTest::newRow("documents") << "wyx.html#/tools/dialog/document?channel=PC&linkOrganID=6001&isDialog=1"
                               << QString() << QString() << QString();
    QTest::newRow("shop") << "wyx.html#/business/salerStore?channel=PC&puborganid=6001&grpId=41&isDialog=1"
                          << "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {goods: "
                             "document.querySelector('main td').textContent}}));"
                          << "shown" << "前刹车片";
    QTest::newRow("order details") << "wyx.html#/account/view/orderdetail?channel=PC&orderuniqsn=ORD20261216008"
                                   << QString() << QString() << QString();
    QTest::newRow("news") << "news.html#/news/view/index?channel=PC" << QString() << "updateNewsTime" << "updateTime";
    // Each button of the message page's shortcut menu, as the client opens
    // it: the open-tab script of its link in the tools window, which shows a
    // tab of its own with a table, not the raw key. The news button opens
    // the news page (the row above).
    AppMenuRoot menus;
    menus.loadMap(QJsonDocument::fromJson(KXSandboxData::menusReply())
                          .object()
                          .value(QStringLiteral("result"))
                          .toObject()
                          .toVariantMap());
    QVERIFY(!menus.tops.isEmpty());
    // The left menu's web tabs too (订单, 收付款), but for the tools' home,
    // whose cards open the others.
    QList<AppMenu> tabs = menus.tops;
    for (const AppMenu &item : menus.pcLeft) {
        if (item.mode == 1 && item.toolsPcLink != QLatin1String("t_tools_index"))
            tabs.append(item);
    }
    for (const AppMenu &item : tabs) {
        if (item.code == QLatin1String("1008"))
            continue;
        const QString link = item.mode == 0 ? item.pcLink : item.toolsPcLink;
        QTest::addRow("menu %s", qPrintable(item.name))
                << "wyx.html?channel=PC"
                << makeOpenTabScript(link) + QLatin1Char(';')
                           + QStringLiteral("var tab = document.querySelector('nav span.current');"
                                            "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {"
                                            "named: tab.dataset.key === '%1' && tab.textContent !== '%1',"
                                            "table: !!document.querySelector('main > div:not([hidden]) table td')}}));")
                                     .arg(link)
                << "shown" << "{\"named\":true,\"table\":true}";
    }
}

void tst_KXSandboxPages::pageKinds()
{
    QFETCH(QString, address);
    QFETCH(QString, script);
    QFETCH(QString, command);
    QFETCH(QString, detail);
    KXBrowserFrame frame;
    frame.resize(800, 600);
    frame.show();
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    frame.loadUrl(QStringLiteral("http://127.0.0.1:%1/static/%2/dist/%3")
                          .arg(m_port)
                          .arg(QLatin1String(KXSandboxPages::kFolder), address));
    if (!script.isEmpty())
        frame.executeJavaScript(script);
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
    QVERIFY(frame.isPageReady());
    if (command.isEmpty())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(!paramsOf(commands, command).isNull(), qPrintable(command), 30000);
    const QByteArray params = paramsOf(commands, command);
    QVERIFY2(params.contains(detail.toUtf8()), params.constData());
}

bool tst_KXSandboxPages::showPage(KXBrowserFrame &frame, const QString &address) const
{
    frame.resize(800, 600);
    frame.show();
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    frame.loadUrl(QStringLiteral("http://127.0.0.1:%1/static/%2/dist/%3")
                          .arg(m_port)
                          .arg(QLatin1String(KXSandboxPages::kFolder), address));
    return QTest::qWaitFor([&ready] { return ready.count() == 1; }, 60000);
}

void tst_KXSandboxPages::pickedPictureBecomesTheAvatar()
{
    // The page posts the picked picture as the user's logo and tells the
    // client to fetch it.
    KXBrowserFrame frame;
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    QVERIFY(showPage(frame, kMinePage));
    frame.executeJavaScript(QLatin1String(kPickPicture));

    QTRY_VERIFY_WITH_TIMEOUT(!paramsOf(commands, QStringLiteral("updateUserInfo")).isNull(), 30000);
    QVERIFY(paramsOf(commands, QStringLiteral("updateUserInfo")).contains("\"avatar\":true"));
    const QImage stored = QImage::fromData(m_store.object(QLatin1String(kBucket), kAvatarKey));
    QCOMPARE(stored.size(), QSize(100, 100));
    QCOMPARE(QColor(stored.pixel(50, 50)), QColor(0x13, 0xce, 0x66));
}

void tst_KXSandboxPages::avatarUploadUnansweredIsToldAsItEnds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("outcome"); // what the page tells last
    QTest::addColumn<bool>("stored");
    QTest::newRow("read and never answered")
            << QString::fromLatin1(KXObjectStoreFake::Stall) << QStringLiteral("头像上传失败，头像未更换") << false;
    // As a store that was stopped and comes back to the request it took in.
    QTest::newRow("handled after the page stopped waiting")
            << QString::fromLatin1(KXObjectStoreFake::Hold) << QStringLiteral("头像上传失败，头像未更换") << false;
    QTest::newRow("stored, its answer lost")
            << QString::fromLatin1(KXObjectStoreFake::StoreStall) << QStringLiteral("头像已更换") << true;
}

void tst_KXSandboxPages::avatarUploadUnansweredIsToldAsItEnds()
{
    // The store gives no answer to the picture. The page stops waiting
    // after its wait, shortened here far below the test's own, says the
    // change is not confirmed, reads back what the store holds and tells
    // that; the client hears of a new avatar only when the store holds it,
    // and a store that comes to the upload later stores nothing.
    QFETCH(QString, fault);
    QFETCH(QString, outcome);
    QFETCH(bool, stored);
    QVERIFY(m_store.reset());
    const QString avatarFile = m_store.objectFile(QLatin1String(kBucket), kAvatarKey);
    QFile::remove(avatarFile);
    QVERIFY(m_store.setUploadFault(QLatin1String(kBucket), kAvatarKey, fault));
    KXBrowserFrame frame;
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    QVERIFY(showPage(frame, kMinePage));
    frame.executeJavaScript(QStringLiteral("window.kxSandbox.avatarUploadWaitMs = 300;"
                                           "var shown = document.getElementById('status');"
                                           "new MutationObserver(function () {"
                                           "  window.cpp.JS_COMMUNICATION(JSON.stringify("
                                           "      {type: 'status', params: {text: shown.textContent}}));"
                                           "}).observe(shown, {childList: true, characterData: true, subtree: true});")
                            + QLatin1String(kPickPicture));
    const auto statuses = [&commands] {
        QStringList texts;
        for (const QList<QVariant> &call : commands) {
            if (call.at(0).toString() == QLatin1String("status"))
                texts << call.at(1).toMap().value(QStringLiteral("text")).toString();
        }
        return texts;
    };
    const QStringList told{QStringLiteral("正在上传头像…"), QStringLiteral("头像上传未确认，正在向服务器核实…"), outcome};
    // Before the page's own wait would end.
    static_assert(KXSandboxPages::kAvatarUploadWaitMs > 15000, "the test would not tell the shortened wait");
    QTRY_COMPARE_WITH_TIMEOUT(statuses(), told, 15000);
    if (fault == QLatin1String(KXObjectStoreFake::Hold))
        QVERIFY(m_store.releaseHeld());
    QCOMPARE(QFile::exists(avatarFile), stored);
    if (stored)
        QCOMPARE(QImage::fromData(m_store.object(QLatin1String(kBucket), kAvatarKey)).size(), QSize(100, 100));
    QCOMPARE(m_store.requests(QStringLiteral("POST")).size(), 1);
    QCOMPARE(countOf(commands, QStringLiteral("updateUserInfo")), stored ? 1 : 0);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(statuses(), told);
}

void tst_KXSandboxPages::toolsHomeListsEachNoticeOnce_data()
{
    // Notices the client hands the tools window after those the service
    // sent (which it hands over as they reach it, at login the stored
    // ones), and the rows the home's 最新通知 then lists.
    QTest::addColumn<QList<QByteArray>>("pushed");
    QTest::addColumn<QStringList>("listed");
    QStringList newest;
    const QList<QByteArray> sent = KXSandboxData::notices(QDateTime::currentDateTimeUtc());
    for (const QByteArray &notice : sent) {
        const QJsonObject map = QJsonDocument::fromJson(notice).object();
        newest.prepend(map.value(QStringLiteral("title")).toString() + QStringLiteral("：")
                       + map.value(QStringLiteral("content")).toString());
    }
    QTest::newRow("the notices sent") << QList<QByteArray>() << QStringList(newest.mid(0, 5));
    const QByteArray fresh = R"({"seq":"S-new","type":1,"noticeType":100,"busiType":"INQ_S_001","title":"新询价单",)"
                             R"("content":"广州骏通发来询价单：机油滤清器 20 件","params":{}})";
    QTest::newRow("a new notice, then the sent ones again")
            << (QList<QByteArray>{fresh} + sent)
            << (QStringList{QStringLiteral("新询价单：广州骏通发来询价单：机油滤清器 20 件")} + QStringList(newest.mid(0, 4)));
}

void tst_KXSandboxPages::toolsHomeListsEachNoticeOnce()
{
    QFETCH(QList<QByteArray>, pushed);
    QFETCH(QStringList, listed);
    KXUnifiedToolsFrame frame(nullptr);
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    QVERIFY(showPage(frame, QStringLiteral("wyx.html?channel=PC")));
    for (const QByteArray &notice : KXSandboxData::notices(QDateTime::currentDateTimeUtc()) + pushed) {
        PushMessage message;
        message.loadMap(QJsonDocument::fromJson(notice).object().toVariantMap());
        frame.on_message_received(message);
    }
    frame.executeJavaScript(QStringLiteral(
            "window.cpp.JS_COMMUNICATION(JSON.stringify({type: 'shown', params: {rows: Array.prototype.map.call("
            "document.querySelectorAll('#notices li'), function (row) { return row.textContent; })}}));"));
    QTRY_VERIFY_WITH_TIMEOUT(!paramsOf(commands, QStringLiteral("shown")).isNull(), 30000);
    const QJsonObject shown = QJsonDocument::fromJson(paramsOf(commands, QStringLiteral("shown"))).object();
    QCOMPARE(shown.value(QStringLiteral("rows")).toVariant().toStringList(), listed);
}

void tst_KXSandboxPages::newsShownAgainKeepsItsDocument()
{
    // The client asks for fresh news each time it shows the page, the first
    // time often while the page still loads: the call waits for the page and
    // runs while the page's first calls are still being answered. Reloading
    // the document then would hand those answers to the next document.
    KXBrowserFrame frame;
    frame.resize(800, 600);
    frame.show();
    QSignalSpy ready(&frame, &KXBrowserFrame::removeLoading);
    QSignalSpy commands(&frame, &KXBrowserFrame::jsCommnad);
    frame.loadUrl(QStringLiteral("http://127.0.0.1:%1/static/%2/dist/news.html#/news/view/index?channel=PC")
                          .arg(m_port)
                          .arg(QLatin1String(KXSandboxPages::kFolder)));
    frame.executeJavaScript(QStringLiteral("window.jsBundle.newsReload(1);"));
    QTRY_COMPARE_WITH_TIMEOUT(countOf(commands, QStringLiteral("updateNewsTime")), 2, 60000);
    QCOMPARE(ready.count(), 1);
}

int main(int argc, char **argv)
{
    KXXvfbDisplay xvfb;
    if (!xvfb.startForBrowser())
        return 1;
    initCef(argc, argv);
    QApplication app(argc, argv);
    tst_KXSandboxPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KXSandboxPages.moc"
