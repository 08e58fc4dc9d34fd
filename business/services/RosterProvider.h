#pragma once

#include <QString>

class KXUser;
struct ChatMemberInfo;
struct SessionUserInfo;

// Turns a business user id or a user database id into a complete KXUser of
// the context, asking the server when the context lacks it. The context is
// the only cache. Returned users belong to the context.
//
// Threads: any thread. getUser and getUserByDbId block their caller for a
// server round trip when needed; the async forms fetch on the global pool
// and report through the context's events. Session details a fetch brings
// are written on the GUI thread.
class RosterProvider
{
public:
    static RosterProvider *instance();

    KXUser *getUser(const QString &buid, const QString &sessionId, bool refresh);
    KXUser *getUserByDbId(int dbId, const QString &sessionId, bool refresh);
    KXUser *getUserAsync(int dbId, const QString &sessionId, bool refresh);
    KXUser *getUserAsync(const QString &buid, const QString &sessionId, bool refresh);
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
    void addUser(const SessionUserInfo &info, const QString &sessionId);

private:
    static RosterProvider *createInstance();
};
