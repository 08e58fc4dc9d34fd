/*
 * Looks up users for the client, by text id or by database id, first in the context and, where
 * that has none fit for use, through the API. A server answer becomes a free-standing user object
 * that touches no context, so it can be built on the pool; filing it then moves to the GUI thread,
 * which adds or updates the context's user, queues the avatar and refreshes the session it was
 * asked for. Context pointers are handed out on the GUI thread only, while copies serve other
 * threads. The context is the shared state: a pointer form files first and then looks the user up
 * again.
 */
#include "business/conversation/RosterProvider.h"

#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/api/records/ChatMemberInfo.h"
#include "business/api/records/SessionUserInfo.h"
#include "business/conversation/ChatSession.h"
#include "business/context/ContextService.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXOssInterface.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"

#include <QLoggingCategory>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcRosterProvider, "rosterprovider")

namespace {

std::once_flag g_RosterProviderOnce;
std::unique_ptr<RosterProvider> g_RosterProviderInstance;

// One place builds the address because downloadAvatar compares it with the one filedUser stored;
// two spellings would make a freshly filed user look changed.
QString avatarUrlOf(int dbId)
{
    return KXBusiUtils::getAvatarUrl(KXBusiUtils::UrlUserLogo, dbId) + QStringLiteral("@100h_100w.png");
}

// The fields both kinds of server record carry under the same names.
template<typename Record>
void fillShared(KXUser &user, const Record &record)
{
    // buId and userId are the two keys the lookups use, so callers that know the asked id write it
    // into the record before it gets here.
    user.setID(record.buId);
    user.setName(record.nickName);
    user.setNick(record.nickName);
    user.setOrgId(QString::number(record.organId));
    user.setOrgName(record.organName);
    user.setOrgsName(record.organAbbr);
    user.setExtID(record.userId);
    user.setStaffName(record.staffName);
    // The record's numbers become flags: any non-zero isMain makes a boss, while mode counts the
    // other way round, 0 being the value that sets the flag.
    user.setIsBoss(record.isMain != 0);
    user.setBelongingtoEnterprise(record.mode == 0);
}

} // namespace

namespace RosterProviderLocal {

// A pointer into the context is the window thread's to have: elsewhere the
// copy forms serve.
bool refusedOffGuiThread(const char *operation, const QVariant &id)
{
    // The id comes as a QVariant so that text ids and database ids share this check.
    if (isGuiThread())
        return false;
    qCWarning(lcRosterProvider).noquote() << operation << "refused off the window thread (the copy form serves there):"
                                          << id.toString();
    // Stops a build with assertions on the spot; without them the caller gets true and returns
    // null, so the warning above is the only trace.
    Q_ASSERT_X(false, operation, "a context user belongs to the window thread");
    return true;
}

// Detaches the result from the context's object, which later updates may change; null becomes
// nullopt, so a failed lookup stays recognisable.
std::optional<KXUser> copyOf(const KXUser *user)
{
    if (!user)
        return std::nullopt;
    KXUser copy;
    copy = *user;
    return copy;
}

// Cuts a sub-user's id down to the id the server is asked for: "1024a7" gives "1024", and "1024"
// has no marker and stays as it is. The first 'a' decides.
QString askedId(const QString &buid)
{
    const int marker = buid.indexOf(QLatin1Char('a'));
    return marker >= 0 ? buid.left(marker) : buid;
}

} // namespace RosterProviderLocal

RosterProvider *RosterProvider::instance()
{
    // Threads that arrive during the first call wait until the object is stored, so pool and GUI
    // thread share one provider.
    std::call_once(g_RosterProviderOnce, [] { g_RosterProviderInstance.reset(createInstance()); });
    return g_RosterProviderInstance.get();
}

RosterProvider *RosterProvider::createInstance()
{
    return new RosterProvider;
}

// Tells a user filled from a server record from a partial one. The null test has to stay first, as
// callers pass lookup results unchecked.
bool RosterProvider::isValid(KXUser *user)
{
    return user && !user->getID().isEmpty() && user->getExtID() >= 1 && !user->getNick().isEmpty()
        && !user->getOrgId().isEmpty() && !user->getOrgsName().isEmpty();
}

// Answers from the context when the user there is complete; otherwise, or with refresh, it asks
// the server within the call, so the GUI thread waits for the reply.
KXUser *RosterProvider::getUser(const QString &buid, const QString &sessionId, bool refresh)
{
    // Tested before the thread check, so an empty id from any thread gives a warning and null
    // instead of the assertion.
    if (buid.isEmpty()) {
        qCWarning(lcRosterProvider).noquote() << "invalid user buid：" << buid;
        return nullptr;
    }
    if (RosterProviderLocal::refusedOffGuiThread("getUser", buid))
        return nullptr;
    KXUser *user = contextService()->GetUser(buid);
    if (isValid(user) && !refresh) {
        if (user->getAvatar().isEmpty())
            downloadAvatar(sessionId, user);
        return user;
    }
    getUserFromApi(RosterProviderLocal::askedId(buid), sessionId);
    // Looked up afresh because filing may just have added the user. After a failed request this
    // still yields an older or incomplete entry if there was one, so a non-null result need not
    // pass isValid.
    user = contextService()->GetUser(buid);
    if (!user)
        qCWarning(lcRosterProvider).noquote() << "获取用户信息失败：" << buid;
    return user;
}

KXUser *RosterProvider::getUserByDbId(int dbId, const QString &sessionId, bool refresh)
{
    if (dbId <= 0) {
        qCWarning(lcRosterProvider).noquote() << "invalid user id：" << dbId;
        return nullptr;
    }
    if (RosterProviderLocal::refusedOffGuiThread("getUserByDbId", dbId))
        return nullptr;
    KXUser *user = getUserFromContext(dbId);
    if (isValid(user) && !refresh) {
        // Called even when an avatar is set, unlike in getUser, so the stored address is compared
        // with the current one each time.
        downloadAvatar(sessionId, user);
        return user;
    }
    getUserFromApiByDBId(dbId, sessionId);
    user = getUserFromContext(dbId);
    if (!user)
        qCWarning(lcRosterProvider).noquote() << "获取用户信息失败：" << dbId;
    return user;
}

std::optional<KXUser> RosterProvider::getUserCopy(const QString &buid, const QString &sessionId, bool refresh)
{
    // An empty id goes to getUser on any thread, since that rejects it before looking at the
    // thread. Past this line the server is asked each time, whatever refresh says, because the
    // context may not be read here.
    if (isGuiThread() || buid.isEmpty())
        return RosterProviderLocal::copyOf(getUser(buid, sessionId, refresh));
    std::optional<KXUser> fetched = fetchUser(RosterProviderLocal::askedId(buid));
    if (!fetched) {
        qCWarning(lcRosterProvider).noquote() << "获取用户信息失败：" << buid;
        return std::nullopt;
    }
    // Filed before the id is changed: for "1024a7" the context gets "1024", and only the returned
    // copy carries "1024a7".
    fileUser(*fetched, sessionId);
    // A sub-user is the same person under its own id.
    fetched->setID(buid);
    return fetched;
}

std::optional<KXUser> RosterProvider::getUserCopyByDbId(int dbId, const QString &sessionId, bool refresh)
{
    if (isGuiThread() || dbId <= 0)
        return RosterProviderLocal::copyOf(getUserByDbId(dbId, sessionId, refresh));
    std::optional<KXUser> fetched = fetchUserByDbId(dbId);
    if (!fetched) {
        qCWarning(lcRosterProvider).noquote() << "获取用户信息失败：" << dbId;
        return std::nullopt;
    }
    fileUser(*fetched, sessionId);
    return fetched;
}

// Null here means "not yet", not "unknown": the request runs on the pool and its user arrives by
// being filed in the context. With refresh, null comes back even for a user already there.
KXUser *RosterProvider::getUserAsync(int dbId, const QString &sessionId, bool refresh)
{
    if (dbId < 1) {
        qCWarning(lcRosterProvider).noquote() << "invalid user id：" << dbId;
        return nullptr;
    }
    // Off the GUI thread the context is not read, so such a call goes straight to the pool.
    KXUser *user = isGuiThread() ? getUserFromContext(dbId) : nullptr;
    if (user && !refresh) {
        if (user->getAvatar().isEmpty())
            downloadAvatar(sessionId, user);
        return user;
    }
    runOnPool([this, dbId, sessionId] { getUserFromApiByDBId(dbId, sessionId); });
    return nullptr;
}

KXUser *RosterProvider::getUserAsync(const QString &buid, const QString &sessionId, bool refresh)
{
    if (buid.isEmpty()) {
        qCWarning(lcRosterProvider).noquote() << "invalid user buid：" << buid;
        return nullptr;
    }
    KXUser *user = isGuiThread() ? contextService()->GetUser(buid) : nullptr;
    // Any entry found will do here, even one isValid would turn down, which getUser would fetch
    // again.
    if (user && !refresh) {
        downloadAvatar(sessionId, user);
        return user;
    }
    runOnPool([this, buid, sessionId] { getUserFromApi(buid, sessionId); });
    return nullptr;
}

// Walks all users, as this search is by database id, and returns the first match. Callers reject
// ids below 1 beforehand, the range isValid does not accept.
KXUser *RosterProvider::getUserFromContext(int dbId)
{
    for (KXUser *user : contextService()->getUsers()) {
        if (user && user->getExtID() == dbId)
            return user;
    }
    return nullptr;
}

void RosterProvider::getUserFromApiByDBId(int dbId, const QString &sessionId)
{
    if (std::optional<KXUser> user = fetchUserByDbId(dbId))
        fileUser(*user, sessionId);
}

// Runs on the GUI thread for getUser and on the pool for getUserAsync; fileUser does the change of
// thread. A failed request files nothing and leaves the context as it was.
void RosterProvider::getUserFromApi(const QString &buid, const QString &sessionId)
{
    if (std::optional<KXUser> user = fetchUser(buid))
        fileUser(*user, sessionId);
}

std::optional<KXUser> RosterProvider::fetchUserByDbId(int dbId)
{
    ApiResponse<SessionUserInfo> reply;
    ApiService::instance()->getUserInfo(dbId, &reply);
    if (!reply.isSuccess())
        return std::nullopt;
    SessionUserInfo info = reply.getBody();
    // The asked id replaces whatever the answer carried, so that getUserFromContext(dbId) finds
    // the user once filed.
    info.userId = dbId;
    return filedUser(info);
}

std::optional<KXUser> RosterProvider::fetchUser(const QString &buid)
{
    ApiResponse<SessionUserInfo> reply;
    ApiService::instance()->getUserInfo(buid, &reply);
    if (!reply.isSuccess())
        return std::nullopt;
    SessionUserInfo info = reply.getBody();
    // Same rule for the text id: the user is filed under the id that was asked for, while the
    // database id, and with it the avatar, comes from the answer.
    info.buId = buid;
    return filedUser(info);
}

// Context only, no request: null tells the caller that a fetch is needed, for an incomplete user
// as well as for a missing one.
KXUser *RosterProvider::knownUser(const QString &buid)
{
    KXUser *user = buid.isEmpty() ? nullptr : contextService()->GetUser(buid);
    return isValid(user) ? user : nullptr;
}

KXUser *RosterProvider::knownUserByDbId(int dbId)
{
    KXUser *user = dbId > 0 ? getUserFromContext(dbId) : nullptr;
    return isValid(user) ? user : nullptr;
}

// Gathered in one walk, so a caller with many ids need not search the whole context for each.
QSet<int> RosterProvider::knownDbIds()
{
    QSet<int> known;
    for (KXUser *user : contextService()->getUsers()) {
        if (isValid(user))
            known.insert(user->getExtID());
    }
    return known;
}

void RosterProvider::resolveUsers(const QStringList &buids, const QList<int> &dbIds, std::function<void()> done,
                                  bool toldByCaller)
{
    // Keeps each unknown id once: "", "7", "7", "9" with "9" known leaves just "7". This reads the
    // context, so it has to happen before the work goes to the pool.
    QStringList missing;
    for (const QString &buid : buids) {
        if (!buid.isEmpty() && !knownUser(buid) && !missing.contains(buid))
            missing << buid;
    }
    QList<int> missingIds;
    for (int dbId : dbIds) {
        if (dbId > 0 && !knownUserByDbId(dbId) && !missingIds.contains(dbId))
            missingIds << dbId;
    }
    // With nothing to fetch, done runs inside this call; otherwise it runs later. Callers must
    // cope with both.
    if (missing.isEmpty() && missingIds.isEmpty()) {
        if (done)
            done();
        return;
    }
    // Filing the users and the caller's continuation run whatever became of
    // the window that asked; the caller finds who is still unknown.
    fetchThenApply(
            [missing, missingIds, toldByCaller] {
                // Held in an optional outside the loops: it opens only on toldByCaller and then
                // lasts until the last fetch has ended.
                std::optional<ApiResponseReporter::ActionScope> toldThere;
                if (toldByCaller)
                    toldThere.emplace();
                QList<KXUser> fetched;
                for (const QString &buid : missing) {
                    if (std::optional<KXUser> user = fetchUser(RosterProviderLocal::askedId(buid)))
                        fetched << *user;
                    else
                        qCWarning(lcRosterProvider).noquote() << "获取用户信息失败：" << buid;
                }
                for (int dbId : missingIds) {
                    if (std::optional<KXUser> user = fetchUserByDbId(dbId))
                        fetched << *user;
                    else
                        qCWarning(lcRosterProvider).noquote() << "获取用户信息失败：" << dbId;
                }
                return fetched;
            },
            [this, done](const QList<KXUser> &fetched) {
                // All users are filed before done runs, so it sees them together. A failed id is
                // merely absent from the list, and done runs all the same.
                for (const KXUser &user : fetched)
                    fileUser(user, QString());
                if (done)
                    done();
            });
}

void RosterProvider::fillUser(KXUser &user, const SessionUserInfo &info)
{
    fillShared(user, info);
}

void RosterProvider::fillUser(KXUser &user, const ChatMemberInfo &member)
{
    fillShared(user, member);
    // The bound phone serves as both user name and phone; the overload for SessionUserInfo sets
    // neither.
    user.setUserName(member.bindPhone);
    user.setPhone(member.bindPhone);
    user.setStrictSelect(member.strictSelection);
}

KXUser RosterProvider::filedUser(const SessionUserInfo &info)
{
    KXUser filed;
    fillUser(filed, info);
    // The avatar fields go in with the user: the context's object is only
    // written when it is filed.
    filed.setAvatarUrl(avatarUrlOf(filed.getExtID()));
    filed.setAvatar(KXBusiUtils::getAvatarName(KXBusiUtils::AvatarUser, filed.getExtID()));
    return filed;
}

// Shows at once with what is known, and once more after the unknown users were asked for, even if
// some stayed unknown. show must therefore bear running twice.
void RosterProvider::showWithUsers(const QStringList &buids, QObject *guard, std::function<void()> show)
{
    show();
    if (std::all_of(buids.cbegin(), buids.cend(), [this](const QString &id) { return id.isEmpty() || knownUser(id); }))
        return;
    // Showing again is a view effect: only while the guard lives.
    resolveUsers(buids, {}, [answer = LaterAnswer(guard), show] { answer.apply([] {}, show); });
}

void RosterProvider::fileUser(const KXUser &filed, const QString &sessionId)
{
    if (!isGuiThread()) {
        // The posted call carries its own copy, so it does not lean on the caller's object.
        KXUser copy;
        copy = filed;
        callOnGuiThread([this, copy, sessionId] { fileUser(copy, sessionId); });
        return;
    }
    KXUser *user = contextService()->GetUser(filed.getID());
    if (user)
        contextService()->OnUpdateUser(filed);
    else
        user = contextService()->OnAddUser(filed);
    // Accepts the null that a failed add would leave; the test below then keeps the session part
    // from using it.
    downloadAvatar(sessionId, user);
    if (sessionId.isEmpty() || !user)
        return;
    // Only a lookup made for a session gets here; resolveUsers passes an empty id and so changes
    // no session.
    if (ChatSession *session = ChatSession::getSession(sessionId)) {
        session->setExtendInfo(user, QString());
        contextService()->OnUpdateSession(*session, KXSessionUpdate::NameEvent);
    }
}

void RosterProvider::updateUser(const ChatMemberInfo &member)
{
    if (!isGuiThread()) {
        callOnGuiThread([this, member] { updateUser(member); });
        return;
    }
    KXUser filed;
    if (KXUser *known = contextService()->GetUser(member.buId)) {
        // Starts from the known user, so that fields a member record lacks, such as the avatar,
        // survive the update.
        filed = *known;
        fillUser(filed, member);
        contextService()->OnUpdateUser(filed);
        return;
    }
    fillUser(filed, member);
    contextService()->OnAddUser(filed);
}

void RosterProvider::downloadAvatar(const QString &sessionId, KXUser *user)
{
    if (!user)
        return;
    const int dbId = user->getExtID();
    KXFileInfo file;
    file.m_msgId = sessionId;
    file.m_url = avatarUrlOf(dbId);
    file.setFile(KXBusiUtils::getAvatarName(KXBusiUtils::AvatarUser, dbId));
    // The context is written only on a difference, through a changed copy handed to OnUpdateUser
    // rather than through the pointer. The download below is queued either way.
    if (user->getAvatarUrl() != file.m_url || user->getAvatar() != file.m_localPath) {
        KXUser changed;
        changed = *user;
        changed.setAvatarUrl(file.m_url);
        changed.setAvatar(file.m_localPath);
        contextService()->OnUpdateUser(changed);
    }
    KXOssInterface::GetInstance()->AddTask(file, TaskDownload, TaskPriorNormal);
}
