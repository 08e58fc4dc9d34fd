/*
 * Keeps the process-wide session data in one Store, which the static accessors of DataContext read
 * and write. The own user and the access token go through a shared lock: readers share it and get
 * copies, writers hold it alone. The other fields are touched without a lock and rely on the
 * thread rules in the header. Some getters return references into the Store, so callers can change
 * it without a setter.
 */
#include "business/context/DataContext.h"

#include "platform/services/KXConfiger.h"

#include <mutex>
#include <shared_mutex>

namespace {

struct Store
{
    // Guards userInfo and accessToken only. A standard lock rather than Qt's:
    // the thread sanitizer sees its ordering.
    std::shared_mutex sessionLock;
    UserInfo userInfo;
    QString accessToken;

    // From here on no field is covered by sessionLock.
    LoginRespBody loginResp;
    OrganInfo myOrganInfo;
    QList<OrganEmployeeInfo> colleagues;
    KXUser *boss = nullptr;
    QMap<int, OrganGroups> groups;
    QMap<int, BusinessGroupInfo> businessGroups;
    QList<SensitiveWord> sensitiveWords;
    LatestNews latestNews;
    TRV_ORGANIZE_SCOPE organType = TRV_ORGANIZE_SCOPE_NONE;
    ServiceOrganInfo stickOrgan;
    bool zib = false;
    bool pap = false;
    bool serviceStaff = false;
    QString servicePhone;
    QString serviceWorkTime;
    QString serviceHelpCenterUrl;
    bool firstLogin = false;
    QMap<int, FriendRequest> friendApply;
    QList<QuickReply> quickReplies;
    // Keyed by the reply's id and rebuilt by setQuickReplyList.
    QMap<int, QuickReplyFrequency> quickReplyFrequencies;
    AppMenuRoot appMenus;
    int newAccount = 0;
    QHash<long, MakerInfo> makers;
};

Store &store()
{
    // Built on first use, so code that runs during static initialisation can already call the
    // accessors; the language makes that first construction happen once even when threads race.
    static Store instance;
    return instance;
}

} // namespace

UserInfo DataContext::getMyself()
{
    std::shared_lock<std::shared_mutex> locker(store().sessionLock);
    return store().userInfo;
}

void DataContext::setMyself(const UserInfo &user)
{
    // Read before the lock is taken, so the exclusive lock is not held during a call into the
    // configuration.
    const QString group = KXConfiger::instance()->getSingleGroup();
    // The record and its suffix are written under one lock, so no reader sees the id without its
    // group. With group "7", "15" is stored as "15a7".
    std::unique_lock<std::shared_mutex> locker(store().sessionLock);
    store().userInfo = user;
    // An "a" counts as the mark of an id that has its suffix, so storing a record obtained from
    // getMyself does not turn "15a7" into "15a7a7". An empty group leaves the id as given.
    if (group.isEmpty() || user.buID.contains(QLatin1Char('a')))
        return;
    store().userInfo.buID += QLatin1Char('a') + group;
}

// The edit runs while the exclusive lock is held, and this lock is not recursive, so a getMyself
// call inside it could deadlock. Unlike setMyself, nothing is appended here: an edit that replaces
// buID must supply the group suffix itself.
void DataContext::updateMyself(const std::function<void(UserInfo &)> &edit)
{
    std::unique_lock<std::shared_mutex> locker(store().sessionLock);
    edit(store().userInfo);
}

QString DataContext::getAccessToken()
{
    std::shared_lock<std::shared_mutex> locker(store().sessionLock);
    return store().accessToken;
}

void DataContext::setAccessToken(const QString &token)
{
    std::unique_lock<std::shared_mutex> locker(store().sessionLock);
    store().accessToken = token;
}

LoginRespBody DataContext::getLoginResp() { return store().loginResp; }
void DataContext::setLoginResp(const LoginRespBody &reply) { store().loginResp = reply; }
// The reference is to the stored object. setMyOrganInfo assigns into that same object, so a
// reference held across the call shows the new values.
OrganInfo &DataContext::getMyOrganInfo() { return store().myOrganInfo; }
void DataContext::setMyOrganInfo(const OrganInfo &organ) { store().myOrganInfo = organ; }
QList<OrganEmployeeInfo> &DataContext::getMyColleagues() { return store().colleagues; }
void DataContext::setMyColleague(QList<OrganEmployeeInfo> colleagues) { store().colleagues = std::move(colleagues); }
KXUser *DataContext::getBoss() { return store().boss; }
void DataContext::setBoss(KXUser *boss) { store().boss = boss; }

QMap<int, OrganGroups> DataContext::getGroups() { return store().groups; }
void DataContext::setGroups(QMap<int, OrganGroups> groups) { store().groups = std::move(groups); }

// The result is a copy; changes to it reach the store only through setGroup.
OrganGroups DataContext::getGroup(int id)
{
    // operator[] stores a default group under an unknown id, as callers expect.
    return store().groups[id];
}

// The key is the group's own id, and a group already stored under it is replaced.
void DataContext::setGroup(OrganGroups group)
{
    const int id = group.id;
    store().groups.insert(id, std::move(group));
}

// constFind leaves the map unchanged for an unknown id, whereas getGroup would add an entry.
QString DataContext::getGroupName(int id)
{
    const auto found = store().groups.constFind(id);
    return found != store().groups.constEnd() ? found->groupName : QString();
}

int DataContext::getGroupDefault(int id)
{
    const auto found = store().groups.constFind(id);
    return found != store().groups.constEnd() ? found->defaulted : 0;
}

void DataContext::Setbusinessgroup(QMap<int, BusinessGroupInfo> groups) { store().businessGroups = std::move(groups); }

QList<SensitiveWord> DataContext::getSensitiveWords() { return store().sensitiveWords; }
void DataContext::setSensitiveWords(QList<SensitiveWord> words) { store().sensitiveWords = std::move(words); }
LatestNews DataContext::getLatestNews() { return store().latestNews; }
void DataContext::setLatestNews(LatestNews news) { store().latestNews = std::move(news); }
TRV_ORGANIZE_SCOPE DataContext::organType() { return store().organType; }
void DataContext::setOrganType(TRV_ORGANIZE_SCOPE type) { store().organType = type; }
// True for the stored number 12 only; any other kind, including the initial 0, gives false.
bool DataContext::isServiceProvider() { return organType() == TRV_ORGANIZE_SCOPE_SERVICE_PROVIDER; }
ServiceOrganInfo DataContext::getStickOrgan() { return store().stickOrgan; }
void DataContext::setStickOrgan(ServiceOrganInfo organ) { store().stickOrgan = std::move(organ); }

bool DataContext::isZibUser() { return store().zib; }
void DataContext::setZibUser(bool zib) { store().zib = zib; }
bool DataContext::isPap() { return store().pap; }
void DataContext::setIsPap(bool pap) { store().pap = pap; }
bool DataContext::isServiceStaff() { return store().serviceStaff; }
void DataContext::setServiceStaff(bool staff) { store().serviceStaff = staff; }
QString &DataContext::getServicePhone() { return store().servicePhone; }
void DataContext::setServicePhone(const QString &phone) { store().servicePhone = phone; }
QString &DataContext::getServiceWorkTime() { return store().serviceWorkTime; }
void DataContext::setServiceWorkTime(const QString &workTime) { store().serviceWorkTime = workTime; }
QString &DataContext::getServiceHelpCenterUrl() { return store().serviceHelpCenterUrl; }
void DataContext::setServiceHelpCenterUrl(const QString &url) { store().serviceHelpCenterUrl = url; }
bool DataContext::isFirstLogin() { return store().firstLogin; }
void DataContext::setFirstLogin(bool first) { store().firstLogin = first; }

QMap<int, FriendRequest> &DataContext::getFriendApply() { return store().friendApply; }
void DataContext::setFriendApply(QMap<int, FriendRequest> requests) { store().friendApply = std::move(requests); }
// Adding or removing replies through this reference does not touch the use counts; only
// setQuickReplyList rebuilds both together.
QList<QuickReply> &DataContext::getQuickReplyList() { return store().quickReplies; }

void DataContext::setQuickReplyList(const QList<QuickReply> &replies)
{
    store().quickReplies = replies;
    // Drops the counts of replies that are no longer in the list. Counts are kept per id, so
    // replies with ids 3, 5 and 5 leave three list entries but two counters, both at 0.
    store().quickReplyFrequencies.clear();
    for (const QuickReply &reply : replies) {
        QuickReplyFrequency frequency;
        frequency.id = reply.id;
        frequency.count = 0;
        store().quickReplyFrequencies.insert(reply.id, frequency);
    }
}

QMap<int, QuickReplyFrequency> &DataContext::getQuickReplyFrequency() { return store().quickReplyFrequencies; }
AppMenuRoot &DataContext::getAppMenus() { return store().appMenus; }
void DataContext::setAppMenus(AppMenuRoot menus) { store().appMenus = std::move(menus); }
int DataContext::getNewAccount() { return store().newAccount; }
void DataContext::setNewAccount(int marker) { store().newAccount = marker; }
// There is no setter for this hash: callers fill it as well as read it through the reference.
QHash<long, MakerInfo> &DataContext::makersHash() { return store().makers; }
