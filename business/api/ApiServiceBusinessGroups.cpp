// Operations: business groups, unions, announcements and news.
#include "business/api/ApiService.h"

// There are no arguments to send, so an empty map goes to postWithDefaults, the same helper that
// the calls with parameters use. The method returns void, so whatever comes back can reach the
// caller only through response, and its type argument is what names the expected body.
void ApiService::getBusinessGroupList(ApiResponse<BusinessGroupBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/gis006"), params, response);
}

// Fills the same body type as getBusinessGroupList, so the two differ in the path alone. Code that
// handles one result can handle the other, but the compiler will not notice if the paths are mixed
// up.
void ApiService::getManagerBusiGroupList(ApiResponse<BusinessGroupBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/grpvs001"), params, response);
}

// The queryKey entry is put in the map without a test, so an empty search text is still sent as an
// empty string rather than left out.
void ApiService::AddSearchBusinessGroup(QString queryKey, ApiResponse<BusinessGroupBody> *response)
{
    QVariantMap params{{QStringLiteral("queryKey"), queryKey}};
    postWithDefaults(QStringLiteral("trv2/gis007"), params, response);
}

void ApiService::ApplyBusinessGroup(int grpId, int type, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}, {QStringLiteral("type"), type}};
    postWithDefaults(QStringLiteral("trv2/gis008"), params, response);
}

// The three query arguments are plain ints that sit side by side, so the compiler cannot catch a
// swapped pair. All of them are sent, zeros included: (7, 1, 0, 0) gives grpId 7, queryObserver 1,
// querySellerMode 0 and querySetting 0.
void ApiService::getBusinessGroupDetail(int grpId, int queryObserver, int querySellerMode, int querySetting,
                                        ApiResponse<BusinessGroupDetailBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId},
                       {QStringLiteral("queryObserver"), queryObserver},
                       {QStringLiteral("querySellerMode"), querySellerMode},
                       {QStringLiteral("querySetting"), querySetting}};
    postWithDefaults(QStringLiteral("trv2/gis001"), params, response);
}

// An empty queryKey and a zero querySell are both sent as they are; a caller that wants no filter
// cannot make this method drop the keys.
void ApiService::getBusiGroupMembers(int grpId, QString queryKey, int querySell,
                                     ApiResponse<BusiGroupMembersBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId},
                       {QStringLiteral("queryKey"), queryKey},
                       {QStringLiteral("querySell"), querySell}};
    postWithDefaults(QStringLiteral("trv2/gis013"), params, response);
}

// Five ints in a row identify the group, the creator and the invited employee. Their order matters
// here, because each one is bound to its key by position and a swap would still compile.
void ApiService::agreeJoinBusiGroup(int grpId, int createOrganId, int createUserId, int inviteEmpId, int type,
                                    ApiResponse<int> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId},
                       {QStringLiteral("createOrganId"), createOrganId},
                       {QStringLiteral("createUserId"), createUserId},
                       {QStringLiteral("inviteEmpId"), inviteEmpId},
                       {QStringLiteral("type"), type}};
    // The int result is tied to the key "status", with ScalarBody::OnSuccess as the mode.
    // isUnionObserver below uses ScalarBody::Always instead, so the mode has to be chosen for each
    // call and not copied blindly.
    postForScalar(QStringLiteral("trv2/gis016"), params, response, QStringLiteral("status"), ScalarBody::OnSuccess);
}

void ApiService::getGroupAgreementStatus(int grpId, ApiResponse<GroupAgreementStatus> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/gis017"), params, response);
}

// Takes the group alone, without an agreement id; getBusiGroupAgreement is the call that names one
// agreement by id. The body types differ as well: GroupAgreementsBody here, GroupAgreementBody
// there.
void ApiService::getLatestBusiGroupAgreement(int grpId, ApiResponse<GroupAgreementsBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/grpagree006"), params, response);
}

void ApiService::getBusiGroupAgreement(int grpId, int id, ApiResponse<GroupAgreementBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}, {QStringLiteral("id"), id}};
    postWithDefaults(QStringLiteral("trv2/grpagree003"), params, response);
}

// Sends the group id and nothing else. The request therefore does not say which agreement text the
// user had on screen when agreeing.
void ApiService::agreeBusiGroupAgreement(int grpId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/grpagree007"), params, response);
}

// The order number and the return number are sent even when empty, as are zero flags, so the map
// holds the same nine keys on each call. fromOrganId comes before toOrganId, and busiType, isNew
// and strictSelect are adjacent ints, so check the argument order when adding a caller.
void ApiService::addBusiGroupComplain(int grpId, int fromOrganId, int toOrganId, QString content, QString orderSN,
                                      int busiType, int isNew, int strictSelect, QString returnGoodsSN,
                                      ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId},
                       {QStringLiteral("fromOrganId"), fromOrganId},
                       {QStringLiteral("toOrganId"), toOrganId},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("orderSN"), orderSN},
                       {QStringLiteral("busiType"), busiType},
                       {QStringLiteral("isNew"), isNew},
                       {QStringLiteral("strictSelect"), strictSelect},
                       {QStringLiteral("returnGoodsSN"), returnGoodsSN}};
    postWithDefaults(QStringLiteral("trv2/gcpt001"), params, response);
}

void ApiService::getGrpAnnouncementList(int grpId, ApiResponse<GrpAdBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/grpad306"), params, response);
}

// Posts to the same path with the same two keys as getBusiGroupAnnouncement, but takes the group
// first and fills GrpAdDetail. A change to the path or the keys probably concerns both methods.
void ApiService::getGrpAnnouncementDetail(int grpId, int id, ApiResponse<GrpAdDetail> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}, {QStringLiteral("id"), id}};
    postWithDefaults(QStringLiteral("trv2/grpad307"), params, response);
}

// The argument order is the reverse of getGrpAnnouncementDetail. For group 7 and announcement 42,
// this one is called with (42, 7) and the other with (7, 42); both then build the same map,
// because QVariantMap sorts by key and ignores insertion order.
void ApiService::getBusiGroupAnnouncement(int id, int grpId, ApiResponse<BusiGroupAdBody> *response)
{
    QVariantMap params{{QStringLiteral("id"), id}, {QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/grpad307"), params, response);
}

void ApiService::getAnnouncementList(ApiResponse<AnnouncementBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/oats001"), params, response);
}

// Unlike the group announcement calls above, the id stands alone here and no grpId is sent.
void ApiService::getAnnouncementDetail(int id, ApiResponse<AnnouncementDetail> *response)
{
    QVariantMap params{{QStringLiteral("id"), id}};
    postWithDefaults(QStringLiteral("trv2/oats002"), params, response);
}

void ApiService::getLatestNewsList(int aId, int time, QString keyWord, ApiResponse<NewsListBody> *response)
{
    // The argument aId goes out under the key "aID". QVariantMap keys are case sensitive, so the
    // spelling has to stay as it is.
    QVariantMap params{{QStringLiteral("time"), time}, {QStringLiteral("aID"), aId}};
    // The keyword is added in a separate step so that the helper can decide on it, while time and
    // aID are in the map in every case.
    putWhenNotEmpty(params, QStringLiteral("keyWord"), keyWord);
    postWithDefaults(QStringLiteral("trv2/oas008"), params, response);
}

void ApiService::HasLatestNews(int time, ApiResponse<LatestNews> *response)
{
    QVariantMap params{{QStringLiteral("time"), time}};
    postWithDefaults(QStringLiteral("trv2/oas016"), params, response);
}

void ApiService::isUnionObserver(int unionId, ApiResponse<bool> *response)
{
    QVariantMap params{{QStringLiteral("unionId"), unionId}};
    // The bool is tied to the key "observer" and uses ScalarBody::Always, where agreeJoinBusiGroup
    // above uses OnSuccess.
    postForScalar(QStringLiteral("trv2/uos004"), params, response, QStringLiteral("observer"), ScalarBody::Always);
}
