/*
 * Fills a conversation with the data its kind calls for. loadSessionDetail() reads what it needs
 * from the session, then fetches on the calling thread: rooms take a server reply, one-to-one
 * kinds combine the numbers in their id with user lookups. Writes go through callOnGuiThread()
 * with the session id rather than a pointer, and each call looks the session up again because it
 * may be gone by then. Saving and marking as loaded is posted last, behind the writes it should
 * include.
 */
#include "business/chat/SessionDetail.h"

#include "business/api/ApiService.h"
#include "business/api/ChatRoomDetail.h"
#include "business/chat/ChatSession.h"
#include "business/chat/IChatShell.h"
#include "business/chat/UnionNameLookup.h"
#include "business/services/GuiThreadCall.h"
#include "business/services/RosterProvider.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcChatDetail, "kx.business.chat.detail")

namespace {

IContextService *sessionDetailContext()
{
    return KXPlatform::instance()->getContextService();
}

// Quiet: a failed request leaves the session as it is.
bool fetchChatRoomDetail(const QString &roomId, ChatRoomDetail &detail)
{
    ApiResponse<ChatRoomDetail> reply;
    reply.setIgnoreErrors(true);
    ApiService::instance()->getChatRoomDetail(roomId, 1, &reply);
    if (!reply.isSuccess())
        return false;
    // Written only on success, so a caller must check the result before using detail.
    detail = reply.getBody();
    return true;
}

// An enterprise user reads "nick-organisation", others just the nick; an unknown user gives an
// empty label.
QString partyLabel(KXUser *user)
{
    if (!user)
        return QString();
    return user->BelongingtoEnterprise() ? QStringLiteral("%1-%2").arg(user->getNick(), user->getOrgsName())
                                         : user->getNick();
}

// part is the group number cut from a session id. "-1" sets the fixed name at once; "12" sets the
// id and starts the name lookup, but only while the session has no union name, so a known name is
// not asked for again. "0" or text that is no number changes nothing.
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
    // This mark makes later unforced calls of loadSessionDetail() return early. It is set even
    // when there is no persistence service to save with.
    session->setDetailLoad(true);
}

// The one-to-one kinds: members and names from the id's numbers.
void loadPairDetail(const QString &sessionId)
{
    const QStringList parts = KXUtils::getRoomIdFromJid(sessionId).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    // Empty parts are skipped before counting. An id such as "a_12_b_c_7_5" passes: group 12 at
    // index 1, users 7 and 5 at indexes 4 and 5.
    if (parts.size() != 6) {
        qCWarning(lcChatDetail).noquote() << "invalid session :" << sessionId;
        return;
    }
    // The group part is captured by value because the call may run after this function has
    // returned.
    callOnGuiThread([sessionId, part = parts.at(1)] {
        if (ChatSession *stored = ChatSession::getSession(sessionId))
            applyUnion(stored, part);
    });
    // Has to come before the admins are added below: applying the reply clears the session's
    // users, which would drop admins added earlier.
    refreshChatRoomDetail(sessionId);
    // The session may have left the context while the room's details loaded,
    // and may leave it during each user lookup below: its members are copied
    // and the session is not touched again here.
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    const QList<QString> members = session->members();
    QList<int> pair = {parts.at(4).toInt(), parts.at(5).toInt()};
    // Sorted so that the lower number comes first whichever way round the id has them: 7 and 5
    // become {5, 7}. The watched-chat branch relies on this order.
    std::sort(pair.begin(), pair.end());

    QStringList admins;
    for (const QString &member : members) {
        KXUser *user = RosterProvider::instance()->getUser(member, QString(), false);
        // Only members whose number is one of the two in the id become admins; a member that
        // cannot be resolved is passed over.
        if (user && pair.contains(user->getExtID()))
            admins << member;
    }
    const ChatOwnUser own = IChatShell::current()->myself();
    if (pair.contains(own.id)) {
        // With 7 and 5 in the id, own id 7 gives 5 and own id 5 gives 7.
        const int other = parts.at(4).toInt() == own.id ? parts.at(5).toInt() : parts.at(4).toInt();
        KXUser *user = RosterProvider::instance()->getUserByDbId(other, QString(), false);
        if (!user)
            qCWarning(lcChatDetail).noquote() << "get user info failed:" << sessionId;
        callOnGuiThread([sessionId, admins, user] {
            ChatSession *stored = ChatSession::getSession(sessionId);
            if (!stored)
                return;
            // Admins are added before the check of the user, so a failed lookup costs only the
            // name and the extended info.
            for (const QString &admin : admins)
                stored->addAdmin(admin);
            if (!user)
                return;
            QString buid = user->getID();
            if (!stored->members().contains(buid)) {
                // The member list may hold a longer form that contains the user's id, for example
                // "u5@x" for "u5". The form from the list is then passed on; without a match the
                // plain id stays.
                const auto found = std::find_if(stored->members().cbegin(), stored->members().cend(),
                                                [&buid](const QString &m) { return m.contains(buid); });
                if (found != stored->members().cend())
                    buid = *found;
            }
            stored->setExtendInfo(user, buid);
            stored->setName(partyLabel(user));
        });
        return;
    }
    // Reached when the own user is neither of the two. A failed lookup is only logged: that party
    // goes on with an empty label, avatar and organisation.
    KXUser *lower = RosterProvider::instance()->getUserByDbId(pair.at(0), QString(), false);
    KXUser *higher = RosterProvider::instance()->getUserByDbId(pair.at(1), QString(), false);
    if (!lower || !higher)
        qCWarning(lcChatDetail).noquote() << "get user info failed:" << sessionId;
    callOnGuiThread([sessionId, admins, lower, higher, own] {
        ChatSession *stored = ChatSession::getSession(sessionId);
        if (!stored)
            return;
        for (const QString &admin : admins)
            stored->addAdmin(admin);
        nameWatchedChat(stored, partyLabel(lower), lower ? lower->getAvatar() : QString(),
                        lower ? lower->getOrgId() : QString(), partyLabel(higher),
                        higher ? higher->getAvatar() : QString(), higher ? higher->getOrgId() : QString(),
                        QString::number(own.organId));
    });
}

} // namespace

void nameWatchedChat(ChatSession *session, const QString &lowerLabel, const QString &lowerAvatar,
                     const QString &lowerOrgan, const QString &higherLabel, const QString &higherAvatar,
                     const QString &higherOrgan, const QString &ownOrgan)
{
    // With A the lower party, B the higher and own organisation 20: organisations 10 and 20 give
    // "A、B", while 20 and 20, 20 and 10, or 10 and 30 give "B、A". The avatars follow the same
    // order, so pictures and names stay matched.
    if (lowerOrgan != ownOrgan && higherOrgan == ownOrgan) {
        session->setName(QStringLiteral("%1、%2").arg(lowerLabel, higherLabel));
        session->setAvatar(QStringLiteral("%1;%2").arg(lowerAvatar, higherAvatar));
    } else {
        session->setName(QStringLiteral("%1、%2").arg(higherLabel, lowerLabel));
        session->setAvatar(QStringLiteral("%1;%2").arg(higherAvatar, lowerAvatar));
    }
}

void applyRoomDetail(ChatSession *session, const ChatRoomDetail &detail)
{
    session->setOwner(detail.info.domains);
    session->setName(detail.info.title);
    session->setUnionName(detail.info.grpAbbr);
    session->setUnionId(QString::number(detail.info.grpId));
    // Cleared before the loop, so that members no longer in the reply do not stay.
    session->clearUsers();
    KXUser *self = sessionDetailContext()->GetMySelf();
    QString avatars;
    for (int i = 0; i < detail.list.size(); ++i) {
        const ChatMemberInfo &member = detail.list.at(i);
        // The roster takes the member's data before the context is asked for the user; the result
        // can still be null and is checked at each use.
        RosterProvider::instance()->updateUser(member);
        KXUser *user = sessionDetailContext()->GetUser(member.buId);
        if (member.isDomains != 0) {
            session->addAdmin(member.buId);
            // The other side's user id comes from an admin of a foreign organisation. If there are
            // several, the last one in the list wins.
            if (user && self && user->getOrgId() != self->getOrgId())
                session->setUserDBId(QString::number(member.userId));
        } else {
            session->addUser(member.buId);
        }
        // Counts list positions, not users found: if one of the first two is unknown, the third
        // does not take its place. Two known users give "a;b;".
        if (i < 2 && user)
            avatars += user->getAvatar() + QLatin1Char(';');
    }
    session->setAvatar(avatars);
}

// Unlike applyRoomDetail(), this leaves title, owner, business group and avatar alone, so
// loadPairDetail() can use it for chats that are named after their users.
void applyRoomMembers(ChatSession *session, const ChatRoomDetail &detail)
{
    session->clearUsers();
    session->setDutyMap(detail.dutyMap);
    session->setSelf(detail.info.self);
    const QString ownBuId = IChatShell::current()->myself().buId;
    for (const ChatMemberInfo &member : detail.list) {
        RosterProvider::instance()->updateUser(member);
        if (member.isDomains != 0)
            session->addAdmin(member.buId);
        else
            session->addUser(member.buId);
        // Identity 1 fills the Recv fields and 2 the Sale fields, a later member overwriting an
        // earlier one. Identity 3 matters only when that member is the own user.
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
}

void refreshChatRoomDetail(const QString &sessionId)
{
    // Spares the request for a session the context does not have. The call below checks again, as
    // the session may leave during the request.
    if (!ChatSession::getSession(sessionId))
        return;
    ChatRoomDetail detail;
    if (!fetchChatRoomDetail(sessionId, detail))
        return;
    callOnGuiThread([sessionId, detail] {
        if (ChatSession *session = ChatSession::getSession(sessionId))
            applyRoomMembers(session, detail);
    });
}

void loadSessionDetail(const QString &sessionId, bool force)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    // Off the GUI thread the session can leave the context (and be freed)
    // during any request or lookup below: what is needed of it is read now,
    // and later writes look it up again on the GUI thread.
    const bool loadMessages = session->lastMsgDesc().isEmpty() && !session->isLocalMsgLoad();
    const SessionBusiType kind = session->busiType();
    const bool loaded = session->isDetailLoad();
    const QList<QString> members = session->members();
    // Done before the early return, so push sessions and those with details already loaded still
    // get their messages.
    if (loadMessages)
        sessionDetailContext()->LoadKXMessages(sessionId);
    // force does not reach push sessions: they are neither saved nor marked here.
    if (kind == SessionPush || (!force && loaded))
        return;
    IChatShell *shell = IChatShell::current();
    switch (kind) {
    case SessionService:
        if (shell->isServiceStaff()) {
            const QString own = shell->myself().buId;
            for (const QString &member : members) {
                if (member == own)
                    continue;
                KXUser *user = RosterProvider::instance()->getUser(member, QString(), false);
                if (user) {
                    callOnGuiThread([sessionId, user, member] {
                        if (ChatSession *stored = ChatSession::getSession(sessionId))
                            stored->setExtendInfo(user, member);
                    });
                }
                // Leaves the loop, not the switch: only the first member other than the own user
                // is looked up, even if that lookup fails.
                break;
            }
        }
        break;
    case SessionRoom:
    case SessionGroupRoom: {
        ChatRoomDetail detail;
        // A failed request skips only the applying; the session is still saved and marked as
        // loaded below.
        if (fetchChatRoomDetail(sessionId, detail)) {
            callOnGuiThread([sessionId, detail] {
                if (ChatSession *stored = ChatSession::getSession(sessionId))
                    applyRoomDetail(stored, detail);
            });
        }
        break;
    }
    case SessionGroupService: {
        const QStringList parts = KXUtils::getRoomIdFromJid(sessionId).split(QLatin1Char('_'), Qt::SkipEmptyParts);
        // Here the group number is the third part, not the second as in the one-to-one ids:
        // "a_b_12_c" gives 12. Ids of three parts or fewer are left alone.
        if (parts.size() > 3) {
            callOnGuiThread([sessionId, part = parts.at(2)] {
                if (ChatSession *stored = ChatSession::getSession(sessionId))
                    applyUnion(stored, part);
            });
        }
        break;
    }
    case SessionOrgan:
    case SessionUnion:
        loadPairDetail(sessionId);
        break;
    case SessionPlain:
    case SessionPush:
        break;
    }
    // Runs for every kind that gets past the early return, also after a failed request or a
    // malformed id. The next attempt then needs force.
    callOnGuiThread([sessionId] {
        if (ChatSession *stored = ChatSession::getSession(sessionId))
            saveAndMark(stored);
    });
}
