/*
 * Scripts rooms from both sides: bob's with raw stanzas, alice's through her account object and
 * the context. bob's setup requests carry ids built from the room JID, and a method returns once
 * the matching result has arrived, so the next step finds the room as the server took it. Those
 * waits expect exactly one such result, so a room JID serves for one setup only. A failed wait
 * leaves just the method it stands in, which is why callers ask currentTestFailed() before going
 * on.
 */
#include "tests/platform/im/KXImRoomTestRig.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"

#include <QtTest>

#include <atomic>

QString KXImRoomTestRig::createRoom(const QStringList &members)
{
    // No name gives an empty JID back and creates nothing. Otherwise the JID is returned without a
    // look at what became of CreateSession().
    const QString name = m_im->RequestUniqueRoomName();
    if (name.isEmpty())
        return QString();
    KXSession session;
    session.setID(KXUtils::getRoomJid(name, KXConfiger::instance()->getMucDomain()));
    session.setName(QStringLiteral("测试群"));
    session.setType(KXSessionRoom);
    for (const QString &member : members)
        session.addUser(member);
    m_im->CreateSession(session);
    return session.getID();
}

namespace {

// Both configuration forms insert this, so the second one, in makeAdministeredRoom(), asks for the
// same visibility as the first.
QString whoisField(bool ownersShown)
{
    return ownersShown ? QStringLiteral("<field var='muc#roomconfig_whois'><value>anyone</value></field>") : QString();
}

} // namespace

void KXImRoomTestRig::makeBobsRoom(const QString &room, const QStringList &members, bool ownersShown)
{
    // Entering a room that does not exist yet makes bob its owner, and the room stays locked to
    // others until he submits the form below.
    m_bob->send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(room));
    m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%1-config'><query "
                               "xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
                               "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                               "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
                               "%2</x></query></iq>")
                    .arg(room, whoisField(ownersShown)));
    // Only the last request is waited for, as the server answers bob in order: room r waits for
    // r-members when members are named, else for r-config. A refusal has the same id but type
    // error, so it ends in the timeout.
    QString last = room + QStringLiteral("-config");
    if (!members.isEmpty()) {
        QString items;
        for (const QString &member : members)
            items += QStringLiteral("<item affiliation='member' jid='%1@kx.test'/>").arg(member);
        m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%1-members'><query "
                                   "xmlns='http://jabber.org/protocol/muc#admin'>%2</query></iq>")
                        .arg(room, items));
        last = room + QStringLiteral("-members");
    }
    QTRY_VERIFY(m_bob->count([last](const QJsonObject &s) {
        return s.value("id").toString() == last && s.value("type").toString() == "result";
    }) == 1);
}

void KXImRoomTestRig::listRoom(const QString &room, const QStringList &members)
{
    KXSession session;
    session.setID(room);
    session.setType(KXSessionRoom);
    for (const QString &member : members)
        session.addUser(member);
    // Goes into the context alone; bob's server-side room is neither asked nor changed.
    context()->OnAddSession(session);
}

void KXImRoomTestRig::makeAliceAdmin(const QString &room)
{
    m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%1-admin'><query "
                               "xmlns='http://jabber.org/protocol/muc#admin'>"
                               "<item affiliation='admin' jid='alice@kx.test'/></query></iq>")
                    .arg(room));
    const QString id = room + QStringLiteral("-admin");
    QTRY_VERIFY(m_bob->count([id](const QJsonObject &s) {
        return s.value("id").toString() == id && s.value("type").toString() == "result";
    }) == 1);
}

int KXImRoomTestRig::nameCarolIn(const QString &room)
{
    KXSession named;
    // The room must already be listed, as the session is dereferenced unchecked. ModifyMembers()
    // is given only the room, so the new member list has to be in the context before that call.
    named.copyWithoutMessages(*context()->GetSession(room));
    named.addUser(QStringLiteral("carol"));
    context()->OnUpdateSession(named, KXSessionUpdate::Members);
    // Shared with the callback, which may still run after the wait has given up and this method
    // has returned.
    auto answer = std::make_shared<std::atomic_int>(0);
    m_im->ModifyMembers(room, [answer](bool agreed) { *answer = agreed ? 1 : -1; });
    // No answer in time reads as 0, which no caller expects.
    return QTest::qWaitFor([answer] { return *answer != 0; }, 15000) ? int(*answer) : 0;
}

QStringList KXImRoomTestRig::nameIn(const QString &room, const QStringList &users)
{
    KXSession named;
    named.copyWithoutMessages(*context()->GetSession(room));
    for (const QString &user : users)
        named.addUser(user);
    context()->OnUpdateSession(named, KXSessionUpdate::Members);
    struct Answer
    {
        bool came = false;
        QStringList refused;
    };
    auto answer = std::make_shared<Answer>();
    m_im->ModifyMembers(room, IImAccountService::MemberAnswer([answer](bool answered, const QStringList &refused) {
        answer->came = true;
        // An answer that reports failure reads the same as none in time; an empty list means that
        // the room refused nobody.
        answer->refused = answered ? refused : QStringList{QStringLiteral("no answer")};
    }));
    if (!QTest::qWaitFor([answer] { return answer->came; }, 15000))
        return {QStringLiteral("no answer")};
    return answer->refused;
}

void KXImRoomTestRig::makeAdministeredRoom(const QString &room, bool ownerLeaves, bool ownersShown)
{
    makeBobsRoom(room, {}, ownersShown);
    if (QTest::currentTestFailed())
        return;
    makeAliceAdmin(room);
    if (QTest::currentTestFailed() || !ownerLeaves)
        return;
    // A room that is not persistent ends with its last occupant, so bob makes it persistent before
    // he leaves. The form has its own id, as r-config is already taken by the first one.
    const QString kept = room + QStringLiteral("-kept");
    m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%2'><query "
                               "xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
                               "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                               "<field var='muc#roomconfig_persistentroom'><value>1</value></field>"
                               "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
                               "%3</x></query></iq>")
                    .arg(room, kept, whoisField(ownersShown)));
    QTRY_VERIFY(m_bob->count([&kept](const QJsonObject &s) {
        return s.value("id").toString() == kept && s.value("type").toString() == "result";
    }) == 1);
    m_bob->send(QStringLiteral("<presence type='unavailable' to='%1/bob'/>").arg(room));
    // The presence has no id to match, so bob's leaving is known by the room's unavailable
    // presence from his own occupant address.
    QTRY_VERIFY(m_bob->count([&room](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/bob"
            && s.value("type").toString() == "unavailable";
    }) >= 1);
}

bool KXImRoomTestRig::bobSees(const QString &room, const QString &affiliation, const QString &jid)
{
    // Each question gets a fresh id, list-1, then list-2, so an earlier answer still on record
    // cannot pass for the new one.
    static int asked = 0;
    const QString id = QStringLiteral("list-%1").arg(++asked);
    m_bob->send(QStringLiteral("<iq type='get' to='%1' id='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                               "<item affiliation='%3'/></query></iq>")
                    .arg(room, id, affiliation));
    const auto answer = [this, &id](const QString &holder) {
        return m_bob->count([&](const QJsonObject &s) {
            return s.value("id").toString() == id && s.value("type").toString() == "result"
                && s.value("xml").toString().contains(holder);
        });
    };
    // The empty text is contained in any result, so the wait ends with the list's arrival, whoever
    // is on it; only then is the JID looked for. The room is asked once: a change it makes later
    // needs another call.
    return QTest::qWaitFor([&answer] { return answer(QString()) > 0; }, 10000) && answer(jid) == 1;
}
