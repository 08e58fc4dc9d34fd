#pragma once

#include "sandbox/KXSandbox.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class KXProsodyServer;
class KXXmppPeer;

// The sandbox's rooms at its XMPP server, opened at every start as a server
// that kept them has them: by their owner, with their names, kept after
// everyone leaves, members only, with their members' affiliations.
//
// Threads: the caller's; the waits for the server process events.
class KXSandboxRooms
{
public:
    KXSandboxRooms() = delete;

    using Affiliations = QList<QPair<QString, QString>>; // user id, affiliation

    // The owner opens the room (id without its domain); false unless the
    // server took all of it within waitMs. Ids and names are escaped into
    // the stanzas, without the characters XML cannot carry.
    static bool open(KXProsodyServer &server, const KXSandbox::DemoUser &owner, const QString &id,
                     const QString &name, const Affiliations &affiliations, int waitMs);
    // The rooms of the JSON-API's kept rooms that the maker made and still
    // belongs to (the demo rooms are not among them), again with their names,
    // administrators and members; false with the error. A room or member
    // whose id can be no XMPP address is left out with a warning: it could
    // be at no room service, and must not stop every later start. So are,
    // at the room service, the characters of a title XML cannot carry.
    static bool restore(KXProsodyServer &server, const KXSandbox::DemoUser &maker, const QJsonObject &keptRooms,
                        const QStringList &demoRooms, int waitMs, QString *error);
    // The members the kept room lists; empty for a room not kept.
    static QStringList members(const QJsonObject &keptRooms, const QString &room);
    // Whether every request of the ids got its result from the server.
    static bool allSucceeded(const KXXmppPeer &peer, const QStringList &ids, int waitMs);
};
