#include "tests/e2e/KXJourneyChatSteps.h"

#include "business/chat/CMsgChatView.h"
#include "platform/core/KXMessage.h"
#include "tests/e2e/KXJourneyRoomSteps.h"
#include "tests/e2e/KXJourneyWidgets.h"

#include <memory>

namespace {

using W = KXJourneyWidgets;

} // namespace

KXJourneyProbe::Step KXJourneyChatSteps::bothWays(const QString &name, const QString &chat, const QString &text,
                                                  const QString &reply)
{
    auto sent = std::make_shared<bool>(false);
    return {name, [chat] { W::openSession(chat); }, W::shownMain,
            [sent, chat, text, reply]() -> QString {
                const QString awaited = W::awaitChat(chat);
                if (!awaited.isEmpty())
                    return awaited;
                if (!*sent) {
                    *sent = true;
                    W::typeAndSend(W::shownChat(chat), text);
                    return QStringLiteral("\"%1\" sent").arg(text);
                }
                const KXMessage *own = KXJourneyRoomSteps::messageWithText(chat, text);
                if (!own || own->getSendStatus() != KXMessage::Sent)
                    return QStringLiteral("\"%1\" shown as sent (%2)")
                            .arg(text, own ? QString::number(int(own->getSendStatus())) : QStringLiteral("none"));
                const KXMessage *answer = KXJourneyRoomSteps::messageWithText(chat, reply);
                if (!answer || answer->getSenderId() == own->getSenderId())
                    return QStringLiteral("the peer's \"%1\" in the conversation").arg(reply);
                return W::transcriptShows(chat, answer->getID()) ? QString()
                                                                  : QStringLiteral("\"%1\" in the transcript").arg(reply);
            },
            nullptr};
}
