/*
 * Sends room copies at once and user copies from a callback, which runs when the one-to-one chat
 * is there or could not be opened. The callbacks of one forward share a counter, kept alive by the
 * pointer they hold, so that failures are gathered into one notice.
 */
#include "business/conversation/MessageForwarder.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/ForwardedMessage.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/IImAccountService.h"

#include <memory>
#include <utility>

namespace MessageForwarderLocal {

void sendCopies(IImAccountService &im, const QList<KXMessage> &messages, const QString &sessionId,
                const QString &ownBuId)
{
    for (const KXMessage &message : messages)
        im.SendIMMessage(sessionId, ForwardedMessage::make(message, sessionId, ownBuId));
}

// The user targets of one forward still being opened, and those that could
// not be: the user hears of the lost copies once, when the last is settled.
struct UserTargets
{
    int open = 0;
    int missing = 0;
};

void settleUserTarget(const std::shared_ptr<UserTargets> &targets, bool opened)
{
    if (!opened)
        ++targets->missing;
    if (--targets->open == 0 && targets->missing > 0)
        WriteAnswer::tell(nullptr, MessageForwarder::userMissingText());
}

} // namespace MessageForwarderLocal

QString MessageForwarder::userMissingText()
{
    return QStringLiteral("未找到转发对象，部分消息未能转发");
}

MessageForwarder::MessageForwarder(std::shared_ptr<IImAccountService> im, QString ownBuId)
    : m_im(std::move(im))
    , m_ownBuId(std::move(ownBuId))
{
}

void MessageForwarder::forward(const QList<KXMessage> &messages, const QList<ForwardTarget> &targets) const
{
    if (!m_im)
        return;
    auto userTargets = std::make_shared<MessageForwarderLocal::UserTargets>();
    // The user targets are all counted before the first chat is opened. Should a callback run at
    // once, a count raised step by step would reach zero early and could tell the user twice. With
    // three users of whom two fail, open goes 3, 2, 1, 0 and one notice appears.
    for (const ForwardTarget &target : targets) {
        if (target.kind != ForwardTarget::Room)
            ++userTargets->open;
    }
    for (const ForwardTarget &target : targets) {
        if (target.kind == ForwardTarget::Room) {
            if (KXSession *session = findSession(target.roomId))
                MessageForwarderLocal::sendCopies(*m_im, messages, session->getID(), m_ownBuId);
            continue;
        }
        // A user the context lacks is fetched first; the window does not wait.
        const QString group = target.kind == ForwardTarget::GroupUser ? QString::number(target.grpId) : QString();
        // The callback holds its own copies of the account pointer, the messages and the id, since
        // it may run after this forwarder and the caller's list are gone.
        openUserChat(target.buId, m_ownBuId, group, false,
                     [im = m_im, messages, own = m_ownBuId, userTargets](ChatSession *session) {
                         if (session)
                             MessageForwarderLocal::sendCopies(*im, messages, session->getID(), own);
                         MessageForwarderLocal::settleUserTarget(userTargets, session != nullptr);
                     });
    }
}
