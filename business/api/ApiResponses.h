/*
 * Declares the response instantiations that are compiled in one place, so that a source including
 * this header does not generate the templates' out-of-class members again. Each body type has a
 * pair: the base instance, which fills the body, and the response on top of it, which reads the
 * header. Call setHeaders() before setBody(), because setHeaders() assigns the success flag and
 * the messages afresh and would wipe out a mismatch that setBody() had recorded. A new body type
 * needs its include, its pair here and one matching pair of explicit instantiation definitions, or
 * the link fails on undefined members.
 */
#pragma once

// Every body type the API service replies with has its response compiled
// once, in this library; other files use these instances.

#include "business/api/ApiResponse.h"
#include "business/api/records/AccountInfo.h"
#include "business/api/records/AccountInfoBody.h"
#include "business/api/records/AnnouncementBody.h"
#include "business/api/records/AnnouncementDetail.h"
#include "business/api/records/AppMenuRoot.h"
#include "business/api/records/AppUpdateInfo.h"
#include "business/api/records/AppVersionBody.h"
#include "business/api/records/AreaBody.h"
#include "business/api/records/BrandsBody.h"
#include "business/api/records/BusiGroupAdBody.h"
#include "business/api/records/BusiGroupMembersBody.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/api/records/BusinessGroupDetailBody.h"
#include "business/api/records/CarPicBody.h"
#include "business/api/records/CategoryBody.h"
#include "business/api/records/ChatRoomDetail.h"
#include "business/api/records/CimOrganBody.h"
#include "business/api/records/CollectOrganBody.h"
#include "business/api/records/ConfigBody.h"
#include "business/api/records/FFriendsBody.h"
#include "business/api/records/FriendListBody.h"
#include "business/api/records/FriendRequestsBody.h"
#include "business/api/records/FriendsBody.h"
#include "business/api/records/FriendsMember.h"
#include "business/api/records/GCategoryListBody.h"
#include "business/api/records/GroupAgreementBody.h"
#include "business/api/records/GroupAgreementsBody.h"
#include "business/api/records/GroupAgreementStatus.h"
#include "business/api/records/GroupChat.h"
#include "business/api/records/GroupChatUserBody.h"
#include "business/api/records/GroupMemberBody.h"
#include "business/api/records/GroupServiceStaffInfoListBody.h"
#include "business/api/records/GrpAdBody.h"
#include "business/api/records/GrpAdDetail.h"
#include "business/api/records/ImBuddysBody.h"
#include "business/api/records/IndExtBody.h"
#include "business/api/records/IndustryBody.h"
#include "business/api/records/IndustryCategoryBody.h"
#include "business/api/records/InquiryInfoBody.h"
#include "business/api/records/InviteInfo.h"
#include "business/api/records/InviteRegisterBody.h"
#include "business/api/records/JoinChatBody.h"
#include "business/api/records/LabelExtBody.h"
#include "business/api/records/LabelMemberBody.h"
#include "business/api/records/LatestNews.h"
#include "business/api/records/LocationCityBody.h"
#include "business/api/records/LoginRespBody.h"
#include "business/api/records/MakersBody.h"
#include "business/api/records/MsgCollectProjects.h"
#include "business/api/records/MsgRecordsBody.h"
#include "business/api/records/MyCategoryBody.h"
#include "business/api/records/NewsListBody.h"
#include "business/api/records/OfflineMessageBody.h"
#include "business/api/records/OfflineOrganBody.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/api/records/OrganInfoExtBody.h"
#include "business/api/records/OrganLabelExtBody.h"
#include "business/api/records/OrganListBody.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/api/records/PubService.h"
#include "business/api/records/QuickReplyBody.h"
#include "business/api/records/RoomMsgsBody.h"
#include "business/api/records/SeriesListBody.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/api/records/ServiceRespBody.h"
#include "business/api/records/ServiceSessionListBody.h"
#include "business/api/records/ServiceStaffListBody.h"
#include "business/api/records/SessionListBody.h"
#include "business/api/records/SessionUserInfo.h"
#include "business/api/records/ShortcutMenusBody.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/api/records/SPInfo.h"
#include "business/api/records/StoreManage.h"
#include "business/api/records/StrictSelectionInfo.h"
#include "business/api/records/ToolsMenuBody.h"
#include "business/api/records/TransferOrderMsgRecordsBody.h"
#include "business/api/records/UserBody.h"
#include "business/api/records/VerificationCodes.h"

#include <QString>
#include <QVariantMap>

// Instantiating a derived class does not instantiate the members of its base, which is why each
// type needs the Base line as well. Without it, setBody(map, key), fits() and failBody() would be
// generated implicitly in each source that uses them.
extern template class ApiResponseBase<AccountInfo>;
// Covers setHeaders() and copyHeaders(), which are defined outside the class; the short getters
// inside it are inline and may still be expanded at the call. As an example of the header step,
// retCode "500" with retMsg "Busy" and errMsg " now" gives a failed response whose return message
// reads "Busy now".
extern template class ApiResponse<AccountInfo>;
// The body type must be complete here, since the response holds it by value, so the record
// includes have to stay ahead of these lines. It must also be default-constructible and
// copy-assignable: explicit instantiation compiles every member, setBody(T) among them, whether or
// not it is called.
extern template class ApiResponseBase<AccountInfoBody>;
extern template class ApiResponse<AccountInfoBody>;
// A reply value that is itself a list is refused for this body too, although the body carries a
// list: loadMap() expects a map with the list under "announcements".
extern template class ApiResponseBase<AnnouncementBody>;
extern template class ApiResponse<AnnouncementBody>;
extern template class ApiResponseBase<AnnouncementDetail>;
extern template class ApiResponse<AnnouncementDetail>;
extern template class ApiResponseBase<AppMenuRoot>;
extern template class ApiResponse<AppMenuRoot>;
extern template class ApiResponseBase<AppUpdateInfo>;
extern template class ApiResponse<AppUpdateInfo>;
extern template class ApiResponseBase<AppVersionBody>;
extern template class ApiResponse<AppVersionBody>;
extern template class ApiResponseBase<AreaBody>;
extern template class ApiResponse<AreaBody>;
extern template class ApiResponseBase<BrandsBody>;
extern template class ApiResponse<BrandsBody>;
extern template class ApiResponseBase<BusiGroupAdBody>;
extern template class ApiResponse<BusiGroupAdBody>;
extern template class ApiResponseBase<BusiGroupMembersBody>;
extern template class ApiResponse<BusiGroupMembersBody>;
extern template class ApiResponseBase<BusinessGroupBody>;
extern template class ApiResponse<BusinessGroupBody>;
extern template class ApiResponseBase<BusinessGroupDetailBody>;
extern template class ApiResponse<BusinessGroupDetailBody>;
extern template class ApiResponseBase<CarPicBody>;
extern template class ApiResponse<CarPicBody>;
extern template class ApiResponseBase<CategoryBody>;
extern template class ApiResponse<CategoryBody>;
// When the reply lacks the requested key, setBody(map, key) returns before any check, so the
// success flag still mirrors retCode. A successful response therefore does not prove that a body
// arrived; the body may still be the value-initialised default.
extern template class ApiResponseBase<ChatRoomDetail>;
extern template class ApiResponse<ChatRoomDetail>;
extern template class ApiResponseBase<CimOrganBody>;
extern template class ApiResponse<CimOrganBody>;
extern template class ApiResponseBase<CollectOrganBody>;
extern template class ApiResponse<CollectOrganBody>;
extern template class ApiResponseBase<ConfigBody>;
extern template class ApiResponse<ConfigBody>;
extern template class ApiResponseBase<FFriendsBody>;
extern template class ApiResponse<FFriendsBody>;
extern template class ApiResponseBase<FriendListBody>;
extern template class ApiResponse<FriendListBody>;
extern template class ApiResponseBase<FriendRequestsBody>;
extern template class ApiResponse<FriendRequestsBody>;
extern template class ApiResponseBase<FriendsBody>;
extern template class ApiResponse<FriendsBody>;
extern template class ApiResponseBase<FriendsMember>;
extern template class ApiResponse<FriendsMember>;
extern template class ApiResponseBase<GCategoryListBody>;
extern template class ApiResponse<GCategoryListBody>;
extern template class ApiResponseBase<GroupAgreementBody>;
extern template class ApiResponse<GroupAgreementBody>;
// The pairs are sorted by character code, capitals before small letters, so GroupAgreementStatus
// precedes GroupAgreementsBody here while the includes have them the other way round.
extern template class ApiResponseBase<GroupAgreementStatus>;
extern template class ApiResponse<GroupAgreementStatus>;
extern template class ApiResponseBase<GroupAgreementsBody>;
extern template class ApiResponse<GroupAgreementsBody>;
extern template class ApiResponseBase<GroupChat>;
extern template class ApiResponse<GroupChat>;
extern template class ApiResponseBase<GroupChatUserBody>;
extern template class ApiResponse<GroupChatUserBody>;
extern template class ApiResponseBase<GroupMemberBody>;
extern template class ApiResponse<GroupMemberBody>;
extern template class ApiResponseBase<GroupServiceStaffInfoListBody>;
extern template class ApiResponse<GroupServiceStaffInfoListBody>;
extern template class ApiResponseBase<GrpAdBody>;
extern template class ApiResponse<GrpAdBody>;
extern template class ApiResponseBase<GrpAdDetail>;
extern template class ApiResponse<GrpAdDetail>;
extern template class ApiResponseBase<ImBuddysBody>;
extern template class ApiResponse<ImBuddysBody>;
extern template class ApiResponseBase<IndExtBody>;
extern template class ApiResponse<IndExtBody>;
extern template class ApiResponseBase<IndustryBody>;
extern template class ApiResponse<IndustryBody>;
extern template class ApiResponseBase<IndustryCategoryBody>;
extern template class ApiResponse<IndustryCategoryBody>;
extern template class ApiResponseBase<InquiryInfoBody>;
extern template class ApiResponse<InquiryInfoBody>;
extern template class ApiResponseBase<InviteInfo>;
extern template class ApiResponse<InviteInfo>;
extern template class ApiResponseBase<InviteRegisterBody>;
extern template class ApiResponse<InviteRegisterBody>;
extern template class ApiResponseBase<JoinChatBody>;
extern template class ApiResponse<JoinChatBody>;
extern template class ApiResponseBase<LabelExtBody>;
extern template class ApiResponse<LabelExtBody>;
extern template class ApiResponseBase<LabelMemberBody>;
extern template class ApiResponse<LabelMemberBody>;
extern template class ApiResponseBase<LatestNews>;
extern template class ApiResponse<LatestNews>;
extern template class ApiResponseBase<LocationCityBody>;
extern template class ApiResponse<LocationCityBody>;
extern template class ApiResponseBase<LoginRespBody>;
extern template class ApiResponse<LoginRespBody>;
extern template class ApiResponseBase<MakersBody>;
extern template class ApiResponse<MakersBody>;
extern template class ApiResponseBase<MsgCollectProjects>;
extern template class ApiResponse<MsgCollectProjects>;
// For replies with a count, setHeaders() reads "total" through toInt(): the text "12" gives 12,
// text that is no number gives 0, and -1 is left for an absent key. The request sequence behaves
// differently, keeping its earlier value when the reply has no "reqSeq".
extern template class ApiResponseBase<MsgRecordsBody>;
extern template class ApiResponse<MsgRecordsBody>;
extern template class ApiResponseBase<MyCategoryBody>;
extern template class ApiResponse<MyCategoryBody>;
extern template class ApiResponseBase<NewsListBody>;
extern template class ApiResponse<NewsListBody>;
extern template class ApiResponseBase<OfflineMessageBody>;
extern template class ApiResponse<OfflineMessageBody>;
extern template class ApiResponseBase<OfflineOrganBody>;
extern template class ApiResponse<OfflineOrganBody>;
extern template class ApiResponseBase<OrganFullInfoBody>;
extern template class ApiResponse<OrganFullInfoBody>;
extern template class ApiResponseBase<OrganGroupsBody>;
extern template class ApiResponse<OrganGroupsBody>;
extern template class ApiResponseBase<OrganInfoExtBody>;
extern template class ApiResponse<OrganInfoExtBody>;
extern template class ApiResponseBase<OrganLabelExtBody>;
extern template class ApiResponse<OrganLabelExtBody>;
extern template class ApiResponseBase<OrganListBody>;
extern template class ApiResponse<OrganListBody>;
extern template class ApiResponseBase<OrganMemberBody>;
extern template class ApiResponse<OrganMemberBody>;
extern template class ApiResponseBase<PubService>;
extern template class ApiResponse<PubService>;
extern template class ApiResponseBase<QuickReplyBody>;
extern template class ApiResponse<QuickReplyBody>;
extern template class ApiResponseBase<RoomMsgsBody>;
extern template class ApiResponse<RoomMsgsBody>;
// Placed before SeriesListBody by the same capitals-first order; in the includes it follows
// SimpleOrganBody.
extern template class ApiResponseBase<SPInfo>;
extern template class ApiResponse<SPInfo>;
extern template class ApiResponseBase<SeriesListBody>;
extern template class ApiResponse<SeriesListBody>;
extern template class ApiResponseBase<ServiceOrganInfo>;
extern template class ApiResponse<ServiceOrganInfo>;
extern template class ApiResponseBase<ServiceRespBody>;
extern template class ApiResponse<ServiceRespBody>;
extern template class ApiResponseBase<ServiceSessionListBody>;
extern template class ApiResponse<ServiceSessionListBody>;
extern template class ApiResponseBase<ServiceStaffListBody>;
extern template class ApiResponse<ServiceStaffListBody>;
extern template class ApiResponseBase<SessionListBody>;
extern template class ApiResponse<SessionListBody>;
extern template class ApiResponseBase<SessionUserInfo>;
extern template class ApiResponse<SessionUserInfo>;
extern template class ApiResponseBase<ShortcutMenusBody>;
extern template class ApiResponse<ShortcutMenusBody>;
extern template class ApiResponseBase<SimpleOrganBody>;
extern template class ApiResponse<SimpleOrganBody>;
extern template class ApiResponseBase<StoreManage>;
extern template class ApiResponse<StoreManage>;
extern template class ApiResponseBase<StrictSelectionInfo>;
extern template class ApiResponse<StrictSelectionInfo>;
extern template class ApiResponseBase<ToolsMenuBody>;
extern template class ApiResponse<ToolsMenuBody>;
extern template class ApiResponseBase<TransferOrderMsgRecordsBody>;
extern template class ApiResponse<TransferOrderMsgRecordsBody>;
extern template class ApiResponseBase<UserBody>;
extern template class ApiResponse<UserBody>;
extern template class ApiResponseBase<VerificationCodes>;
extern template class ApiResponse<VerificationCodes>;
// The bodies that are not records start here. A raw map body accepts a map alone, and with an
// empty key setBody(map, key) wraps the whole reply, which is a map by construction, so that call
// passes the fits() check.
extern template class ApiResponseBase<QVariantMap>;
// copyHeaders() compares the other response's dynamic type with exactly this instance before its
// static_cast, so a class derived from it would not count as a carrier. Copying from an
// ApiResponse<int>, for example, runs the header's own copy and leaves recordsCount and reqSeq as
// they were.
extern template class ApiResponse<QVariantMap>;
// Accepts QVariant::Int and no other numeric kind: 5 stored as an Int is taken, while 5 as a
// LongLong, 5.0 as a Double and the text "5" each turn the response into a failure and leave the
// body at its earlier value. An empty key fails as well, since the value is then the whole map.
extern template class ApiResponseBase<int>;
extern template class ApiResponse<int>;
// fits() has no branch for bool and answers false, so an Int 1 or the text "true" is refused. A
// QVariant::Bool is not among the kinds that setBody() checks with fits(), and so goes straight on
// to QVariantHelper::convert. Adding Bool to that list without a branch in fits() would refuse
// real flags too.
extern template class ApiResponseBase<bool>;
extern template class ApiResponse<bool>;
// Accepts text alone: a numeric 42 is refused, not turned into "42".
extern template class ApiResponseBase<QString>;
extern template class ApiResponse<QString>;
// For calls where just the header matters. The if constexpr in setBody(map, key) discards the
// conversion for pointer types, which keeps QVariantHelper::convert from being instantiated for
// void * even though explicit instantiation compiles every member.
extern template class ApiResponseBase<void *>;
// The header is read as for other types, while the body stays nullptr unless a caller stores a
// pointer through setBody(T).
extern template class ApiResponse<void *>;
