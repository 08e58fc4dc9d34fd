#pragma once

#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"

#include <QString>
#include <QStringList>

#include <functional>

// The XMPP account service. KXPlatform hands it out as a shared pointer: hold
// that pointer for as long as you use the service, since a later login
// replaces it.
class IImAccountService
{
public:
    virtual QString RequestUniqueRoomName() = 0;
    virtual void SendIMMessage(const QString &sessionId, KXMessage message) = 0;
    virtual void CreateSession(const KXSession &session) = 0;
    virtual void GetRoomMembers(const KXSession &session) = 0;
    virtual void JoinRoom(const QString &roomId) = 0;
    // The member changes wait for the server's answer (about 6 s at most):
    // true when it came and agreed, false on refusal, time-out or an unknown room.
    // These forms are for threads other than the window thread, which never
    // waits on the network: it uses the forms with done below.
    virtual bool AddMembers(const QString &roomId, const QString &userId) = 0;
    virtual bool ModifyMembers(const QString &roomId) = 0;
    virtual bool RemoveMembers(const QString &roomId, const QString &userId) = 0;
    virtual void QuitRoom(const QString &roomId) = 0;
    // Hands the room to userId and leaves it; the account leaves only once
    // the new member is in. False when the room is unknown or the member
    // could not be added (the account then stays).
    virtual bool TransferRoom(const QString &roomId, const QString &userId) = 0;
    // The same changes without a wait: they return at once, and done runs
    // later on the window thread with what the blocking form would return
    // (never inside the call). Called on the window thread, the session is
    // marked and copied before the call returns.
    virtual void AddMembers(const QString &roomId, const QString &userId, std::function<void(bool)> done) = 0;
    virtual void ModifyMembers(const QString &roomId, std::function<void(bool)> done) = 0;
    virtual void RemoveMembers(const QString &roomId, const QString &userId, std::function<void(bool)> done) = 0;
    virtual void TransferRoom(const QString &roomId, const QString &userId, std::function<void(bool)> done) = 0;
    // What the room said to the end of the own membership. Left: the room
    // agreed, or the server hosts no such room (nothing of the membership
    // remains). Refused: the room would not (an owner the room cannot do
    // without). NoAnswer: no answer within the member wait, or no connection
    // (then at once).
    enum class LeaveAnswer { Left, Refused, NoAnswer };
    // Leaves the room and asks the server to end the own membership; done
    // gets the room's answer.
    virtual void QuitRoom(const QString &roomId, std::function<void(LeaveAnswer)> done) = 0;
    // ModifyMembers with the room's answer for each member, as the form with
    // done(bool) gives it: answered is false when no answer came in time or
    // the room is unknown; refused holds the ids of the session's members
    // the room would not take (the others are in). done(true) of the other
    // form is answered with nothing refused.
    using MemberAnswer = std::function<void(bool answered, const QStringList &refused)>;
    virtual void ModifyMembers(const QString &roomId, MemberAnswer done) = 0;
    virtual bool IsActive() = 0;
    virtual void Initalize(const QString &userId, const QString &password) = 0;
    virtual ~IImAccountService() = default;
};
