#include "platform/im/KXRoomMembers.h"

#include "platform/core/IContextService.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXImLogCategories.h"
#include "platform/im/KXXmppClient.h"

#include <QList>
#include <QPair>

#include <mutex>
#include <string>

#include <gloox/dataform.h>
#include <gloox/mucroomconfighandler.h>

namespace {

using Done = std::function<void(const QStringList &refused)>;

// The refusals are written before the answer, never after.
void answer(const QList<KXMemberWait> &waiting, const QStringList &refused)
{
    for (const KXMemberWait &wait : waiting) {
        wait->refused = refused;
        wait->answered = true;
    }
}

// The answers arrive after the account's managers may be gone: they hold on
// to the client and the context only, which outlive every answer. A member
// of heldAbove whom the room will not let this account change holds a rank
// above it that the room hides: the room has him, which is no refusal.
KXMemberWait changeIn(KXXmppClient *client, IContextService *context, const QString &roomJid, const QStringList &jids,
                      const QString &affiliation, const QString &sessionId, Done done,
                      const QStringList &heldAbove = {})
{
    auto wait = std::make_shared<KXMemberAnswer>();
    const auto answered = [wait, client, context, sessionId, done = std::move(done)](const QStringList &refused) {
        if (!sessionId.isEmpty()) {
            client->deferToContext([context, sessionId] {
                if (KXSession *session = context->GetSession(KXImAddresses::roomJid(sessionId)))
                    session->setState(KXSessionIdle);
            });
        }
        if (done)
            done(refused);
        wait->refused = refused;
        wait->answered = true;
    };
    std::lock_guard<std::recursive_mutex> guard(client->lock());
    client->setAffiliations(gloox::JID(roomJid.toStdString()), jids, affiliation,
                            [answered, jids, heldAbove, wait](const KXXmppClient::Refusal &answer) {
                                QStringList refused;
                                for (const QString &jid : answer.refused) {
                                    if (heldAbove.contains(jid) && answer.notAllowed.contains(jid)) {
                                        qCDebug(lcKxIm).noquote()
                                                << "room member" << jid << "outranks the user: held already";
                                    } else {
                                        refused << jid;
                                    }
                                }
                                for (const QString &jid : jids) {
                                    qCDebug(lcKxIm).noquote()
                                            << QStringLiteral("handleMUCConfigureResult : result = %1,opt:%2")
                                                       .arg(refused.contains(jid) ? 0 : 1)
                                                       .arg(int(gloox::SetAdmin));
                                }
                                wait->roomMissing = answer.roomMissing;
                                answered(refused);
                            });
    return wait;
}

} // namespace

KXRoomMembers::KXRoomMembers(IKXImAccount *account)
    : m_account(account)
{
}

KXMemberWait KXRoomMembers::name(const QString &roomJid, const KXSession &session, const QString &sessionId, Done done)
{
    KXXmppClient *client = m_account->getClient();
    std::lock_guard<std::recursive_mutex> guard(client->lock());
    // Only the room's word says whom it holds: its lists below, and for a
    // room that hides one of them the ranks it showed. The session's own
    // ranks are the client's picture (a one-to-one session calls both
    // parties administrators before the room knows the peer at all), which
    // counts only where the room's is hidden.
    const QSet<QString> ranked = m_ranked.value(roomJid.toLower());
    QStringList candidates;
    for (const QString &member : session.members()) {
        const QString jid = KXImAddresses::jid(member);
        if (member != m_account->ownId() && !ranked.contains(member) && !candidates.contains(jid))
            candidates << jid;
    }
    // The room answers in JIDs; the caller asked by user id.
    const auto byId = [done = std::move(done)](const QStringList &refusedJids) {
        QStringList refused;
        for (const QString &jid : refusedJids)
            refused << KXImAddresses::idFromJid(jid);
        if (done)
            done(refused);
    };
    IContextService *context = m_account->context();
    if (candidates.isEmpty())
        return changeIn(client, context, roomJid, {}, QStringLiteral("member"), sessionId, byId);
    // Those the session ranks above a member may be an owner or
    // administrator the room does not show this user: an administrator may
    // change neither, so they are left alone while a list is hidden.
    QSet<QString> rankedHere;
    for (const QString &admin : session.admins())
        rankedHere.insert(KXImAddresses::jid(admin).toLower());
    if (!session.getOwner().isEmpty())
        rankedHere.insert(KXImAddresses::jid(session.getOwner()).toLower());
    auto wait = std::make_shared<KXMemberAnswer>();
    client->requestAffiliations(
            gloox::JID(roomJid.toStdString()),
            {QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("member")},
            [client, context, roomJid, candidates, rankedHere, sessionId, byId, wait](const QStringList &held,
                                                                                       const QStringList &unknown) {
                const bool ranksHidden = unknown.contains(QLatin1String("owner"))
                                      || unknown.contains(QLatin1String("admin"));
                QStringList jids;
                for (const QString &jid : candidates) {
                    const QString key = jid.toLower();
                    if (!held.contains(key) && !(ranksHidden && rankedHere.contains(key)))
                        jids << jid;
                }
                // The room shows its administrators only to one of them
                // and hides its owners from them: each one named that is
                // no administrator may be an owner it hides, whom it will
                // not let an administrator change. A room that shows
                // neither refuses this user every change, which stands.
                const bool ownersHidden = unknown.contains(QLatin1String("owner"))
                                       && !unknown.contains(QLatin1String("admin"));
                changeIn(
                        client, context, roomJid, jids, QStringLiteral("member"), sessionId,
                        [byId, wait](const QStringList &refused) {
                            byId(refused);
                            for (const QString &jid : refused)
                                wait->refused << KXImAddresses::idFromJid(jid);
                            wait->answered = true;
                        },
                        ownersHidden ? jids : QStringList());
            });
    return wait;
}

KXMemberWait KXRoomMembers::change(const QString &roomJid, const QStringList &jids, const QString &affiliation,
                                   const QString &sessionId, Done done)
{
    return changeIn(m_account->getClient(), m_account->context(), roomJid, jids, affiliation, sessionId,
                    std::move(done));
}

void KXRoomMembers::finishCreation(const QString &roomJid, const KXSession &session, bool nameThem,
                                   const QList<KXMemberWait> &naming, Done finished)
{
    KXXmppClient *client = m_account->getClient();
    const auto end = [client, context = m_account->context(), session, naming, finished](const QStringList &refused) {
        if (refused.isEmpty()) {
            client->deferToContext([context, session] {
                context->OnAddSession(session);
                if (KXSession *stored = context->GetSession(session.getID()))
                    stored->setState(KXSessionIdle);
            });
        } else {
            qCWarning(lcKxIm).noquote() << "room members refused: " << session.getID() << refused.join(QLatin1Char(' '));
        }
        if (finished)
            finished(refused);
        answer(naming, refused);
    };
    // A member entering a room it was listed in has nothing to make.
    if (!nameThem && naming.isEmpty())
        end({});
    else
        name(roomJid, session, session.getID(), end);
}

void KXRoomMembers::refuseAll(const KXSession &session, const QList<KXMemberWait> &waiting)
{
    if (waiting.isEmpty())
        return;
    const QString own = m_account->ownId();
    QStringList refused;
    for (const QString &member : session.members()) {
        if (member != own && !refused.contains(member))
            refused << member;
    }
    // A refusal never reads as every member taken.
    if (refused.isEmpty())
        refused << own;
    KXXmppClient *client = m_account->getClient();
    client->deferToContext([context = m_account->context(), sessionId = session.getID()] {
        if (KXSession *stored = context->GetSession(KXImAddresses::roomJid(sessionId)))
            stored->setState(KXSessionIdle);
    });
    answer(waiting, refused);
}

void KXRoomMembers::listed(KXSession &held, const gloox::Disco::ItemList &items)
{
    held.clearUsers();
    for (const gloox::Disco::Item *item : items)
        held.addUser(QString::fromStdString(item->name()));
    KXSession session;
    session.copyWithoutMessages(held);
    m_account->getClient()->deferToContext([context = m_account->context(), session] {
        context->OnUpdateSession(session, KXSessionUpdate::Members);
    });
}

void KXRoomMembers::noteRank(const QString &roomJid, const QString &userId, gloox::MUCRoomAffiliation affiliation)
{
    const QString key = roomJid.toLower();
    if (affiliation == gloox::AffiliationOwner || affiliation == gloox::AffiliationAdmin)
        m_ranked[key].insert(userId);
    else if (m_ranked.contains(key))
        m_ranked[key].remove(userId);
}

gloox::DataForm *KXRoomMembers::roomForm(const gloox::DataForm &offered, const QString &name)
{
    auto *submit = new gloox::DataForm(offered);
    submit->setType(gloox::TypeSubmit);
    const QList<QPair<std::string, QString>> fields = {
        {"muc#roomconfig_persistentroom", QStringLiteral("1")},
        {"muc#roomconfig_roomname", name},
        {"muc#roomconfig_publicroom", QStringLiteral("1")},
        {"muc#roomconfig_changesubject", QStringLiteral("1")},
        {"muc#roomconfig_membersonly", QStringLiteral("1")},
        {"muc#roomconfig_whois", QStringLiteral("anyone")},
    };
    for (const auto &field : fields) {
        if (gloox::DataFormField *present = submit->field(field.first))
            present->setValue(field.second.toStdString());
    }
    return submit;
}
