#include "business/conversation/MessageForwarder.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/ForwardedMessage.h"
#include "business/conversation/SessionOperations.h"
#include "platform/core/IImAccountService.h"

#include <utility>

namespace MessageForwarderLocal {

void sendCopies(IImAccountService &im, const QList<KXMessage> &messages, const QString &sessionId,
                const QString &ownBuId)
{
    for (const KXMessage &message : messages)
        im.SendIMMessage(sessionId, ForwardedMessage::make(message, sessionId, ownBuId));
}

} // namespace MessageForwarderLocal

MessageForwarder::MessageForwarder(std::shared_ptr<IImAccountService> im, QString ownBuId)
    : m_im(std::move(im))
    , m_ownBuId(std::move(ownBuId))
{
}

void MessageForwarder::forward(const QList<KXMessage> &messages, const QList<ForwardTarget> &targets) const
{
    if (!m_im)
        return;
    for (const ForwardTarget &target : targets) {
        if (target.kind == ForwardTarget::Room) {
            if (KXSession *session = findSession(target.roomId))
                MessageForwarderLocal::sendCopies(*m_im, messages, session->getID(), m_ownBuId);
            continue;
        }
        // A user the context lacks is fetched first; the window does not wait.
        const QString group = target.kind == ForwardTarget::GroupUser ? QString::number(target.grpId) : QString();
        openUserChat(target.buId, m_ownBuId, group, false,
                     [im = m_im, messages, own = m_ownBuId](ChatSession *session) {
                         if (session)
                             MessageForwarderLocal::sendCopies(*im, messages, session->getID(), own);
                     });
    }
}
