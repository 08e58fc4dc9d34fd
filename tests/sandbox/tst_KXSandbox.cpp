#include "tests/sandbox/KXSandboxTestRig.h"

#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/services/KXBusiUtils.h"
#include "business/stores/DefaultPersistenceService.h"
#include "business/stores/LoginInfoDB.h"
#include "business/stores/MessageDB.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "sandbox/KXSandboxData.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"

#include <QImage>
#include <QSet>
#include <QtTest>

class tst_KXSandbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientConfiguration();
    void rememberedLoginAndRoom();
    void loginReplies_data();
    void loginReplies();
    void configurationPointsHere();
    void menusWithIcons();
    void shortcutMenuWithIcons();
    void noUpdate();
    void pagePackageOfferedAndInstalled();
    void pagesServedAfterInstall_data();
    void pagesServedAfterInstall();
    void logoKeysResolve_data();
    void logoKeysResolve();
    void oneUserAndCompanyWithoutLogo();

private:
    // The share of the picture's pixels that are opaque, and of those that
    // are white.
    static qreal opaqueShare(const QImage &image);
    static qreal whiteShare(const QImage &image);
    // The object under the key, as the client fetches it; empty when the
    // store has none.
    QByteArray storedObject(const QString &key) const;

    KXSandboxTestRig m_rig;
    QTemporaryDir &m_appDir = m_rig.appDir;
    KXSandbox &m_sandbox = m_rig.sandbox;
    // A client folder with the page package installed by the client's page
    // updater and tev-server serving it.
    std::unique_ptr<KXTevServerProcess> m_pageServer;
    quint16 m_pagePort = 0;
};

qreal tst_KXSandbox::opaqueShare(const QImage &image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    }
    return qreal(opaque) / (image.width() * image.height());
}

qreal tst_KXSandbox::whiteShare(const QImage &image)
{
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            white += qAlpha(pixel) > 200 && qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230 ? 1 : 0;
        }
    }
    return qreal(white) / (image.width() * image.height());
}

QByteArray tst_KXSandbox::storedObject(const QString &key) const
{
    QByteArray data;
    const quint16 port = quint16(QUrl(m_sandbox.objectStoreUrl()).port());
    if (!KXTestEnv::controlRequest(port, "GET", QStringLiteral("/%1/%2").arg(KXSandboxData::kBucket, key), QByteArray(),
                                   &data))
        return QByteArray();
    return data;
}

void tst_KXSandbox::initTestCase()
{
    QVERIFY2(m_rig.start(), qPrintable(m_sandbox.errorString()));
}

void tst_KXSandbox::cleanupTestCase()
{
    m_pageServer.reset();
    QVERIFY(m_rig.stop());
}

void tst_KXSandbox::clientConfiguration()
{
    QCOMPARE(m_sandbox.configPath(), m_appDir.filePath(QStringLiteral("config/") + KXSandbox::defaultConfigFile()));
    // Read the way the client reads it.
    QCOMPARE(KXConfiger::instance()->getApiUrl(), m_sandbox.apiUrl());
    QCOMPARE(KXConfiger::instance()->getAutoUpdateUrl(), m_sandbox.updateUrl());
    for (const QString &url : {m_sandbox.apiUrl(), m_sandbox.updateUrl(), m_sandbox.objectStoreUrl()})
        QVERIFY2(url.startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(url));
    // The client a test starts is built like the test: it reads the same
    // suppressions and halts at its first report (the test runner sets them
    // in every build); the embedded browser's leaks are not counted.
    const QProcessEnvironment client = m_sandbox.clientEnvironment(m_appDir.filePath(QStringLiteral("home")));
    for (const char *name : {"LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        QVERIFY2(qEnvironmentVariableIsSet(name), name);
        QCOMPARE(client.value(QLatin1String(name)), qEnvironmentVariable(name));
    }
    QVERIFY(client.value(QStringLiteral("ASAN_OPTIONS")).endsWith(QLatin1String("detect_leaks=0")));
}

void tst_KXSandbox::rememberedLoginAndRoom()
{
    // The client's own store: it finds the account, the password (sealing it
    // on the way) and both flags.
    const KXSandbox::DemoUser user = KXSandbox::demoUsers().first();
    QTemporaryDir keys;
    DefaultPersistenceService store(nullptr, KXSecretBox(keys.filePath(QStringLiteral("secret.key"))));
    const QMap<QString, KXLoginInfo> logins = store.LoadLoginInfo({});
    QCOMPARE(logins.keys(), QStringList{user.account});
    const KXLoginInfo login = logins.value(user.account);
    QCOMPARE(login.getPassword(), user.password);
    QVERIFY(login.getRememberPwd());
    QVERIFY(login.getAutoLogin());
    QCOMPARE(login.getLoginModel(), 0u);
    LoginInfoDB rows;
    QVERIFY(KXSecretBox::isSealed(rows.loadAll().value(0).getPassword()));
    // The user's stored conversations, the demo room among them, each of a
    // kind the conversation list shows and with its newest message.
    MessageDB conversations(QStringLiteral("5120"), user.imUser);
    QMap<QString, KXSession> sessions;
    for (const KXSession &session : conversations.loadSessions())
        sessions.insert(session.getID(), session);
    QVERIFY(sessions.contains(KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain()));
    QMap<int, int> kinds;
    for (const KXSandboxData::Conversation &expected : KXSandboxData::conversations()) {
        const QString id = expected.room + QStringLiteral("@muc.") + KXSandbox::domain();
        QVERIFY2(sessions.contains(id), qPrintable(id));
        QCOMPARE(sessions.value(id).getName(), expected.name);
        ++kinds[ChatSession::busiTypeOf(id)];
        const QList<KXMessage> newest = conversations.loadMessages(id, 1);
        QCOMPARE(newest.size(), 1);
        QCOMPARE(ChatMessage(newest.first()).getParam(QStringLiteral("text")).toString(), expected.text);
        QCOMPARE(newest.first().getSenderId(), expected.sender);
    }
    QCOMPARE(sessions.size(), KXSandboxData::conversations().size());
    // Given on the first start of the story only.
    QVERIFY(m_sandbox.firstStart());
    QVERIFY(kinds.value(SessionOrgan) >= 3);
    QVERIFY(kinds.value(SessionRoom) + kinds.value(SessionGroupRoom) >= 3);
    for (const int kind : kinds.keys())
        QVERIFY(kind == SessionOrgan || kind == SessionRoom || kind == SessionGroupRoom);
}

void tst_KXSandbox::loginReplies_data()
{
    QTest::addColumn<bool>("byToken");
    QTest::newRow("password") << false;
    QTest::newRow("access token") << true;
}

void tst_KXSandbox::loginReplies()
{
    QFETCH(bool, byToken);
    const KXSandbox::DemoUser user = KXSandbox::demoUsers().first();
    ApiResponse<LoginRespBody> reply;
    if (byToken) {
        DataContext::setAccessToken(QStringLiteral("sandbox-token"));
        ApiService::instance()->login(&reply);
    } else {
        ApiService::instance()->login(user.account, user.password, &reply);
    }
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    // The reply names the XMPP account the sandbox made.
    QCOMPARE(reply.getBody().user.buID, user.imUser);
    QCOMPARE(reply.getBody().imToken, user.imPassword);
    QVERIFY(!reply.getBody().accessToken.isEmpty());
}

void tst_KXSandbox::configurationPointsHere()
{
    ApiResponse<ConfigBody> reply;
    ApiService::instance()->getCommonCofigInfo(&reply);
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    const ConfigBody config = reply.getBody();
    QCOMPARE(config.im.imDomain, KXSandbox::domain());
    QCOMPARE(config.im.imIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(config.im.imPcPort, QString::number(m_sandbox.xmppPort()));
    QCOMPARE(config.oss.endpoint, m_sandbox.objectStoreUrl());
    QCOMPARE(config.oss.bucketName, QLatin1String(KXSandboxData::kBucket));
}

void tst_KXSandbox::menusWithIcons()
{
    ApiResponse<AppMenuRoot> reply;
    ApiService::instance()->getAppMenus(&reply);
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    QStringList links;
    QSet<QByteArray> drawings;
    for (const AppMenu &item : reply.getBody().pcLeft) {
        links << item.pcLink;
        // Both forms the client fetches: the hover icon as named, the normal
        // one with "_un" before the extension.
        QString normal = item.pcIcon;
        normal.insert(normal.lastIndexOf(QLatin1Char('.')), QStringLiteral("_un"));
        for (const QString &key : {item.pcIcon, normal}) {
            const QByteArray data = storedObject(key);
            const QImage image = QImage::fromData(data, "PNG");
            QVERIFY2(!image.isNull(), qPrintable(key));
            // A line drawing on a clear ground, not a filled shape.
            QVERIFY2(opaqueShare(image) < 0.4, qPrintable(key));
            if (key == item.pcIcon)
                drawings.insert(data);
        }
    }
    // Each item a drawing of its own.
    QCOMPARE(drawings.size(), reply.getBody().pcLeft.size());
    // The main window's three pages and web tools.
    for (const char *page : {"mmMsg", "mmFriends", "mmMine"})
        QVERIFY2(links.contains(QLatin1String(page)), page);
    QVERIFY(links.contains(QLatin1String("orders")));
    QCOMPARE(links.size(), 6);
}

void tst_KXSandbox::shortcutMenuWithIcons()
{
    ApiResponse<AppMenuRoot> reply;
    ApiService::instance()->getAppMenus(&reply);
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    const QList<AppMenu> tops = reply.getBody().tops;
    // Four 65-pixel buttons fill the message page's 261-pixel band.
    QCOMPARE(tops.size(), 4);
    QSet<QString> codes;
    QSet<QByteArray> drawings;
    for (const AppMenu &item : tops) {
        codes.insert(item.code);
        QVERIFY2(!item.name.isEmpty(), qPrintable(item.code));
        // The one icon the client fetches, under the key as named: a line
        // drawing in the captions' blue.
        QVERIFY2(item.pcIcon.startsWith(QLatin1String("menu/shortcut/")), qPrintable(item.pcIcon));
        const QByteArray data = storedObject(item.pcIcon);
        const QImage image = QImage::fromData(data, "PNG");
        QVERIFY2(!image.isNull(), qPrintable(item.pcIcon));
        QVERIFY2(opaqueShare(image) > 0.05 && opaqueShare(image) < 0.4, qPrintable(item.pcIcon));
        QCOMPARE(whiteShare(image), 0.0);
        drawings.insert(data);
        // What a click opens: a tab of the tools window, the news button
        // aside, which opens the client's own news page.
        const QString link = item.mode == 2 ? item.toolsPcLink : item.pcLink;
        QVERIFY2(item.code == QLatin1String("1008") || link.startsWith(QLatin1String("t_")), qPrintable(link));
        QCOMPARE(item.grpId, 0);
    }
    QCOMPARE(codes.size(), tops.size());
    QCOMPARE(drawings.size(), tops.size());
    QVERIFY(codes.contains(QStringLiteral("1008")));
}

void tst_KXSandbox::noUpdate()
{
    ApiResponse<AppUpdateInfo> reply;
    ApiService::instance()->getAppUpdateInfo(false, QStringLiteral("1.0.0.0"), &reply);
    QVERIFY(reply.isSuccess());
    QVERIFY(reply.getBody().downloadpath.isEmpty());
    QVERIFY(reply.getBody().partdownloadpath.isEmpty());
}

void tst_KXSandbox::pagePackageOfferedAndInstalled()
{
    // The page updater's question gets the package, whatever is installed.
    ApiResponse<AppUpdateInfo> reply;
    ApiService::instance()->getAppUpdateInfo(true, QStringLiteral("0.0.0.0"), &reply);
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    const KXSandboxPages::Offer offer{reply.getBody().versionname, reply.getBody().downloadpath};
    QCOMPARE(offer.version, m_sandbox.pageOffer().version);
    QCOMPARE(offer.url, m_sandbox.pageOffer().url);
    QVERIFY(!offer.version.isEmpty());
    QCOMPARE(reply.getBody().isforcible, 0);

    // The client's updater installs it into a fresh folder, which tev-server
    // then serves; the same version is not installed twice.
    m_pageServer = std::make_unique<KXTevServerProcess>(QStringLiteral(TEV_SERVER_PATH));
    QVERIFY(KXSandboxPages::install(m_pageServer->dir(), offer));
    QCOMPARE(KXSandboxPages::installedVersion(m_pageServer->dir()), offer.version);
    for (const QString &page : KXSandboxPages::pages())
        QVERIFY2(QFileInfo::exists(QStringLiteral("%1/%2/dist/%3").arg(m_pageServer->staticDir(),
                                                                      QLatin1String(KXSandboxPages::kFolder), page)),
                 qPrintable(page));
    QVERIFY(!KXSandboxPages::install(m_pageServer->dir(), offer));
    // The sandbox's own client folder has them already.
    QCOMPARE(KXSandboxPages::installedVersion(m_appDir.path()), offer.version);

    m_pagePort = KXTestEnv::freeLoopbackPort();
    QVERIFY(m_pageServer->start({QStringLiteral("-port=%1").arg(m_pagePort),
                                 QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                                 QStringLiteral("-pfile=%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                                {}, m_pagePort));
}

void tst_KXSandbox::pagesServedAfterInstall_data()
{
    // Each page kind the client opens, by the file its address names and
    // the bridge command that kind sends.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("mine") << "mine.html" << QByteArray("'mineLoadingSuccess'");
    QTest::newRow("mine: user") << "mine.html" << QByteArray("'updateUserInfo'");
    QTest::newRow("tools window") << "wyx.html" << QByteArray("kx.loaded()");
    QTest::newRow("start page") << "tools.js" << QByteArray("'ads'");
    QTest::newRow("menu web keys") << "tools.js" << QByteArray("jsBundle.openTab =");
    QTest::newRow("notice details") << "tools.js" << QByteArray("jsBundle.openBusiness =");
    QTest::newRow("choose people") << "tools.js" << QByteArray("'onGetSelectedUsers'");
    QTest::newRow("trade records") << "tools.js" << QByteArray("'openOrderDialog'");
    QTest::newRow("order details") << "tools.js" << QByteArray("'closewindow'");
    QTest::newRow("news") << "news.html" << QByteArray("'updateNewsTime'");
    // Every page reports that it loaded with the frame's ready command.
    QTest::newRow("loaded") << "bridge.js" << QByteArray("kx.send('removeloading')");
}

void tst_KXSandbox::pagesServedAfterInstall()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, command);
    QVERIFY2(m_pagePort != 0, "the package was not installed");
    // As the client addresses them: with the user's query.
    const QByteArray path = QStringLiteral("/static/%1/dist/%2?channel=PC&appCode=APP")
                                    .arg(QLatin1String(KXSandboxPages::kFolder), page)
                                    .toUtf8();
    const KXTevServerProcess::Reply reply = KXTevServerProcess::request(m_pagePort, "GET", path);
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.body.contains(command), reply.body.left(200).constData());
}

void tst_KXSandbox::logoKeysResolve_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::newRow("first demo user") << int(KXBusiUtils::UrlUserLogo) << 10231;
    QTest::newRow("second demo user") << int(KXBusiUtils::UrlUserLogo) << 20488;
    QTest::newRow("own company") << int(KXBusiUtils::UrlOrganLogo) << 5120;
    QTest::newRow("contact company") << int(KXBusiUtils::UrlOrganLogo) << 7300;
    QTest::newRow("union") << int(KXBusiUtils::UrlUnionLogo) << 31;
}

void tst_KXSandbox::logoKeysResolve()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    // The key the client asks the store for, scaled as it asks.
    const QString key = KXBusiUtils::getAvatarUrl(KXBusiUtils::TRV_URL_TYPE(kind), id) + QStringLiteral("@100h_100w.png");
    QString object;
    QString process;
    QVERIFY(KXOssInterface::splitScaledKey(key, &object, &process));
    QByteArray data;
    const quint16 port = quint16(QUrl(m_sandbox.objectStoreUrl()).port());
    QVERIFY2(KXTestEnv::controlRequest(port, "GET",
                                       QStringLiteral("/%1/%2?x-oss-process=%3").arg(KXSandboxData::kBucket, object, process),
                                       QByteArray(), &data),
             qPrintable(key));
    const QImage image = QImage::fromData(data, "PNG");
    QVERIFY2(!image.isNull(), qPrintable(key));
    QCOMPARE(image.size(), QSize(100, 100));
    // A coloured disc with a white initial on it.
    QVERIFY(opaqueShare(image) > 0.7);
    QVERIFY2(whiteShare(image) > 0.015, qPrintable(QString::number(whiteShare(image))));
}

void tst_KXSandbox::oneUserAndCompanyWithoutLogo()
{
    // The store has no picture of one user and of one company: the client
    // falls back on its own pictures for them.
    const quint16 port = quint16(QUrl(m_sandbox.objectStoreUrl()).port());
    const auto stored = [port](KXBusiUtils::TRV_URL_TYPE kind, int id) {
        QByteArray data;
        return KXTestEnv::controlRequest(
                port, "GET", QStringLiteral("/%1/%2").arg(KXSandboxData::kBucket, KXBusiUtils::getAvatarUrl(kind, id)),
                QByteArray(), &data);
    };
    QList<int> users;
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        QCOMPARE(stored(KXBusiUtils::UrlUserLogo, person.userId), person.logo);
        if (!person.logo)
            users << person.userId;
    }
    QCOMPARE(users.size(), 1);
    QList<int> organs;
    for (const int organ : KXSandboxData::organIds()) {
        if (!stored(KXBusiUtils::UrlOrganLogo, organ))
            organs << organ;
    }
    QCOMPARE(organs.size(), 1);
}

// A GUI application, as kxsandbox runs, so the logos get their letters.
QTEST_MAIN(tst_KXSandbox)
#include "tst_KXSandbox.moc"
