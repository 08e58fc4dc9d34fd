/*
 * Wraps the inherited parameter map in typed accessors for a user's data and manages sub-users,
 * which are further identities of the same user. A sub-user is built on its parent's parameter
 * map, so a value set through either is seen by both; only the id is its own, kept outside the
 * map. addSub() creates sub-users and gives them to a process-wide pool, so a KXUser holds plain
 * pointers to them and deletes none.
 */
#include "platform/core/KXUser.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

const QString kBusiness = QStringLiteral("business");

// Keeps every sub-user until the process exits, so that the plain pointers
// handed out by addSub() never dangle and nothing is reported as leaked.
class SubUserPool
{
public:
    // The pointer is read back while the lock is still held, because another thread's push_back()
    // would make back() a different user. When the vector grows it moves only the owning pointers,
    // so the users themselves keep their addresses.
    KXUser *adopt(std::unique_ptr<KXUser> user)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_users.push_back(std::move(user));
        return m_users.back().get();
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<KXUser>> m_users;
};

// The static is built on the first call, and the language guarantees that this happens once even
// when several threads arrive together.
SubUserPool &subUserPool()
{
    static SubUserPool pool;
    return pool;
}

} // namespace

KXUser::KXUser()
    : ValueObject(0)
{
}

// Builds a sub-user on the map of an existing user. The m_isSub mark is what keeps setID() from
// writing into that shared map later.
KXUser::KXUser(SharedParams params)
    : ValueObject(std::move(params), 0)
    , m_isSub(true)
{
}

KXUser::~KXUser() = default;

// Copies the sub-user pointers, not the sub-users: afterwards both users list the same objects,
// which neither of them deletes.
KXUser &KXUser::operator=(const KXUser &other)
{
    ValueObject::operator=(other);
    m_subs = other.m_subs;
    m_isSub = other.m_isSub;
    return *this;
}

// Returns the sub-user whose id is this user's id plus the suffix, making it on the first request.
// For the id "u1" and the suffix "_2" the first call creates "u1_2", and a second call returns the
// same object instead of adding a duplicate.
KXUser *KXUser::addSub(const QString &suffix)
{
    const QString subId = getID() + suffix;
    if (KXUser *existing = getSub(subId))
        return existing;
    KXUser *sub = subUserPool().adopt(std::unique_ptr<KXUser>(new KXUser(sharedParams())));
    // The map is this user's: its "id" parameter must stay ours.
    sub->setCachedID(subId);
    m_subs.append(sub);
    return sub;
}

// Searches the direct sub-users by their present id, so one renamed with setID() is found under
// its new id only. Gives null when none matches.
KXUser *KXUser::getSub(const QString &id) const
{
    for (KXUser *sub : m_subs) {
        if (sub->getID() == id)
            return sub;
    }
    return nullptr;
}

// A sub-user changes only its cached id. Writing the "id" parameter, as the base class version
// does for an ordinary user, would rename the parent through the shared map.
void KXUser::setID(QString id)
{
    if (m_isSub)
        setCachedID(id);
    else
        ValueObject::setID(id);
}

// The accessors from here on store nothing in the object itself: the string key is the only link
// between a setter and its getter, so both must change together. On a sub-user they read and write
// the parent's values.
void KXUser::setUserName(const QString &name) { setParam(QStringLiteral("username"), name); }
QString KXUser::getUserName() const { return getParam(QStringLiteral("username")).toString(); }
void KXUser::setAddr(const QString &address) { setParam(QStringLiteral("address"), address); }
QString KXUser::getAddr() const { return getParam(QStringLiteral("address")).toString(); }
void KXUser::setEmail(const QString &email) { setParam(QStringLiteral("email"), email); }
QString KXUser::getEmail() const { return getParam(QStringLiteral("email")).toString(); }
void KXUser::setExtID(int id) { setExtendParam(QStringLiteral("userId"), id, kBusiness); }
// A value that is not a number converts to 0, so 0 cannot be told apart from an unusable id.
int KXUser::getExtID() const { return getExtendParam(QStringLiteral("userId"), kBusiness).toInt(); }
void KXUser::setNick(const QString &nick) { setExtendParam(QStringLiteral("nick"), nick, kBusiness); }
QString KXUser::getNick() const { return getExtendParam(QStringLiteral("nick"), kBusiness).toString(); }

void KXUser::setStaffName(const QString &name)
{
    setExtendParam(QStringLiteral("staffName"), name, kBusiness);
}

QString KXUser::getStaffName() const
{
    return getExtendParam(QStringLiteral("staffName"), kBusiness).toString();
}

// The local path and the URL of the avatar are separate parameters; setting one does not update or
// clear the other.
void KXUser::setAvatar(const QString &localPath) { setParam(QStringLiteral("avatar_local"), localPath); }
QString KXUser::getAvatar() const { return getParam(QStringLiteral("avatar_local")).toString(); }
void KXUser::setAvatarUrl(const QString &url) { setParam(QStringLiteral("avatar_url"), url); }
QString KXUser::getAvatarUrl() const { return getParam(QStringLiteral("avatar_url")).toString(); }
void KXUser::setPhone(const QString &phone) { setParam(QStringLiteral("phone"), phone); }
QString KXUser::getPhone() const { return getParam(QStringLiteral("phone")).toString(); }
// The value is kept under the key "gender", whatever the method's name suggests.
void KXUser::setGeo(const QString &gender) { setParam(QStringLiteral("gender"), gender); }
QString KXUser::getGeo() const { return getParam(QStringLiteral("gender")).toString(); }
void KXUser::setOrgId(const QString &id) { setParam(QStringLiteral("org_id"), id); }
QString KXUser::getOrgId() const { return getParam(QStringLiteral("org_id")).toString(); }
void KXUser::setOrgName(const QString &name) { setParam(QStringLiteral("org_name"), name); }
QString KXUser::getOrgName() const { return getParam(QStringLiteral("org_name")).toString(); }
void KXUser::setOrgsName(const QString &shortName) { setParam(QStringLiteral("org_short_name"), shortName); }
QString KXUser::getOrgsName() const { return getParam(QStringLiteral("org_short_name")).toString(); }
void KXUser::setFriend(bool isFriend) { setParam(QStringLiteral("is_friend"), isFriend); }
bool KXUser::getFriend() const { return getParam(QStringLiteral("is_friend")).toBool(); }
// The PC, phone and general presence flags are three independent parameters. None is derived from
// the others, so whoever changes one must also set the general flag where it should follow.
void KXUser::setPCStatus(bool online) { setParam(QStringLiteral("presence_tavo"), online); }
bool KXUser::getPCStatus() const { return getParam(QStringLiteral("presence_tavo")).toBool(); }
void KXUser::setPhoneStatus(bool online) { setParam(QStringLiteral("presence_mobile"), online); }
bool KXUser::getPhoneStatus() const { return getParam(QStringLiteral("presence_mobile")).toBool(); }
void KXUser::setStatus(bool online) { setParam(QStringLiteral("presence"), online); }
bool KXUser::getStatus() const { return getParam(QStringLiteral("presence")).toBool(); }

void KXUser::setStatusSdec(QString description)
{
    setParam(QStringLiteral("status_describe"), description);
}

QString KXUser::getStatusSdec() const
{
    return getParam(QStringLiteral("status_describe")).toString();
}

void KXUser::setIsBoss(bool isBoss) { setExtendParam(QStringLiteral("isBoss"), isBoss, kBusiness); }
bool KXUser::getIsBoss() const { return getExtendParam(QStringLiteral("isBoss"), kBusiness).toBool(); }

// Kept as an int, not a bool as its neighbours are, so values other than 0 and 1 survive.
void KXUser::setStrictSelect(int value)
{
    setExtendParam(QStringLiteral("StrictSelect"), value, kBusiness);
}

int KXUser::getStrictSelect() const
{
    return getExtendParam(QStringLiteral("StrictSelect"), kBusiness).toInt();
}

void KXUser::setBelongingtoEnterprise(bool belongs)
{
    setExtendParam(QStringLiteral("BelongingtoEnterprise"), belongs, kBusiness);
}

bool KXUser::BelongingtoEnterprise() const
{
    return getExtendParam(QStringLiteral("BelongingtoEnterprise"), kBusiness).toBool();
}

void KXUser::setIsManager(bool isManager)
{
    setExtendParam(QStringLiteral("isManager"), isManager, kBusiness);
}

// Reads what setIsManager() stored; the two names are spelled differently, but the key is the
// same.
bool KXUser::getIsMamager() const
{
    return getExtendParam(QStringLiteral("isManager"), kBusiness).toBool();
}
