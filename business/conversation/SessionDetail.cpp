#include "business/conversation/SessionDetail.h"

#include "business/services/ReadAnswer.h"

#include "business/api/ApiService.h"
#include "business/api/records/ChatRoomDetail.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/UnionNameLookup.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/context/ContextService.h"
#include "business/conversation/RosterProvider.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcChatDetail, "kx.business.chat.detail")

namespace {

// Quiet: a failed request leaves the session as it is, and whoever asked
// may tell of it. A record naming another room is no answer to the request.
WriteVerdict fetchChatRoomDetail(const QString &roomId, ChatRoomDetail &detail)
{
    ApiResponse<ChatRoomDetail> reply;
    reply.setIgnoreErrors(true);
    ApiService::instance()->getChatRoomDetail(roomId, 1, &reply);
    if (!reply.isSuccess())
        return WriteVerdict::of(reply);
    if (!roomDetailNames(reply.getBody(), roomId)) {
        qCWarning(lcChatDetail).noquote() << "details of" << reply.getBody().info.roomId << "answered for" << roomId;
        return WriteVerdict::refused();
    }
    detail = reply.getBody();
    return WriteVerdict::agreed();
}

QString partyLabel(KXUser *user)
{
    if (!user)
        return QString();
    return user->BelongingtoEnterprise() ? QStringLiteral("%1-%2").arg(user->getNick(), user->getOrgsName())
                                         : user->getNick();
}

void applyUnion(ChatSession *session, const QString &part)
{
    if (part.toInt() == -1) {
        session->setUnionId(QStringLiteral("-1"));
        session->setUnionName(QStringLiteral("本地调货"));
    } else if (session->unionName().isEmpty() && part.toInt() >= 1) {
        session->setUnionId(part);
        UnionNameLookup::start(session->getID(), part);
    }
}

void saveAndMark(ChatSession *session)
{
    if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
        persistence->SaveSession(*session);
    session->setDetailLoad(true);
}

// What the pool fetches for a detail load, as values.
struct DetailFetch
{
    bool roomOk = false;
    // The room's read; no answer where nothing was read.
    WriteVerdict verdict = WriteVerdict::noAnswer();
    ChatRoomDetail room;
    quint64 askedAt = 0; // roomListMark() when the room's details were asked for
};

bool pairOf(const QString &sessionId, QStringList &parts)
{
    parts = KXUtils::getRoomIdFromJid(sessionId).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (parts.size() == 6)
        return true;
    qCWarning(lcChatDetail).noquote() << "invalid session :" << sessionId;
    return false;
}

// The one-to-one kinds, on the GUI thread once the room's details and the
// users are in: the two parties (by database id, from the session id) are
// its administrators among the members it has now, and name the chat.
void applyPairDetail(ChatSession *session, const QStringList &parts, const ChatOwnUser &own)
{
    QList<int> pair = {parts.at(4).toInt(), parts.at(5).toInt()};
    std::sort(pair.begin(), pair.end());
    RosterProvider *roster = RosterProvider::instance();
    const QList<QString> members = session->members();
    for (const QString &member : members) {
        KXUser *user = roster->knownUser(member);
        if (user && pair.contains(user->getExtID()))
            session->addAdmin(member);
    }
    if (pair.contains(own.id)) {
        const int other = parts.at(4).toInt() == own.id ? parts.at(5).toInt() : parts.at(4).toInt();
        // Resolved before, so asking does not wait for the server. Asking
        // for this session queues the peer's picture under its id, and the
        // conversation list repaints the row when the picture arrives:
        // otherwise the row keeps the drawn letter until something else
        // repaints it, and what a start shows depends on the last run.
        KXUser *user = roster->knownUserByDbId(other) ? roster->getUserByDbId(other, session->getID(), false) : nullptr;
        if (!user) {
            qCWarning(lcChatDetail).noquote() << "get user info failed:" << session->getID();
            return;
        }
        QString buid = user->getID();
        if (!session->members().contains(buid)) {
            const QList<QString> now = session->members();
            const auto found = std::find_if(now.cbegin(), now.cend(),
                                            [&buid](const QString &m) { return m.contains(buid); });
            if (found != now.cend())
                buid = *found;
        }
        session->setExtendInfo(user, buid);
        session->setName(partyLabel(user));
        return;
    }
    KXUser *lower = roster->knownUserByDbId(pair.at(0));
    KXUser *higher = roster->knownUserByDbId(pair.at(1));
    if (!lower || !higher)
        qCWarning(lcChatDetail).noquote() << "get user info failed:" << session->getID();
    nameWatchedChat(session, partyLabel(lower), lower ? lower->getAvatar() : QString(),
                    lower ? lower->getOrgId() : QString(), partyLabel(higher), higher ? higher->getAvatar() : QString(),
                    higher ? higher->getOrgId() : QString(), QString::number(own.organId));
}

// The staff's view of a customer-service chat: the first other member is
// the customer.
QString serviceCustomer(const ChatSession *session)
{
    IChatShell *shell = IChatShell::current();
    if (!shell->isServiceStaff())
        return QString();
    const QString own = shell->myself().buId;
    for (const QString &member : session->members()) {
        if (member != own)
            return member;
    }
    return QString();
}

// Files a member the room's details name and asks for the member's picture
// under the room. After a restart the context knows the members only from
// here, and nothing else may ask for their pictures before the room's row is
// drawn; the conversation list repaints a row when a download naming its
// session finishes, so the row shows the pictures as they arrive.
void fileMember(const ChatSession *session, const ChatMemberInfo &member)
{
    RosterProvider *roster = RosterProvider::instance();
    roster->updateUser(member);
    if (!member.buId.isEmpty())
        roster->getUserAsync(member.buId, session->getID(), false);
}

void runDone(const std::function<void()> &done)
{
    if (done)
        done();
}

} // namespace

void nameWatchedChat(ChatSession *session, const QString &lowerLabel, const QString &lowerAvatar,
                     const QString &lowerOrgan, const QString &higherLabel, const QString &higherAvatar,
                     const QString &higherOrgan, const QString &ownOrgan)
{
    if (lowerOrgan != ownOrgan && higherOrgan == ownOrgan) {
        session->setName(QStringLiteral("%1、%2").arg(lowerLabel, higherLabel));
        session->setAvatar(QStringLiteral("%1;%2").arg(lowerAvatar, higherAvatar));
    } else {
        session->setName(QStringLiteral("%1、%2").arg(higherLabel, lowerLabel));
        session->setAvatar(QStringLiteral("%1;%2").arg(higherAvatar, lowerAvatar));
    }
}

bool roomDetailNames(const ChatRoomDetail &detail, const QString &roomId)
{
    const QString named = KXUtils::getRoomIdFromJid(detail.info.roomId.trimmed());
    return named.isEmpty() || named.compare(KXUtils::getRoomIdFromJid(roomId), Qt::CaseInsensitive) == 0;
}

void applyRoomDetail(ChatSession *session, const ChatRoomDetail &detail, quint64 askedAt)
{
    session->setOwner(detail.info.domains);
    session->setName(detail.info.title);
    session->setUnionName(detail.info.grpAbbr);
    session->setUnionId(QString::number(detail.info.grpId));
    session->clearUsers();
    KXUser *self = contextService()->GetMySelf();
    QString avatars;
    for (int i = 0; i < detail.list.size(); ++i) {
        const ChatMemberInfo &member = detail.list.at(i);
        fileMember(session, member);
        KXUser *user = contextService()->GetUser(member.buId);
        if (member.isDomains != 0) {
            session->addAdmin(member.buId);
            if (user && self && user->getOrgId() != self->getOrgId())
                session->setUserDBId(QString::number(member.userId));
        } else {
            session->addUser(member.buId);
        }
        if (i < 2 && user)
            avatars += user->getAvatar() + QLatin1Char(';');
    }
    session->setAvatar(avatars);
    keepLeavingUserOut(*session, askedAt);
}

void applyRoomMembers(ChatSession *session, const ChatRoomDetail &detail, quint64 askedAt)
{
    session->clearUsers();
    session->setDutyMap(detail.dutyMap);
    session->setSelf(detail.info.self);
    const QString ownBuId = IChatShell::current()->myself().buId;
    for (const ChatMemberInfo &member : detail.list) {
        fileMember(session, member);
        if (member.isDomains != 0)
            session->addAdmin(member.buId);
        else
            session->addUser(member.buId);
        if (member.identity == 1) {
            session->setRecvOID(QString::number(member.organId));
            session->setRecvUID(QString::number(member.userId));
            session->setRecvBuid(member.buId);
        } else if (member.identity == 2) {
            session->setSaleOID(QString::number(member.organId));
            session->setSaleUID(QString::number(member.userId));
            session->setSaleBuid(member.buId);
        } else if (member.identity == 3 && member.buId == ownBuId) {
            session->setIsSalesSupport(true);
        }
    }
    keepLeavingUserOut(*session, askedAt);
}

void refreshChatRoomDetail(const QString &sessionId)
{
    const auto fetch = [sessionId] {
        DetailFetch fetched;
        fetched.askedAt = roomListMark();
        fetched.verdict = fetchChatRoomDetail(sessionId, fetched.room);
        fetched.roomOk = fetched.verdict.isAgreed();
        return fetched;
    };
    const auto apply = [sessionId](const DetailFetch &fetched) {
        ChatSession *session = ChatSession::getSession(sessionId);
        if (session && fetched.roomOk)
            applyRoomMembers(session, fetched.room, fetched.askedAt);
    };
    if (!isGuiThread()) {
        // A worker thread that may wait asks the server itself.
        const DetailFetch fetched = fetch();
        callOnGuiThread([apply, fetched] { apply(fetched); });
        return;
    }
    if (ChatSession::getSession(sessionId))
        ReadAnswer::quiet(nullptr, "the members the room showed stay").fetch(fetch, apply, [](const DetailFetch &) {});
}

void loadSessionDetail(const QString &sessionId, bool force, std::function<void()> done,
                       std::function<void(const WriteVerdict &answer)> roomRead)
{
    if (!isGuiThread()) {
        callOnGuiThread([sessionId, force, done, roomRead] { loadSessionDetail(sessionId, force, done, roomRead); });
        return;
    }
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session) {
        runDone(done);
        return;
    }
    // Called inside context operations (a business hook): the stored
    // messages are loaded once the caller has returned, and the details
    // come from the pool.
    if (session->lastMsgDesc().isEmpty() && !session->isLocalMsgLoad()) {
        postToGuiThread([sessionId] {
            ChatSession *stored = ChatSession::getSession(sessionId);
            if (stored && !stored->isLocalMsgLoad())
                contextService()->LoadKXMessages(sessionId);
        });
    }
    const SessionBusiType kind = session->busiType();
    if (kind == SessionPush || (!force && session->isDetailLoad())) {
        runDone(done);
        return;
    }
    QStringList parts; // of a one-to-one chat with a well-formed id
    if ((kind == SessionOrgan || kind == SessionUnion) && !pairOf(sessionId, parts))
        parts.clear();
    // The business group comes from the id: set at once; its name is looked
    // up on the pool (UnionNameLookup).
    if (kind == SessionGroupService) {
        const QStringList groupParts = KXUtils::getRoomIdFromJid(sessionId).split(QLatin1Char('_'), Qt::SkipEmptyParts);
        if (groupParts.size() > 3)
            applyUnion(session, groupParts.at(2));
    }
    if (!parts.isEmpty())
        applyUnion(session, parts.at(1));
    const bool fetchRoom = kind == SessionRoom || kind == SessionGroupRoom || !parts.isEmpty();
    const ChatOwnUser own = IChatShell::current()->myself();
    const auto apply = [sessionId, kind, parts, own, done, roomRead, fetchRoom](const DetailFetch &fetched) {
        if (fetchRoom && roomRead)
            roomRead(fetched.verdict);
        ChatSession *target = ChatSession::getSession(sessionId);
        if (!target) {
            runDone(done);
            return;
        }
        if (fetched.roomOk) {
            if (kind == SessionRoom || kind == SessionGroupRoom)
                applyRoomDetail(target, fetched.room, fetched.askedAt);
            else
                applyRoomMembers(target, fetched.room, fetched.askedAt);
        }
        // The users the details name are looked up before they are
        // applied: members as they are now, and the pair's parties.
        QStringList buids;
        QList<int> dbIds;
        const QString customer = kind == SessionService ? serviceCustomer(target) : QString();
        if (!customer.isEmpty())
            buids << customer;
        if (!parts.isEmpty()) {
            buids = target->members();
            const int lower = parts.at(4).toInt();
            const int higher = parts.at(5).toInt();
            if (lower == own.id || higher == own.id)
                dbIds = {lower == own.id ? higher : lower};
            else
                dbIds = {lower, higher};
        }
        const auto resolved = [sessionId, parts, own, customer, done] {
            ChatSession *stored = ChatSession::getSession(sessionId);
            if (stored) {
                if (!customer.isEmpty()) {
                    if (KXUser *user = RosterProvider::instance()->knownUser(customer))
                        stored->setExtendInfo(user, customer);
                }
                if (!parts.isEmpty())
                    applyPairDetail(stored, parts, own);
                saveAndMark(stored);
            }
            runDone(done);
        };
        RosterProvider::instance()->resolveUsers(buids, dbIds, LaterAnswer().answer<>(resolved, [] {}));
    };
    // A room whose details could not be read is still filled from what
    // the client knows (the pair's parties from its id); the caller hears
    // of the failure through roomRead.
    ReadAnswer::handedOn([apply](const WriteVerdict &verdict) {
        DetailFetch failed;
        failed.verdict = verdict;
        apply(failed);
    }).fetch(
            [sessionId, fetchRoom] {
                DetailFetch fetched;
                if (fetchRoom) {
                    fetched.askedAt = roomListMark();
                    fetched.verdict = fetchChatRoomDetail(sessionId, fetched.room);
                    fetched.roomOk = fetched.verdict.isAgreed();
                }
                return fetched;
            },
            apply, [](const DetailFetch &) {});
}
