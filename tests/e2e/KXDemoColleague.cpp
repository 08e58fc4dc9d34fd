/*
 * Plays a second chat user over its own XMPP session beside the client under test. Logging in
 * comes first, entering a room next, then writing; enterRoom() does the first two, while
 * enterRooms() expects the login done. No room state is kept here: who is inside and what was said
 * is worked out anew from the stanzas the peer has received so far.
 */
#include "tests/e2e/KXDemoColleague.h"

#include "sandbox/KXSandbox.h"
#include "sandbox/KXSandboxData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

KXSandbox::DemoUser colleague()
{
    return KXSandbox::demoUsers().at(1);
}

} // namespace

QString KXDemoColleague::room()
{
    return KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain();
}

bool KXDemoColleague::logIn(const KXSandbox &sandbox)
{
    const KXSandbox::DemoUser user = colleague();
    return m_peer.start(QStringLiteral("127.0.0.1"), sandbox.xmppPort(), KXSandbox::domain(), sandbox.caFile(),
                        user.imUser, user.imPassword);
}

void KXDemoColleague::enter(const QString &room)
{
    // The part after the slash is the nickname asked for in the room. The methods that read
    // stanzas tell the colleague from others by that same name, so the two must stay alike.
    m_peer.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                        .arg(room, colleague().imUser));
}

// Whether the room announced the colleague inside (self) or another occupant.
bool KXDemoColleague::announced(const QString &room, bool self) const
{
    const QString own = room + QLatin1Char('/') + colleague().imUser;
    // With room "r" and own name "u2", a presence from "r/u2" counts when self is true, one from
    // "r/u1" when it is false. The slash keeps out rooms whose address merely begins with this
    // one's.
    return m_peer.count([&](const QJsonObject &stanza) {
               const QString from = stanza.value(QStringLiteral("from")).toString();
               return stanza.value(QStringLiteral("name")).toString() == QLatin1String("presence")
                      && stanza.value(QStringLiteral("type")).toString() != QLatin1String("error")
                      && from.startsWith(room + QLatin1Char('/')) && (from == own) == self;
           })
           > 0;
}

bool KXDemoColleague::enterRoom(const KXSandbox &sandbox, int timeoutMs)
{
    if (!logIn(sandbox))
        return false;
    enter(room());
    // The client need not be inside: the room hands what is written to a
    // member who is not.
    return QTest::qWaitFor([&] { return announced(room(), true); }, timeoutMs);
}

bool KXDemoColleague::enterRooms(const QStringList &rooms, int timeoutMs)
{
    // The presences all go out before the wait, so timeoutMs covers the rooms together, not one by
    // one. An empty list gives true at once.
    for (const QString &each : rooms)
        enter(each);
    return QTest::qWaitFor(
            [&] {
                return std::all_of(rooms.cbegin(), rooms.cend(),
                                   [&](const QString &each) { return announced(each, true); });
            },
            timeoutMs);
}

void KXDemoColleague::write(const QString &id, const QString &text, const QString &to)
{
    // The demo user's own name stands in when no person in the data has this user's id.
    QString nick = colleague().name;
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        if (person.buId == colleague().imUser)
            nick = person.nick;
    }
    const QJsonObject body{{QStringLiteral("sendMsgKey"), id},
                           {QStringLiteral("type"), QStringLiteral("text")},
                           {QStringLiteral("content"), QJsonObject{{QStringLiteral("text"), text}}},
                           {QStringLiteral("user"), QJsonObject{{QStringLiteral("nick"), nick}}}};
    // The JSON is escaped so that its quotes and the text's angle brackets and ampersands survive
    // inside the XML body. One arg() call fills the three places together, so a "%1" within the
    // text stays as written.
    m_peer.send(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>%3</body></message>")
                        .arg(to.isEmpty() ? room() : to, id,
                             QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).toHtmlEscaped()));
}

QStringList KXDemoColleague::othersInRoom(const QString &in) const
{
    const QString where = in.isEmpty() ? room() : in;
    const QString self = where + QLatin1Char('/') + colleague().imUser;
    QStringList present;
    // Replays the presences in order of arrival; removing before adding keeps one entry per
    // occupant. A and B entering, then A leaving, ends as B alone.
    for (const QJsonObject &stanza : m_peer.received()) {
        const QString from = stanza.value(QStringLiteral("from")).toString();
        if (stanza.value(QStringLiteral("name")).toString() != QLatin1String("presence")
            || !from.startsWith(where + QLatin1Char('/')) || from == self)
            continue;
        present.removeAll(from);
        if (stanza.value(QStringLiteral("type")).toString() != QLatin1String("unavailable"))
            present.append(from);
    }
    return present;
}

bool KXDemoColleague::heard(const QString &text, const QString &in) const
{
    const QString where = in.isEmpty() ? room() : in;
    const QString self = where + QLatin1Char('/') + colleague().imUser;
    // A room sends a groupchat message back to its writer too, so the colleague's own address is
    // left out. The text is looked for in the raw body, which in write()'s form is JSON: choose
    // words that JSON does not escape.
    return m_peer.count([&](const QJsonObject &stanza) {
               const QString from = stanza.value(QStringLiteral("from")).toString();
               return stanza.value(QStringLiteral("name")).toString() == QLatin1String("message")
                      && from.startsWith(where + QLatin1Char('/')) && from != self
                      && stanza.value(QStringLiteral("body")).toString().contains(text);
           })
           > 0;
}
