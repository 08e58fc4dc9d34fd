#pragma once

#include "tests/fixtures/KXXmppPeer.h"

#include <QString>
#include <QStringList>

class KXSandbox;

// The sandbox's second demo user at its XMPP server, in the demo room,
// writing text messages in the form the client itself sends.
//
// Threads: the test's main thread; enterRoom() processes events while it waits.
class KXDemoColleague
{
public:
    // The demo room's address at the room service.
    static QString room();

    // Logs in and enters the demo room. True once the room has announced the
    // colleague inside (the client need not be: the room hands what is
    // written to members who are not); false when the login fails or the
    // room does not take the colleague within timeoutMs.
    bool enterRoom(const KXSandbox &sandbox, int timeoutMs);
    bool logIn(const KXSandbox &sandbox); // false when the sandbox's XMPP server refused it
    // Once logged in, enters each room (addresses) as one of its members.
    // True once every room has announced the colleague inside, whoever else
    // is in.
    bool enterRooms(const QStringList &rooms, int timeoutMs);
    // A text message under the nick the demo data gives the colleague, into
    // the room (the demo room unless named).
    void write(const QString &id, const QString &text, const QString &to = QString());
    // The other occupants in the room (the demo room unless named) as its
    // presences last announced them.
    QStringList othersInRoom(const QString &in = QString()) const;
    // Whether another occupant's message to the room (the demo room unless
    // named), or one the room handed the colleague, contained the text.
    bool heard(const QString &text, const QString &in = QString()) const;

private:
    void enter(const QString &room); // sends the presence that enters it
    bool announced(const QString &room, bool self) const;

    KXXmppPeer m_peer;
};
