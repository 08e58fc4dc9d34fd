#include "business/messages/BusiGroupNoticeActions.h"

#include "business/api/ApiService.h"
#include "business/api/records/BusiGroupAdBody.h"
#include "business/context/ContextService.h"
#include "business/context/UIEventType.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/messages/INoticeWindows.h"
#include "business/messages/NoticeActions.h"
#include "business/services/PushMessage.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/CKXMessageBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>

namespace BusiGroupNoticeActionsLocal {

const QString kBusiness = QStringLiteral("business");
const QString kHandled = QStringLiteral("Handled");
const QString kReaded = QStringLiteral("Readed");
const QString kAgreementRefused = QStringLiteral("同意成员协议失败，未提交加群申请");

// What these actions show comes up over the main window, whichever it is by
// then, so their answers follow the application rather than a window.
QObject *answerReceiver()
{
    return QCoreApplication::instance();
}

enum GroupNoticeCode : int {
    CodeMemberAgreement = 8001,
    CodeInvitation = 8002,
    CodeAnnouncement = 8006,
    CodeMemberManagement = 8007,
    CodeGroupPage = 8013,
    CodeComplaint = 8015,
};

int intParam(const PushMessage &notice, const char *key)
{
    return notice.params.value(QLatin1String(key)).toInt();
}

bool singleGroup()
{
    return !KXConfiger::instance()->getSingleGroup().isEmpty();
}

// The notice's stored message while the context still holds it. Dialogs and
// boxes run event loops in which a newer notice of the same kind may replace
// the stored one and free it.
KXMessage *storedMessage(const PushMessage &notice)
{
    KXMessage *stored = notice.sourceMessage;
    if (!stored)
        return nullptr;
    if (contextService()->GetNotifyMessage(notice.seq) == stored)
        return stored;
    ChatSession *session = getPushSession(notice.noticeType, false);
    return session && session->getMessage(notice.seq) == stored ? stored : nullptr;
}

bool isFlagged(const PushMessage &notice, const QString &key)
{
    KXMessage *stored = storedMessage(notice);
    return stored && stored->getExtendParam(key, kBusiness).toBool();
}

void mark(const PushMessage &notice, const QString &key)
{
    KXMessage *stored = storedMessage(notice);
    if (!stored)
        return;
    stored->setExtendParam(key, true, kBusiness);
    if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
        store->SaveMessage(*stored);
}

// The requests of notices on their way, by action and notice: a second
// click on the same notice while its request runs sends nothing twice and
// opens no second dialog. GUI thread only.
QSet<QString> &requestsOnTheirWay()
{
    static QSet<QString> running;
    return running;
}

QString requestKey(const char *action, const PushMessage &notice)
{
    return QLatin1String(action) + QLatin1Char('|') + notice.seq + QLatin1Char('|')
         + QString::number(intParam(notice, "grpId"));
}

// False when the same request of the notice is already on its way.
bool startRequest(const QString &key)
{
    if (requestsOnTheirWay().contains(key))
        return false;
    requestsOnTheirWay().insert(key);
    return true;
}

void endRequest(const QString &key)
{
    requestsOnTheirWay().remove(key);
}

void openGroupPage(int grpId)
{
    openNoticePage(QStringLiteral("t_groupmindex"), {{QStringLiteral("grpId"), grpId}});
}

void runAgreement(const PushMessage &notice, int grpId, const ApiResponse<GroupAgreementStatus> &status)
{
    if (status.getBody().agreement != 0 && !singleGroup()) {
        openGroupPage(grpId);
        return;
    }
    std::unique_ptr<IBusiGroupDialog> dialog = INoticeWindows::current()->makeBusiGroupDialog(
            notice, INoticeWindows::BusiGroupAgreement, isFlagged(notice, kHandled), getMainWindow());
    if (!dialog)
        return;
    dialog->setAgreementId(status.getBody().id);
    dialog->loadAgreement();
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString key = requestKey("agree", notice);
    if (!startRequest(key))
        return;
    // Nothing shows the acceptance but the stored mark; a refusal is told.
    // The agreement's dialog is gone by then: the refusal, told over
    // whatever window is up, names the group.
    WriteAnswer(answerReceiver())
            .toldOver(nullptr)
            .named(QString(), notice.title)
            .revert([key] { endRequest(key); })
            .post<void *>(
                    [grpId](ApiResponse<void *> *agreed) {
                        ApiService::instance()->agreeBusiGroupAgreement(grpId, agreed);
                    },
                    [notice, key](void *const &) {
                        endRequest(key);
                        mark(notice, kHandled);
                    },
                    [](void *const &) {});
}

void openAgreement(const PushMessage &notice, int grpId)
{
    const QString key = requestKey("agreement", notice);
    if (!startRequest(key))
        return;
    // The user opened the notice: a status that could not be read is told,
    // not taken for an agreement already answered.
    ReadAnswer::toldOver(answerReceiver(), QStringLiteral("成员协议"))
            .onFailure([key](const WriteVerdict &) { endRequest(key); })
            .fetch(
                    [grpId] {
                        ApiResponse<GroupAgreementStatus> status;
                        ApiService::instance()->getGroupAgreementStatus(grpId, &status);
                        return status;
                    },
                    [key](const ApiResponse<GroupAgreementStatus> &) { endRequest(key); },
                    [notice, grpId](const ApiResponse<GroupAgreementStatus> &status) {
                        runAgreement(notice, grpId, status);
                    });
}

void openInvitation(const PushMessage &notice, BusiGroupMsgItemWidget *card)
{
    std::unique_ptr<IBusiGroupDialog> dialog = INoticeWindows::current()->makeBusiGroupDialog(
            notice, INoticeWindows::BusiGroupInvitation, isFlagged(notice, kHandled), getMainWindow());
    // The dialog and the outcome box run event loops in which the view may
    // drop the card.
    const QPointer<BusiGroupMsgItemWidget> guard(card);
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return;
    // Where the invitation showed an agreement, its OK accepts that
    // agreement too: it goes first, and the join only once the server took
    // it. Without one the join goes out alone. OK is off until the dialog
    // read which agreement the group offers, so an accepted dialog knows.
    joinBusinessGroup(notice, dialog->getSelectedRole(),
                      LaterAnswer(guard.data()).answer<bool>([](bool) {}, [guard](bool joined) {
                          if (joined)
                              guard->setAgreed();
                      }),
                      dialog->agreementRowShown(), guard.data());
}

// The notice counts as read only once its text was on screen: a fetch that
// failed leaves it unread (and counted) for another try.
void showFetchedAnnouncement(const PushMessage &notice, const BusiGroupAd &announcement)
{
    std::unique_ptr<IBusiGroupDialog> dialog = INoticeWindows::current()->makeBusiGroupDialog(
            notice, INoticeWindows::BusiGroupAnnouncement, false, getMainWindow());
    if (!dialog)
        return;
    dialog->showAnnouncement(announcement);
    if (storedMessage(notice) && !isFlagged(notice, kReaded)) {
        mark(notice, kReaded);
        if (ChatSession *session = getPushSession(notice.noticeType, true)) {
            if (session->getInc() > 0)
                session->setInc(session->getInc() - 1);
            if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
                store->SaveSession(*session);
            EventMessageReceiver::instance()->notifyUIEvent(UIEventNoticesRead, KXEventMessage());
        }
    }
    dialog->exec();
}

// The announcement is fetched in the background and handed to the dialog;
// a failed fetch is told instead.
void openAnnouncement(const PushMessage &notice)
{
    const QString key = requestKey("announcement", notice);
    if (!startRequest(key))
        return;
    const int noticeId = intParam(notice, "noticeId");
    const int grpId = intParam(notice, "grpId");
    ReadAnswer::toldOver(answerReceiver(), QStringLiteral("公告内容"))
            .onFailure([key](const WriteVerdict &) { endRequest(key); })
            .fetch(
                    [noticeId, grpId] {
                        ApiResponse<BusiGroupAdBody> response;
                        ApiService::instance()->getBusiGroupAnnouncement(noticeId, grpId, &response);
                        return response;
                    },
                    [key](const ApiResponse<BusiGroupAdBody> &) { endRequest(key); },
                    [notice](const ApiResponse<BusiGroupAdBody> &response) {
                        showFetchedAnnouncement(notice, response.getBody().grpAd);
                    });
}

} // namespace BusiGroupNoticeActionsLocal

void openBusinessGroupNotice(const PushMessage &notice, BusiGroupMsgItemWidget *card)
{
    using namespace BusiGroupNoticeActionsLocal;
    const int grpId = intParam(notice, "grpId");
    switch (notice.busiType.toInt()) {
    case CodeMemberAgreement:
        openAgreement(notice, grpId);
        break;
    case CodeInvitation:
        openInvitation(notice, card);
        break;
    case CodeAnnouncement:
        openAnnouncement(notice);
        break;
    case CodeMemberManagement:
        openNoticePage(QStringLiteral("t_businessindex"),
                       {{QStringLiteral("type"), QStringLiteral("t_membermng")}, {QStringLiteral("grpId"), grpId}});
        break;
    case CodeGroupPage:
        openGroupPage(grpId);
        break;
    case CodeComplaint:
        openNoticePage(QStringLiteral("t_businessindex"),
                       {{QStringLiteral("type"), QStringLiteral("t_complain")},
                        {QStringLiteral("keyWord"), notice.params.value(QStringLiteral("organName"), QString())},
                        {QStringLiteral("grpId"), grpId}});
        break;
    default:
        break;
    }
}

bool joinBusinessGroup(const PushMessage &notice, int role, const std::function<void(bool)> &done,
                       bool agreementFirst, QObject *asker)
{
    using namespace BusiGroupNoticeActionsLocal;
    const QString key = requestKey("join", notice);
    if (!startRequest(key))
        return false;
    const int grpId = intParam(notice, "grpId");
    const int organId = intParam(notice, "inviteOrganId");
    const int userId = intParam(notice, "inviteUserId");
    const int employeeId = intParam(notice, "inviteEmpId");
    // Told over the main window, whichever it is by then, also once the
    // asking card is gone; named once the card no longer shows.
    WriteAnswer(answerReceiver())
            .toldOver(asker ? asker : answerReceiver())
            .named(QString(), notice.title)
            .revert([key] { endRequest(key); })
            .readsValue(WriteAnswer::Reads::View)
            .failed([done](const WriteVerdict &) {
                if (done)
                    done(false);
            })
            .send(
                    [grpId, organId, userId, employeeId, role, agreementFirst] {
                        if (agreementFirst) {
                            ApiResponse<void *> accepted;
                            ApiService::instance()->agreeBusiGroupAgreement(grpId, &accepted);
                            // Joining on terms the server has not taken: stop here,
                            // and say that no join was sent.
                            const WriteVerdict agreement = WriteVerdict::of(accepted);
                            if (agreement.kind() == WriteVerdict::Kind::Refused && agreement.isToBeTold())
                                return Written<int>{WriteVerdict::refused(kAgreementRefused), 0};
                            if (!agreement.isAgreed())
                                return Written<int>{agreement, 0};
                        }
                        ApiResponse<int> reply;
                        ApiService::instance()->agreeJoinBusiGroup(grpId, organId, userId, employeeId, role, &reply);
                        return Written<int>::of(reply);
                    },
                    // The card that asked turns answered with the stored mark
                    // (done is guarded by the card).
                    [notice, key, done](int) {
                        endRequest(key);
                        mark(notice, kHandled);
                        if (done)
                            done(true);
                    },
                    // Which of the two outcomes it was is the answer's.
                    [notice](int status) {
                        const QString text = status != 0
                                ? QStringLiteral("加入") + notice.title + QStringLiteral("成功！")
                                : QStringLiteral("您已同意加入该群，请等待群秘书长审核！");
                        CKXMessageBox::success(getMainWindow(), QStringLiteral("提示"), text);
                    });
    return true;
}
