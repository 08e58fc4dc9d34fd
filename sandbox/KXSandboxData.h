#pragma once

#include "sandbox/KXSandboxPictures.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The demo data the sandbox serves: replies of the JSON-API that depend on
// the sandbox's own addresses, and the pictures of the object store.
class KXSandboxData
{
public:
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
        QString phone;    // the bound phone number
        bool logo = true; // false: the service has no picture of this user
    };

    // A company of the demo data.
    struct Organ
    {
        int id = 0;
        QString name;
        QString abbreviation;
        QString logo; // the logo path replies name; empty: the company has none
        int group = 0; // the contact group listing it; 0: not a friend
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
    // The people of the conversations, the demo users first, then the
    // service's staff member, then the other employees of the companies
    // (every company has at least one).
    static QList<Person> people();
    // A person's record as the user look-up answers it.
    static QByteArray userReply(const Person &person);
    // A conversation's details (title and members) and its recent history,
    // each message's body in the chat-message form the client decodes, the
    // newest being the conversation's stored message. domain: the XMPP domain.
    static QByteArray roomDetailReply(const Conversation &conversation, const QString &domain);
    // What the JSON-API keeps of the rooms from the start: every person's
    // member record ("people", by IM user) and the group rooms of the demo
    // conversations with their details and members ("rooms"); rooms the
    // client makes, and member changes, join them as they happen.
    static QJsonObject keptRoomsSeed(const QString &domain);
    static QByteArray historyReply(const Conversation &conversation, const QString &domain, const QDateTime &now);
    // The user ids of a conversation: the two of a one-to-one room, the
    // user and the staff member of the service room, or the sender and the
    // demo users for a room.
    static QList<int> members(const Conversation &conversation);
    // A person as a room's member list names it.
    static QJsonObject memberOf(const Person &person, bool pair);

    // The contacts page: the user's contact groups (suppliers, customers
    // with offline customers too, peers), the first page of a group's member
    // organisations (the customers' run to more than one page) and the first
    // page of a group's offline customers; each list's total is the count
    // its group names.
    static QList<int> contactGroupIds();
    static QByteArray contactGroupsReply();
    static QByteArray groupMembersReply(int groupId);
    static QByteArray offlineCustomersReply(int groupId);
    // The companies of the demo data and the profile the organisation page
    // shows of each; a company of a contact group is a friend. Empty for an
    // id not among them.
    static QList<int> organIds();
    static QList<Organ> organs(); // the user's own company first
    static QString groupName(int groupId); // a contact group's name; empty for another id
    static QByteArray organProfileReply(int organId);

    // The customer-service room of the user's company, in the service's
    // form ("tev_0_" and the room's name), with the staff's greeting as its
    // newest message, and the staff member who answers there.
    static Conversation serviceConversation();
    static QByteArray serviceRoomReply();
    static QByteArray serviceStaffReply(const QString &domain);

    // Menu icons (normal and hover form of each), and the logos of users,
    // companies and unions under the keys the client asks for.
    static QList<KXSandboxPictures::Picture> pictures();

    // Push notices of every kind the message centre shows (trade reminders,
    // business groups, system notices, payments and the fifth service
    // family), each a compact JSON object as the service publishes it, dated
    // relative to now so that today's and yesterday's rows fill, in China
    // time as the service writes it.
    static QList<QByteArray> notices(const QDateTime &now);
};
