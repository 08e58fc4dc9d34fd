/*
 * Builds journey steps for one-to-one chats: lines exchanged with a peer, and a history read while
 * the API process is stopped. A step's check returns what is still awaited, or an empty string
 * when done; it is written to be called repeatedly, so flags in shared state guard what must
 * happen once. The two history steps belong together, in order: the second undoes what the first
 * did to the process and the API settings.
 */
#include "tests/e2e/KXJourneyChatSteps.h"

#include "business/chat/CMsgChatView.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/KXMessage.h"
#include "tests/e2e/KXJourneyRoomSteps.h"
#include "tests/e2e/KXJourneyWidgets.h"

#include <QPushButton>

#include <memory>

#include <signal.h>

namespace {

using W = KXJourneyWidgets;

// What is still awaited for the transcript to show first before then.
QString inOrder(const QString &chat, const QString &first, const QString &then)
{
    const KXMessage *before = KXJourneyRoomSteps::messageWithText(chat, first);
    const KXMessage *after = KXJourneyRoomSteps::messageWithText(chat, then);
    // -1 covers both a message not found and one found but without a row. Rows 3 and 5 pass; 5 and
    // 3 leave the first still awaited above the second.
    const int beforeRow = before ? W::transcriptRow(chat, before->getID()) : -1;
    const int afterRow = after ? W::transcriptRow(chat, after->getID()) : -1;
    if (beforeRow < 0 || afterRow < 0)
        return QStringLiteral("\"%1\" and \"%2\" in the transcript").arg(first, then);
    return beforeRow < afterRow ? QString() : QStringLiteral("\"%1\" above \"%2\"").arg(first, then);
}

// The client's API waits while the service is stopped: one attempt, given
// up after a few seconds.
constexpr int kStoppedTimeoutSecs = 3;

CReadFailedLine *historyLine(const QString &chat)
{
    CMsgChatView *view = W::shownChat(chat);
    return view ? view->findChild<CReadFailedLine *>() : nullptr;
}

// The first of the lines the transcript does not show, in that order; empty
// when it shows them all so.
QString unshown(const QString &chat, const QStringList &lines)
{
    // Starting at -1 makes a missing first line fail the same test as one out of order. Rows 0, 2,
    // 5 pass, as other lines may lie between; 0, 2, 1 stops at the third. The entries are message
    // ids, as inOrder() passes to transcriptRow(), not texts.
    int row = -1;
    for (const QString &line : lines) {
        const int next = W::transcriptRow(chat, line);
        if (next <= row)
            return next < 0 ? QStringLiteral("%1 in the transcript").arg(line)
                            : QStringLiteral("%1 below the line before it").arg(line);
        row = next;
    }
    return QString();
}

} // namespace

KXJourneyProbe::Step KXJourneyChatSteps::bothWays(const QString &name, const QString &chat, const QString &text,
                                                  const QString &reply, const QStringList &earlier)
{
    // Shared, because the check outlives this call and may be copied; a copy must see that the
    // text was sent already.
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
                // Comparing the senders keeps a line of the client's own with the same text from
                // passing as the peer's answer.
                if (!answer || answer->getSenderId() == own->getSenderId())
                    return QStringLiteral("the peer's \"%1\" in the conversation").arg(reply);
                if (!W::transcriptShows(chat, answer->getID()))
                    return QStringLiteral("\"%1\" in the transcript").arg(reply);
                // The earlier exchange is looked at only as a pair of text and reply; with a list
                // of another length the step ends here.
                return earlier.size() == 2 ? inOrder(chat, earlier.first(), earlier.last()) : QString();
            },
            nullptr};
}

QList<KXJourneyProbe::Step> KXJourneyChatSteps::historyWhileApiStopped(qint64 apiPid, const QString &chat,
                                                                      const QStringList &stored,
                                                                      const QStringList &read)
{
    struct State
    {
        int attempts = ApiServiceBase::DefaultAttempts;
        int timeout = ApiServiceBase::DefaultTimeout;
        int interval = ApiServiceBase::RetryInterval;
        bool storedBeforeFailure = false;
        bool clicked = false;
    };
    auto state = std::make_shared<State>();
    KXJourneyProbe::Step stopped{
            QStringLiteral("history-api-stopped"),
            [state, apiPid, chat] {
                // Read again as the step starts, so that the second step puts back the values in
                // force just before the change.
                state->attempts = ApiServiceBase::DefaultAttempts;
                state->timeout = ApiServiceBase::DefaultTimeout;
                state->interval = ApiServiceBase::RetryInterval;
                // These are static, so they apply beyond this chat until the second step runs.
                // They and the stop come before the chat is opened, so that its history read meets
                // both. A stopped process keeps its sockets: a request waits for the timeout
                // instead of being refused.
                ApiServiceBase::DefaultAttempts = 1;
                ApiServiceBase::DefaultTimeout = kStoppedTimeoutSecs;
                ApiServiceBase::RetryInterval = 0;
                ::kill(pid_t(apiPid), SIGSTOP);
                W::openSession(chat);
            },
            W::shownMain,
            [state, chat, stored]() -> QString {
                const QString awaited = W::awaitChat(chat);
                if (!awaited.isEmpty())
                    return awaited;
                CReadFailedLine *line = historyLine(chat);
                const QString missing = unshown(chat, stored);
                // Set when all stored lines show while the failure line exists but is hidden, and
                // not cleared afterwards. If the failure comes up before the lines and stays, the
                // flag remains false and the step goes on reporting "not after".
                if (line && !line->isVisible() && missing.isEmpty())
                    state->storedBeforeFailure = true;
                if (!state->storedBeforeFailure) {
                    const QString before = QStringLiteral("the stored lines before the history read failed");
                    return missing.isEmpty() ? before + QStringLiteral(", not after") : before + QStringLiteral(": ") + missing;
                }
                if (!missing.isEmpty())
                    return missing;
                if (!line || !line->isVisible() || !line->text().startsWith(QStringLiteral("历史消息加载失败")))
                    return QStringLiteral("the history's failure line");
                return QString();
            },
            nullptr};
    KXJourneyProbe::Step reloaded{
            QStringLiteral("history-reloaded"),
            [state, apiPid] {
                ::kill(pid_t(apiPid), SIGCONT);
                // Put back before the click, so the reload runs with the usual attempts and
                // timeout.
                ApiServiceBase::DefaultAttempts = state->attempts;
                ApiServiceBase::DefaultTimeout = state->timeout;
                ApiServiceBase::RetryInterval = state->interval;
            },
            W::shownMain,
            [state, chat, read]() -> QString {
                const QString awaited = W::awaitChat(chat);
                if (!awaited.isEmpty())
                    return awaited;
                CReadFailedLine *line = historyLine(chat);
                // The click needs the failure line the first step left visible, and is made once;
                // returning here leaves its effect to a later check.
                if (!state->clicked) {
                    if (!line || !line->isVisible())
                        return QStringLiteral("the history's failure line to click");
                    state->clicked = true;
                    W::clickLater(line->retryButton());
                    return QStringLiteral("重新加载 clicked");
                }
                // A hidden line and one that no longer exists both pass; then the full history
                // must show in order.
                if (line && line->isVisible())
                    return QStringLiteral("the failure line gone: ") + line->text();
                return unshown(chat, read);
            },
            nullptr};
    return {stopped, reloaded};
}
