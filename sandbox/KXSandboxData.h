#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

// The demo data the sandbox serves: replies of the JSON-API that depend on
// the sandbox's own addresses, and the pictures of the object store.
class KXSandboxData
{
public:
    struct Picture
    {
        QString key; // object key in the bucket
        QColor colour;
        int size = 30; // pixels, square
    };

    // A stored conversation of the first demo user with its newest message.
    struct Conversation
    {
        QString room;   // the room's name at the room service
        QString name;
        QString sender; // IM user of the newest message
        QString text;   // the newest message
        int minutesAgo = 0;
        int unread = 0;
    };

    // A user of the demo data, as the service describes it.
    struct Person
    {
        int userId = 0; // the database id
        QString buId;   // the IM user
        QString nick;
        QString staffName;
        int organId = 0;
        QString organName;
        QString organAbbr;
    };

    static constexpr const char *kBucket = "kx-sandbox";
    static constexpr const char *kKeyId = "sandbox-key";
    static constexpr const char *kKeySecret = "sandbox-secret";

    KXSandboxData() = delete;

    // The common configuration: the IM server and the object store here.
    static QByteArray configReply(const QString &domain, quint16 xmppPort, const QString &objectStoreUrl);
    // The menu tree: the three pages of the main window and web tools (tabs
    // of the tools window), each with an icon in the object store.
    static QByteArray menusReply();
    static QByteArray noUpdateReply();
    // The company pinned at the top of the conversation list (the second
    // demo user's), and the service's announcements.
    static QByteArray pinnedOrganReply();
    static QByteArray announcementsReply(const QDateTime &now);

    // The product name of the client's configuration ("AppTitle").
    static QString productName();

    // One-to-one conversations with other organisations and rooms, newest
    // first: what the conversation list shows after the first login.
    static QList<Conversation> conversations();
    // The people of the conversations, the demo users first.
    static QList<Person> people();
    // A person's record as the user look-up answers it.
    static QByteArray userReply(const Person &person);
    // A conversation's details (title and members) and its recent history,
    // each message's body in the chat-message form the client decodes, the
    // newest being the conversation's stored message. domain: the XMPP domain.
    static QByteArray roomDetailReply(const Conversation &conversation, const QString &domain);
    static QByteArray historyReply(const Conversation &conversation, const QString &domain, const QDateTime &now);
    // The user ids of a conversation: the two of a one-to-one room, or the
    // sender and the demo users for a room.
    static QList<int> members(const Conversation &conversation);

    // The contacts page: the user's contact groups (friends, suppliers and
    // customers, the customers with offline customers too), the first page
    // of a group's member organisations (more than one page in all) and the
    // first page of the customer group's offline customers.
    static QByteArray contactGroupsReply();
    static QByteArray groupMembersReply();
    static QByteArray offlineCustomersReply();

    // Menu icons (normal and hover form of each), and the logos of users,
    // companies and unions under the keys the client asks for.
    static QList<Picture> pictures();

    // Push notices of every kind the message centre shows (trade reminders,
    // business groups, system notices, payments and the fifth service
    // family), each a compact JSON object as the service publishes it, dated
    // relative to now (local time) so that today's and yesterday's rows fill.
    static QList<QByteArray> notices(const QDateTime &now);
    // A disc of the colour; drawn without fonts, which a program without a
    // window system does not have.
    static QByteArray png(const QColor &colour, int size = 30);
};
