#pragma once

// Every body type the API service replies with has its response compiled
// once, in this library; other files use these instances.

#include "business/api/ApiResponse.h"
#include "business/api/AccountInfo.h"
#include "business/api/AccountInfoBody.h"
#include "business/api/AnnouncementBody.h"
#include "business/api/AnnouncementDetail.h"
#include "business/api/AppMenuRoot.h"
#include "business/api/AppUpdateInfo.h"
#include "business/api/AppVersionBody.h"
#include "business/api/AreaBody.h"
#include "business/api/BrandsBody.h"
#include "business/api/BusiGroupAdBody.h"
#include "business/api/BusiGroupMembersBody.h"
#include "business/api/BusinessGroupBody.h"
#include "business/api/BusinessGroupDetailBody.h"
#include "business/api/CarPicBody.h"
#include "business/api/CategoryBody.h"
#include "business/api/ChatRoomDetail.h"
#include "business/api/CimOrganBody.h"
#include "business/api/CollectOrganBody.h"
#include "business/api/ConfigBody.h"
#include "business/api/FFriendsBody.h"
#include "business/api/FriendListBody.h"
#include "business/api/FriendRequestsBody.h"
#include "business/api/FriendsBody.h"
#include "business/api/FriendsMember.h"
#include "business/api/GCategoryListBody.h"
#include "business/api/GroupAgreementBody.h"
#include "business/api/GroupAgreementStatus.h"
#include "business/api/GroupAgreementsBody.h"
#include "business/api/GroupChat.h"
#include "business/api/GroupChatUserBody.h"
#include "business/api/GroupMemberBody.h"
#include "business/api/GroupServiceStaffInfoListBody.h"
#include "business/api/GrpAdBody.h"
#include "business/api/GrpAdDetail.h"
#include "business/api/ImBuddysBody.h"
#include "business/api/IndExtBody.h"
#include "business/api/IndustryBody.h"
#include "business/api/IndustryCategoryBody.h"
#include "business/api/InquiryInfoBody.h"
#include "business/api/InviteInfo.h"
#include "business/api/InviteRegisterBody.h"
#include "business/api/JoinChatBody.h"
#include "business/api/LabelExtBody.h"
#include "business/api/LabelMemberBody.h"
#include "business/api/LatestNews.h"
#include "business/api/LocationCityBody.h"
#include "business/api/LoginRespBody.h"
#include "business/api/MakersBody.h"
#include "business/api/MsgCollectProjects.h"
#include "business/api/MsgRecordsBody.h"
#include "business/api/MyCategoryBody.h"
#include "business/api/NewsListBody.h"
#include "business/api/OfflineMessageBody.h"
#include "business/api/OfflineOrganBody.h"
#include "business/api/OrganFullInfoBody.h"
#include "business/api/OrganGroupsBody.h"
#include "business/api/OrganInfoExtBody.h"
#include "business/api/OrganLabelExtBody.h"
#include "business/api/OrganListBody.h"
#include "business/api/OrganMemberBody.h"
#include "business/api/PubService.h"
#include "business/api/QuickReplyBody.h"
#include "business/api/RoomMsgsBody.h"
#include "business/api/SPInfo.h"
#include "business/api/SeriesListBody.h"
#include "business/api/ServiceOrganInfo.h"
#include "business/api/ServiceRespBody.h"
#include "business/api/ServiceSessionListBody.h"
#include "business/api/ServiceStaffListBody.h"
#include "business/api/SessionListBody.h"
#include "business/api/SessionUserInfo.h"
#include "business/api/ShortcutMenusBody.h"
#include "business/api/SimpleOrganBody.h"
#include "business/api/StoreManage.h"
#include "business/api/StrictSelectionInfo.h"
#include "business/api/ToolsMenuBody.h"
#include "business/api/TransferOrderMsgRecordsBody.h"
#include "business/api/UserBody.h"
#include "business/api/VerificationCodes.h"

#include <QString>
#include <QVariantMap>

extern template class ApiResponseBase<AccountInfo>;
extern template class ApiResponse<AccountInfo>;
extern template class ApiResponseBase<AccountInfoBody>;
extern template class ApiResponse<AccountInfoBody>;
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
extern template class ApiResponseBase<QVariantMap>;
extern template class ApiResponse<QVariantMap>;
extern template class ApiResponseBase<int>;
extern template class ApiResponse<int>;
extern template class ApiResponseBase<bool>;
extern template class ApiResponse<bool>;
extern template class ApiResponseBase<QString>;
extern template class ApiResponse<QString>;
extern template class ApiResponseBase<void *>;
extern template class ApiResponse<void *>;
