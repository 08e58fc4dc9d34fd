#include "tests/e2e/KXDemoColleague.h"

#include "sandbox/KXSandbox.h"
#include "sandbox/KXSandboxData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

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

bool KXDemoColleague::enterRoom(const KXSandbox &sandbox, int timeoutMs)
{
    const KXSandbox::DemoUser user = colleague();
    if (!m_peer.start(QStringLiteral("127.0.0.1"), sandbox.xmppPort(), KXSandbox::domain(), sandbox.caFile(),
                      user.imUser, user.imPassword))
        return false;
    const QString self = room() + QLatin1Char('/') + user.imUser;
    m_peer.send(QStringLiteral("<presence to='%1'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(self));
    // The room announces every occupant to a newcomer.
    return QTest::qWaitFor(
            [&] {
                return m_peer.count([&](const QJsonObject &stanza) {
                    const QString from = stanza.value(QStringLiteral("from")).toString();
                    return stanza.value(QStringLiteral("name")).toString() == QLatin1String("presence")
                           && from.startsWith(room() + QLatin1Char('/')) && from != self;
                }) > 0;
            },
            timeoutMs);
}

void KXDemoColleague::write(const QString &id, const QString &text)
{
    QString nick = colleague().name;
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        if (person.buId == colleague().imUser)
            nick = person.nick;
    }
    const QJsonObject body{{QStringLiteral("sendMsgKey"), id},
                           {QStringLiteral("type"), QStringLiteral("text")},
                           {QStringLiteral("content"), QJsonObject{{QStringLiteral("text"), text}}},
                           {QStringLiteral("user"), QJsonObject{{QStringLiteral("nick"), nick}}}};
    m_peer.send(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>%3</body></message>")
                        .arg(room(), id, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).toHtmlEscaped()));
}

QStringList KXDemoColleague::othersInRoom() const
{
    const QString self = room() + QLatin1Char('/') + colleague().imUser;
    QStringList present;
    for (const QJsonObject &stanza : m_peer.received()) {
        const QString from = stanza.value(QStringLiteral("from")).toString();
        if (stanza.value(QStringLiteral("name")).toString() != QLatin1String("presence")
            || !from.startsWith(room() + QLatin1Char('/')) || from == self)
            continue;
        present.removeAll(from);
        if (stanza.value(QStringLiteral("type")).toString() != QLatin1String("unavailable"))
            present.append(from);
    }
    return present;
}

bool KXDemoColleague::heard(const QString &text) const
{
    const QString self = room() + QLatin1Char('/') + colleague().imUser;
    return m_peer.count([&](const QJsonObject &stanza) {
               const QString from = stanza.value(QStringLiteral("from")).toString();
               return stanza.value(QStringLiteral("name")).toString() == QLatin1String("message")
                      && from.startsWith(room() + QLatin1Char('/')) && from != self
                      && stanza.value(QStringLiteral("body")).toString().contains(text);
           })
           > 0;
}
