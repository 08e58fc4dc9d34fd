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
    fetchThenApply(
            [jid, roomId, domain] {
                ApiResponse<JoinChatBody> reply;
                ApiService::instance()->applyJoinChatRoom(jid, roomId, domain, RoomNoticeLinksLocal::kApplyJoinCheck,
                                                          &reply);
                return std::make_pair(reply.isSuccess(), reply.getReturnMsg());
            },
            [roomId, noticeId, done = std::move(done)](const std::pair<bool, QString> &answer) {
                // After a failure the link stays for another try; the
                // notice keeps the answer even when the transcript closed.
                if (answer.first) {
                    if (ChatMessage *asked = ChatSession::getMessage(roomId, noticeId))
                        clearLink(asked);
                }
                done(answer.first, answer.second);
            });
}

bool RoomNoticeLinks::agreeToJoin(ChatSession *room, KXMessage *request)
{
    namespace L = RoomNoticeLinksLocal;
    // Only a room administrator lets someone in.
    const QString ownId = L::ownUserId();
    if (ownId.isEmpty() || !room->admins().contains(ownId))
        return false;
    const QString applicant = request->getSenderId();
    const QString sessionId = room->getID();
    NoticeMessage notice;
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownId);
    notice.setSessionId(sessionId);
    notice.setSubtype(0);
    notice.setBusinessType(QStringLiteral("muc_addmember"));
    const QString ownLabel = L::userLabel(contextService()->GetMySelf());
    const std::optional<KXUser> knownApplicant = L::copiedUser(RosterProvider::instance()->knownUser(applicant));
    // An applicant the context lacks is fetched here too, off the window thread.
    runOnPool([sessionId, notice, applicant, ownLabel, knownApplicant]() mutable {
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
        if (!reply.isSuccess())
            return;
        callOnGuiThread([sessionId, applicant] {
            if (KXSession *joined = findSession(sessionId))
                joined->addUser(applicant);
            // Nothing waits for the room's answer: the notice below has its own pause.
            if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
                im->AddMembers(sessionId, applicant, {});
        });
        QThread::msleep(RoomNoticeLinksLocal::kNoticeDelayMs);
        if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
            im->SendIMMessage(sessionId, notice);
    });
    clearLink(request);
    return true;
}

void RoomNoticeLinks::joinDirectly(const QString &roomId, KXMessage *notice)
{
    clearLink(notice);
    joinChatRoom(roomId, true);
}
