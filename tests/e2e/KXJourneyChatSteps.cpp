#include "tests/e2e/KXJourneyChatSteps.h"

#include "business/chat/CMsgChatView.h"
#include "platform/core/KXMessage.h"
#include "tests/e2e/KXJourneyRoomSteps.h"
#include "tests/e2e/KXJourneyWidgets.h"

#include <memory>

namespace {

using W = KXJourneyWidgets;

// What is still awaited for the transcript to show first before then.
QString inOrder(const QString &chat, const QString &first, const QString &then)
{
    const KXMessage *before = KXJourneyRoomSteps::messageWithText(chat, first);
    const KXMessage *after = KXJourneyRoomSteps::messageWithText(chat, then);
    const int beforeRow = before ? W::transcriptRow(chat, before->getID()) : -1;
    const int afterRow = after ? W::transcriptRow(chat, after->getID()) : -1;
    if (beforeRow < 0 || afterRow < 0)
        return QStringLiteral("\"%1\" and \"%2\" in the transcript").arg(first, then);
    return beforeRow < afterRow ? QString() : QStringLiteral("\"%1\" above \"%2\"").arg(first, then);
}

} // namespace

KXJourneyProbe::Step KXJourneyChatSteps::bothWays(const QString &name, const QString &chat, const QString &text,
                                                  const QString &reply, const QStringList &earlier)
{
    auto sent = std::make_shared<bool>(false);
    return {name, [chat] { W::openSession(chat); }, W::shownMain,
            [sent, chat, text, reply, earlier]() -> QString {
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
                if (!W::transcriptShows(chat, answer->getID()))
                    return QStringLiteral("\"%1\" in the transcript").arg(reply);
                return earlier.size() == 2 ? inOrder(chat, earlier.first(), earlier.last()) : QString();
            },
            nullptr};
}
