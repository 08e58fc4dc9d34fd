#include "sandbox/KXSandbox.h"

#include "business/conversation/ChatMessage.h"
#include "business/stores/LoginInfoDB.h"
#include "business/stores/MessageDB.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXSession.h"
#include "sandbox/KXSandboxCompanies.h"
#include "sandbox/KXSandboxData.h"
#include "sandbox/KXSandboxRooms.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

constexpr int kRoomWaitMs = 15000;
// The account that publishes the service's push notices: the notice
// service's administrator in the XMPP server's configuration.
const QString kPublisher = QStringLiteral("bob");
const QString kPublisherPassword = QStringLiteral("sandbox-notices");
const QString kNoticeNode = QStringLiteral("kx");
// The organisation of the first demo user in the login reply.
const QString kDemoOrganisation = QStringLiteral("5120");
// The sandbox's own folder in the client's application folder: what the
// client changed (kStateFile) and the object store's objects.
const QString kStateFolder = QStringLiteral("sandbox");
const QString kStateFile = QStringLiteral("state.json");
const QString kObjectFolder = QStringLiteral("objects");

QString toXml(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

class KXSandbox::Private
{
public:
    std::unique_ptr<KXProsodyServer> xmpp;
    KXJsonApiFake api;
    KXObjectStoreFake objects;
    KXSandboxPages::Offer pages;
    // What the JSON-API keeps from the start: the demo data with what
    // earlier runs changed over it.
    QJsonObject kept;
    bool firstStart = true;
    QDateTime storyStart;
};

KXSandbox::KXSandbox() = default;

KXSandbox::~KXSandbox()
{
    stop();
}

QString KXSandbox::defaultConfigFile()
{
    return QStringLiteral("kx.ini");
}

QList<KXSandbox::DemoUser> KXSandbox::demoUsers()
{
    // The first is the user of the JSON-API's login reply: its buID and
    // imToken are the XMPP account.
    return {
        {QStringLiteral("13800138000"), QStringLiteral("demo1234"), QStringLiteral("u10231"),
         QStringLiteral("im-7c1e4b2d"), QStringLiteral("王建国")},
        {QString(), QString(), QStringLiteral("u20488"), QStringLiteral("sandbox-20488"),
         QStringLiteral("宁波顺达")},
    };
}

QString KXSandbox::domain()
{
    return QStringLiteral("sandbox.kx.test");
}

QString KXSandbox::roomId()
{
    // The client keeps only messages of sessions whose id has one of the
    // service's prefixes; "tev_1_" names a chat room.
    return QStringLiteral("tev_1_17");
}

bool KXSandbox::start(const Options &options)
{
    stop();
    m_error.clear();
    m_options = options;
    if (m_options.appDir.isEmpty())
        m_options.appDir = KXAppPaths::appDir();
    d = std::make_unique<Private>();
    bool started = readState() && launchApi() && startXmpp() && startObjectStore() && startApi(options.apiDelayMs)
                   && writeClientConfig() && (!options.rememberLogin || writeRememberedLogin());
    if (started && options.installPages) {
        // Installed already (an earlier start) is as good as installed now.
        started = KXSandboxPages::install(m_options.appDir, d->pages)
                  || KXSandboxPages::installedVersion(m_options.appDir) == d->pages.version;
        if (!started)
            m_error = QStringLiteral("the web pages could not be installed under ") + m_options.appDir;
    }
    if (!started)
        stop();
    return started;
}

void KXSandbox::stop()
{
    if (!d)
        return;
    d->api.stop();
    d->objects.stop();
    if (d->xmpp)
        d->xmpp->stop();
    d.reset();
}

QString KXSandbox::statePath(const QString &appDir)
{
    return QDir(appDir).filePath(kStateFolder + QLatin1Char('/') + kStateFile);
}

bool KXSandbox::forget(const QString &appDir)
{
    const QDir dir(appDir);
    bool forgotten = QDir(dir.filePath(kStateFolder)).removeRecursively();
    const QString store = QStringLiteral("localdb/%1_%2_msgs.db").arg(kDemoOrganisation, demoUsers().first().imUser);
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString path = dir.filePath(store + suffix);
        forgotten = (!QFile::exists(path) || QFile::remove(path)) && forgotten;
    }
    return forgotten;
}

bool KXSandbox::firstStart() const
{
    return !d || d->firstStart;
}

QDateTime KXSandbox::storyStart() const
{
    return d ? d->storyStart : QDateTime();
}

// What an earlier run kept, read before anything starts: the rooms go to the
// JSON-API and the room service, the story's start dates the demo records.
bool KXSandbox::readState()
{
    if (m_options.fresh && !forget(m_options.appDir)) {
        m_error = QStringLiteral("cannot remove what earlier runs kept under ") + m_options.appDir;
        return false;
    }
    const QString path = statePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_error = QStringLiteral("cannot make the folder of ") + path;
        return false;
    }
    QFile file(path);
    d->firstStart = !file.exists();
    QJsonObject state;
    if (!d->firstStart) {
        state = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        if (state.isEmpty()) {
            m_error = QStringLiteral("cannot read %1 (a fresh start forgets it)").arg(path);
            return false;
        }
    }
    const qint64 started = qint64(state.value(QStringLiteral("story")).toObject().value(QStringLiteral("startedAt")).toDouble());
    d->storyStart = started > 0 ? QDateTime::fromMSecsSinceEpoch(started, Qt::UTC) : QDateTime::currentDateTimeUtc();
    d->kept = KXSandboxData::keptRoomsSeed(domain());
    // A room an earlier run changed is as it left it; the others as the demo
    // data has them.
    QJsonObject rooms = d->kept.value(QStringLiteral("rooms")).toObject();
    const QJsonObject changed = state.value(QStringLiteral("rooms")).toObject();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        rooms.insert(it.key(), it.value());
    d->kept.insert(QStringLiteral("rooms"), rooms);
    d->kept.insert(QStringLiteral("friends"), state.value(QStringLiteral("friends")).toObject());
    d->kept.insert(QStringLiteral("story"),
                   QJsonObject{{QStringLiteral("startedAt"), double(d->storyStart.toMSecsSinceEpoch())}});
    d->kept.insert(QStringLiteral("file"), path);
    return true;
}

QStringList KXSandbox::keptMembers(const QString &room) const
{
    return KXSandboxRooms::members(d->kept.value(QStringLiteral("rooms")).toObject(), room);
}

bool KXSandbox::startXmpp()
{
    d->xmpp = std::make_unique<KXProsodyServer>(domain());
    // The room service tells the JSON-API who belongs to which room.
    d->xmpp->setRoomMembersUrl(d->api.membersUrl());
    // As in the service's rooms: a member who is not inside still gets the
    // room's messages (the client enters a room when one reaches it so), and
    // one who leaves a room, administrator or not, is no member any more;
    // an occupant goes by its own account's name.
    d->xmpp->setRoomHandsToAbsentMembers(true);
    d->xmpp->setRoomMembersLeave(true);
    d->xmpp->setRoomOccupantsByAccount(true);
    for (const DemoUser &user : demoUsers()) {
        if (!d->xmpp->addUser(user.imUser, user.imPassword)) {
            m_error = QStringLiteral("XMPP account %1: %2").arg(user.imUser, d->xmpp->errorText());
            return false;
        }
    }
    if (!d->xmpp->addUser(kPublisher, kPublisherPassword)) {
        m_error = QStringLiteral("XMPP account %1: %2").arg(kPublisher, d->xmpp->errorText());
        return false;
    }
    if (!d->xmpp->start()) {
        m_error = QStringLiteral("XMPP server: ") + d->xmpp->errorText();
        return false;
    }
    // The push notices went out with the story's first start; the client
    // keeps them.
    return makeRoom() && restoreRooms() && (!d->firstStart || publishNotices());
}

// The notices go to the first demo user's bare address as ordinary
// messages, so the server keeps them until the client logs in.
bool KXSandbox::publishNotices()
{
    const QString service = QStringLiteral("pubsub.") + domain();
    const QString subscriber = demoUsers().first().imUser + QLatin1Char('@') + domain();
    KXXmppPeer publisher;
    if (!publisher.start(*d->xmpp, kPublisher, kPublisherPassword, QStringLiteral("notices"))) {
        m_error = QStringLiteral("the notice publisher could not log in");
        return false;
    }
    publisher.send(QStringLiteral(
                           "<iq type='set' to='%1' id='node'><pubsub xmlns='http://jabber.org/protocol/pubsub'>"
                           "<create node='%2'/><configure><x xmlns='jabber:x:data' type='submit'>"
                           "<field var='FORM_TYPE'><value>http://jabber.org/protocol/pubsub#node_config</value></field>"
                           "<field var='pubsub#notification_type'><value>normal</value></field>"
                           "</x></configure></pubsub></iq>")
                           .arg(service, kNoticeNode));
    publisher.send(QStringLiteral("<iq type='set' to='%1' id='subscriber'><pubsub "
                                  "xmlns='http://jabber.org/protocol/pubsub#owner'><subscriptions node='%2'>"
                                  "<subscription jid='%3' subscription='subscribed'/></subscriptions></pubsub></iq>")
                           .arg(service, kNoticeNode, subscriber));
    QStringList ids{QStringLiteral("node"), QStringLiteral("subscriber")};
    const QList<QByteArray> notices = KXSandboxData::notices(d->storyStart);
    for (int i = 0; i < notices.size(); ++i) {
        ids.append(QStringLiteral("notice-%1").arg(i));
        publisher.send(QStringLiteral("<iq type='set' to='%1' id='%2'><pubsub xmlns='http://jabber.org/protocol/pubsub'>"
                                      "<publish node='%3'><item id='%4'><content xmlns='kx:notice'>%5</content></item>"
                                      "</publish></pubsub></iq>")
                               .arg(service, ids.last(), kNoticeNode)
                               .arg(i)
                               .arg(toXml(QString::fromUtf8(notices.at(i)))));
    }
    const bool published = KXSandboxRooms::allSucceeded(publisher, ids, kRoomWaitMs);
    publisher.stop();
    if (!published)
        m_error = QStringLiteral("the push notices could not be published");
    return published;
}

// The second user opens the demo room, keeps it after everyone leaves and
// makes the first one of its administrators, who may take others in; a
// first user who left it in an earlier run stays out.
bool KXSandbox::makeRoom()
{
    const QList<DemoUser> users = demoUsers();
    KXSandboxRooms::Affiliations affiliations;
    if (d->firstStart || keptMembers(roomId()).contains(users.at(0).imUser))
        affiliations.append({users.at(0).imUser, QStringLiteral("admin")});
    if (!KXSandboxRooms::open(*d->xmpp, users.at(1), roomId(), QStringLiteral("配件询价群"), affiliations,
                              kRoomWaitMs)) {
        m_error = QStringLiteral("the demo room could not be made");
        return false;
    }
    return true;
}

// The rooms the first user made in earlier runs are at the room service
// again, as a server that kept them would have them.
bool KXSandbox::restoreRooms()
{
    QStringList demoRooms;
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations())
        demoRooms << conversation.room;
    return KXSandboxRooms::restore(*d->xmpp, demoUsers().first(), d->kept.value(QStringLiteral("rooms")).toObject(),
                                   demoRooms, kRoomWaitMs, &m_error);
}

bool KXSandbox::startObjectStore()
{
    // The objects outlive the run, so what the client put there (its user's
    // avatar, files sent) is still there at the next start. The logos are
    // drawn at the size the client asks the store to scale to.
    const QString root = QFileInfo(statePath()).absoluteDir().filePath(kObjectFolder);
    if (!QDir().mkpath(root)
        || !d->objects.start(root, QLatin1String(KXSandboxData::kKeyId), QLatin1String(KXSandboxData::kKeySecret),
                             true)) {
        m_error = QStringLiteral("object store: ") + d->objects.errorString();
        return false;
    }
    const QString bucket = QLatin1String(KXSandboxData::kBucket);
    // The user may have given the first demo user another avatar.
    const QString ownLogo = QStringLiteral("logo/user/%1_logo").arg(KXSandboxData::people().first().userId);
    // Only the package offered now is kept.
    QDir(d->objects.objectFile(bucket, QStringLiteral("web"))).removeRecursively();
    for (const KXSandboxPictures::Picture &picture : KXSandboxData::pictures()) {
        if (picture.key == ownLogo && !d->firstStart && QFile::exists(d->objects.objectFile(bucket, picture.key)))
            continue;
        if (!d->objects.putObject(QLatin1String(KXSandboxData::kBucket), picture.key, KXSandboxPictures::png(picture))) {
            m_error = QStringLiteral("object store: cannot write ") + picture.key;
            return false;
        }
    }
    const QByteArray package = KXSandboxPages::package(
            &d->pages.version, &m_error, d->objects.endpoint() + QLatin1Char('/') + QLatin1String(KXSandboxData::kBucket));
    const QString key = QStringLiteral("web/pages-%1.zip").arg(d->pages.version);
    if (package.isEmpty() || !d->objects.putObject(QLatin1String(KXSandboxData::kBucket), key, package)) {
        m_error = QStringLiteral("object store: ") + (m_error.isEmpty() ? QStringLiteral("cannot write ") + key : m_error);
        return false;
    }
    d->pages.url = d->objects.url(QLatin1String(KXSandboxData::kBucket), key);
    return true;
}

// First of all, so that the other services know where it listens.
bool KXSandbox::launchApi()
{
    if (!d->api.start(QString(), false, KXJsonApiFake::Serve::Operations)) {
        m_error = QStringLiteral("JSON-API: ") + d->api.errorString();
        return false;
    }
    return true;
}

bool KXSandbox::startApi(int delayMs)
{
    const QString config = QString::fromUtf8(KXSandboxData::configReply(domain(), xmppPort(), objectStoreUrl()));
    const QString menus = QString::fromUtf8(KXSandboxData::menusReply());
    const bool routed = d->api.setRoute(QStringLiteral("/trv2/sys002"), KXJsonApiFake::Json, config)
                        && d->api.setRoute(QStringLiteral("/trv2-self/sys002"), KXJsonApiFake::Json, config)
                        && d->api.setRoute(QStringLiteral("/trv2/sys108"), KXJsonApiFake::Json, menus)
                        && d->api.setRoute(QStringLiteral("/trv2/ogs008"), KXJsonApiFake::Json,
                                           QString::fromUtf8(KXSandboxData::contactGroupsReply()))
                        && routeContacts()
                        && d->api.setRoute(QStringLiteral("/trv2/ofm027"), KXJsonApiFake::Json,
                                           QString::fromUtf8(KXSandboxData::pinnedOrganReply()))
                        && d->api.setRoute(QStringLiteral("/trv2/oats001"), KXJsonApiFake::Json,
                                           QString::fromUtf8(KXSandboxData::announcementsReply(d->storyStart)))
                        && d->api.setRoute(QLatin1String(KXJsonApiFake::UpdatePath), KXJsonApiFake::Json,
                                           QString::fromUtf8(KXSandboxData::noUpdateReply()))
                        // The web-page package's question names the system type "PHP".
                        && d->api.setRouteWhen(QLatin1String(KXJsonApiFake::UpdatePath),
                                               QStringLiteral("\"ostype\":\"PHP\""), KXJsonApiFake::Json,
                                               QString::fromUtf8(KXSandboxPages::offerReply(d->pages)))
                        && d->api.setRoute(QStringLiteral("/trv2/cs001"), KXJsonApiFake::Json,
                                           QString::fromUtf8(KXSandboxData::serviceRoomReply()))
                        && d->api.setRoute(QStringLiteral("/trv2/cs003"), KXJsonApiFake::Json,
                                           QString::fromUtf8(KXSandboxData::serviceStaffReply(domain())))
                        && routeConversations() && routeCompanies()
                        // Rooms made and members changed are answered as they now are.
                        && d->api.keepRooms(d->kept)
                        && (delayMs <= 0 || d->api.setDelay(delayMs));
    if (!routed)
        m_error = QStringLiteral("JSON-API: the demo replies could not be set");
    return routed;
}

// Each contact group's members and offline customers, each company's
// profile; a group or company not in the demo data gets the generic record.
bool KXSandbox::routeContacts()
{
    const QString list = QStringLiteral("\"%1\":%2");
    for (const int group : KXSandboxData::contactGroupIds()) {
        if (!d->api.setRouteWhen(QStringLiteral("/trv2/ogs009"), list.arg(QStringLiteral("groupID")).arg(group),
                                 KXJsonApiFake::Json, QString::fromUtf8(KXSandboxData::groupMembersReply(group)))
            || !d->api.setRouteWhen(QStringLiteral("/trv2/cim006"), list.arg(QStringLiteral("groupId")).arg(group),
                                    KXJsonApiFake::Json, QString::fromUtf8(KXSandboxData::offlineCustomersReply(group))))
            return false;
    }
    for (const int organ : KXSandboxData::organIds()) {
        if (!d->api.setRouteWhen(QStringLiteral("/trv2/oum202"), list.arg(QStringLiteral("queryOrganId")).arg(organ),
                                 KXJsonApiFake::Json, QString::fromUtf8(KXSandboxData::organProfileReply(organ))))
            return false;
    }
    return true;
}

bool KXSandbox::routeCompanies()
{
    for (const KXSandboxCompanies::Route &route : KXSandboxCompanies::routes(d->storyStart)) {
        const QString reply = QString::fromUtf8(route.reply);
        if (!(route.when.isEmpty() ? d->api.setRoute(route.path, KXJsonApiFake::Json, reply)
                                   : d->api.setRouteWhen(route.path, route.when, KXJsonApiFake::Json, reply)))
            return false;
    }
    return true;
}

// The look-ups that answer for one record: a room's details and history by
// its id (the service room's too), a person by the database id or the IM
// user.
bool KXSandbox::routeConversations()
{
    const QDateTime now = d->storyStart;
    const QString room = QStringLiteral("\"roomId\":\"%1");
    const QList<KXSandboxData::Conversation> conversations =
            KXSandboxData::conversations() << KXSandboxData::serviceConversation();
    for (const KXSandboxData::Conversation &conversation : conversations) {
        const QString detail = QString::fromUtf8(KXSandboxData::roomDetailReply(conversation, domain()));
        const QString history = QString::fromUtf8(KXSandboxData::historyReply(conversation, domain(), now));
        // The session's id with its room domain, or the bare room id.
        for (const QString &id : {conversation.room + QLatin1Char('@'), conversation.room + QLatin1Char('"')}) {
            if (!d->api.setRouteWhen(QStringLiteral("/trv2/rms002"), room.arg(id), KXJsonApiFake::Json, detail)
                || !d->api.setRouteWhen(QStringLiteral("/trv2/rms004"), room.arg(id), KXJsonApiFake::Json, history))
                return false;
        }
    }
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        const QString reply = QString::fromUtf8(KXSandboxData::userReply(person));
        if (!d->api.setRouteWhen(QStringLiteral("/trv2/oum114"), QStringLiteral("\"queryUserId\":%1}").arg(person.userId),
                                 KXJsonApiFake::Json, reply)
            || !d->api.setRouteWhen(QStringLiteral("/trv2/oum114"), QStringLiteral("\"buId\":\"%1\"").arg(person.buId),
                                    KXJsonApiFake::Json, reply))
            return false;
    }
    return true;
}

bool KXSandbox::writeClientConfig()
{
    const QString path = configPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_error = QStringLiteral("cannot make the folder of ") + path;
        return false;
    }
    // Other keys of an existing file stay as they are.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("ApiUrl"), apiUrl());
    settings.setValue(QStringLiteral("AutoUpdateUrl"), updateUrl());
    settings.setValue(QStringLiteral("AppTitle"), KXSandboxData::productName());
    if (m_options.startPage.isEmpty())
        settings.remove(QStringLiteral("StartPage"));
    else
        settings.setValue(QStringLiteral("StartPage"), m_options.startPage);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        m_error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

// The client's own automatic login: a remembered account with its password
// and both flags set. The password is written as it is (the sandbox cannot
// know the client's key file); the client seals it with its own key the
// first time it reads the row.
bool KXSandbox::writeRememberedLogin()
{
    const DemoUser user = demoUsers().first();
    const QString previousAppDir = KXAppPaths::appDir();
    KXAppPaths::setAppDir(m_options.appDir);
    KXLoginInfo login;
    login.setID(user.account);
    login.setPassword(user.password);
    login.setRememberPwd(true);
    login.setAutoLogin(true);
    login.setLoginModel(0);
    login.setLoginTime(QDateTime::currentMSecsSinceEpoch());
    // The demo room is already among the user's conversations, as after an
    // earlier run, so the client enters it by its stored session. Later
    // starts leave the conversations as the client left them: their unread
    // counts read, their messages where they were.
    bool saved = false;
    {
        LoginInfoDB store;
        MessageDB messages(kDemoOrganisation, user.imUser);
        saved = store.save(login) && (!d->firstStart || writeConversations(messages));
    }
    KXAppPaths::setAppDir(previousAppDir);
    if (!saved)
        m_error = QStringLiteral("cannot write the remembered login under ") + m_options.appDir;
    return saved;
}

// The demo user's other conversations, each with its newest message, as
// after earlier runs.
bool KXSandbox::writeConversations(MessageDB &messages) const
{
    const qint64 now = d->storyStart.toMSecsSinceEpoch();
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations()) {
        const QString id = conversation.room + QStringLiteral("@muc.") + domain();
        const quint64 time = quint64(now - qint64(conversation.minutesAgo) * 60000);
        ChatMessage message;
        message.setType(2);
        message.setID(QStringLiteral("%1_demo_%2").arg(conversation.sender, conversation.room));
        message.setSessionId(id);
        message.setSenderId(conversation.sender);
        message.setTime(time);
        message.setText(conversation.text);
        message.setSendStatus(KXMessage::Sent);
        KXSession session;
        session.setID(id);
        session.setName(conversation.name);
        session.setType(KXSessionRoom);
        session.setLastTime(time);
        session.setInc(unsigned(conversation.unread));
        if (!messages.saveMessage(message) || !messages.saveSession(session))
            return false;
    }
    return true;
}

QString KXSandbox::apiUrl() const
{
    return d ? d->api.url(QStringLiteral("/trv2")) : QString();
}

QString KXSandbox::updateUrl() const
{
    return d ? d->api.url(QLatin1String(KXJsonApiFake::UpdatePath)) : QString();
}

QString KXSandbox::objectStoreUrl() const
{
    return d ? d->objects.endpoint() : QString();
}

quint16 KXSandbox::xmppPort() const
{
    return d && d->xmpp ? d->xmpp->port() : 0;
}

QString KXSandbox::caFile() const
{
    return d && d->xmpp ? d->xmpp->caFile() : QString();
}

KXSandboxPages::Offer KXSandbox::pageOffer() const
{
    return d ? d->pages : KXSandboxPages::Offer();
}

QString KXSandbox::configPath() const
{
    return QDir(m_options.appDir).filePath(QStringLiteral("config/") + m_options.configFile);
}

bool KXSandbox::setApiDelay(int delayMs)
{
    return d && d->api.setDelay(delayMs);
}

QProcessEnvironment KXSandbox::clientEnvironment(const QString &homeDir) const
{
    // The client is built like the test that starts it: in a sanitizer
    // build it reads the same suppressions and halts at its first report.
    // Its leaks are not counted, as in the other tests of the embedded
    // browser.
    QProcessEnvironment environment = KXTestEnv::ownProgramEnvironment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    const QString runtime = homeDir + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile(runtime).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), homeDir);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homeDir + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homeDir + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homeDir + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    environment.insert(QStringLiteral("SSL_CERT_FILE"), caFile());
    environment.insert(QStringLiteral("KX_PROBE_APP_DIR"), m_options.appDir);
    return environment;
}

KXJsonApiFake *KXSandbox::api() const
{
    return d ? &d->api : nullptr;
}

KXObjectStoreFake *KXSandbox::objectStore() const
{
    return d ? &d->objects : nullptr;
}
