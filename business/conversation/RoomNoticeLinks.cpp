#include "business/conversation/RoomNoticeLinks.h"

#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/GuiThreadCall.h"

#include <QHash>
#include <QThread>

#include <optional>
#include <utility>

namespace RoomNoticeLinksLocal {

constexpr int kApplyJoinCheck = 3;
constexpr unsigned long kNoticeDelayMs = 1000;

QString agreeFailedText()
{
    return QStringLiteral("同意加入失败！");
}

// The answers of the links are told over whichever window is active by
// then: they name the room.
WriteAnswer answerFor(const QString &roomId)
{
    const ChatSession *room = ChatSession::getSession(roomId);
    return WriteAnswer().named(QStringLiteral("群聊"), room ? room->getName() : QString());
}

QString ownUserId()
{
    KXUser *own = contextService()->GetMySelf();
    return own ? own->getID() : QString();
}

QString userLabel(const KXUser *user)
{
    return user ? user->getNick() + QLatin1Char('-') + user->getOrgsName() : QString();
}

std::optional<KXUser> copiedUser(const KXUser *user)
{
    return user ? std::optional<KXUser>(*user) : std::nullopt;
}

// The requests out, by room (joins) or by room and notice (applications,
// agrees), with who waits for each; GUI thread. A second request for the
// same while one is out asks nothing: it gets the first's answer.
using Waiters = QList<std::function<void(bool)>>;

QHash<QString, Waiters> &agreeing()
{
    static QHash<QString, Waiters> out;
    return out;
}

QHash<QString, Waiters> &applying()
{
    static QHash<QString, Waiters> out;
    return out;
}

QHash<QString, Waiters> &joining()
{
    static QHash<QString, Waiters> out;
    return out;
}

// False when a request for key is out already: done then waits for its answer.
bool startRequest(QHash<QString, Waiters> &out, const QString &key, std::function<void(bool)> done)
{
    if (out.contains(key)) {
        out[key].append(std::move(done));
        return false;
    }
    out.insert(key, {std::move(done)});
    return true;
}

void answerWaiters(QHash<QString, Waiters> &out, const QString &key, bool yes)
{
    const Waiters waiting = out.take(key);
    for (const auto &done : waiting) {
        if (done)
            done(yes);
    }
}

// The application's refusal as the user reads it: with the server's reason
// where it gave one.
WriteVerdict applyVerdict(const ApiResponse<JoinChatBody> &reply)
{
    const WriteVerdict verdict = WriteVerdict::of(reply);
    if (verdict.kind() == WriteVerdict::Kind::Refused && verdict.isToBeTold() && !verdict.message().isEmpty())
        return WriteVerdict::refused(QStringLiteral("发送申请失败：") + verdict.message());
    return verdict;
}

// The room itself has the last word: only once it took the applicant in
// is the link cleared (stored) and the notice naming both sent, so that
// the room never reads that someone was let in who is not. A room that
// refuses gives him back, stored, and the user is told once.
void letInToRoom(const QString &key, const QString &sessionId, const QString &requestId, const QString &applicant,
                 const NoticeMessage &notice)
{
    const WriteAnswer roomAnswer =
            answerFor(sessionId)
                    .failureText(agreeFailedText())
                    .revert([key, sessionId, applicant] {
                        storeWithoutMembers(sessionId, {applicant});
                        answerWaiters(agreeing(), key, false);
                    });
    const auto taken = [key, sessionId, requestId, notice] {
        if (ChatMessage *asked = ChatSession::getMessage(sessionId, requestId))
            RoomNoticeLinks::clearLink(asked);
        // The notice has a pause of its own; nothing waits for it.
        runOnPool([sessionId, notice] {
            QThread::msleep(kNoticeDelayMs);
            if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
                im->SendIMMessage(sessionId, notice);
        });
        answerWaiters(agreeing(), key, true);
    };
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (!im) {
        roomAnswer.settle(WriteVerdict::noAnswer(), [] {}, [] {});
        return;
    }
    im->AddMembers(sessionId, applicant,
                   roomAnswer.callback<bool>(
                           [](bool added) { return added ? WriteVerdict::agreed() : WriteVerdict::refused(); },
                           [taken](bool) { taken(); }, [](bool) {}));
}

} // namespace RoomNoticeLinksLocal

void RoomNoticeLinks::clearLink(KXMessage *notice)
{
    static_cast<ChatMessage *>(notice)->setLinkText(QString());
    if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
        persistence->SaveMessage(*notice);
}

void RoomNoticeLinks::applyToJoin(const QString &roomId, const QString &noticeId, std::function<void(bool sent)> done)
{
    namespace L = RoomNoticeLinksLocal;
    const QString key = roomId + QLatin1Char('\n') + noticeId;
    if (!L::startRequest(L::applying(), key, std::move(done)))
        return;
    KXConfiger *config = KXConfiger::instance();
    const QString jid = L::ownUserId() + config->getDomain();
    const QString domain = config->getBaseDomain();
    // After a failure the link stays for another try; the notice keeps the
    // answer even when the transcript closed.
    L::answerFor(roomId)
            .failureText(QStringLiteral("发送申请失败！"))
            .revert([key] { L::answerWaiters(L::applying(), key, false); })
            .send(
                    [jid, roomId, domain] {
                        ApiResponse<JoinChatBody> reply;
                        ApiService::instance()->applyJoinChatRoom(jid, roomId, domain, L::kApplyJoinCheck, &reply);
                        return L::applyVerdict(reply);
                    },
                    [key, roomId, noticeId] {
                        if (ChatMessage *asked = ChatSession::getMessage(roomId, noticeId))
                            clearLink(asked);
                        L::answerWaiters(L::applying(), key, true);
                    },
                    [] {});
}

bool RoomNoticeLinks::agreeToJoin(ChatSession *room, KXMessage *request, std::function<void(bool agreed)> done)
{
    namespace L = RoomNoticeLinksLocal;
    // Only a room administrator lets someone in.
    const QString ownId = L::ownUserId();
    if (ownId.isEmpty() || !room->admins().contains(ownId))
        return false;
    const QString applicant = request->getSenderId();
    const QString sessionId = room->getID();
    const QString requestId = request->getID();
    const QString key = sessionId + QLatin1Char('\n') + requestId;
    if (!L::startRequest(L::agreeing(), key, std::move(done)))
        return true;
    NoticeMessage notice;
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownId);
    notice.setSessionId(sessionId);
    notice.setSubtype(0);
    notice.setBusinessType(QStringLiteral("muc_addmember"));
    const QString ownLabel = L::userLabel(contextService()->GetMySelf());
    const std::optional<KXUser> knownApplicant = L::copiedUser(RosterProvider::instance()->knownUser(applicant));
    // An applicant the context lacks is fetched on the pool too. The answer
    // is the client's own data: it is applied whatever became of the page,
    // and a refusal is told once, however many waited for it.
    L::answerFor(sessionId)
            .failureText(L::agreeFailedText())
            .revert([key] { L::answerWaiters(L::agreeing(), key, false); })
            .send(
                    [notice, applicant, sessionId, ownLabel, knownApplicant]() mutable {
                        std::optional<KXUser> applicantUser = knownApplicant;
                        if (!applicantUser) {
                            const int marker = applicant.indexOf(QLatin1Char('a'));
                            applicantUser =
                                    RosterProvider::fetchUser(marker >= 0 ? applicant.left(marker) : applicant);
                            if (applicantUser)
                                RosterProvider::instance()->fileUser(*applicantUser, QString());
                        }
                        notice.setText(ownLabel + QStringLiteral(" 同意 ")
                                       + RoomNoticeLinksLocal::userLabel(applicantUser ? &*applicantUser : nullptr)
                                       + QStringLiteral(" 加入聊天"));
                        ApiResponse<void *> reply;
                        ApiService::instance()->agreeJoinChatRoom(applicant, sessionId, &reply);
                        return Written<NoticeMessage>{WriteVerdict::of(reply), notice};
                    },
                    [key, sessionId, requestId, applicant](const NoticeMessage &notice) {
                        if (KXSession *joined = findSession(sessionId))
                            joined->addUser(applicant);
                        L::letInToRoom(key, sessionId, requestId, applicant, notice);
                    },
                    [](const NoticeMessage &) {});
    return true;
}

void RoomNoticeLinks::joinDirectly(const QString &roomId, KXMessage *notice, std::function<void(bool joined)> done)
{
    namespace L = RoomNoticeLinksLocal;
    // One join per room while one is out: a second would send a second
    // join notice.
    if (!L::startRequest(L::joining(), roomId, std::move(done)))
        return;
    const QString noticeId = notice->getID();
    const WriteAnswer answer = L::answerFor(roomId).failureText(joinRefusedText()).revert([roomId] {
        L::answerWaiters(L::joining(), roomId, false);
    });
    const bool asked = joinChatRoom(roomId, true, [answer, roomId, noticeId](bool joined) {
        answer.settle(joined ? WriteVerdict::agreed() : WriteVerdict::refused(),
                      [&] {
                          if (ChatMessage *clicked = ChatSession::getMessage(roomId, noticeId))
                              clearLink(clicked);
                          L::answerWaiters(L::joining(), roomId, true);
                      },
                      [] {});
    });
    // An unknown room asks nothing, so it is no refusal to tell.
    if (!asked)
        postToGuiThread([roomId] { L::answerWaiters(L::joining(), roomId, false); });
}
