#include "sandbox/KXSandboxRooms.h"

#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QtDebug>

#include <algorithm>
#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// What XML 1.0 can carry of a text. It has no form, escaped or not, for
// most control characters, for U+FFFE and U+FFFF or for half a surrogate
// pair, and the server ends the stream at the first one; a client may post
// any of them in a title.
QString carried(const QString &value)
{
    QString kept;
    kept.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += value.at(++i);
        } else if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
                   || (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xfffe)) {
            kept += c;
        }
    }
    return kept;
}

// A value inside a stanza the sandbox writes, whether in an attribute
// (quoted with ') or in text: the kept ids and names come from what clients
// sent, and one odd character must not break the stream.
QString xml(const QString &value)
{
    return carried(value).toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

// Whether the id can be the local part of an XMPP address. The server
// refuses any address with one of these characters, so a room or a member
// of such an id (a client may post one) can be at no room service.
bool addressable(const QString &id)
{
    static const QString forbidden = QStringLiteral("\"&'/:<>@");
    return !id.isEmpty() && std::none_of(id.cbegin(), id.cend(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control || forbidden.contains(c);
    });
}

} // namespace

bool KXSandboxRooms::allSucceeded(const KXXmppPeer &peer, const QStringList &ids, int waitMs)
{
    const auto answers = [&peer, &ids](bool successOnly) {
        return peer.count([&](const QJsonObject &stanza) {
            return stanza.value(QStringLiteral("name")).toString() == QLatin1String("iq")
                   && ids.contains(stanza.value(QStringLiteral("id")).toString())
                   && (!successOnly || stanza.value(QStringLiteral("type")).toString() == QLatin1String("result"));
        });
    };
    return waitFor([&] { return answers(false) >= ids.size(); }, waitMs) && answers(true) == ids.size();
}

// Only members may enter, as in the service's rooms: one who left is refused
// at the door and offered to join, rather than let in by writing there.
bool KXSandboxRooms::open(KXProsodyServer &server, const KXSandbox::DemoUser &owner, const QString &id,
                          const QString &name, const Affiliations &affiliations, int waitMs)
{
    const QString room = id + QStringLiteral("@muc.") + KXSandbox::domain();
    KXXmppPeer peer;
    if (!peer.start(server, owner.imUser, owner.imPassword, QStringLiteral("sandbox")))
        return false;
    peer.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                  .arg(xml(room), xml(owner.imUser)));
    peer.send(QStringLiteral("<iq type='set' id='room-config' to='%1'><query xmlns='http://jabber.org/protocol/muc#owner'>"
                             "<x xmlns='jabber:x:data' type='submit'>"
                             "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                             "<field var='muc#roomconfig_roomname'><value>%2</value></field>"
                             "<field var='muc#roomconfig_persistentroom'><value>1</value></field>"
                             "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
                             "</x></query></iq>")
                  .arg(xml(room), xml(name)));
    QStringList ids{QStringLiteral("room-config")};
    for (const auto &[user, affiliation] : affiliations) {
        ids << QStringLiteral("room-member-%1").arg(ids.size());
        peer.send(QStringLiteral("<iq type='set' id='%1' to='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                 "<item affiliation='%3' jid='%4@%5'/></query></iq>")
                          .arg(ids.last(), xml(room), xml(affiliation), xml(user), KXSandbox::domain()));
    }
    const bool made = allSucceeded(peer, ids, waitMs);
    peer.stop();
    return made;
}

QStringList KXSandboxRooms::members(const QJsonObject &keptRooms, const QString &room)
{
    QStringList members;
    for (const QJsonValue &member : keptRooms.value(room).toObject().value(QStringLiteral("members")).toArray())
        members << member.toString();
    return members;
}

bool KXSandboxRooms::restore(KXProsodyServer &server, const KXSandbox::DemoUser &maker, const QJsonObject &keptRooms,
                             const QStringList &demoRooms, int waitMs, QString *error)
{
    for (auto it = keptRooms.begin(); it != keptRooms.end(); ++it) {
        const QJsonObject room = it.value().toObject();
        const QJsonObject info = room.value(QStringLiteral("info")).toObject();
        const QStringList kept = members(keptRooms, it.key());
        if (demoRooms.contains(it.key()) || info.value(QStringLiteral("createBuId")).toString() != maker.imUser
            || !kept.contains(maker.imUser))
            continue;
        if (!addressable(it.key())) {
            qWarning().noquote() << "the kept room" << it.key() << "has no address at the room service: not made there";
            continue;
        }
        QStringList admins;
        for (const QJsonValue &admin : room.value(QStringLiteral("admins")).toArray())
            admins << admin.toString();
        Affiliations affiliations;
        for (const QString &member : kept) {
            if (!addressable(member))
                qWarning().noquote() << "the member" << member << "of the kept room" << it.key() << "has no address: left out";
            else if (member != maker.imUser)
                affiliations.append({member, admins.contains(member) ? QStringLiteral("admin") : QStringLiteral("member")});
        }
        const QString title = info.value(QStringLiteral("title")).toString();
        if (carried(title) != title)
            qWarning().noquote() << "the title of the kept room" << it.key()
                                 << "has characters XML cannot carry: left out at the room service";
        if (!open(server, maker, it.key(), title, affiliations, waitMs)) {
            *error = QStringLiteral("the room %1 could not be made again").arg(it.key());
            return false;
        }
    }
    return true;
}
