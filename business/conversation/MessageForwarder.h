#pragma once

#include "business/conversation/ForwardTarget.h"
#include "platform/core/KXMessage.h"

#include <QList>
#include <QString>

#include <memory>

class IImAccountService;

// Sends copies of messages on to the targets the user chose, as the
// transcript's forward command and the chat page's selection bar do. Each
// copy is made by ForwardedMessage under a new id of the own user's. A room
// target must be a session the context has; another is skipped. A user
// target's one-to-one chat is opened (the user fetched first when the
// context lacks them) without waiting, and its copies leave once the chat is
// there; a user the server does not know gets nothing, and the user is told
// once per forward (userMissingText()). GUI thread only.
class MessageForwarder
{
public:
    // im: the account the copies go to; without one nothing is sent.
    MessageForwarder(std::shared_ptr<IImAccountService> im, QString ownBuId);

    // The messages are copies, taken when the user forwarded them: a stored
    // message that changes or goes meanwhile is sent as it was. Targets in
    // order, and for each target the messages in order.
    void forward(const QList<KXMessage> &messages, const QList<ForwardTarget> &targets) const;
    static QString userMissingText();

private:
    std::shared_ptr<IImAccountService> m_im;
    QString m_ownBuId;
};
