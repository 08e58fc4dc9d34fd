#pragma once

#include "platform/core/KXUser.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
struct ChatMemberInfo;
struct SessionUserInfo;

// Turns a business user id or a user database id into a complete KXUser of
// the context, asking the server when the context lacks it. The context is
// the only cache. Returned users belong to the context.
//
// Threads: the context's users are owned by the window thread; other
// threads work on copies (see DESIGN.md, Threads). The pointer forms run on
// the GUI thread (getUser and getUserByDbId block it for a server round trip
// when the context lacks the user: prefer resolveUsers there); elsewhere
// they are refused with a log line, and the copy forms serve instead. The
// fetch forms are for the pool and never touch the context.
class RosterProvider
{
public:
    static RosterProvider *instance();

    // Blocking server look-ups into values, with the avatar fields set; any
    // thread. Empty when the request failed.
    static std::optional<KXUser> fetchUser(const QString &buid);
    static std::optional<KXUser> fetchUserByDbId(int dbId);
    // GUI thread: the context's user when complete, else null. No request.
    KXUser *knownUser(const QString &buid);
    KXUser *knownUserByDbId(int dbId);
    QSet<int> knownDbIds(); // of the complete users; GUI thread
    // Files a fetched user into the context and, for a session id, sets the
    // session's peer from it (event 19). Queued to the GUI thread when
    // called elsewhere.
    void fileUser(const KXUser &user, const QString &sessionId);
    // GUI thread: makes the context hold the users, fetching the ones it
    // lacks on the pool, then runs done on the GUI thread (at once when
    // nothing was missing). toldByCaller: the caller tells the user what a
    // failed look-up cost, so the application's report of the refusal stays
    // quiet (one box, the action's).
    void resolveUsers(const QStringList &buids, const QList<int> &dbIds, std::function<void()> done,
                      bool toldByCaller = false);
    // GUI thread: runs show at once with the users the context has and, when
    // some of buids are missing, fetches them on the pool and runs show again
    // once they are in, unless guard is gone by then. Never waits.
    void showWithUsers(const QStringList &buids, QObject *guard, std::function<void()> show);

    KXUser *getUser(const QString &buid, const QString &sessionId, bool refresh);
    KXUser *getUserByDbId(int dbId, const QString &sessionId, bool refresh);
    // The same as copies, for any thread. Off the GUI thread the context
    // cannot be read, so the user is always asked for; what the server gives
    // is filed on the GUI thread and returned. Empty when it cannot be had.
    std::optional<KXUser> getUserCopy(const QString &buid, const QString &sessionId, bool refresh);
    std::optional<KXUser> getUserCopyByDbId(int dbId, const QString &sessionId, bool refresh);
    // Off the GUI thread these do not read the context: they start the
    // fetch and return null.
    KXUser *getUserAsync(int dbId, const QString &sessionId, bool refresh);
    KXUser *getUserAsync(const QString &buid, const QString &sessionId, bool refresh);
    // Files a room member's record (queued to the GUI thread from elsewhere).
    void updateUser(const ChatMemberInfo &member);

    // Filed user of a server reply (by buid, or by dbId when above 0).
    static void fillUser(KXUser &user, const SessionUserInfo &info);
    static void fillUser(KXUser &user, const ChatMemberInfo &member);

protected:
    RosterProvider() = default;

    virtual KXUser *getUserFromContext(int dbId);
    virtual void getUserFromApiByDBId(int dbId, const QString &sessionId);
    virtual void getUserFromApi(const QString &buid, const QString &sessionId);
    virtual void downloadAvatar(const QString &sessionId, KXUser *user);

    static bool isValid(KXUser *user);
    static KXUser filedUser(const SessionUserInfo &info);

private:
    static RosterProvider *createInstance();
};
