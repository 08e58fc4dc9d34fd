#pragma once

#include "tests/platform/im/KXImAccountTestRig.h"

#include <QStringList>

// The IM account's rig with bob's and alice's ways of making and naming
// rooms, as the room tests script them.
class KXImRoomTestRig : public KXImAccountTestRig
{
protected:
    QString createRoom(const QStringList &members);
    // bob's own members-only room with the members he names, once the
    // server took them. ownersShown: everybody sees the real addresses, and
    // so may read every list; otherwise the form leaves that to the server
    // (prosody shows them to moderators only, and the owners to no
    // administrator), as the service's rooms are made.
    void makeBobsRoom(const QString &room, const QStringList &members, bool ownersShown = true);
    // The room as alice's client lists it.
    static void listRoom(const QString &room, const QStringList &members);
    // bob makes alice an administrator of his room, once the server took it.
    void makeAliceAdmin(const QString &room);
    // alice's client adds carol to the room's members and names them; the
    // room's answer: 1 agreed, -1 refused.
    int nameCarolIn(const QString &room);
    // The same with the answer for each: the users the room refused, or
    // {"no answer"} when none came in time.
    QStringList nameIn(const QString &room, const QStringList &users);
    // bob's room with alice as an administrator; when bob leaves, the room
    // stays his, and this returns once he has left. ownersShown as for
    // makeBobsRoom.
    void makeAdministeredRoom(const QString &room, bool ownerLeaves, bool ownersShown = true);
    // Whether the room lists the bare JID under the affiliation, as bob asks it.
    bool bobSees(const QString &room, const QString &affiliation, const QString &jid);
};
