// Operations: contact labels and contact groups.
#include "business/api/ApiService.h"

void ApiService::AddOrganLabel(QString labelName, int labelType, ApiResponse<int> *response)
{
    QVariantMap params{{QStringLiteral("labelName"), labelName}, {QStringLiteral("labelType"), labelType}};
    // The new label's id is tied to the key "labelID", although later calls such as
    // getLabelMembers send it under "labelId". The capital D matters in both directions.
    postForScalar(QStringLiteral("trv2/lab009"), params, response, QStringLiteral("labelID"), ScalarBody::Always);
}

void ApiService::getLabelList(int friendOrganId, ApiResponse<OrganLabelExtBody> *response)
{
    // "frindOrganId" is the back end's spelling.
    QVariantMap params{{QStringLiteral("frindOrganId"), friendOrganId}};
    postWithDefaults(QStringLiteral("trv2/lab010"), params, response);
}

void ApiService::setFriendLabel(int friendOrganId, QList<int> labelIds, ApiResponse<void *> *response)
{
    // The friend's key keeps the spelling used in getLabelList. The labelList key is present even
    // for an empty list, so passing no labels is a different request from omitting the key.
    QVariantMap params{{QStringLiteral("frindOrganId"), friendOrganId},
                       {QStringLiteral("labelList"), toArray(labelIds)}};
    postWithDefaults(QStringLiteral("trv2/lab011"), params, response);
}

// Takes only label ids and no friend, unlike setFriendLabel, and its list goes under "ids" instead
// of "labelList".
void ApiService::editFriendLabel(QList<int> labelIds, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("ids"), toArray(labelIds)}};
    postWithDefaults(QStringLiteral("trv2/lab012"), params, response);
}

void ApiService::getAllLabelList(ApiResponse<LabelExtBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/lab014"), params, response);
}

void ApiService::getLabelMembers(int labelId, int pageNo, int pageSize, ApiResponse<LabelMemberBody> *response)
{
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)}, {QStringLiteral("labelId"), labelId}};
    postWithDefaults(QStringLiteral("trv2/lab015"), params, response);
}

void ApiService::modifyLabelName(int labelId, QString labelName, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("labelId"), labelId}, {QStringLiteral("labelName"), labelName}};
    postWithDefaults(QStringLiteral("trv2/lab016"), params, response);
}

// Names one friend as a number under "friendOrganID". The adding call below takes several at once
// under "friendOrganIDList", so removing a number of members means one call for each.
void ApiService::delLabelMember(int labelId, int friendOrganId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("labelId"), labelId}, {QStringLiteral("friendOrganID"), friendOrganId}};
    postWithDefaults(QStringLiteral("trv2/lab017"), params, response);
}

// The whole batch goes out in one request. An empty list is not filtered out here: the request is
// still posted, with the list key present.
void ApiService::addLabelMembers(int labelId, QList<int> friendOrganIds, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("labelId"), labelId},
                       {QStringLiteral("friendOrganIDList"), toArray(friendOrganIds)}};
    postWithDefaults(QStringLiteral("trv2/lab018"), params, response);
}

void ApiService::AddGroup(QString groupName, int sort, ApiResponse<int> *response)
{
    QVariantMap params{{QStringLiteral("groupName"), groupName}, {QStringLiteral("sort"), sort}};
    // The id of the created group is tied to the key "groupID", which is also the spelling that
    // the member, delete and modify calls below use when they send it.
    postForScalar(QStringLiteral("trv2/ogs001"), params, response, QStringLiteral("groupID"), ScalarBody::Always);
}

void ApiService::SetGroupMember(int groupId, QList<QVariant> members, ApiResponse<void *> *response)
{
    // The objects' keys are the caller's; an element that is no map is sent
    // as an empty object.
    QVariantList objects;
    // qAsConst keeps the range loop from detaching, and so copying, the shared list. Order and
    // count are kept: three members of which the second is a plain number give three objects, the
    // second one empty.
    for (const QVariant &member : qAsConst(members))
        objects.append(member.toMap());
    QVariantMap params{{QStringLiteral("groupID"), groupId}, {QStringLiteral("ids"), objects}};
    postWithDefaults(QStringLiteral("trv2/ogs002"), params, response);
}

// handleOrganId is a QString and is sent as text, while the group id stays a number. Nothing here
// checks that the text is a number or that it is not empty.
void ApiService::DelGroupMember(int groupId, QString handleOrganId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("groupID"), groupId}, {QStringLiteral("handleOrganID"), handleOrganId}};
    postWithDefaults(QStringLiteral("trv2/ogs003"), params, response);
}

void ApiService::DelGroup(int groupId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("groupID"), groupId}};
    postWithDefaults(QStringLiteral("trv2/ogs004"), params, response);
}

// sort and groupName are both sent each time. A caller that wants to change just the name has to
// pass a sort value too, or 0 goes out as the sort.
void ApiService::ModifyGroup(int groupId, int sort, QString groupName, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("groupID"), groupId},
                       {QStringLiteral("sort"), sort},
                       {QStringLiteral("groupName"), groupName}};
    postWithDefaults(QStringLiteral("trv2/ogs005"), params, response);
}

void ApiService::getGroupList(QString groupName, int isQueryGroupInfo, ApiResponse<OrganGroupsBody> *response)
{
    QVariantMap params;
    // The name goes through the helper, while isQueryGroupInfo is inserted directly so that a 0 is
    // sent as well. The order of these two steps does not affect the map.
    putWhenNotEmpty(params, QStringLiteral("groupName"), groupName);
    params.insert(QStringLiteral("isQueryGroupInfo"), isQueryGroupInfo);
    postWithDefaults(QStringLiteral("trv2/ogs006"), params, response);
}

void ApiService::getGroupMember(int groupId, ApiResponse<GroupMemberBody> *response)
{
    QVariantMap params{{QStringLiteral("groupID"), groupId}};
    postWithDefaults(QStringLiteral("trv2/ogs007"), params, response);
}

void ApiService::getDefaultOrganGroups(ApiResponse<OrganGroupsBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/ogs008"), params, response);
}

// Paging and groupID are always sent, the area and search filters pass through helpers, and the
// three trailing switches are always sent. queryLabel, filter and querySalesMan are adjacent ints,
// so their order at the call site needs care.
void ApiService::getDefaultGroupsMember(int pageNo, int pageSize, int groupId, QString queryKey, int province,
                                        int city, int district, QList<int> labelIds, int queryLabel, int filter,
                                        int querySalesMan, ApiResponse<GroupMemberBody> *response)
{
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)}, {QStringLiteral("groupID"), groupId}};
    putWhenNotEmpty(params, QStringLiteral("queryKey"), queryKey);
    putWhenPositive(params, QStringLiteral("province"), province);
    putWhenPositive(params, QStringLiteral("city"), city);
    putWhenPositive(params, QStringLiteral("district"), district);
    // An empty label list leaves labelIDS out instead of sending an empty array. With labels 4 and
    // 9 the key is added; with none, the map has no such key. setFriendLabel does the opposite and
    // always sends its list.
    if (!labelIds.isEmpty())
        params.insert(QStringLiteral("labelIDS"), toArray(labelIds));
    // These are inserted directly, not through putWhenPositive, because 0 is a value to be sent
    // for them and not a sign that the filter is unused.
    params.insert(QStringLiteral("queryLabel"), queryLabel);
    params.insert(QStringLiteral("filter"), filter);
    params.insert(QStringLiteral("querySalesMan"), querySalesMan);
    postWithDefaults(QStringLiteral("trv2/ogs009"), params, response);
}

void ApiService::getGroupChatUser(int friendOrganId, ApiResponse<GroupChatUserBody> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId}};
    postWithDefaults(QStringLiteral("trv2/ogs010"), params, response);
}

// groupId is the group the friend is in now and newGroupId the one to move to. (5, 2, 9) sends
// friendOrganID 5, groupID 2 and newGroupID 9; swapping the last two would describe the opposite
// move.
void ApiService::moveFriendGroup(int friendOrganId, int groupId, int newGroupId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("friendOrganID"), friendOrganId},
                       {QStringLiteral("groupID"), groupId},
                       {QStringLiteral("newGroupID"), newGroupId}};
    postWithDefaults(QStringLiteral("trv2/ogs011"), params, response);
}

// The paging arguments come last here, whereas getDefaultGroupsMember takes them first. The group
// key is also spelled "groupId" in this call, not "groupID" as in the other group calls of this
// file.
void ApiService::getLabelGroupMember(int labelId, int labelType, int groupId, int pageNo, int pageSize,
                                     ApiResponse<OrganInfoExtBody> *response)
{
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)},
                       {QStringLiteral("labelId"), labelId},
                       {QStringLiteral("labelType"), labelType},
                       {QStringLiteral("groupId"), groupId}};
    postWithDefaults(QStringLiteral("trv2/ogs012"), params, response);
}
