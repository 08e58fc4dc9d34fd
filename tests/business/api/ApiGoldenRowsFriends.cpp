// Golden rows: friends, colleagues and collected organisations.
#include "tests/business/api/ApiGoldenTable.h"

namespace {

// Built during static initialisation, when the Add constructor puts these rows into the shared
// table; the lambdas run only later, so api() is not called at start-up. Each row gives six values
// and leaves singleGroup and userId at their defaults. The rows pin which arguments are sent and
// which are dropped: getOrganMember drops purchasing when it is 0, getFriendOrgan drops a group of
// 0 and an empty query, and getInviteRegisterUrl sends unionID 7 for type 3 but not for type 2,
// though 7 is passed both times. An empty queryStr for getColleagueList is still sent.
const ApiGoldenTable::Add rows{
    {"getFriends of a kind", "/trv2/ofm001", R"({"type":1})", R"({})",
     [] { ApiResponse<FriendsBody> r; api()->getFriends(1, &r); return summary(r, QString::number(r.getRecordsCount())); }, "3"},
    {"sendFriendRequest", "/trv2/ofm004", R"({"friendOrganID":6001,"top":0,"tradeRelation":2})", R"({})",
     [] { ApiResponse<int> r; api()->sendFriendRequest(6001, 2, 0, &r); return summary(r, QString::number(r.getBody())); }, "1"},
    {"getFriendRequests", "/trv2/ofm005", R"({})", R"({})",
     [] { ApiResponse<FriendRequestsBody> r; api()->getFriendRequests(&r); return summary(r, "ok"); }, "ok"},
    {"handleFriendRequest", "/trv2/ofm006", R"({"friendOrganID":6001,"top":0,"tradeRelation":2,"type":1})", R"({})",
     [] { ApiResponse<int> r; api()->handleFriendRequest(6001, 1, 2, 0, &r); return summary(r, QString::number(r.getBody())); }, "0"},
    {"getFriends by phones", "/trv2/ofm007", R"({"phones":"13900139000,13700137000"})", R"({})",
     [] { ApiResponse<FriendListBody> r; api()->getFriends(QStringLiteral("13900139000,13700137000"), &r); return summary(r, "ok"); }, "ok"},
    {"removeFriend", "/trv2/ofm010", R"({"friendOrganID":6001})", R"({})",
     [] { ApiResponse<void *> r; api()->removeFriend(6001, &r); return summary(r, "ok"); }, "ok"},
    {"getFriendsList sends the flag as a boolean", "/trv2/ofm013", R"({"isJudgeGoods":true,"makeID":1,"seriesID":2})", R"({})",
     [] { ApiResponse<FFriendsBody> r; api()->getFriendsList(1, 2, true, &r); return summary(r, "ok"); }, "ok"},
    {"getFriendsListWithUsers sends the flag as a number", "/trv2/ofm014", R"({"isJudgeGoods":1,"makeID":"1","seriesID":"2"})", R"({})",
     [] { ApiResponse<FFriendsBody> r; api()->getFriendsListWithUsers("1", "2", true, &r); return summary(r, "ok"); }, "ok"},
    {"getInviteRegisterUrl without a union", "/trv2/ofm015", R"({"invitationType":2})", R"({})",
     [] { ApiResponse<InviteRegisterBody> r; api()->getInviteRegisterUrl(2, 7, &r); return summary(r, "ok"); }, "ok"},
    {"getInviteRegisterUrl for a union", "/trv2/ofm015", R"({"invitationType":3,"unionID":7})", R"({})",
     [] { ApiResponse<InviteRegisterBody> r; api()->getInviteRegisterUrl(3, 7, &r); return summary(r, "ok"); }, "ok"},
    {"searchMyFriend", "/trv2/ofm018", R"({"keyWord":"顺达"})", R"({})",
     [] { ApiResponse<FriendsBody> r; api()->searchMyFriend("顺达", &r); return summary(r, "ok"); }, "ok"},
    {"searchPaymentFriend in one page of the largest size", "/trv2/ofm021", R"({"keyword":"顺达","type":1})", R"({"pagesize":2147483647})",
     [] { ApiResponse<FriendsMember> r; api()->searchPaymentFriend(1, "顺达", &r); return summary(r, "ok"); }, "ok"},
    {"changeFriendTradeRelation", "/trv2/ofm022", R"({"friendOrganID":6001,"tradeRelation":3})", R"({})",
     [] { ApiResponse<void *> r; api()->changeFriendTradeRelation(6001, 3, &r); return summary(r, "ok"); }, "ok"},
    {"getStickOrgan", "/trv2/ofm027", R"({})", R"({})",
     [] { ApiResponse<ServiceOrganInfo> r; api()->getStickOrgan(&r); return summary(r, "ok"); }, "ok"},
    {"setApplyFriendStick", "/trv2/ofm028", R"({"friendOrganID":6001,"top":1})", R"({})",
     [] { ApiResponse<void *> r; api()->setApplyFriendStick(6001, 1, &r); return summary(r, "ok"); }, "ok"},
    {"setAcceptFriendStick", "/trv2/ofm029", R"({"friendOrganID":6001,"top":1})", R"({})",
     [] { ApiResponse<void *> r; api()->setAcceptFriendStick(6001, 1, &r); return summary(r, "ok"); }, "ok"},
    {"findOrgan", "/trv2/ofm030", R"({"keyword":"汽配"})", R"({})",
     [] { ApiResponse<OrganListBody> r; api()->findOrgan("汽配", &r); return summary(r, "ok"); }, "ok"},
    {"getServiceOrgans", "/trv2/ofm033", R"({})", R"({})",
     [] { ApiResponse<OrganInfoExtBody> r; api()->getServiceOrgans(&r); return summary(r, QString::number(r.getRecordsCount())); }, "1"},
    {"addFriendExt", "/trv2/ofm038", R"({"friendOrganId":6001,"groupId":4})", R"({})",
     [] { ApiResponse<void *> r; api()->addFriendExt(6001, 4, &r); return summary(r, "ok"); }, "ok"},
    {"getUserFromServiceOrgans", "/trv2/ofm039", R"({"purOrganId":6001,"repairOrganId":6002})", R"({})",
     [] { ApiResponse<UserBody> r; api()->getUserFromServiceOrgans(6001, 6002, &r); return summary(r, "ok"); }, "ok"},
    {"getColleagueList", "/trv2/sps001", R"({"queryStr":""})", R"({})",
     [] { ApiResponse<OrganMemberBody> r; api()->getColleagueList("", &r); return summary(r, "ok"); }, "ok"},
    {"getFriendOrgan, paging only", "/trv2/sps002", R"({})", R"({"pageno":1,"pagesize":20})",
     [] { ApiResponse<SimpleOrganBody> r; api()->getFriendOrgan(0, "", 1, 20, &r); return summary(r, "ok"); }, "ok"},
    {"getFriendOrgan of a group, with a query", "/trv2/sps002", R"({"groupId":5,"queryKey":"顺达"})", R"({"pageno":2,"pagesize":10})",
     [] { ApiResponse<SimpleOrganBody> r; api()->getFriendOrgan(5, "顺达", 2, 10, &r); return summary(r, "ok"); }, "ok"},
    {"getOrganMember without purchasing", "/trv2/sps005", R"({"queryOrganId":6001,"type":2})", R"({})",
     [] { ApiResponse<OrganMemberBody> r; api()->getOrganMember(6001, 2, 0, &r); return summary(r, "ok"); }, "ok"},
    {"getOrganMember with purchasing", "/trv2/sps005", R"({"purchasing":1,"queryOrganId":6001,"type":2})", R"({})",
     [] { ApiResponse<OrganMemberBody> r; api()->getOrganMember(6001, 2, 1, &r); return summary(r, "ok"); }, "ok"},
    {"getStrictSelectionInfo", "/trv2/osss003", R"({"organIds":6001})", R"({})",
     [] { ApiResponse<StrictSelectionInfo> r; api()->getStrictSelectionInfo(6001, &r); return summary(r, "ok"); }, "ok"},
    {"getCollectOrganList without region", "/trv2/orgcoll002", R"({"desc":0,"order":1,"queryStr":""})", R"({"pageno":1,"pagesize":10})",
     [] {
         // The response lives inside the lambda and is read as soon as the call returns, so the
         // operation must have filled it by then. A response kept outside the lambda could carry a
         // result from one row into the next.
         ApiResponse<CollectOrganBody> r;
         // The arguments are page 1, page size 10, an empty query, order 1, desc 0, then province,
         // city and district, all 0. The paging values travel outside param, as pageno and
         // pagesize in the extras column. The three zero region codes are left out of param, while
         // desc 0 and the empty queryStr are still sent.
         api()->getCollectOrganList(1, 10, "", 1, 0, 0, 0, 0, &r);
         // Turns the record count into text because outcomes are compared as strings; the row
         // expects 1. If the call fails, summary drops the count and gives the return message
         // instead, so the mismatch shows why.
         return summary(r, QString::number(r.getRecordsCount()));
     }, "1"},
    {"getCollectOrganList with region", "/trv2/orgcoll002", R"({"city":330100,"desc":1,"district":330106,"order":1,"province":330000,"queryStr":"恒通"})", R"({"pageno":2,"pagesize":10})",
     [] {
         // The body type is the same as in the row without region, since both rows test one
         // operation on one path.
         ApiResponse<CollectOrganBody> r;
         // Page 2 shows that the page number is passed on and not fixed at 1. Order and desc are
         // both 1 here, so it is the row without region, with order 1 and desc 0, that tells the
         // two apart. The codes 330000, 330100 and 330106 go in as province, city and district;
         // three different values make a swap visible in the compared JSON.
         api()->getCollectOrganList(2, 10, "恒通", 1, 1, 330000, 330100, 330106, &r);
         // Checks only that the response succeeded; the record count is covered by the row without
         // region.
         return summary(r, "ok");
     }, "ok"},
    {"delOrganCollect", "/trv2/orgcoll003", R"({"collectOrgId":6001,"id":88})", R"({})",
     [] { ApiResponse<void *> r; api()->delOrganCollect(88, 6001, &r); return summary(r, "ok"); }, "ok"},
};

} // namespace
