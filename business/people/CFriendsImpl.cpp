/*
 * Turns the records of server replies into organisations, alliances and users and hands them to
 * the context service. The OnSave overloads share one pattern: a numeric id becomes text, the
 * fields go into a fresh object, business extras are stored as extend parameters, and
 * DownloadImage() supplies the picture value where one is wanted. getOrganInfo() starts from the
 * other end: it fetches a profile on the background worker, and on_apiGetOrganInfo_finished()
 * saves a successful reply through OnSaveOrganize() before telling the one who asked.
 */
#include "business/people/CFriendsImpl.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/EmployeeExt.h"
#include "business/api/records/FriendInfo.h"
#include "business/api/records/FriendRequest.h"
#include "business/api/records/OrganDetails.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/api/records/OrganFriendInfo.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/SimpleOrgan.h"
#include "business/api/records/UserInfo.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/services/BeiJingTime.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/BackgroundWorker.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUnion.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXOssInterface.h"

#include <QDateTime>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

const QString kBusiness = QStringLiteral("business");

// The pointer owns the single object until static destruction; the flag makes concurrent first
// callers of instance() wait for one construction.
std::once_flag g_once;
std::unique_ptr<CFriendsImpl> g_instance;

// QString::number's text of an id, without its trip through the locale's
// number formatting, which cost more than the rest of a contact's id.
QString idText(int value)
{
    // The longest text of a 32-bit int, -2147483648, has 11 characters, so 12 are enough; no
    // terminator is needed because the length is passed on below.
    char digits[12];
    int at = int(sizeof digits);
    // Widened before the sign is dropped, because -2147483648 has no positive counterpart in 32
    // bits.
    qint64 rest = value;
    const bool negative = rest < 0;
    if (negative)
        rest = -rest;
    // Digits are written from the end backwards: 305 puts 5 at index 11, 0 at 10 and 3 at 9, and
    // 12 - 9 gives the length 3. Testing after the body lets 0 produce one digit.
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[--at] = '-';
    return QString::fromLatin1(digits + at, int(sizeof digits) - at);
}

// Extend parameters of the group "business" are written under their stored
// key ("business_" and the name), given whole: a key made from group and
// name cost an allocation per field of every contact of a long reply, and
// each object kept its own copy of the text.
void setBusiness(ValueObject &object, const QString &storedKey, QVariant value)
{
    object.setExtendParam(storedKey, std::move(value), QString());
}

// The fields both forms of an employee list carry.
template<typename Employee>
void fillStaff(KXUser &user, const Employee &employee, const QString &buId, int userId)
{
    // Both ids come in as arguments because the two records spell those fields differently (buID
    // and userID against buId and userId), so the template could not name them for both.
    user.setID(buId);
    user.setName(employee.nickName);
    user.setNick(employee.nickName);
    user.setPhone(employee.bindPhone);
    user.setIsBoss(employee.isMain != 0);
    user.setExtID(userId);
    user.setStaffName(employee.staffName);
}

} // namespace

CFriendsImpl *CFriendsImpl::instance()
{
    std::call_once(g_once, [] { g_instance.reset(createInstance()); });
    return g_instance.get();
}

CFriendsImpl *CFriendsImpl::createInstance()
{
    return new CFriendsImpl;
}

CFriendsImpl::CFriendsImpl() : QObject(nullptr)
{
    // SLOT() turns the signature into text that the compiler does not check, so a changed name or
    // parameter list of OnDownloadedImage() has to be changed here by hand too.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnDownloadedImage(KXFileInfo, uint)),
                                                 RegisterDownloadFinished);
}

CFriendsImpl::~CFriendsImpl() = default;

void CFriendsImpl::OnSaveFriends(QList<FriendInfo> friends)
{
    // The batch is a named local so that it lives until the function returns; a temporary would be
    // gone before the first record is saved.
    const SaveBatch batch(this, friends.size());
    for (const FriendInfo &info : qAsConst(friends)) {
        const QString id = idText(info.id);
        // Types 1 and 4 become organisations, 2 and 3 alliances; a record of another type is
        // passed over.
        if (info.type == 1 || info.type == 4) {
            KXOrganize organ;
            organ.setID(id);
            organ.setName(info.name);
            setBusiness(organ, QStringLiteral("business_organAbbreviation"), info.organAbbr);
            setBusiness(organ, QStringLiteral("business_friendInitials"), info.py);
            setBusiness(organ, QStringLiteral("business_friendType"), info.type);
            setBusiness(organ, QStringLiteral("business_organizeShare"), info.isShare);
            setBusiness(organ, QStringLiteral("business_organShareID"), info.shareOrganID);
            setBusiness(organ, QStringLiteral("business_organShareName"), info.shareOrganName);
            setBusiness(organ, QStringLiteral("business_organType"), info.organTypes);
            setBusiness(organ, QStringLiteral("business_organStrictSelection"), info.strictSelection);
            // Without a logo path the avatar parameter is not written at all, so it is absent from
            // this object rather than empty.
            if (!info.logoPath.isEmpty())
                setBusiness(organ, QStringLiteral("business_organizeAvatar"), DownloadImage(TRV_IMG_ORGAN, id, info.logoPath));
            contextService()->OnAddFreshOrg(std::move(organ));
        } else if (info.type == 2 || info.type == 3) {
            KXUnion alliance;
            alliance.setID(id);
            alliance.setName(info.name);
            setBusiness(alliance, QStringLiteral("business_friendInitials"), info.py);
            setBusiness(alliance, QStringLiteral("business_friendType"), info.type);
            setBusiness(alliance, QStringLiteral("business_certifiedStatus"), info.isCertified);
            if (!info.logoPath.isEmpty())
                setBusiness(alliance, QStringLiteral("business_unionAvatar"), DownloadImage(TRV_IMG_UNION, id, info.logoPath));
            contextService()->OnAddUnion(alliance);
        }
    }
}

void CFriendsImpl::OnSaveFriends(QList<FriendRequest> requests)
{
    const SaveBatch batch(this, requests.size());
    for (const FriendRequest &request : qAsConst(requests)) {
        // The type arrives as text; toInt() gives 0 for anything that is not a number, and the
        // check below then skips the request.
        const int type = request.type.toInt(nullptr, 10);
        if (type != 1 && type != 2)
            continue;
        const QString id = idText(request.objectID);
        // createTime counts seconds. The cast comes before the multiplication because 1600000000 *
        // 1000 is 1600000000000, far beyond 32 bits.
        const QString applied = BeiJingTime::fromMSecs(qint64(request.createTime) * 1000)
                                        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (type == 1) {
            KXOrganize organ;
            organ.setID(id);
            organ.setName(request.objectName);
            setBusiness(organ, QStringLiteral("business_friendApplyTime"), applied);
            setBusiness(organ, QStringLiteral("business_friendStatus"), request.status);
            if (!request.logoPath.isEmpty())
                setBusiness(organ, QStringLiteral("business_organizeAvatar"), DownloadImage(TRV_IMG_ORGAN, id, request.logoPath));
            contextService()->OnAddFreshOrg(std::move(organ));
        } else {
            KXUnion alliance;
            alliance.setID(id);
            alliance.setName(request.objectName);
            setBusiness(alliance, QStringLiteral("business_friendApplyTime"), applied);
            setBusiness(alliance, QStringLiteral("business_friendStatus"), request.status);
            if (!request.logoPath.isEmpty())
                setBusiness(alliance, QStringLiteral("business_unionAvatar"), DownloadImage(TRV_IMG_UNION, id, request.logoPath));
            contextService()->OnAddUnion(alliance);
        }
    }
}

void CFriendsImpl::OnSaveFriends(QList<OrganFriendInfo> organs)
{
    const SaveBatch batch(this, organs.size());
    for (const OrganFriendInfo &info : qAsConst(organs)) {
        const QString id = idText(info.organID);
        KXOrganize organ;
        organ.setID(id);
        organ.setName(info.organName);
        setBusiness(organ, QStringLiteral("business_friendStatus"), info.status);
        setBusiness(organ, QStringLiteral("business_isOrganFriend"), info.isCertified);
        setBusiness(organ, QStringLiteral("business_organType"), info.organTypes);
        if (!info.logoPath.isEmpty())
            setBusiness(organ, QStringLiteral("business_organizeAvatar"), DownloadImage(TRV_IMG_ORGAN, id, info.logoPath));
        contextService()->OnAddFreshOrg(std::move(organ));
    }
}

void CFriendsImpl::OnSaveFriends(QList<SimpleOrgan> organs)
{
    const SaveBatch batch(this, organs.size());
    for (const SimpleOrgan &info : qAsConst(organs)) {
        const QString id = idText(info.id);
        KXOrganize organ;
        organ.setID(id);
        organ.setName(info.organName);
        setBusiness(organ, QStringLiteral("business_organAbbreviation"), info.organAbbr);
        // Always asked for, under the company's standard logo key.
        setBusiness(organ, QStringLiteral("business_organizeAvatar"), DownloadImage(TRV_IMG_ORGAN, id, QString()));
        contextService()->OnAddFreshOrg(std::move(organ));
    }
}

void CFriendsImpl::OnSaveUser(QString organId, QString organName, QString organShortName,
                              QList<OrganEmployeeInfo> staff)
{
    const SaveBatch batch(this, staff.size());
    for (const OrganEmployeeInfo &employee : qAsConst(staff)) {
        KXUser user;
        // The user is filed under buID, while userID becomes the external id and, as text, the id
        // the picture is asked for with.
        fillStaff(user, employee, employee.buID, employee.userID);
        user.setStatus(employee.workStatus != 0);
        user.setOrgId(organId);
        user.setOrgName(organName);
        user.setOrgsName(organShortName);
        user.setAvatar(DownloadImage(TRV_IMG_USER, idText(employee.userID), QString()));
        contextService()->OnAddUser(user);
    }
}

void CFriendsImpl::OnSaveUser(QString organId, QString organName, QString organShortName,
                              QList<EmployeeExt> staff)
{
    const SaveBatch batch(this, staff.size());
    for (const EmployeeExt &employee : qAsConst(staff)) {
        KXUser user;
        fillStaff(user, employee, employee.buId, employee.userId);
        user.setStatus(employee.isOnline != 0);
        user.setStatusSdec(employee.sdesc);
        user.setOrgId(organId);
        user.setOrgName(organName);
        user.setOrgsName(organShortName);
        user.setAvatar(DownloadImage(TRV_IMG_USER, idText(employee.userId), QString()));
        contextService()->OnAddUser(user);
    }
}

void CFriendsImpl::OnSaveUser(UserInfo info)
{
    KXUser user;
    user.setID(info.buID);
    user.setName(info.nickName);
    user.setNick(info.nickName);
    user.setPhone(info.bindPhone);
    user.setIsBoss(info.isMain != 0);
    user.setStaffName(info.staffName);
    user.setStatus(info.workStatus != 0);
    user.setExtID(info.id);
    const QString organId = idText(info.organID);
    // The names are taken from the context, not from the record. If the organisation is not known
    // there, the user is saved with its id but without its names, so saving the organisation first
    // is what fills them in.
    if (KXOrganize *organ = contextService()->GetOrg(organId)) {
        user.setOrgName(organ->getName());
        user.setOrgsName(organ->getExtendParam(QStringLiteral("organAbbreviation"), kBusiness).toString());
    }
    user.setOrgId(organId);
    user.setAvatar(DownloadImage(TRV_IMG_USER, idText(info.id), info.avatar));
    contextService()->OnAddUser(user);
}

void CFriendsImpl::OnSaveOrganize(OrganFullInfoBody body)
{
    // The extra one stands for the organisation itself: with three vehicles the batch is told
    // four.
    const SaveBatch batch(this, body.organ.organVehicleList.size() + 1);
    KXOrganize organ = organFrom(body.organ);
    // The friendship flag sits in the body, outside the organ record, so organFrom() cannot set it
    // and it has to be added before the object is handed over.
    setBusiness(organ, QStringLiteral("business_isOrganFriend"), body.isOrganFriends);
    // The results are dropped: these calls are made for the pictures alone, and nothing about
    // vehicles is written into the organisation.
    for (const OrganVehicleInfo &vehicle : body.organ.organVehicleList)
        DownloadImage(TRV_IMG_CARLOGO, vehicle.makeID, getImgUrl(TRV_IMG_CARLOGO, vehicle.makeID));
    contextService()->OnAddOrg(organ);
}

void CFriendsImpl::OnSaveOrganize(OrganInfo info)
{
    contextService()->OnAddOrg(organFrom(info));
}

// Common to the full profile and the bare OrganInfo. It only builds the object; the caller adds
// what its own record knows and passes it to the context.
KXOrganize CFriendsImpl::organFrom(const OrganInfo &info)
{
    const QString id = idText(info.id);
    KXOrganize organ;
    organ.setName(info.organName);
    organ.setID(id);
    setBusiness(organ, QStringLiteral("business_organAbbreviation"), info.organAbbr);
    setBusiness(organ, QStringLiteral("business_organizePhone"), info.telephone);
    setBusiness(organ, QStringLiteral("business_organType"), info.organTypes);
    setBusiness(organ, QStringLiteral("business_organCertificate"), info.isCertified);
    if (!info.logoPath.isEmpty())
        setBusiness(organ, QStringLiteral("business_organizeAvatar"), DownloadImage(TRV_IMG_ORGAN, id, info.logoPath));
    return organ;
}

void CFriendsImpl::OnSaveOrganize(OrganFriendInfo info)
{
    const QString id = idText(info.organID);
    KXOrganize organ;
    organ.setName(info.organName);
    organ.setID(id);
    setBusiness(organ, QStringLiteral("business_organizePhone"), info.phone);
    setBusiness(organ, QStringLiteral("business_organType"), info.organTypes);
    setBusiness(organ, QStringLiteral("business_organCertificate"), info.isCertified);
    if (!info.logoPath.isEmpty())
        setBusiness(organ, QStringLiteral("business_organizeAvatar"), DownloadImage(TRV_IMG_ORGAN, id, info.logoPath));
    contextService()->OnAddOrg(organ);
}

void CFriendsImpl::OnSaveOrganize(OrganDetails info)
{
    KXOrganize organ;
    organ.setName(info.name);
    organ.setID(idText(info.id));
    contextService()->OnAddOrg(organ);
}

void CFriendsImpl::OnSaveBusinessGroups(QList<BusinessGroupInfo> groups)
{
    const SaveBatch batch(this, groups.size());
    for (const BusinessGroupInfo &group : qAsConst(groups)) {
        const QString id = idText(group.id);
        KXUnion alliance;
        alliance.setID(id);
        alliance.setName(group.grpName);
        setBusiness(alliance, QStringLiteral("business_unionAbbreviation"), group.grpAbbr);
        setBusiness(alliance, QStringLiteral("business_unionAuditStatus"), group.resultType);
        setBusiness(alliance, QStringLiteral("business_unionType"), group.type);
        setBusiness(alliance, QStringLiteral("business_unionOrganID"), group.organId);
        setBusiness(alliance, QStringLiteral("business_unionCode"), group.grpCode);
        if (!group.logo.isEmpty())
            setBusiness(alliance, QStringLiteral("business_unionAvatar"), DownloadImage(TRV_IMG_UNION, id, group.logo));
        contextService()->OnAddUnion(alliance);
    }
}

// Differs from OnSaveBusinessGroups() by more than the plural: no logo is requested, no
// abbreviation is written and no SaveBatch is opened.
void CFriendsImpl::OnSaveBusinessGroup(QList<BusinessGroupInfo> groups)
{
    for (const BusinessGroupInfo &group : qAsConst(groups)) {
        KXUnion alliance;
        alliance.setID(idText(group.id));
        alliance.setName(group.grpName);
        setBusiness(alliance, QStringLiteral("business_unionType"), group.type);
        setBusiness(alliance, QStringLiteral("business_unionOrganID"), group.organId);
        setBusiness(alliance, QStringLiteral("business_unionCode"), group.grpCode);
        // A search result's audit state is its status, not the member's result.
        setBusiness(alliance, QStringLiteral("business_unionAuditStatus"), group.status);
        contextService()->OnAddUnion(alliance);
    }
}

// A callback is filed under a request number that travels in the response's user map, so several
// requests can run at once and each answer still finds its own callback.
void CFriendsImpl::getOrganInfo(int organId, std::function<void(const WriteVerdict &)> done)
{
    // Ownership travels as a raw pointer through the job, which returns it; the finished slot
    // takes it as a unique_ptr and so deletes it.
    auto *response = new ApiResponse<OrganFullInfoBody>;
    // Noted before done is moved from, since a moved-from function can no longer be asked, and the
    // job needs the answer too.
    const bool told = bool(done);
    if (told) {
        m_organInfoDone.insert(++m_organInfoRequests, std::move(done));
        response->getUserMap().insert(QStringLiteral("organInfoRequest"), m_organInfoRequests);
    }
    BackgroundWorker::instance()->startWithSlot(
            [organId, response, told]() {
                // The one who asked tells the outcome; the application's box stays out of it.
                std::optional<ApiResponseReporter::ActionScope> toldByAsker;
                // The optional lets the scope start only when there is a callback and still last
                // until the lambda returns, past the call it has to cover; a scope declared inside
                // the if would end at once.
                if (told)
                    toldByAsker.emplace();
                ApiService::instance()->getOrganFullInfo(organId, response);
                return response;
            },
            this, &CFriendsImpl::on_apiGetOrganInfo_finished);
}

void CFriendsImpl::on_apiGetOrganInfo_finished(std::unique_ptr<ApiResponse<OrganFullInfoBody>> reply)
{
    if (!reply)
        return;
    // take() removes the entry, so a callback runs at most once. Without a callback the map holds
    // no number, the missing value reads as 0, and the result is an empty function as long as
    // nothing is filed under 0.
    const auto done = m_organInfoDone.take(reply->getUserMap().value(QStringLiteral("organInfoRequest")).toULongLong());
    if (reply->isSuccess()) {
        const OrganFullInfoBody body = reply->getBody();
        OnSaveOrganize(body);
        // A profile of the user's own organisation goes to DataContext as well, so that both
        // places receive the same reply.
        if (body.organ.id == DataContext::getMyself().organID)
            DataContext::setMyOrganInfo(body.organ);
    }
    // Comes after the save, so the context has been given the organisation before the asker hears
    // of it; a failed reply is reported here as well, with nothing saved.
    if (done)
        done(WriteVerdict::of(*reply));
}
