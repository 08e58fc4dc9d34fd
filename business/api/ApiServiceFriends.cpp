// Operations: friends, colleagues and collected organisations.
#include "business/api/ApiService.h"

#include <limits>

// Overloaded with the version that takes phones: an int selects trv2/ofm001 and FriendsBody, a
// QString selects trv2/ofm007 and FriendListBody. The two have different keys and different
// results.
void ApiService::getFriends(int type, ApiResponse<FriendsBody> *response)
{
    QVariantMap params{{QStringLiteral("type"), type}};
    postWithDefaults(QStringLiteral("trv2/ofm001"), params, response);
}

void ApiService::sendFriendRequest(int friendOrganId, int tradeRelation, int top, ApiResponse<int> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId},
                       {QStringLiteral("tradeRelation"), tradeRelation},
                       {QStringLiteral("top"), top}};
    // The int result is tied to the key "isDialog" with ScalarBody::Always. handleFriendRequest
    // uses the same key and mode, so both results can be treated in the same way by the caller.
    postForScalar(QStringLiteral("trv2/ofm004"), params, response, QStringLiteral("isDialog"), ScalarBody::Always);
}

void ApiService::getFriendRequests(ApiResponse<FriendRequestsBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/ofm005"), params, response);
}

// Takes the same values as sendFriendRequest plus type, which is placed second. When a call is
// turned from one into the other, tradeRelation and top each move one position to the right.
void ApiService::handleFriendRequest(int friendOrganId, int type, int tradeRelation, int top,
                                     ApiResponse<int> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("tradeRelation"), tradeRelation},
                       {QStringLiteral("top"), top}};
    postForScalar(QStringLiteral("trv2/ofm006"), params, response, QStringLiteral("isDialog"), ScalarBody::Always);
}

// The phones go out as one string just as the caller built it; nothing here splits, trims or
// checks it.
void ApiService::getFriends(QString phones, ApiResponse<FriendListBody> *response)
{
    QVariantMap params{{QStringLiteral("phones"), phones}};
    postWithDefaults(QStringLiteral("trv2/ofm007"), params, response);
}

void ApiService::removeFriend(int friendOrganId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId}};
    postWithDefaults(QStringLiteral("trv2/ofm010"), params, response);
}

// Here the ids are numbers and isJudgeGoods stays a bool in the map. getFriendsListWithUsers uses
// the same three keys but sends the ids as text and the flag as 1 or 0, so the two maps are not
// interchangeable.
void ApiService::getFriendsList(int makeId, int seriesId, bool isJudgeGoods, ApiResponse<FFriendsBody> *response)
{
    QVariantMap params{{QStringLiteral("makeID"), makeId},
                       {QStringLiteral("seriesID"), seriesId},
                       {QStringLiteral("isJudgeGoods"), isJudgeGoods}};
    postWithDefaults(QStringLiteral("trv2/ofm013"), params, response);
}

// An empty makeId or seriesId is sent as an empty string, since nothing here leaves a key out.
void ApiService::getFriendsListWithUsers(QString makeId, QString seriesId, bool isJudgeGoods,
                                         ApiResponse<FFriendsBody> *response)
{
    // This one takes the flag as a number.
    QVariantMap params{{QStringLiteral("makeID"), makeId},
                       {QStringLiteral("seriesID"), seriesId},
                       {QStringLiteral("isJudgeGoods"), isJudgeGoods ? 1 : 0}};
    postWithDefaults(QStringLiteral("trv2/ofm014"), params, response);
}

void ApiService::getInviteRegisterUrl(int invitationType, int unionId, ApiResponse<InviteRegisterBody> *response)
{
    // Only the invitation types 3 and 4 name a union.
    QVariantMap params{{QStringLiteral("invitationType"), invitationType}};
    // For other types the key is left out altogether, rather than sent as 0, and the unionId
    // argument is ignored. For example (3, 12) sends invitationType 3 and unionID 12, while (1,
    // 12) sends invitationType 1 alone.
    if (invitationType == 3 || invitationType == 4)
        params.insert(QStringLiteral("unionID"), unionId);
    postWithDefaults(QStringLiteral("trv2/ofm015"), params, response);
}

// The key is "keyWord" with a capital W, but searchPaymentFriend and findOrgan use "keyword". Keys
// are case sensitive, so the spellings must not be unified here.
void ApiService::searchMyFriend(QString keyWord, ApiResponse<FriendsBody> *response)
{
    QVariantMap params{{QStringLiteral("keyWord"), keyWord}};
    postWithDefaults(QStringLiteral("trv2/ofm018"), params, response);
}

// The page size is 2147483647, the largest qint32, and the header is built by hand with no pageno
// beside it. The caller should expect the whole result in a single response and has no way to ask
// for a further page.
void ApiService::searchPaymentFriend(int type, QString keyword, ApiResponse<FriendsMember> *response)
{
    // One page of the largest size: every match at once.
    QVariantMap params{{QStringLiteral("keyword"), keyword},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("@HEADER"),
                        QVariantMap{{QStringLiteral("pagesize"), std::numeric_limits<qint32>::max()}}}};
    postWithDefaults(QStringLiteral("trv2/ofm021"), params, response);
}

void ApiService::changeFriendTradeRelation(int friendOrganId, int tradeRelation, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId},
                       {QStringLiteral("tradeRelation"), tradeRelation}};
    postWithDefaults(QStringLiteral("trv2/ofm022"), params, response);
}

void ApiService::getStickOrgan(ApiResponse<ServiceOrganInfo> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/ofm027"), params, response);
}

// Has the same parameters and keys as setAcceptFriendStick; only the path tells them apart. This
// one is for a friend request being applied for, so a mixed-up call would compile and send a
// valid-looking map.
void ApiService::setApplyFriendStick(int friendOrganId, int top, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId}, {QStringLiteral("top"), top}};
    postWithDefaults(QStringLiteral("trv2/ofm028"), params, response);
}

void ApiService::setAcceptFriendStick(int friendOrganId, int top, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId}, {QStringLiteral("top"), top}};
    postWithDefaults(QStringLiteral("trv2/ofm029"), params, response);
}

void ApiService::findOrgan(QString keyword, ApiResponse<OrganListBody> *response)
{
    QVariantMap params{{QStringLiteral("keyword"), keyword}};
    postWithDefaults(QStringLiteral("trv2/ofm030"), params, response);
}

void ApiService::getServiceOrgans(ApiResponse<OrganInfoExtBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/ofm033"), params, response);
}

// The key here is "friendOrganId", while the other calls in this file that send a friend's
// organisation use "friendOrganID". Copying a map from one of them would send a key with a
// different name.
void ApiService::addFriendExt(int friendOrganId, int groupId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganId"), friendOrganId}, {QStringLiteral("groupId"), groupId}};
    postWithDefaults(QStringLiteral("trv2/ofm038"), params, response);
}

// Both organisation ids are ints and both are sent. The purchasing side comes first and the
// repairing side second, and a swap would not be caught by the compiler.
void ApiService::getUserFromServiceOrgans(int purOrganId, int repairOrganId, ApiResponse<UserBody> *response)
{
    QVariantMap params{{QStringLiteral("purOrganId"), purOrganId},
                       {QStringLiteral("repairOrganId"), repairOrganId}};
    postWithDefaults(QStringLiteral("trv2/ofm039"), params, response);
}

void ApiService::getColleagueList(QString queryStr, ApiResponse<OrganMemberBody> *response)
{
    QVariantMap params{{QStringLiteral("queryStr"), queryStr}};
    postWithDefaults(QStringLiteral("trv2/sps001"), params, response);
}

void ApiService::getFriendOrgan(int groupId, QString queryKey, int pageNo, int pageSize,
                                ApiResponse<SimpleOrganBody> *response)
{
    // Only the paging header is certain to be in the map. The group and the search text are added
    // through helpers, so the two filters can be handled separately from the paging.
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)}};
    putWhenPositive(params, QStringLiteral("groupId"), groupId);
    putWhenNotEmpty(params, QStringLiteral("queryKey"), queryKey);
    postWithDefaults(QStringLiteral("trv2/sps002"), params, response);
}

void ApiService::getOrganMember(int queryOrganId, int type, int purchasing, ApiResponse<OrganMemberBody> *response)
{
    QVariantMap params{{QStringLiteral("queryOrganId"), queryOrganId}, {QStringLiteral("type"), type}};
    // type is in the map whatever its value, but purchasing goes through putWhenPositive. Moving
    // it into the initializer list would send it in cases where it is now the helper's decision.
    putWhenPositive(params, QStringLiteral("purchasing"), purchasing);
    postWithDefaults(QStringLiteral("trv2/sps005"), params, response);
}

void ApiService::getStrictSelectionInfo(int organId, ApiResponse<StrictSelectionInfo> *response)
{
    // The key is plural, the value one number.
    QVariantMap params{{QStringLiteral("organIds"), organId}};
    postWithDefaults(QStringLiteral("trv2/osss003"), params, response);
}

// Eight arguments precede response, six of them after the paging pair. The ints order, desc,
// province, city and district follow one another, so their positions have to be kept exactly when
// calling this.
void ApiService::getCollectOrganList(int pageNo, int pageSize, QString queryStr, int order, int desc,
                                     int province, int city, int district, ApiResponse<CollectOrganBody> *response)
{
    // The search text and the two sort values are always sent, so an empty queryStr or a 0 for
    // order or desc still reaches the map.
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)},
                       {QStringLiteral("queryStr"), queryStr},
                       {QStringLiteral("order"), order},
                       {QStringLiteral("desc"), desc}};
    // The three area levels are handled independently of each other: nothing here checks that a
    // city comes with its province, or a district with its city.
    putWhenPositive(params, QStringLiteral("province"), province);
    putWhenPositive(params, QStringLiteral("city"), city);
    putWhenPositive(params, QStringLiteral("district"), district);
    postWithDefaults(QStringLiteral("trv2/orgcoll002"), params, response);
}

// Sends two different ids, id and collectOrgId, in that order. Both are ints and both go into the
// map even when one is 0.
void ApiService::delOrganCollect(int id, int collectOrgId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("id"), id}, {QStringLiteral("collectOrgId"), collectOrgId}};
    postWithDefaults(QStringLiteral("trv2/orgcoll003"), params, response);
}
