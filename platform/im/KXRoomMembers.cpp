#include "platform/im/KXRoomMembers.h"

#include "platform/core/IContextService.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXImLogCategories.h"
#include "platform/im/KXXmppClient.h"

#include <mutex>

#include <gloox/mucroomconfighandler.h>

namespace {

using Done = std::function<void(const QStringList &refused)>;

// The answers arrive after the account's managers may be gone: they hold on
// to the client and the context only, which outlive every answer.
KXMemberWait changeIn(KXXmppClient *client, IContextService *context, const QString &roomJid, const QStringList &jids,
                      const QString &affiliation, const QString &sessionId, Done done)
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
                            [answered, jids](const QStringList &refused) {
                                for (const QString &jid : jids) {
                                    qCDebug(lcKxIm).noquote()
                                            << QStringLiteral("handleMUCConfigureResult : result = %1,opt:%2")
                                                       .arg(refused.contains(jid) ? 0 : 1)
                                                       .arg(int(gloox::SetAdmin));
                                }
                                answered(refused);
                            });
    return wait;
}

} // namespace

KXRoomMembers::KXRoomMembers(IKXImAccount *account)
    : m_account(account)
{
}

KXMemberWait KXRoomMembers::name(const QString &roomJid, const QStringList &memberIds, const QSet<QString> &ranked,
                                 const QString &sessionId, Done done)
{
    QStringList candidates;
    for (const QString &member : memberIds) {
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
    KXXmppClient *client = m_account->getClient();
    IContextService *context = m_account->context();
    if (candidates.isEmpty())
        return changeIn(client, context, roomJid, {}, QStringLiteral("member"), sessionId, byId);
    auto wait = std::make_shared<KXMemberAnswer>();
    std::lock_guard<std::recursive_mutex> guard(client->lock());
    client->requestAffiliations(
            gloox::JID(roomJid.toStdString()),
            {QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("member")},
            [client, context, roomJid, candidates, sessionId, byId, wait](const QStringList &held) {
                QStringList jids;
                for (const QString &jid : candidates) {
                    if (!held.contains(jid.toLower()))
                        jids << jid;
                }
                changeIn(client, context, roomJid, jids, QStringLiteral("member"), sessionId,
                         [byId, wait](const QStringList &refused) {
                             byId(refused);
                             for (const QString &jid : refused)
                                 wait->refused << KXImAddresses::idFromJid(jid);
                             wait->answered = true;
                         });
            });
    return wait;
}

KXMemberWait KXRoomMembers::change(const QString &roomJid, const QStringList &jids, const QString &affiliation,
                                   const QString &sessionId, Done done)
{
    return changeIn(m_account->getClient(), m_account->context(), roomJid, jids, affiliation, sessionId,
                    std::move(done));
}

void KXRoomMembers::finishCreation(const QString &roomJid, const KXSession &session, const QSet<QString> &ranked,
                                   bool nameThem, std::function<void(bool taken)> finished)
{
    KXXmppClient *client = m_account->getClient();
    const auto end = [client, context = m_account->context(), session, finished](const QStringList &refused) {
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
            finished(refused.isEmpty());
    };
    // A member entering a room it was listed in has nothing to make.
    if (!nameThem)
        end({});
    else
        name(roomJid, session.members(), ranked, QString(), end);
}
