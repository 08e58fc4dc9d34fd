#include "business/conversation/RoomNoticeLinks.h"

#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"

#include <QHash>
#include <QThread>

#include <optional>
#include <utility>

namespace RoomNoticeLinksLocal {

constexpr int kApplyJoinCheck = 3;
constexpr unsigned long kNoticeDelayMs = 1000;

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

// The agrees out, by room and notice, with who waits for each; GUI thread.
QHash<QString, QList<std::function<void(bool)>>> &agreeing()
{
    static QHash<QString, QList<std::function<void(bool)>>> out;
    return out;
}

} // namespace RoomNoticeLinksLocal

void RoomNoticeLinks::clearLink(KXMessage *notice)
{
    static_cast<ChatMessage *>(notice)->setLinkText(QString());
    if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
        persistence->SaveMessage(*notice);
}

void RoomNoticeLinks::applyToJoin(const QString &roomId, const QString &noticeId,
                                  std::function<void(bool sent, const QString &reason)> done)
{
    KXConfiger *config = KXConfiger::instance();
    const QString jid = RoomNoticeLinksLocal::ownUserId() + config->getDomain();
    const QString domain = config->getBaseDomain();
    // Success: the server's answer is empty; failure: its reason, maybe empty.
    // After a failure the link stays for another try; the notice keeps the
    // answer even when the transcript closed.
    LaterAnswer().fetch(
            [jid, roomId, domain] {
                ApiResponse<JoinChatBody> reply;
                ApiService::instance()->applyJoinChatRoom(jid, roomId, domain, RoomNoticeLinksLocal::kApplyJoinCheck,
                                                          &reply);
                return std::make_pair(reply.isSuccess(), reply.getReturnMsg());
            },
            [roomId, noticeId, done = std::move(done)](const std::pair<bool, QString> &answer) {
                if (answer.first) {
                    if (ChatMessage *asked = ChatSession::getMessage(roomId, noticeId))
                        clearLink(asked);
                }
                done(answer.first, answer.second);
            },
            [](const std::pair<bool, QString> &) {});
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
    auto &agreeing = L::agreeing();
    if (agreeing.contains(key)) {
        agreeing[key].append(std::move(done));
        return true;
    }
    agreeing.insert(key, {std::move(done)});
    NoticeMessage notice;
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownId);
    notice.setSessionId(sessionId);
    notice.setSubtype(0);
    notice.setBusinessType(QStringLiteral("muc_addmember"));
    const QString ownLabel = L::userLabel(contextService()->GetMySelf());
    const std::optional<KXUser> knownApplicant = L::copiedUser(RosterProvider::instance()->knownUser(applicant));
    // An applicant the context lacks is fetched on the pool too. The answer
    // is the client's own data: it is applied whatever became of the page.
    LaterAnswer().fetch(
            [notice, applicant, sessionId, ownLabel, knownApplicant]() mutable {
                std::optional<KXUser> applicantUser = knownApplicant;
                if (!applicantUser) {
                    const int marker = applicant.indexOf(QLatin1Char('a'));
                    applicantUser = RosterProvider::fetchUser(marker >= 0 ? applicant.left(marker) : applicant);
                    if (applicantUser)
                        RosterProvider::instance()->fileUser(*applicantUser, QString());
                }
                notice.setText(ownLabel + QStringLiteral(" 同意 ")
                               + RoomNoticeLinksLocal::userLabel(applicantUser ? &*applicantUser : nullptr)
                               + QStringLiteral(" 加入聊天"));
                ApiResponse<void *> reply;
                ApiService::instance()->agreeJoinChatRoom(applicant, sessionId, &reply);
                return std::make_pair(reply.isSuccess(), notice);
            },
            [key, sessionId, requestId, applicant](const std::pair<bool, NoticeMessage> &answer) {
                const QList<std::function<void(bool)>> waiting = RoomNoticeLinksLocal::agreeing().take(key);
                if (answer.first) {
                    if (KXSession *joined = findSession(sessionId))
                        joined->addUser(applicant);
                    // Nothing waits for the room's answer: the notice below has its own pause.
                    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
                        im->AddMembers(sessionId, applicant, {});
                    if (ChatMessage *asked = ChatSession::getMessage(sessionId, requestId))
                        clearLink(asked);
                    const NoticeMessage notice = answer.second;
                    runOnPool([sessionId, notice] {
                        QThread::msleep(RoomNoticeLinksLocal::kNoticeDelayMs);
                        if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
                            im->SendIMMessage(sessionId, notice);
                    });
                }
                for (const auto &done : waiting) {
                    if (done)
                        done(answer.first);
                }
            },
            [](const std::pair<bool, NoticeMessage> &) {});
    return true;
}

void RoomNoticeLinks::joinDirectly(const QString &roomId, KXMessage *notice, std::function<void(bool joined)> done)
{
    const QString noticeId = notice->getID();
    const bool asked = joinChatRoom(roomId, true, [roomId, noticeId, done](bool joined) {
        if (joined) {
            if (ChatMessage *clicked = ChatSession::getMessage(roomId, noticeId))
                clearLink(clicked);
        }
        if (done)
            done(joined);
    });
    if (!asked && done)
        postToGuiThread([done] { done(false); });
}
