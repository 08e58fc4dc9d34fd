#include "business/cef3/JsRoomOperations.h"

#include "business/api/ApiService.h"
#include "business/cef3/JsOperations.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionOperations.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/context/ContextService.h"
#include "business/conversation/RosterProvider.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/IKXCodec.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcRoomOperations, "kx.business.cef3")

const QString kJsRoomOperationsErrorTitle = QStringLiteral("错误提示");
const QString kBusiness = QStringLiteral("business");

std::mutex g_waitsMutex;
JsRoomOperations::Waits g_waits;

JsRoomOperations::Waits waits()
{
    std::lock_guard<std::mutex> lock(g_waitsMutex);
    return g_waits;
}

std::shared_ptr<IImAccountService> imAccount()
{
    return KXPlatform::instance()->getImAccountService();
}

// On the table's worker, which may wait for the GUI thread (never the other
// way round): what take returns there, where the context's objects live;
// empty when the GUI thread did not answer in time.
template<typename T>
std::optional<T> takenOnGuiThread(std::function<T()> take)
{
    auto taken = std::make_shared<std::promise<std::optional<T>>>();
    std::future<std::optional<T>> copied = taken->get_future();
    callOnGuiThread([take, taken] { taken->set_value(take()); });
    if (copied.wait_for(std::chrono::milliseconds(waits().userCopyWaitMs)) != std::future_status::ready)
        return std::nullopt;
    return copied.get();
}

QString ownId()
{
    return takenOnGuiThread<QString>([] {
               KXUser *self = contextService()->GetMySelf();
               return self ? self->getID() : QString();
           }).value_or(QString());
}

// A copy of the room the context holds, without its messages.
std::optional<ChatSession> sessionValue(const QString &address)
{
    return takenOnGuiThread<std::optional<ChatSession>>([address]() -> std::optional<ChatSession> {
               ChatSession *session = ChatSession::getSession(address);
               if (!session)
                   return std::nullopt;
               ChatSession copy;
               copy.copyWithoutMessages(*session);
               return copy;
           }).value_or(std::nullopt);
}

QString roomAddress(const QString &roomId)
{
    return KXUtils::getRoomJid(roomId, KXConfiger::instance()->getMucDomain());
}

// The room address of the page's "roomId"; empty, after reporting
// missingText, when the page gave none.
QString roomOf(JsOperations &table, const QVariantMap &params, KXBrowserFrame *parent, const QString &missingText)
{
    const QString roomId = params.value(QStringLiteral("roomId")).toString();
    if (roomId.isEmpty()) {
        table.showError(parent, kJsRoomOperationsErrorTitle, missingText);
        return QString();
    }
    return roomAddress(roomId);
}

// Rooms the pages make are rooms of a known kind.
bool hasRoomKind(JsOperations &table, const QString &address)
{
    if (ChatSession::busiTypeOf(address) != SessionPlain)
        return true;
    table.showError(nullptr, kJsRoomOperationsErrorTitle, QStringLiteral("php 创建会话参数roomId:%1不合理").arg(address));
    return false;
}

// On the table's worker, which may wait for the GUI thread (never the other
// way round): a copy of the user the context holds, taken there, else the
// server's record, which is then filed into the context. Empty when neither
// has the user or the GUI thread did not answer in time.
std::optional<KXUser> userValue(std::function<KXUser *()> known, std::function<std::optional<KXUser>()> fetch)
{
    const std::optional<std::optional<KXUser>> copy =
            takenOnGuiThread<std::optional<KXUser>>([known]() -> std::optional<KXUser> {
                KXUser *user = known();
                if (!user)
                    return std::nullopt;
                KXUser value;
                value.copy(*user);
                return value;
            });
    if (!copy)
        return std::nullopt;
    if (*copy)
        return *copy;
    std::optional<KXUser> fetched = fetch();
    if (fetched)
        RosterProvider::instance()->fileUser(*fetched, QString());
    return fetched;
}

std::optional<KXUser> userByDbId(int dbId)
{
    return userValue([dbId] { return RosterProvider::instance()->knownUserByDbId(dbId); },
                     [dbId] { return RosterProvider::fetchUserByDbId(dbId); });
}

std::optional<KXUser> userById(const QString &id)
{
    const int marker = id.indexOf(QLatin1Char('a'));
    const QString fetchedId = marker >= 0 ? id.left(marker) : id;
    return userValue([id] { return RosterProvider::instance()->knownUser(id); },
                     [fetchedId] { return RosterProvider::fetchUser(fetchedId); });
}

// The page's own keys that a room keeps; everything else the page sends
// stays out of the session, whose other fields the client fills itself.
QVariantMap storedParams(const JsOperations &table, const QVariantMap &params)
{
    QVariantMap kept;
    const QVariantMap candidates = table.extensionParams(params);
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (JsRoomOperations::storedKeys().contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

void storeParams(ChatSession *session, const QVariantMap &kept)
{
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        session->setExtendParam(it.key(), it.value(), kBusiness);
}

// A session of the context is written on the GUI thread, after whatever
// the server's answers queued there before.
void editOnGuiThread(const QString &sessionId, std::function<void(ChatSession *)> edit)
{
    callOnGuiThread([sessionId, edit] {
        if (ChatSession *session = ChatSession::getSession(sessionId))
            edit(session);
    });
}

// Adds members to a context session (a copy taken on the GUI thread), so
// that the IM account sees them (event 20, saved).
void addMembers(const ChatSession &session, const QStringList &members)
{
    ChatSession changed;
    changed.copyWithoutMessages(session);
    for (const QString &member : members)
        changed.addUser(member);
    contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
    // The server's member list, when a refresh queued one, replaces the
    // local one on the GUI thread: the new members go in again after it.
    editOnGuiThread(session.getID(), [members](ChatSession *stored) {
        for (const QString &member : members)
            stored->addUser(member);
    });
}

void showSession(const QString &sessionId)
{
    KXEventMessage message;
    message.setID(sessionId);
    IChatShell::current()->notifyUIEvent(IChatShell::ShowSession, message);
}

void sendNotice(const QString &address, NoticeMessage notice)
{
    if (std::shared_ptr<IImAccountService> im = imAccount())
        im->SendIMMessage(address, notice);
}

NoticeMessage roomNotice(const QString &address)
{
    NoticeMessage notice;
    notice.setID(address + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownId());
    notice.setSessionId(address);
    return notice;
}

QString joinText(const QStringList &added)
{
    QString text;
    for (const QString &id : added) {
        if (std::optional<KXUser> user = userById(id))
            text += QStringLiteral("%1-%2、").arg(user->getNick(), user->getOrgsName());
    }
    text.chop(1);
    return text + QStringLiteral(" 加入聊天");
}

// A new room's members as the server knows them, for the join notice.
void addServerMembers(ChatSession &session, const QString &address)
{
    ApiResponse<ChatRoomDetail> reply;
    reply.setIgnoreErrors(true);
    ApiService::instance()->getChatRoomDetail(address, 0, &reply);
    if (!reply.isSuccess())
        return;
    for (const ChatMemberInfo &member : reply.getBody().list) {
        if (member.isDomains != 0)
            session.addAdmin(member.buId);
        else
            session.addUser(member.buId);
    }
}

void loadDetailLater(const QString &address)
{
    const int delayMs = waits().detailDelayMs;
    // Waited on the pool; the load itself runs from the GUI thread.
    runOnPool([address, delayMs] {
        QThread::msleep(ulong(delayMs));
        callOnGuiThread([address] {
            // The room may have left the context while its details loaded.
            loadSessionDetail(address, true, LaterAnswer().answer<>([address] {
                if (ChatSession *session = ChatSession::getSession(address))
                    contextService()->OnUpdateSession(*session, KXSessionUpdate::MembersEvent);
            }, [] {}));
        });
    });
}

} // namespace

namespace JsRoomOperationsLocal {

// Takes members out of a context session again (event 20, saved).
void removeMembers(const QString &sessionId, const QStringList &members)
{
    editOnGuiThread(sessionId, [members](ChatSession *stored) {
        ChatSession changed;
        changed.copyWithoutMessages(*stored);
        for (const QString &member : members)
            changed.removeUser(member);
        contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
    });
}

} // namespace JsRoomOperationsLocal

void JsRoomOperations::setWaits(const Waits &newWaits)
{
    std::lock_guard<std::mutex> lock(g_waitsMutex);
    g_waits = newWaits;
}

const QStringList &JsRoomOperations::storedKeys()
{
    static const QStringList keys{QStringLiteral("unionId"), QStringLiteral("unionName"),
                                  QStringLiteral("reqUniqNo"), QStringLiteral("quoUniqNo")};
    return keys;
}

JsRoomOperations::UserRef JsRoomOperations::parseUserRef(const QString &text)
{
    UserRef ref;
    const int at = text.indexOf(QLatin1Char('a'));
    if (at > 0) {
        ref.dbId = text.left(at).toInt();
        ref.suffix = text.mid(at);
    } else {
        ref.dbId = text.toInt();
    }
    return ref;
}

QString JsRoomOperations::memberId(const QString &userId, const UserRef &ref)
{
    return userId.contains(QLatin1Char('a')) ? userId : userId + ref.suffix;
}

void JsRoomOperations::joinChatRoom(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    const bool notice = params.value(QStringLiteral("notice")).toInt() >= 1;
    QStringList members;
    std::optional<KXUser> user;
    QString userMember;

    const UserRef ref = parseUserRef(params.value(QStringLiteral("uid")).toString());
    if (ref.dbId > 0) {
        user = userByDbId(ref.dbId);
        if (!user) {
            qCWarning(lcRoomOperations).noquote() << "加入聊天室失败: 不合理的参数uid " << ref.dbId;
            table.showError(browser, kJsRoomOperationsErrorTitle, QStringLiteral("加入聊天室获取失败: 不合理的参数uid %1").arg(ref.dbId));
            return;
        }
        userMember = memberId(user->getID(), ref);
        members << userMember;
    }
    for (const QVariant &entry : params.value(QStringLiteral("buids")).toList()) {
        const QString id = entry.toString();
        if (!userById(id)) {
            qCWarning(lcRoomOperations).noquote() << "加入聊天室失败: 不合理的参数buid " << id;
            table.showError(browser, kJsRoomOperationsErrorTitle, QStringLiteral("加入聊天室失败: 不合理的参数buid ") + id);
            return;
        }
        members << id;
    }
    const QString address = roomOf(table, params, browser, QStringLiteral("加入聊天室获取失败: 缺少参数roomId"));
    if (address.isEmpty() || !hasRoomKind(table, address))
        return;

    const QVariantMap kept = storedParams(table, params);
    QStringList added;
    bool created = false;
    if (sessionValue(address)) {
        refreshChatRoomDetail(address);
        // A room that left the context while its details loaded is not
        // joined again.
        if (const std::optional<ChatSession> session = sessionValue(address)) {
            for (const QString &id : members) {
                if (!session->members().contains(id) && !added.contains(id))
                    added << id;
            }
            editOnGuiThread(address, [kept](ChatSession *stored) { storeParams(stored, kept); });
            if (!added.isEmpty()) {
                addMembers(*session, added);
                // This worker may wait for the IM server; a refusal takes the
                // new members out again, and nobody is announced or shown.
                std::shared_ptr<IImAccountService> im = imAccount();
                if (im && !im->ModifyMembers(address)) {
                    JsRoomOperationsLocal::removeMembers(address, added);
                    qCWarning(lcRoomOperations).noquote()
                            << "加入聊天室失败: the IM server refused the members of" << address;
                    table.showError(browser, kJsRoomOperationsErrorTitle, joinRefusedText());
                    return;
                }
            }
        }
    } else {
        created = true;
        ChatSession fresh;
        fresh.setID(address);
        if (notice)
            addServerMembers(fresh, address);
        const QString own = ownId();
        if (!members.contains(own))
            members << own;
        for (const QString &id : members) {
            if (!fresh.members().contains(id) && !added.contains(id))
                added << id;
            fresh.addUser(id);
        }
        if (user)
            fresh.setExtendInfo(&*user, userMember);
        storeParams(&fresh, kept);
        // The context files its own copy; this one ends here.
        openChatSession(&fresh, true, false);
    }

    // The own user is back by choice: an earlier leave is not sent again.
    if (created || added.contains(ownId()))
        callOnGuiThread([address] { dropPendingLeave(address); });
    if (notice && !added.isEmpty()) {
        QThread::msleep(ulong(waits().noticeDelayMs));
        NoticeMessage message = roomNotice(address);
        message.setSubtype(NoticeMessage::All);
        message.setBusinessType(QStringLiteral("muc_addmember"));
        message.setText(joinText(added));
        sendNotice(address, message);
    }
    if (params.value(QStringLiteral("goto")).toInt() >= 1) {
        showSession(address);
        if (created)
            loadDetailLater(address);
    }
}

void JsRoomOperations::createChatRoom(JsOperations &table, const QVariantMap &params, KXBrowserFrame *)
{
    const QString address = roomOf(table, params, nullptr, QStringLiteral("php 创建会话缺少参数roomId"));
    if (address.isEmpty() || !hasRoomKind(table, address))
        return;
    const UserRef ref = parseUserRef(params.value(QStringLiteral("targetUID")).toString());
    const std::optional<KXUser> user = ref.dbId > 0 ? userByDbId(ref.dbId) : std::nullopt;
    if (!user) {
        table.showError(nullptr, kJsRoomOperationsErrorTitle, QStringLiteral("php 创建会话缺少参数targetUID"));
        return;
    }
    const QString target = memberId(user->getID(), ref);
    const QString ownBuid = IChatShell::current()->myself().buId;
    const QVariantMap kept = storedParams(table, params);

    // Both users join as members; who administers the room is the server's
    // decision, which the room details bring.
    if (sessionValue(address)) {
        refreshChatRoomDetail(address);
        // A room that left the context while its details loaded is not
        // filled again.
        if (const std::optional<ChatSession> session = sessionValue(address)) {
            editOnGuiThread(address, [user = *user, target, kept](ChatSession *stored) {
                stored->setIsHidden(false);
                stored->setExtendInfo(&user, target);
                storeParams(stored, kept);
            });
            QStringList added;
            for (const QString &id : {target, ownBuid}) {
                if (!session->members().contains(id) && !added.contains(id))
                    added << id;
            }
            addMembers(*session, {target, ownBuid});
            // As for a join: a refusal of the IM server takes the new members
            // out again and is told; nothing is shown.
            std::shared_ptr<IImAccountService> im = imAccount();
            if (im && !im->ModifyMembers(address)) {
                JsRoomOperationsLocal::removeMembers(address, added);
                qCWarning(lcRoomOperations).noquote()
                        << "创建会话失败: the IM server refused the members of" << address;
                table.showError(nullptr, kJsRoomOperationsErrorTitle, joinRefusedText());
                return;
            }
            callOnGuiThread([address] {
                if (ChatSession *stored = ChatSession::getSession(address))
                    contextService()->OnUpdateSession(*stored, KXSessionUpdate::Name);
            });
        }
    } else {
        ChatSession fresh;
        fresh.setID(address);
        fresh.setIsHidden(false);
        fresh.setExtendInfo(&*user, target);
        storeParams(&fresh, kept);
        fresh.addUser(target);
        fresh.addUser(ownBuid);
        fresh.setLastTime(KXUtils::getCurrentTimestamp());
        openChatSession(&fresh, true, false);
    }
    if (params.value(QStringLiteral("goto")).toInt() >= 1)
        showSession(address);
}

void JsRoomOperations::quitChatRoom(JsOperations &table, const QVariantMap &params, KXBrowserFrame *)
{
    const QString address = roomOf(table, params, nullptr, QStringLiteral("php 退出聊天室缺少参数roomId"));
    if (address.isEmpty())
        return;
    if (!sessionValue(address)) {
        if (std::shared_ptr<IImAccountService> im = imAccount())
            im->QuitRoom(address);
        return;
    }
    // As the room's panel offers no leave to the room's owner and
    // administrators, whom the room keeps: refused before anything goes.
    const bool runsRoom = takenOnGuiThread<bool>([address] {
                              const ChatSession *session = ChatSession::getSession(address);
                              return session && !mayLeaveRoom(*session);
                          }).value_or(true);
    if (runsRoom) {
        table.showError(nullptr, kJsRoomOperationsErrorTitle,
                        QStringLiteral("php 退出聊天室失败，群主和管理员不能退出聊天室%1").arg(address));
        return;
    }
    NoticeMessage message = roomNotice(address);
    message.setSubtype(NoticeMessage::None);
    message.setBusinessType(QStringLiteral("muc_removemember"));
    message.setLinkNo(ownId());
    sendNotice(address, message);
    // Leaves the room, the local store and the context together (event 25),
    // so that no list keeps showing a room the user has left; the IM room's
    // end of the membership is kept until the room agreed.
    callOnGuiThread([address] {
        keepImLeave(address);
        if (ChatSession *session = ChatSession::getSession(address))
            contextService()->OnDeleteSession(session);
    });
}

void JsRoomOperations::sendChatMessage(JsOperations &table, const QVariantMap &params, KXBrowserFrame *)
{
    const QString address = roomOf(table, params, nullptr, QStringLiteral("php 发送消息缺少参数roomId"));
    if (address.isEmpty())
        return;
    if (!sessionValue(address)) {
        table.showError(nullptr, kJsRoomOperationsErrorTitle, QStringLiteral("php 发送消息失败，会话%1不存在").arg(address));
        return;
    }
    const QVariant msg = params.value(QStringLiteral("msg"));
    QString body = msg.toString();
    if (body.isEmpty() && (msg.type() == QVariant::Map || msg.type() == QVariant::List))
        body = QString::fromUtf8(QJsonDocument::fromVariant(msg).toJson(QJsonDocument::Compact));
    if (body.isEmpty()) {
        table.showError(nullptr, kJsRoomOperationsErrorTitle, QStringLiteral("php 发送消息缺少参数msg"));
        return;
    }
    // The sender is always the own account: a page that names anybody else
    // is refused.
    const QString own = ownId();
    const QString senderId = params.value(QStringLiteral("senderId")).toString();
    if (!senderId.isEmpty() && senderId != own) {
        table.showError(nullptr, kJsRoomOperationsErrorTitle, QStringLiteral("php 发送消息参数senderId不合理"));
        return;
    }

    const QString id = QStringLiteral("%1_%2").arg(address, KXUtils::createObjGuid());
    KXMessage message;
    if (IKXCodec *codec = KXPlatform::instance()->getCodecImpl())
        codec->decode(&message, body);
    // After decoding: the body names its own sender and ids, which a page
    // writes as it likes.
    message.setID(id);
    message.setSessionId(address);
    message.setSenderId(own);
    message.setSendStatus(KXMessage::Sending);
    std::shared_ptr<IImAccountService> im = imAccount();
    if (!im)
        return;
    im->SendIMMessage(address, message);
    // The next operation of the page may look for the message: it waits
    // until the context (asked on the GUI thread) holds it.
    waitForCondition(
            [address, id] {
                return takenOnGuiThread<bool>([address, id] { return contextService()->GetKXMessage(address, id) != nullptr; })
                        .value_or(false);
            },
            waits().sentWaitSecs, 100);
}

void JsRoomOperations::createChatRoomId(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    // Every address is unique by itself (a name from the IM server or a
    // fresh object id), so no pause is needed between two of them.
    int count = params.value(QStringLiteral("count")).toInt();
    if (count == 0)
        count = 1;
    count = qBound(1, count, kMaxRoomIds);
    QVariantList addresses;
    for (int i = 0; i < count; ++i)
        addresses << buildSessionId(0, QString());
    table.answerJson(browser, params.value(QStringLiteral("callback")).toString(), addresses);
}
