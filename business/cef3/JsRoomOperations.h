#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class JsOperations;
class KXBrowserFrame;

// The page operations on chat rooms: join, create and leave a room, send a
// message into it, and make new room addresses. All five are queued by the
// table and run one at a time on its worker, blocking it on the server and
// the IM account. Only createChatRoomId answers the page, with at most
// kMaxRoomIds addresses whatever count it asks for.
//
// What a page may not do: send in another user's name (the sender is always
// the own account), make anybody a room administrator (administrators come
// from the server only), or overwrite session fields outside storedKeys().
class JsRoomOperations
{
public:
    // Waits that tests shorten; the defaults are the product's.
    struct Waits
    {
        int noticeDelayMs = 1000;  // before the join notice
        int detailDelayMs = 2000;  // before a new room's details are loaded
        int sentWaitSecs = 3;      // for a sent message to reach the context
        int userCopyWaitMs = 5000; // for the GUI thread to copy a user it holds
    };
    static constexpr int kMaxRoomIds = 100;
    static void setWaits(const Waits &waits);

    static void joinChatRoom(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void createChatRoom(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void quitChatRoom(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void sendChatMessage(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void createChatRoomId(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);

    // The page parameters a room keeps among its own (group "business").
    static const QStringList &storedKeys();

    // A page's user reference: a database id, optionally followed by a
    // suffix that starts with "a" ("1234a56").
    struct UserRef
    {
        int dbId = 0;
        QString suffix;
    };
    static UserRef parseUserRef(const QString &text);
    // The member id for a user found by reference: the user's id, with the
    // suffix appended when the id holds no "a".
    static QString memberId(const QString &userId, const UserRef &ref);
};
