#pragma once

#include "sandbox/KXSandboxPages.h"

#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class KXJsonApiFake;
class MessageDB;
class KXObjectStoreFake;

// A local demo service for the client, on loopback ports only: an XMPP server
// (prosody) with the demo accounts and a room, the JSON-API answering every
// operation with demo data (each conversation's details and history, each
// person's record, the contact groups, each company's profile, the
// customer-service room; the rooms the client makes, renames and changes the
// members of are kept and answered as they now are, the room service telling
// it who it let in), the object store with menu icons, logos and the
// web-page package, and the update service offering that package and no client
// update; push notices of every kind wait at the XMPP server for the first
// user. start() also writes the client's configuration file, a remembered
// login with automatic login and the first user's stored conversations
// (KXSandboxData::conversations(), the demo room among them) into the
// client's application folder, so a client started there logs in by itself
// and lists them, and installs the web pages there as the client's page
// updater does, so its first window shows them.
//
// What the client changes in the sandbox outlives it: the rooms made, their
// names and members, the rooms left and the friend requests answered are
// kept in statePath() as they change, the object store's objects (the
// user's new avatar, files sent) in a folder beside it, and a later start
// over the same folder goes on from there. The demo conversations and push
// notices are given on the first start only, and every demo record is dated
// from that start, so the story stays one; Options::fresh begins it anew.
//
// The services run as child processes and end with stop() or the destructor;
// the Python ones also end when this process dies (their input closes).
// Threads: the GUI or main thread of a Qt program; start() blocks for a few
// seconds and processes events while the room is made.
class KXSandbox
{
public:
    struct DemoUser
    {
        QString account;    // what the login dialog takes; empty for an IM-only user
        QString password;   // the login password
        QString imUser;     // the XMPP user name (the login reply's buID)
        QString imPassword; // the XMPP password (the login reply's imToken)
        QString name;
    };

    struct Options
    {
        QString appDir;                              // the client's application folder
        QString configFile = defaultConfigFile();    // its configuration file in appDir/config
        int apiDelayMs = 0;                          // every JSON-API answer waits this long
        bool rememberLogin = true;                   // write the first demo user's login and room
        bool installPages = true;                    // install the offered web pages into appDir
        QString startPage; // a menu code ("mmFriends") the client opens first; empty: its own first page
        bool fresh = false; // forget what earlier runs kept (forget()) and start the story anew
    };

    KXSandbox();
    ~KXSandbox();
    KXSandbox(const KXSandbox &) = delete;
    KXSandbox &operator=(const KXSandbox &) = delete;

    static QString defaultConfigFile();
    // The first logs in through the client; the second is a colleague at the
    // IM server only, who writes to the first and shares the room.
    static QList<DemoUser> demoUsers();
    static QString domain(); // the XMPP domain
    static QString roomId(); // the demo room's id at the room service

    // False with errorString() when a service does not come up; what did
    // come up is stopped again.
    bool start(const Options &options);
    void stop();
    QString errorString() const { return m_error; }

    QString apiUrl() const;        // the configuration's "ApiUrl"
    QString updateUrl() const;     // the configuration's "AutoUpdateUrl"
    QString objectStoreUrl() const;
    quint16 xmppPort() const;
    QString caFile() const;        // the authority the XMPP server's certificate chains to
    KXSandboxPages::Offer pageOffer() const; // the web-page package the update service offers
    QString configPath() const;    // the configuration file written
    // Where what the client changed is kept, in appDir's "sandbox" folder.
    static QString statePath(const QString &appDir);
    QString statePath() const { return statePath(m_options.appDir); }
    // Removes what earlier runs kept in appDir: the sandbox's folder and the
    // demo user's stored conversations. False when something stays.
    static bool forget(const QString &appDir);
    bool firstStart() const;      // whether this start began the story (seeded it)
    QDateTime storyStart() const; // when it began; the demo records are dated from it (UTC)
    bool setApiDelay(int delayMs); // the JSON-API's delay switch
    // For a client that a test or benchmark starts: this process's
    // environment, the sanitizers' options included (leaks not counted), with
    // a home of its own under homeDir (key file, fonts,
    // runtime folder), the X11 platform, no sound device, the sandbox's
    // authority trusted for the XMPP server, and KX_PROBE_APP_DIR naming the
    // application folder (read by the test's client probe).
    QProcessEnvironment clientEnvironment(const QString &homeDir) const;
    KXJsonApiFake *api() const;
    KXObjectStoreFake *objectStore() const; // bucket KXSandboxData::kBucket

private:
    bool readState();
    bool launchApi();
    bool startXmpp();
    bool makeRoom();
    bool restoreRooms();
    bool publishNotices();
    bool startApi(int delayMs);
    bool startObjectStore();
    bool writeClientConfig();
    bool writeRememberedLogin();
    bool routeContacts();
    bool routeConversations();
    bool routeCompanies();
    bool writeConversations(MessageDB &messages) const;
    QStringList keptMembers(const QString &room) const;

    class Private;
    std::unique_ptr<Private> d;
    Options m_options;
    QString m_error;
};
