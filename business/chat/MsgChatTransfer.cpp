#include "business/chat/MsgChatTransfer.h"

#include "business/api/ApiService.h"
#include "business/api/records/UserBody.h"
#include "business/chat/CChatViewBase.h"
#include "business/chat/ChatPageCalls.h"
#include "business/chat/SessionPageWindows.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/PackMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/SessionTexts.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "ui/CKXMessageBox.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

MsgChatTransfer::MsgChatTransfer(CChatViewBase *page, QString sessionId, ChatPageCalls *calls)
    : m_page(page)
    , m_sessionId(std::move(sessionId))
    , m_calls(calls)
{
}

void MsgChatTransfer::start(int pauseMs)
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    const auto &choose = SessionPageWindows::current().chooseTransfer;
    if (!session || !choose)
        return;
    TransferRequest request;
    if (IChatShell::current()->isServiceStaff()) {
        if (session->busiType() == SessionService) {
            request.mode = 1;
        } else if (session->busiType() == SessionGroupService) {
            request.mode = 2;
            request.groupId = session->unionId().toInt();
        }
    }
    request.excludedUserIds = QStringList{IChatShell::current()->myself().buId};
    request.sessionId = m_sessionId;
    TransferChoice choice;
    if (!choose(m_page, request, choice) || choice.userIds.isEmpty())
        return;
    session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    const QString target = choice.userIds.first();
    if (request.mode == 1 && choice.kind == 1) {
        transferToOrgan(target, session->organId(), choice.messageIds, pauseMs);
    } else if (request.mode == 1 || request.mode == 2) {
        transferByServer(request.mode, target, request.groupId);
    } else {
        transferRecord(m_sessionId, target, session->buid(), session->unionId(), choice.messageIds, false, pauseMs);
    }
}

void MsgChatTransfer::transferToOrgan(const QString &organTarget, const QString &organId,
                                      const QStringList &messageIds, int pauseMs)
{
    const QString roomId = m_sessionId;
    // The record goes to the organisation's staff user once the server named
    // one, whether or not the page is still open; none named is said, and so
    // is a refusal or no answer. The look-up changes nothing: a reply that
    // does not read fails the transfer.
    m_calls->write(
            WriteAnswer(m_page).named(m_page->subjectName()).readOnly().failureText(QStringLiteral("转单失败")),
            [organTarget, organId] {
                ApiResponse<UserBody> reply;
                ApiService::instance()->getUserFromServiceOrgans(organTarget.toInt(), organId.toInt(), &reply);
                return Written<UserBody>::of(reply);
            },
            [roomId, messageIds, pauseMs](const UserBody &named) {
                ChatSession *current = ChatSession::getSession(roomId);
                if (!named.user.buID.isEmpty() && current)
                    transferRecord(roomId, named.user.buID, current->buid(), current->unionId(), messageIds, true,
                                   pauseMs);
            },
            [page = m_page](const UserBody &named) {
                if (named.user.buID.isEmpty())
                    page->showRiskTip(QStringLiteral("提示："), QStringLiteral("转单失败"), 3000);
            });
}

void MsgChatTransfer::transferByServer(int mode, const QString &target, int groupId)
{
    const QString roomId = m_sessionId;
    // The room leaves this client only after the server agreed, and then
    // whatever became of the page; a refusal or no answer is told.
    m_calls->write(
            WriteAnswer(m_page).named(m_page->subjectName()).failureText(QStringLiteral("转单失败")),
            [mode, roomId, target, groupId] {
                if (mode == 1) {
                    ApiResponse<QString> reply;
                    ApiService::instance()->transferCustomer(roomId, target.toInt(), &reply);
                    return WriteVerdict::of(reply);
                }
                ApiResponse<void *> reply;
                ApiService::instance()->groupTransferCustomer(roomId, target.toInt(), groupId, &reply);
                return WriteVerdict::of(reply);
            },
            [roomId] {
                if (ChatSession *session = ChatSession::getSession(roomId))
                    contextService()->OnDeleteSession(session);
            },
            [] {});
}

void MsgChatTransfer::transferRecord(const QString &roomId, const QString &target, const QString &buid,
                                     const QString &unionId, const QStringList &messageIds, bool toOrganStaff,
                                     int pauseMs)
{
    // The record follows once the chat is open and the IM server has the own
    // user in it; the page may be gone by then, so what follows works on values.
    // A chat that could not be opened (the users were not to be had from the
    // server) carries no record; opening it for the user tells why.
    openUserChat(target, buid, unionId, true, [roomId, target, messageIds, toOrganStaff, pauseMs](ChatSession *chat) {
        if (!chat)
            return;
        const QString chatId = chat->getID();
        joinChatRoom(chatId, !toOrganStaff, [roomId, chatId, target, messageIds, toOrganStaff, pauseMs](bool joined) {
            // Nothing goes into a chat the IM server did not let the own user into.
            if (!joined) {
                CKXMessageBox::information(nullptr, QStringLiteral("转接"), joinRefusedText(), CKXMessageBox::Ok,
                                           CKXMessageBox::Ok, true);
                return;
            }
            sendTransferRecord(roomId, chatId, target, messageIds, toOrganStaff, pauseMs);
        });
    });
}

void MsgChatTransfer::sendTransferRecord(const QString &roomId, const QString &chatId, const QString &target,
                                         const QStringList &messageIds, bool toOrganStaff, int pauseMs)
{
    IContextService *context = contextService();
    KXUser *self = context->GetMySelf();
    const QString me = self ? self->getID() : QString();
    ChatSession *transferred = ChatSession::getSession(roomId);
    PackMessage record;
    record.setID(target + QLatin1Char('_') + KXUtils::createObjGuid());
    record.setSessionId(chatId);
    record.setSenderId(me);
    record.setTime(KXUtils::getCurrentTimestamp());
    record.setRoomId(roomId);
    record.setLinkTitle((self ? self->getNick() : QString()) + QLatin1Char('-')
                        + (transferred ? transferred->nick() : QString()) + QStringLiteral("聊天记录"));
    if (!messageIds.isEmpty())
        record.setLinkDesc(SessionTexts::getMessageDesc(ChatSession::getMessage(roomId, messageIds.last()), me));
    record.setText(messageIds.join(QLatin1Char(',')));
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(chatId, record);
    if (!toOrganStaff)
        return;
    // The chat with the organisation's staff user only carried the record.
    QTimer::singleShot(pauseMs, QCoreApplication::instance(), [chatId] {
        if (ChatSession *opened = ChatSession::getSession(chatId))
            contextService()->OnDeleteSession(opened);
    });
}
