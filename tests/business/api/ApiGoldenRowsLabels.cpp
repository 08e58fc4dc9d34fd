// Golden rows: contact labels and contact groups.
#include "tests/business/api/ApiGoldenTable.h"

namespace {

// The rows pin how lists and empty values reach the request. setFriendLabel keeps order and
// duplicates, so {3, 5, 3} must arrive as [3,5,3], and an empty list is sent as [] instead of
// being dropped. getGroupList drops an empty name but still sends isQueryGroupInfo when it is 0.
// Keys must be copied exactly as sent, including frindOrganId, which differs from the
// friendOrganID of delLabelMember. Argument order differs from key order: ModifyGroup(8, 3, "大客户")
// means sort 3, then the name. The expected 31 and 8 are the bodies that come back for
// AddOrganLabel and AddGroup.
const ApiGoldenTable::Add rows{
    {"AddOrganLabel", "/trv2/lab009", R"({"labelName":"老客户","labelType":1})", R"({})",
     [] { ApiResponse<int> r; api()->AddOrganLabel("老客户", 1, &r); return summary(r, QString::number(r.getBody())); }, "31"},
    {"getLabelList", "/trv2/lab010", R"({"frindOrganId":6001})", R"({})",
     [] { ApiResponse<OrganLabelExtBody> r; api()->getLabelList(6001, &r); return summary(r, "ok"); }, "ok"},
    {"setFriendLabel", "/trv2/lab011", R"({"frindOrganId":6001,"labelList":[3,5,3]})", R"({})",
     [] { ApiResponse<void *> r; api()->setFriendLabel(6001, {3, 5, 3}, &r); return summary(r, "ok"); }, "ok"},
    {"setFriendLabel with no labels", "/trv2/lab011", R"({"frindOrganId":6001,"labelList":[]})", R"({})",
     [] { ApiResponse<void *> r; api()->setFriendLabel(6001, {}, &r); return summary(r, "ok"); }, "ok"},
    {"editFriendLabel", "/trv2/lab012", R"({"ids":[]})", R"({})",
     [] { ApiResponse<void *> r; api()->editFriendLabel({}, &r); return summary(r, "ok"); }, "ok"},
    {"getAllLabelList", "/trv2/lab014", R"({})", R"({})",
     [] { ApiResponse<LabelExtBody> r; api()->getAllLabelList(&r); return summary(r, "ok"); }, "ok"},
    {"getLabelMembers", "/trv2/lab015", R"({"labelId":7})", R"({"pageno":1,"pagesize":10})",
     [] { ApiResponse<LabelMemberBody> r; api()->getLabelMembers(7, 1, 10, &r); return summary(r, QString::number(r.getRecordsCount())); }, "1"},
    {"modifyLabelName", "/trv2/lab016", R"({"labelId":7,"labelName":"大客户"})", R"({})",
     [] { ApiResponse<void *> r; api()->modifyLabelName(7, "大客户", &r); return summary(r, "ok"); }, "ok"},
    {"delLabelMember", "/trv2/lab017", R"({"friendOrganID":6001,"labelId":7})", R"({})",
     [] { ApiResponse<void *> r; api()->delLabelMember(7, 6001, &r); return summary(r, "ok"); }, "ok"},
    {"addLabelMembers", "/trv2/lab018", R"({"friendOrganIDList":[6001,6002],"labelId":7})", R"({})",
     [] { ApiResponse<void *> r; api()->addLabelMembers(7, {6001, 6002}, &r); return summary(r, "ok"); }, "ok"},
    {"AddGroup", "/trv2/ogs001", R"({"groupName":"供应商","sort":2})", R"({})",
     [] { ApiResponse<int> r; api()->AddGroup("供应商", 2, &r); return summary(r, QString::number(r.getBody())); }, "8"},
    {"SetGroupMember keeps the caller's objects", "/trv2/ogs002", R"({"groupID":8,"ids":[{"note":"a","organId":6001},{}]})", R"({})",
     [] {
         ApiResponse<void *> r;
         // The first element is a map and must arrive with its own keys and values. The second,
         // the number 5, is not a map and must arrive as an empty object, so the list keeps its
         // length of two.
         api()->SetGroupMember(8, {QVariantMap{{"organId", 6001}, {"note", "a"}}, QVariant(5)}, &r);
         return summary(r, "ok");
     }, "ok"},
    {"DelGroupMember", "/trv2/ogs003", R"({"groupID":8,"handleOrganID":"6001,6002"})", R"({})",
     [] { ApiResponse<void *> r; api()->DelGroupMember(8, "6001,6002", &r); return summary(r, "ok"); }, "ok"},
    {"DelGroup", "/trv2/ogs004", R"({"groupID":8})", R"({})",
     [] { ApiResponse<void *> r; api()->DelGroup(8, &r); return summary(r, "ok"); }, "ok"},
    {"ModifyGroup", "/trv2/ogs005", R"({"groupID":8,"groupName":"大客户","sort":3})", R"({})",
     [] { ApiResponse<void *> r; api()->ModifyGroup(8, 3, "大客户", &r); return summary(r, "ok"); }, "ok"},
    {"getGroupList without a name", "/trv2/ogs006", R"({"isQueryGroupInfo":1})", R"({})",
     [] { ApiResponse<OrganGroupsBody> r; api()->getGroupList("", 1, &r); return summary(r, "ok"); }, "ok"},
    {"getGroupList by name", "/trv2/ogs006", R"({"groupName":"供应商","isQueryGroupInfo":0})", R"({})",
     [] { ApiResponse<OrganGroupsBody> r; api()->getGroupList("供应商", 0, &r); return summary(r, "ok"); }, "ok"},
    {"getGroupMember", "/trv2/ogs007", R"({"groupID":8})", R"({})",
     [] { ApiResponse<GroupMemberBody> r; api()->getGroupMember(8, &r); return summary(r, "ok"); }, "ok"},
    {"getDefaultOrganGroups", "/trv2/ogs008", R"({})", R"({})",
     [] { ApiResponse<OrganGroupsBody> r; api()->getDefaultOrganGroups(&r); return summary(r, "ok"); }, "ok"},
    {"getDefaultGroupsMember without filters", "/trv2/ogs009", R"({"filter":0,"groupID":2,"queryLabel":0,"querySalesMan":0})", R"({"pageno":1,"pagesize":10})",
     [] {
         ApiResponse<GroupMemberBody> r;
         // The arguments are page 1, size 10, group 2, an empty query, province 0, city 0,
         // district -1, no labels, then three zeros. District -1 is dropped just like the zeros of
         // province and city, and the empty query and label list are dropped too. The last three
         // zeros are still sent, as filter, queryLabel and querySalesMan.
         api()->getDefaultGroupsMember(1, 10, 2, "", 0, 0, -1, {}, 0, 0, 0, &r);
         // The expected count of 1 shows that the reply's records were read, not only that the
         // call succeeded.
         return summary(r, QString::number(r.getRecordsCount()));
     }, "1"},
    {"getDefaultGroupsMember with every filter", "/trv2/ogs009", R"({"city":330100,"district":330106,"filter":2,"groupID":2,"labelIDS":[7,9],"province":330000,"queryKey":"恒通","queryLabel":1,"querySalesMan":1})", R"({"pageno":3,"pagesize":10})",
     [] {
         ApiResponse<GroupMemberBody> r;
         // Of the last three arguments the middle one, 2, is filter; the 1 on each side belongs to
         // the two flags queryLabel and querySalesMan. The labels {7, 9} travel as a JSON array
         // under labelIDS, and page 3 appears only in the extras, not in param.
         api()->getDefaultGroupsMember(3, 10, 2, "恒通", 330000, 330100, 330106, {7, 9}, 1, 2, 1, &r);
         return summary(r, "ok");
     }, "ok"},
    {"getGroupChatUser", "/trv2/ogs010", R"({"friendOrganID":6001})", R"({})",
     [] { ApiResponse<GroupChatUserBody> r; api()->getGroupChatUser(6001, &r); return summary(r, "ok"); }, "ok"},
    {"moveFriendGroup", "/trv2/ogs011", R"({"friendOrganID":6001,"groupID":2,"newGroupID":8})", R"({})",
     [] { ApiResponse<void *> r; api()->moveFriendGroup(6001, 2, 8, &r); return summary(r, "ok"); }, "ok"},
    {"getLabelGroupMember", "/trv2/ogs012", R"({"groupId":2,"labelId":7,"labelType":1})", R"({"pageno":1,"pagesize":10})",
     [] { ApiResponse<OrganInfoExtBody> r; api()->getLabelGroupMember(7, 1, 2, 1, 10, &r); return summary(r, "ok"); }, "ok"},
};

} // namespace
