#include "sandbox/KXSandbox.h"

#include "business/api/ApiService.h"
#include "business/api/records/AnnouncementBody.h"
#include "business/api/records/BusiGroupMembersBody.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/api/records/BusinessGroupDetailBody.h"
#include "business/api/records/FriendRequestsBody.h"
#include "business/api/records/GrpAdBody.h"
#include "business/api/records/GrpAdDetail.h"
#include "business/api/records/InquiryInfoBody.h"
#include "business/api/records/LabelExtBody.h"
#include "business/api/records/LabelMemberBody.h"
#include "business/api/records/OrganInfoExtBody.h"
#include "business/api/records/OrganLabelExtBody.h"
#include "business/api/records/OrganListBody.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/api/records/SPInfo.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/api/records/ChatRoomDetail.h"
#include "business/api/records/GroupChat.h"
#include "business/api/records/CimOrganBody.h"
#include "business/api/records/GroupMemberBody.h"
#include "business/api/records/MsgRecordsBody.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/api/records/ServiceRespBody.h"
#include "business/api/records/SessionUserInfo.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/services/BeiJingTime.h"
#include "business/services/KXBusiUtils.h"
#include "business/stores/DefaultPersistenceService.h"
#include "business/stores/LoginInfoDB.h"
#include "business/stores/MessageDB.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "sandbox/KXSandboxData.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTcpSocket>
#include <QtTest>

#include <signal.h>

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
    void historyDecodes_data();
    void historyDecodes();
    void conversationNames();
    void contactsPage();
    void contactProfiles();
    void serviceRoom();
    void companiesTellOneStory_data();
    void companiesTellOneStory();
    void companyContactIsTheConversationsPeer();
    void noticesWaitForTheFirstUser();
    void demoUsersChatAndShareTheRoom();
    void roomsKeepTheirMembers();
    void restartKeeps_data();
    void restartKeeps();
    void writesChinaTime_data();
    void writesChinaTime();
    void programStopsOnSignal_data();
    void programStopsOnSignal();

private:
    static bool listens(quint16 port);
    // The share of the picture's pixels that are opaque, and of those that
    // are white.
    static qreal opaqueShare(const QImage &image);
    static qreal whiteShare(const QImage &image);
    // The object under the key, as the client fetches it; empty when the
    // store has none.
    QByteArray storedObject(const QString &key) const;
    // A sandbox of its own, changed as a client changes it and started
    // again over the same folder; empty, or why it could not be.
    QString restartAfterChanges();

    struct Later
    {
        QTemporaryDir dir;
        KXSandbox::Options options;
        KXSandbox sandbox;
        QDateTime firstStory;
        QByteArray avatar;
    };
    std::unique_ptr<Later> m_later;

    QTemporaryDir m_appDir;
    KXSandbox m_sandbox;
    // A client folder with the page package installed by the client's page
    // updater and tev-server serving it.
    std::unique_ptr<KXTevServerProcess> m_pageServer;
    quint16 m_pagePort = 0;
};

bool tst_KXSandbox::listens(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    return probe.waitForConnected(2000);
}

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

namespace {

const QString kMadeRoom = QStringLiteral("tev_1_keptacrossruns");
const QString kReadConversation = QStringLiteral("organ_0_7300_5120_31877_10231");

// One operation of the sandbox's JSON-API as the client posts it; the
// reply's "result", or an object with "failed" when there was no answer.
QJsonObject callApi(const KXSandbox &sandbox, const QString &operation, const QJsonObject &param)
{
    QByteArray reply;
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("param"), param}}).toJson(QJsonDocument::Compact);
    if (!KXTestEnv::controlRequest(quint16(QUrl(sandbox.apiUrl()).port()), "POST",
                                   QStringLiteral("/trv2/") + operation, body, &reply))
        return QJsonObject{{QStringLiteral("failed"), operation}};
    return QJsonDocument::fromJson(reply).object().value(QStringLiteral("result")).toObject();
}

// "title:member,member(owner)" of a room as the room details answer it.
QString roomAsAnswered(const KXSandbox &sandbox, const QString &room)
{
    const QJsonObject detail = callApi(sandbox, QStringLiteral("rms002"),
                                       {{QStringLiteral("roomId"), room + QStringLiteral("@muc.") + KXSandbox::domain()}});
    QStringList members;
    for (const QJsonValue &value : detail.value(QStringLiteral("list")).toArray()) {
        const QJsonObject member = value.toObject();
        members << member.value(QStringLiteral("buId")).toString()
                           + (member.value(QStringLiteral("isDomains")).toInt() != 0 ? QStringLiteral("(owner)") : QString());
    }
    members.sort();
    return detail.value(QStringLiteral("info")).toObject().value(QStringLiteral("title")).toString() + QLatin1Char(':')
           + members.join(QLatin1Char(','));
}

// The unread count the store holds of a conversation of the demo user in
// appDir; -1 when it has none.
int storedUnread(const QString &appDir, const QString &room)
{
    const QString previous = KXAppPaths::appDir();
    KXAppPaths::setAppDir(appDir);
    int unread = -1;
    {
        MessageDB messages(QStringLiteral("5120"), KXSandbox::demoUsers().first().imUser);
        for (const KXSession &session : messages.loadSessions()) {
            if (session.getID() == room + QStringLiteral("@muc.") + KXSandbox::domain())
                unread = int(session.getInc());
        }
    }
    KXAppPaths::setAppDir(previous);
    return unread;
}

// As the client marks a conversation read.
bool markRead(const QString &appDir, const QString &room)
{
    const QString previous = KXAppPaths::appDir();
    KXAppPaths::setAppDir(appDir);
    bool saved = false;
    {
        MessageDB messages(QStringLiteral("5120"), KXSandbox::demoUsers().first().imUser);
        for (KXSession session : messages.loadSessions()) {
            if (session.getID() == room + QStringLiteral("@muc.") + KXSandbox::domain()) {
                session.setInc(0);
                saved = messages.saveSession(session);
            }
        }
    }
    KXAppPaths::setAppDir(previous);
    return saved;
}

} // namespace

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
    KXTestEnv::useAppDir(m_appDir.path());
    KXSandbox::Options options;
    options.appDir = m_appDir.path();
    QVERIFY2(m_sandbox.start(options), qPrintable(m_sandbox.errorString()));
    KXConfiger::instance()->init(m_sandbox.configPath());
}

void tst_KXSandbox::cleanupTestCase()
{
    m_pageServer.reset();
    m_later.reset();
    const quint16 xmpp = m_sandbox.xmppPort();
    m_sandbox.stop();
    QVERIFY(!listens(xmpp));
}

void tst_KXSandbox::clientConfiguration()
{
    QCOMPARE(m_sandbox.configPath(), m_appDir.filePath(QStringLiteral("config/") + KXSandbox::defaultConfigFile()));
    // Read the way the client reads it.
    QCOMPARE(KXConfiger::instance()->getApiUrl(), m_sandbox.apiUrl());
    QCOMPARE(KXConfiger::instance()->getAutoUpdateUrl(), m_sandbox.updateUrl());
    for (const QString &url : {m_sandbox.apiUrl(), m_sandbox.updateUrl(), m_sandbox.objectStoreUrl()})
        QVERIFY2(url.startsWith(QLatin1String("http://127.0.0.1:")), qPrintable(url));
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

void tst_KXSandbox::historyDecodes_data()
{
    QTest::addColumn<int>("index");
    const QList<KXSandboxData::Conversation> conversations = KXSandboxData::conversations();
    for (int i = 0; i < conversations.size(); ++i)
        QTest::newRow(qPrintable(conversations.at(i).room)) << i;
}

void tst_KXSandbox::historyDecodes()
{
    QFETCH(int, index);
    const KXSandboxData::Conversation conversation = KXSandboxData::conversations().at(index);
    ApiResponse<MsgRecordsBody> reply;
    ApiService::instance()->getChatRoomMessages(conversation.room + QStringLiteral("@muc.") + KXSandbox::domain(),
                                                QString(), 20, false, &reply);
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    QVERIFY(reply.getBody().msgList.size() >= 2);
    // Read the way the client reads a page of history.
    KXCodecImpl codec;
    QString newest;
    for (const MsgRecord &record : reply.getBody().msgList) {
        ChatMessage message;
        codec.decode(&message, record.body);
        QVERIFY2(!message.getID().isEmpty(), qPrintable(record.body));
        QCOMPARE(message.getType(), 2u);
        QVERIFY(!message.getParam(QStringLiteral("text")).toString().isEmpty());
        QVERIFY(record.sengderJid.endsWith(QLatin1Char('@') + KXSandbox::domain()));
        newest = message.getParam(QStringLiteral("text")).toString();
    }
    QCOMPARE(newest, conversation.text);
}

void tst_KXSandbox::conversationNames()
{
    // Each room's details name that room; each person is answered as
    // themselves.
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations()) {
        ApiResponse<ChatRoomDetail> detail;
        ApiService::instance()->getChatRoomDetail(conversation.room + QStringLiteral("@muc.") + KXSandbox::domain(), 1,
                                                  &detail);
        QVERIFY2(detail.isSuccess(), qPrintable(detail.getReturnMsg()));
        QCOMPARE(detail.getBody().info.title, conversation.name);
        QVERIFY(detail.getBody().list.size() >= 2);
        // Each member with a phone: the client takes the own user's from
        // here, and an empty one would lose the user's file folder.
        for (const ChatMemberInfo &member : detail.getBody().list) {
            QVERIFY2(!member.bindPhone.isEmpty(), qPrintable(member.buId));
            if (member.buId == KXSandbox::demoUsers().first().imUser)
                QCOMPARE(member.bindPhone, KXSandbox::demoUsers().first().account);
        }
    }
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        ApiResponse<SessionUserInfo> byId;
        ApiService::instance()->getUserInfo(person.userId, &byId);
        QVERIFY2(byId.isSuccess(), qPrintable(byId.getReturnMsg()));
        QCOMPARE(byId.getBody().nickName, person.nick);
        QCOMPARE(byId.getBody().organAbbr, person.organAbbr);
        ApiResponse<SessionUserInfo> byUser;
        ApiService::instance()->getUserInfo(person.buId, &byUser);
        QCOMPARE(byUser.getBody().userId, person.userId);
    }
    // The pinned company and the announcement above the list.
    ApiResponse<ServiceOrganInfo> pinned;
    ApiService::instance()->getStickOrgan(&pinned);
    QVERIFY2(pinned.isSuccess(), qPrintable(pinned.getReturnMsg()));
    QCOMPARE(pinned.getBody().organ.organAbbr, KXSandboxData::people().at(1).organAbbr);
    QCOMPARE(pinned.getBody().user.buID, KXSandboxData::people().at(1).buId);
    ApiResponse<AnnouncementBody> announcements;
    ApiService::instance()->getAnnouncementList(&announcements);
    QVERIFY2(announcements.isSuccess(), qPrintable(announcements.getReturnMsg()));
    QCOMPARE(announcements.getBody().announcements.size(), 1);
    QVERIFY(!announcements.getBody().announcements.first().title.startsWith(QLatin1String("title-"))); // not the generic record
    QCOMPARE(QSettings(m_sandbox.configPath(), QSettings::IniFormat).value(QStringLiteral("AppTitle")).toString(),
             KXSandboxData::productName());
}

void tst_KXSandbox::contactsPage()
{
    ApiResponse<OrganGroupsBody> groups;
    ApiService::instance()->getDefaultOrganGroups(&groups);
    QVERIFY2(groups.isSuccess(), qPrintable(groups.getReturnMsg()));
    int customers = 0;
    for (const OrganGroups &group : groups.getBody().organGroups) {
        QVERIFY(!group.groupName.isEmpty());
        if (group.groupCode == QLatin1String("KH") && group.offlineCount > 0)
            customers = group.id;
    }
    QVERIFY(groups.getBody().organGroups.size() >= 3);
    QVERIFY(customers > 0);

    // A full first page of members, and more than one page of each list.
    constexpr int pageSize = 10;
    ApiResponse<GroupMemberBody> members;
    ApiService::instance()->getDefaultGroupsMember(1, pageSize, customers, QString(), 0, 0, 0, {}, 1, 0, 0, &members);
    QVERIFY2(members.isSuccess(), qPrintable(members.getReturnMsg()));
    QCOMPARE(members.getBody().organs.size(), pageSize);
    QVERIFY(members.getRecordsCount() > pageSize);
    ApiResponse<CimOrganBody> offline;
    ApiService::instance()->getCimOrganList(1, pageSize, QString(), 0, customers, 0, 0, 0, &offline);
    QVERIFY2(offline.isSuccess(), qPrintable(offline.getReturnMsg()));
    QCOMPARE(offline.getBody().cims.size(), pageSize);
    QVERIFY(offline.getRecordsCount() > pageSize);

    // Each group's lists hold what its counts say, so the page's count
    // stays when the group is opened.
    for (const OrganGroups &group : groups.getBody().organGroups) {
        ApiResponse<GroupMemberBody> listed;
        ApiService::instance()->getDefaultGroupsMember(1, pageSize, group.id, QString(), 0, 0, 0, {}, 1, 0, 0, &listed);
        QVERIFY2(listed.isSuccess(), qPrintable(group.groupName));
        QCOMPARE(listed.getRecordsCount(), group.memberCount);
        QCOMPARE(listed.getBody().organs.size(), qMin(pageSize, group.memberCount));
        ApiResponse<CimOrganBody> unlisted;
        ApiService::instance()->getCimOrganList(1, pageSize, QString(), 0, group.id, 0, 0, 0, &unlisted);
        QVERIFY2(unlisted.isSuccess(), qPrintable(group.groupName));
        QCOMPARE(unlisted.getRecordsCount(), group.offlineCount);
        QCOMPARE(unlisted.getBody().cims.size(), qMin(pageSize, group.offlineCount));
    }
}

void tst_KXSandbox::contactProfiles()
{
    // A company listed in a contact group is a friend on its page; one met
    // only in a conversation is not.
    ApiResponse<OrganGroupsBody> groups;
    ApiService::instance()->getDefaultOrganGroups(&groups);
    QVERIFY(groups.isSuccess());
    QSet<int> listed;
    for (const OrganGroups &group : groups.getBody().organGroups) {
        ApiResponse<GroupMemberBody> members;
        ApiService::instance()->getDefaultGroupsMember(1, 10, group.id, QString(), 0, 0, 0, {}, 1, 0, 0, &members);
        for (const FriendInfo &member : members.getBody().organs)
            listed.insert(member.id);
    }
    QVERIFY(!listed.isEmpty());
    for (const int organ : KXSandboxData::organIds()) {
        ApiResponse<OrganFullInfoBody> profile;
        ApiService::instance()->getOrganFullInfo(organ, &profile);
        QVERIFY2(profile.isSuccess(), qPrintable(profile.getReturnMsg()));
        QCOMPARE(profile.getBody().organ.id, organ);
        QVERIFY(!profile.getBody().organ.organName.isEmpty());
        QCOMPARE(profile.getBody().isOrganFriends == 1, listed.contains(organ));
    }
}

namespace {

// The body of an operation's reply as a map; empty when it failed.
template<typename Body, typename Call>
QVariantMap bodyOf(Call call)
{
    ApiResponse<Body> response;
    call(ApiService::instance(), &response);
    return response.isSuccess() ? response.getBody().toMap() : QVariantMap();
}

} // namespace

void tst_KXSandbox::companiesTellOneStory_data()
{
    // What a window of the client asks, and a text of the demo story its
    // answer must hold.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a company's employees")        << "employees" << "张涛";
    QTest::newRow("the user's colleagues")        << "colleagues" << "刘芳";
    QTest::newRow("the friend companies")         << "friend companies" << "宁波顺达";
    QTest::newRow("the business groups")          << "unions" << "华东配件群";
    QTest::newRow("the groups the user's company runs") << "run unions" << "恒通配件联盟";
    QTest::newRow("a business group's details")   << "union" << "华东配件群";
    QTest::newRow("a business group's members")   << "union members" << "杭州恒力轴承有限公司";
    QTest::newRow("a business group's notices")   << "union notices" << "年末盘点安排";
    QTest::newRow("one notice of a group")        << "union notice" << "春节物流停运通知";
    QTest::newRow("the tags")                     << "tags" << "重点客户";
    QTest::newRow("a tag's companies")            << "tag members" << "广州骏通";
    QTest::newRow("a friend's tags")              << "friend tags" << "重点客户";
    QTest::newRow("a contact group's tags")       << "group tags" << "月结客户";
    QTest::newRow("the add-friend search")        << "search" << "成都德利行汽配有限公司";
    QTest::newRow("the service's recommendations") << "recommended" << "温州瑞丰车配";
    QTest::newRow("a friend request")             << "requests" << "温州瑞丰车配";
    QTest::newRow("a conversation's inquiries")   << "inquiries" << "前刹车片";
    QTest::newRow("who quotes in a conversation") << "quoter" << "恒通汽配";
    // The chat's call button: the peer's own number, not one for everybody.
    QTest::newRow("a peer's phone")               << "peer phone" << "13957420488";
    QTest::newRow("a business group's phone")     << "union phone" << "0571-86660012";
}

void tst_KXSandbox::companiesTellOneStory()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    using Api = ApiService;
    QVariantMap body;
    if (operation == QLatin1String("employees"))
        body = bodyOf<OrganMemberBody>([](Api *api, auto *r) { api->getOrganMember(6001, 1, 0, r); });
    else if (operation == QLatin1String("colleagues"))
        body = bodyOf<OrganMemberBody>([](Api *api, auto *r) { api->getColleagueList(QString(), r); });
    else if (operation == QLatin1String("friend companies"))
        body = bodyOf<SimpleOrganBody>([](Api *api, auto *r) { api->getFriendOrgan(0, QString(), 1, 20, r); });
    else if (operation == QLatin1String("unions"))
        body = bodyOf<BusinessGroupBody>([](Api *api, auto *r) { api->getBusinessGroupList(r); });
    else if (operation == QLatin1String("run unions"))
        body = bodyOf<BusinessGroupBody>([](Api *api, auto *r) { api->getManagerBusiGroupList(r); });
    else if (operation == QLatin1String("union"))
        body = bodyOf<BusinessGroupDetailBody>([](Api *api, auto *r) { api->getBusinessGroupDetail(31, 1, 1, 1, r); });
    else if (operation == QLatin1String("union members"))
        body = bodyOf<BusiGroupMembersBody>([](Api *api, auto *r) { api->getBusiGroupMembers(31, QString(), 0, r); });
    else if (operation == QLatin1String("union notices"))
        body = bodyOf<GrpAdBody>([](Api *api, auto *r) { api->getGrpAnnouncementList(31, r); });
    else if (operation == QLatin1String("union notice"))
        body = bodyOf<GrpAdDetail>([](Api *api, auto *r) { api->getGrpAnnouncementDetail(31, 302, r); });
    else if (operation == QLatin1String("tags"))
        body = bodyOf<LabelExtBody>([](Api *api, auto *r) { api->getAllLabelList(r); });
    else if (operation == QLatin1String("tag members"))
        body = bodyOf<LabelMemberBody>([](Api *api, auto *r) { api->getLabelMembers(51, 1, 20, r); });
    else if (operation == QLatin1String("friend tags"))
        body = bodyOf<OrganLabelExtBody>([](Api *api, auto *r) { api->getLabelList(7300, r); });
    else if (operation == QLatin1String("group tags"))
        body = bodyOf<GroupMemberBody>([](Api *api, auto *r) {
            api->getDefaultGroupsMember(1, 10, 41, QString(), 0, 0, 0, {}, 1, 0, 0, r);
        });
    else if (operation == QLatin1String("search"))
        body = bodyOf<OrganListBody>([](Api *api, auto *r) { api->findOrgan(QStringLiteral("德利"), r); });
    else if (operation == QLatin1String("recommended"))
        body = bodyOf<OrganInfoExtBody>([](Api *api, auto *r) { api->getServiceOrgans(r); });
    else if (operation == QLatin1String("requests"))
        body = bodyOf<FriendRequestsBody>([](Api *api, auto *r) { api->getFriendRequests(r); });
    else if (operation == QLatin1String("inquiries"))
        body = bodyOf<InquiryInfoBody>([](Api *api, auto *r) {
            api->getInqInfoFromRoomid(KXSandboxData::conversations().first().room + QStringLiteral("@muc.")
                                              + KXSandbox::domain(),
                                      0, QStringLiteral("1"), 1, 0, QDateTime::currentMSecsSinceEpoch(), r);
        });
    else if (operation == QLatin1String("peer phone") || operation == QLatin1String("union phone")) {
        ApiResponse<QString> phone;
        if (operation == QLatin1String("peer phone"))
            ApiService::instance()->getTradeUserPhone(QStringLiteral("20488"), &phone);
        else
            ApiService::instance()->getUnionServicePhone(QStringLiteral("12"), &phone);
        if (phone.isSuccess())
            body.insert(QStringLiteral("phone"), phone.getBody());
    } else if (operation == QLatin1String("quoter"))
        body = bodyOf<SPInfo>([](Api *api, auto *r) {
            api->getSPInfoFromRoomid(KXSandboxData::conversations().first().room, r);
        });

    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    QVERIFY2(text.contains(expected), qPrintable(text));
    // No generic record's placeholder ("nickName-3213") anywhere in it.
    const QRegularExpressionMatch placeholder =
            QRegularExpression(QStringLiteral("\"[A-Za-z]+-[0-9]+\"")).match(text);
    QVERIFY2(!placeholder.hasMatch(), qPrintable(placeholder.captured()));
    // Every person named is one the user look-up knows by the same name.
    const QRegularExpression userIds(QStringLiteral("\"(?:userId|userID|sendUID)\":([0-9]+)"));
    for (auto ids = userIds.globalMatch(text); ids.hasNext();) {
        const int id = ids.next().captured(1).toInt();
        if (id == 0)
            continue;
        ApiResponse<SessionUserInfo> user;
        ApiService::instance()->getUserInfo(id, &user);
        QVERIFY2(user.isSuccess() && !user.getBody().nickName.startsWith(QLatin1String("nickName-")),
                 qPrintable(QString::number(id)));
    }
}

// The chat icon on a company's page asks for the company's members (type 2)
// and opens the chat of the first with the logged-in user: for a company the
// user has a one-to-one conversation with, that is the person of that
// conversation, whom the user look-up by IM user names the same.
void tst_KXSandbox::companyContactIsTheConversationsPeer()
{
    // The user's side of the conversations' ids: the logged-in user.
    const KXSandbox::DemoUser demo = KXSandbox::demoUsers().first();
    ApiResponse<LoginRespBody> login;
    ApiService::instance()->login(demo.account, demo.password, &login);
    QVERIFY2(login.isSuccess(), qPrintable(login.getReturnMsg()));
    const int ownUser = login.getBody().user.id;
    const int ownOrgan = login.getBody().organ.id;
    int checked = 0;
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations()) {
        const QStringList parts = conversation.room.split(QLatin1Char('_'));
        if (!conversation.room.startsWith(QLatin1String("organ_0_")) || parts.size() != 6)
            continue;
        const bool ownFirst = parts.at(2).toInt() == ownOrgan;
        const int organ = parts.at(ownFirst ? 3 : 2).toInt();
        const int peer = parts.at(ownFirst ? 5 : 4).toInt();
        QCOMPARE(parts.at(ownFirst ? 4 : 5).toInt(), ownUser);
        ApiResponse<OrganMemberBody> members;
        ApiService::instance()->getOrganMember(organ, 2, 0, &members);
        QVERIFY2(members.isSuccess() && !members.getBody().employeeList.isEmpty(), qPrintable(conversation.room));
        const EmployeeExt first = members.getBody().employeeList.first();
        QCOMPARE(first.userId, peer);
        ApiResponse<SessionUserInfo> user;
        ApiService::instance()->getUserInfo(first.buId, &user);
        QVERIFY2(user.isSuccess(), qPrintable(first.buId));
        QCOMPARE(user.getBody().userId, peer);
        QCOMPARE(user.getBody().nickName, first.nickName);
        QCOMPARE(user.getBody().organId, organ);
        ++checked;
    }
    QVERIFY(checked >= 3);
}

void tst_KXSandbox::serviceRoom()
{
    // The customer-service room in the form the client knows it by, with
    // the user and the staff as members and a history to show.
    ApiResponse<QString> room;
    ApiService::instance()->getServiceChatRoomId(&room);
    QVERIFY2(room.isSuccess(), qPrintable(room.getReturnMsg()));
    const QString id = room.getBody() + QStringLiteral("@muc.") + KXSandbox::domain();
    QCOMPARE(ChatSession::busiTypeOf(id), SessionService);
    ApiResponse<ServiceRespBody> staff;
    ApiService::instance()->getServiceStaff(0, &staff);
    QVERIFY2(staff.isSuccess(), qPrintable(staff.getReturnMsg()));
    ApiResponse<ChatRoomDetail> detail;
    ApiService::instance()->getChatRoomDetail(id, 1, &detail);
    QVERIFY2(detail.isSuccess(), qPrintable(detail.getReturnMsg()));
    QStringList members;
    for (const ChatMemberInfo &member : detail.getBody().list)
        members << member.buId + QLatin1Char('@') + KXSandbox::domain();
    QCOMPARE(members.size(), 2);
    QVERIFY(members.contains(KXSandbox::demoUsers().first().imUser + QLatin1Char('@') + KXSandbox::domain()));
    QVERIFY(members.contains(staff.getBody().userJId));
    ApiResponse<MsgRecordsBody> history;
    ApiService::instance()->getChatRoomMessages(id, QString(), 20, false, &history);
    QVERIFY2(history.isSuccess(), qPrintable(history.getReturnMsg()));
    QVERIFY(!history.getBody().msgList.isEmpty());
}

void tst_KXSandbox::noticesWaitForTheFirstUser()
{
    const QList<QByteArray> notices = KXSandboxData::notices(QDateTime::currentDateTime());
    QSet<int> kinds;
    for (const QByteArray &notice : notices)
        kinds.insert(QJsonDocument::fromJson(notice).object().value(QStringLiteral("noticeType")).toInt());
    QCOMPARE(kinds, (QSet<int>{100, 200, 300, 500, 600}));

    // Published before anyone logged in, they arrive from the notice service
    // at the first login.
    const KXSandbox::DemoUser user = KXSandbox::demoUsers().first();
    KXXmppPeer client;
    QVERIFY(client.start(QStringLiteral("127.0.0.1"), m_sandbox.xmppPort(), KXSandbox::domain(), m_sandbox.caFile(),
                         user.imUser, user.imPassword));
    const auto isNotice = [](const QJsonObject &s) {
        return s.value(QStringLiteral("from")).toString() == QStringLiteral("pubsub.") + KXSandbox::domain()
               && s.value(QStringLiteral("xml")).toString().contains(QLatin1String("kx:notice"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(client.count(isNotice), notices.size(), 15000);
}

void tst_KXSandbox::demoUsersChatAndShareTheRoom()
{
    const QList<KXSandbox::DemoUser> users = KXSandbox::demoUsers();
    QVERIFY(users.size() >= 2);
    KXXmppPeer first;
    KXXmppPeer second;
    const auto start = [this](KXXmppPeer &peer, const KXSandbox::DemoUser &user) {
        return peer.start(QStringLiteral("127.0.0.1"), m_sandbox.xmppPort(), KXSandbox::domain(),
                          m_sandbox.caFile(), user.imUser, user.imPassword);
    };
    QVERIFY(start(first, users.at(0)));
    QVERIFY(start(second, users.at(1)));

    second.send(QStringLiteral("<message type='chat' to='%1@%2' id='hello'><body>你好</body></message>")
                    .arg(users.at(0).imUser, KXSandbox::domain()));
    QTRY_VERIFY_WITH_TIMEOUT(first.count([](const QJsonObject &s) {
                                 return s.value(QStringLiteral("id")).toString() == QLatin1String("hello");
                             }) == 1,
                             15000);

    // The room outlived its maker's session and lets the first user in.
    const QString room = KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain();
    first.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                   .arg(room, users.at(0).imUser));
    const auto fromRoom = [&room](const QJsonObject &s) {
        return s.value(QStringLiteral("name")).toString() == QLatin1String("presence")
               && s.value(QStringLiteral("from")).toString().startsWith(room);
    };
    QTRY_VERIFY_WITH_TIMEOUT(first.count(fromRoom) > 0, 15000);
    QCOMPARE(first.count([&](const QJsonObject &s) {
                 return fromRoom(s) && s.value(QStringLiteral("type")).toString() == QLatin1String("error");
             }),
             0);
}

// A room the client makes is answered with its own name and members: the
// maker and whom the room service lets in, less whom the JSON-API was told
// to take out or who left.
void tst_KXSandbox::roomsKeepTheirMembers()
{
    const KXSandbox::DemoUser maker = KXSandbox::demoUsers().first();
    const QString muc = QStringLiteral("@muc.") + KXSandbox::domain();
    const QString room = QStringLiteral("tev_1_sandboxnew");
    const QString own = maker.imUser + QLatin1Char('@') + KXSandbox::domain();
    ApiResponse<GroupChat> made;
    ApiService::instance()->createChatRoom(room, QStringLiteral("轮毂询价"), own, own, 0, &made);
    QVERIFY(made.isSuccess());
    // The answer names the room made, as the client logs and keeps it.
    QCOMPARE(made.getBody().info.roomId, room);
    QCOMPARE(made.getBody().info.title, QStringLiteral("轮毂询价"));
    QCOMPARE(made.getBody().info.createBuId, maker.imUser);

    // The maker makes the room at the room service and lets two others in.
    KXXmppPeer peer;
    QVERIFY(peer.start(QStringLiteral("127.0.0.1"), m_sandbox.xmppPort(), KXSandbox::domain(), m_sandbox.caFile(),
                       maker.imUser, maker.imPassword));
    peer.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                  .arg(room + muc, maker.imUser));
    for (const QString &member : {QStringLiteral("u31877"), QStringLiteral("u45210")}) {
        peer.send(QStringLiteral("<iq type='set' id='%3' to='%1'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                 "<item affiliation='member' jid='%3@%2'/></query></iq>")
                      .arg(room + muc, KXSandbox::domain(), member));
    }
    const auto members = [&] {
        ApiResponse<ChatRoomDetail> detail;
        ApiService::instance()->getChatRoomDetail(room + muc, 1, &detail);
        QStringList ids;
        for (const ChatMemberInfo &member : detail.getBody().list)
            ids << member.buId + (member.isDomains != 0 ? QStringLiteral("(owner)") : QString());
        // The room service reports the members one by one, in no set order.
        ids.sort();
        return detail.getBody().info.title + QLatin1Char(':') + ids.join(QLatin1Char(','));
    };
    const QString title = QStringLiteral("轮毂询价:");
    QTRY_COMPARE_WITH_TIMEOUT(members(), title + maker.imUser + QStringLiteral("(owner),u31877,u45210"), 15000);
    // Members as the user look-up knows them, with their names.
    ApiResponse<ChatRoomDetail> detail;
    ApiService::instance()->getChatRoomDetail(room, 1, &detail);
    const auto named = std::find_if(detail.getBody().list.cbegin(), detail.getBody().list.cend(),
                                    [](const ChatMemberInfo &member) { return member.buId == QLatin1String("u31877"); });
    QVERIFY(named != detail.getBody().list.cend());
    QCOMPARE(named->nickName, QStringLiteral("陈刚"));
    QCOMPARE(detail.getBody().info.roomId, room);

    // The owner takes one out; the other leaves by himself.
    const QString at = QLatin1Char('@') + KXSandbox::domain();
    ApiResponse<void *> removed;
    ApiService::instance()->removeChatMember(own, room + muc, 1, {QStringLiteral("u31877") + at}, KXSandbox::domain(),
                                             &removed);
    QVERIFY(removed.isSuccess());
    QCOMPARE(members(), title + maker.imUser + QStringLiteral("(owner),u45210"));
    ApiResponse<void *> left;
    ApiService::instance()->removeChatMember(QStringLiteral("u45210") + at, room + muc, 2, {}, KXSandbox::domain(),
                                             &left);
    QVERIFY(left.isSuccess());
    QCOMPARE(members(), title + maker.imUser + QStringLiteral("(owner)"));
    // The demo room keeps its own details.
    ApiResponse<ChatRoomDetail> demo;
    ApiService::instance()->getChatRoomDetail(KXSandbox::roomId() + muc, 1, &demo);
    QVERIFY(demo.isSuccess());
    QVERIFY(!demo.getBody().info.title.isEmpty());
    QVERIFY(demo.getBody().info.title != QLatin1String("轮毂询价"));
    peer.stop();
}

// The changes a client makes in one run, as the sandbox's services see
// them: the demo room left, a room made, renamed and given members, one of
// them taken out again, a new avatar, a friend request answered and a
// conversation read. Then the sandbox stops and starts again.
QString tst_KXSandbox::restartAfterChanges()
{
    m_later = std::make_unique<Later>();
    Later &later = *m_later;
    later.options.appDir = later.dir.filePath(QStringLiteral("app"));
    if (!later.sandbox.start(later.options))
        return QStringLiteral("first start: ") + later.sandbox.errorString();
    if (!later.sandbox.firstStart())
        return QStringLiteral("the first start took itself for a later one");
    later.firstStory = later.sandbox.storyStart();
    const QString at = QLatin1Char('@') + KXSandbox::domain();
    const QString muc = QStringLiteral("@muc.") + KXSandbox::domain();
    const QString own = KXSandbox::demoUsers().first().imUser + at;
    const QList<QJsonObject> calls{
            // The user leaves the demo room.
            {{QStringLiteral("op"), QStringLiteral("rms006")}, {QStringLiteral("roomId"), KXSandbox::roomId() + muc},
             {QStringLiteral("type"), 2}, {QStringLiteral("jid"), own}},
            // Makes a room and renames it.
            {{QStringLiteral("op"), QStringLiteral("rms001")}, {QStringLiteral("roomId"), kMadeRoom + muc},
             {QStringLiteral("title"), QStringLiteral("刹车盘询价")}, {QStringLiteral("createBuId"), own},
             {QStringLiteral("domains"), own}, {QStringLiteral("grpId"), 0}},
            {{QStringLiteral("op"), QStringLiteral("rms008")}, {QStringLiteral("roomId"), kMadeRoom + muc},
             {QStringLiteral("title"), QStringLiteral("刹车盘询价·华东")}},
            // Adds a company it answered as a friend.
            {{QStringLiteral("op"), QStringLiteral("ofm038")}, {QStringLiteral("friendOrganId"), 4410},
             {QStringLiteral("groupId"), 42}},
    };
    for (QJsonObject call : calls) {
        const QString operation = call.take(QStringLiteral("op")).toString();
        if (callApi(later.sandbox, operation, call).contains(QStringLiteral("failed")))
            return QStringLiteral("no answer to ") + operation;
    }
    // The room service lets two in; the owner takes one out again.
    const quint16 api = quint16(QUrl(later.sandbox.apiUrl()).port());
    for (const QString &member : {QStringLiteral("u31877"), QStringLiteral("u45210")}) {
        const QJsonObject change{{QStringLiteral("room"), kMadeRoom + muc},
                                 {QStringLiteral("jid"), member + at},
                                 {QStringLiteral("affiliation"), QStringLiteral("member")}};
        if (!KXTestEnv::controlRequest(api, "POST", QStringLiteral("/__affiliation"),
                                       QJsonDocument(change).toJson(QJsonDocument::Compact)))
            return QStringLiteral("the room service's word on ") + member;
    }
    if (callApi(later.sandbox, QStringLiteral("rms006"),
                {{QStringLiteral("roomId"), kMadeRoom + muc},
                 {QStringLiteral("type"), 1},
                 {QStringLiteral("jids"), QJsonArray{QStringLiteral("u45210") + at}}})
                .contains(QStringLiteral("failed")))
        return QStringLiteral("no answer to taking a member out");
    // The 我的 page's upload ends as the object under the user's logo key.
    QImage avatar(100, 100, QImage::Format_RGB32);
    avatar.fill(QColor(0xf7, 0xba, 0x2a));
    QBuffer png(&later.avatar);
    png.open(QIODevice::WriteOnly);
    avatar.save(&png, "PNG");
    if (!later.sandbox.objectStore()->putObject(QLatin1String(KXSandboxData::kBucket),
                                                QStringLiteral("logo/user/10231_logo"), later.avatar))
        return QStringLiteral("the new avatar could not be stored");
    if (!markRead(later.options.appDir, kReadConversation))
        return QStringLiteral("the conversation could not be marked read");

    later.sandbox.stop();
    if (!later.sandbox.start(later.options))
        return QStringLiteral("second start: ") + later.sandbox.errorString();
    return QString();
}

void tst_KXSandbox::restartKeeps_data()
{
    QTest::addColumn<QString>("kept");
    QTest::newRow("the left room does not list the user") << "left room";
    QTest::newRow("the left room's service does not make the user an administrator") << "left room service";
    QTest::newRow("a made room with its new name and members") << "made room";
    QTest::newRow("the made room at the room service with its name") << "made room service";
    QTest::newRow("a new avatar") << "avatar";
    QTest::newRow("a friend request answered") << "friend request";
    QTest::newRow("a read conversation is not seeded again") << "seeded once";
    QTest::newRow("the push notices are not published again") << "notices once";
    QTest::newRow("the demo records' dates") << "story";
}

// What the client changed outlives the sandbox: a start over the same
// folder goes on from it. The rows share the one restart, made at the first.
void tst_KXSandbox::restartKeeps()
{
    QFETCH(QString, kept);
    if (!m_later) {
        const QString why = restartAfterChanges();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    const KXSandbox &sandbox = m_later->sandbox;
    QVERIFY(!sandbox.firstStart());
    const QString room = KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain();
    const KXSandbox::DemoUser owner = KXSandbox::demoUsers().at(1);
    const auto askRoomService = [&](const QString &to, const QString &query) {
        KXXmppPeer peer;
        if (!peer.start(QStringLiteral("127.0.0.1"), sandbox.xmppPort(), KXSandbox::domain(), sandbox.caFile(),
                        owner.imUser, owner.imPassword))
            return QString();
        peer.send(QStringLiteral("<iq type='get' id='ask' to='%1'>%2</iq>").arg(to, query));
        const auto answer = [&peer] {
            for (const QJsonObject &stanza : peer.received()) {
                if (stanza.value(QStringLiteral("id")).toString() == QLatin1String("ask"))
                    return stanza.value(QStringLiteral("xml")).toString();
            }
            return QString();
        };
        return QTest::qWaitFor([&] { return !answer().isEmpty(); }, 15000) ? answer() : QString();
    };
    if (kept == QLatin1String("left room")) {
        QVERIFY(!roomAsAnswered(sandbox, KXSandbox::roomId()).isEmpty());
        QVERIFY2(!roomAsAnswered(sandbox, KXSandbox::roomId()).contains(QStringLiteral("u10231")),
                 qPrintable(roomAsAnswered(sandbox, KXSandbox::roomId())));
    } else if (kept == QLatin1String("left room service")) {
        const QString admins = askRoomService(
                room, QStringLiteral("<query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='admin'/></query>"));
        QVERIFY2(admins.contains(QLatin1String("type=\"result\"")) || admins.contains(QLatin1String("type='result'")),
                 qPrintable(admins));
        QVERIFY2(!admins.contains(QStringLiteral("u10231@")), qPrintable(admins));
    } else if (kept == QLatin1String("made room")) {
        QCOMPARE(roomAsAnswered(sandbox, kMadeRoom), QStringLiteral("刹车盘询价·华东:u10231(owner),u31877"));
    } else if (kept == QLatin1String("made room service")) {
        const QString info = askRoomService(kMadeRoom + QStringLiteral("@muc.") + KXSandbox::domain(),
                                            QStringLiteral("<query xmlns='http://jabber.org/protocol/disco#info'/>"));
        QVERIFY2(info.contains(QStringLiteral("刹车盘询价·华东")), qPrintable(info));
    } else if (kept == QLatin1String("avatar")) {
        QByteArray stored;
        QVERIFY(KXTestEnv::controlRequest(quint16(QUrl(sandbox.objectStoreUrl()).port()), "GET",
                                          QStringLiteral("/%1/logo/user/10231_logo").arg(KXSandboxData::kBucket),
                                          QByteArray(), &stored));
        QCOMPARE(stored, m_later->avatar);
    } else if (kept == QLatin1String("friend request")) {
        const QJsonArray requests = callApi(sandbox, QStringLiteral("ofm005"), {}).value(QStringLiteral("friendApplys")).toArray();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).toObject().value(QStringLiteral("objectID")).toInt(), 4410);
        QCOMPARE(requests.at(0).toObject().value(QStringLiteral("status")).toInt(), 1);
    } else if (kept == QLatin1String("notices once")) {
        const QString items = askRoomService(QStringLiteral("pubsub.") + KXSandbox::domain(),
                                             QStringLiteral("<pubsub xmlns='http://jabber.org/protocol/pubsub'>"
                                                            "<items node='kx'/></pubsub>"));
        QVERIFY2(items.contains(QLatin1String("item-not-found")), qPrintable(items));
    } else if (kept == QLatin1String("seeded once")) {
        QCOMPARE(storedUnread(m_later->options.appDir, kReadConversation), 0);
    } else {
        QCOMPARE(sandbox.storyStart(), m_later->firstStory);
    }
}

void tst_KXSandbox::writesChinaTime_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("this sandbox's start") << m_sandbox.storyStart();
    QTest::newRow("a China morning") << QDateTime(QDate(2026, 12, 17), QTime(1, 30), Qt::UTC);
    QTest::newRow("just after China's midnight, still yesterday elsewhere")
            << QDateTime(QDate(2026, 12, 16), QTime(16, 3), Qt::UTC);
    QTest::newRow("the morning New York's clocks go forward") << QDateTime(QDate(2026, 3, 8), QTime(7, 30), Qt::UTC);
}

// The service writes its times without a zone, in China time: so does the
// sandbox, whatever the machine's zone (this test runs in New York's).
void tst_KXSandbox::writesChinaTime()
{
    QFETCH(QDateTime, now);
    QVERIFY(now.isValid());
    QDateTime newest;
    for (const QByteArray &notice : KXSandboxData::notices(now)) {
        const QString text = QJsonDocument::fromJson(notice).object().value(QStringLiteral("createTime")).toString();
        const QDateTime time = BeiJingTime::fromServerTime(text);
        QVERIFY2(time.isValid(), qPrintable(text));
        QVERIFY2(time <= now, qPrintable(text));
        if (!newest.isValid() || time > newest)
            newest = time;
    }
    // The newest notice is minutes old: read in another zone it would be
    // hours off.
    QVERIFY2(newest.secsTo(now) < 3600, qPrintable(newest.toString(Qt::ISODate)));
}

void tst_KXSandbox::programStopsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_KXSandbox::programStopsOnSignal()
{
    QFETCH(int, signal);
    QTemporaryDir appDir;
    QProcess program;
    // Our own program, built like this test: it keeps the leak checker's list
    // of Qt's known leaks (the offscreen platform it draws logos on).
    QProcessEnvironment environment = KXTestEnv::childEnvironment();
    const QByteArray leakOptions = qgetenv("LSAN_OPTIONS");
    if (!leakOptions.isEmpty())
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QString::fromLocal8Bit(leakOptions));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kxsandbox"),
                  {QStringLiteral("--app-dir"), appDir.path()});
    QVERIFY(program.waitForStarted());
    QMap<QString, QString> values;
    while (!values.contains(QStringLiteral("ready"))) {
        QVERIFY2(program.waitForReadyRead(60000), program.readAllStandardError().constData());
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine()).trimmed();
            values.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
        }
    }
    const quint16 xmpp = quint16(values.value(QStringLiteral("xmpp")).section(QLatin1Char(':'), 1).toUInt());
    const quint16 api = quint16(QUrl(values.value(QStringLiteral("api"))).port());
    QVERIFY(listens(xmpp));
    QVERIFY(listens(api));

    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Nothing it started is left listening.
    QVERIFY(!listens(xmpp));
    QVERIFY(!listens(api));
}

// A GUI application, as kxsandbox runs, so the logos get their letters.
QTEST_MAIN(tst_KXSandbox)
#include "tst_KXSandbox.moc"
