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

    static constexpr const char *kBucket = "kx-sandbox";
    static constexpr const char *kKeyId = "sandbox-key";
    static constexpr const char *kKeySecret = "sandbox-secret";

    KXSandboxData() = delete;

    // The common configuration: the IM server and the object store here.
    static QByteArray configReply(const QString &domain, quint16 xmppPort, const QString &objectStoreUrl);
    // The menu tree: the three pages of the main window and one web tool,
    // each with an icon in the object store.
    static QByteArray menusReply();
    static QByteArray noUpdateReply();

    // One-to-one conversations with other organisations and rooms, newest
    // first: what the conversation list shows after the first login.
    static QList<Conversation> conversations();

    // The contacts page: the user's contact groups (friends, suppliers and
    // customers, the customers with offline customers too), the first page
    // of a group's member organisations (more than one page in all) and the
    // first page of the customer group's offline customers.
    static QByteArray contactGroupsReply();
    static QByteArray groupMembersReply();
    static QByteArray offlineCustomersReply();

    // Menu icons (normal and hover form of each), avatars and logos.
    static QList<Picture> pictures();

    // Push notices of every kind the message centre shows (trade reminders,
    // business groups, system notices, payments and the fifth service
    // family), each a compact JSON object as the service publishes it, dated
    // relative to now (local time) so that today's and yesterday's rows fill.
    static QList<QByteArray> notices(const QDateTime &now);
    static QByteArray png(const QColor &colour, int size = 30);
};
