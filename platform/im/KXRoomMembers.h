#pragma once

#include "platform/core/KXSession.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include <gloox/disco.h>
#include <gloox/gloox.h>

class IKXImAccount;

namespace gloox {
class DataForm;
}

// What a change of a room's members came to. answered turns true once the
// room answered for every member named; refused, written before that and
// never after, holds the members whose change the room refused (user ids
// for naming members, bare JIDs for other changes); roomMissing, written
// with it, that the server hosts no such room.
struct KXMemberAnswer
{
    std::atomic_bool answered{false};
    QStringList refused;
    bool roomMissing = false;
};
using KXMemberWait = std::shared_ptr<KXMemberAnswer>;

// Changes the affiliations in the account's rooms, one request per member,
// so that the room's refusal of one leaves the others alone. The room is
// addressed directly: the user need not be inside it, nor the account hold
// it (after a restart it holds none). Used under the client's lock, which
// the operations take; done runs on the IM thread with the lock held, and
// the context's session (sessionId, when not empty) leaves its pending state
// once the room answered.
class KXRoomMembers
{
public:
    explicit KXRoomMembers(IKXImAccount *account);

    // Makes members of those of the session's members that the room holds
    // in none of its lists (owner, admin, member), which it is asked for
    // first: a member already there, the owner or an administrator named
    // "member" would be refused or lowered. A list the room will not show
    // (its owners, to an administrator) is unknown, not empty: then the
    // ranks it showed in presence (noteRank) and those the session gives
    // (owner, administrators) are left alone, and a member it will not let
    // an administrator change is one it holds above him, not a refusal.
    // While the room shows every list, only they count: so a one-to-one
    // room made here (its maker the owner) takes the peer, whom the session
    // calls an administrator. Never names the user. done gets the user ids
    // the room refused, of those named.
    KXMemberWait name(const QString &roomJid, const KXSession &session, const QString &sessionId,
                      std::function<void(const QStringList &refused)> done = {});
    // Gives each bare JID the affiliation ("admin", "none"); done gets the
    // JIDs the room refused.
    KXMemberWait change(const QString &roomJid, const QStringList &jids, const QString &affiliation,
                        const QString &sessionId, std::function<void(const QStringList &refused)> done = {});
    // Ends the making (or the entering by a creator) of the room: its
    // members are named when the user may (nameThem) or member changes wait
    // (naming, each of which gets the answer), and the session goes to the
    // context (event 18) unless the room refused one of them. finished gets
    // the user ids the room refused.
    void finishCreation(const QString &roomJid, const KXSession &session, bool nameThem,
                        const QList<KXMemberWait> &naming, std::function<void(const QStringList &refused)> finished);
    // The room refused the entry or its form: nobody was named. Each waiting
    // change is answered at once with the session's members other than the
    // user refused (the user alone when it names nobody else), and the
    // context's session leaves its pending state.
    void refuseAll(const KXSession &session, const QList<KXMemberWait> &waiting);
    // The room's own member list (its items) becomes the members of held,
    // and of the context's session (event 20).
    void listed(KXSession &held, const gloox::Disco::ItemList &items);
    // An occupant the room showed, with the affiliation it showed.
    void noteRank(const QString &roomJid, const QString &userId, gloox::MUCRoomAffiliation affiliation);

    // The form a room made here is submitted with (the library takes it):
    // persistent, named, listed, and members-only, so only the members
    // named may enter, with everybody seeing who wrote what, so a sender is
    // known by account rather than by nick. The other fields keep the
    // server's values.
    static gloox::DataForm *roomForm(const gloox::DataForm &offered, const QString &name);

private:
    IKXImAccount *m_account;
    QHash<QString, QSet<QString>> m_ranked; // room JID -> user ids
};
