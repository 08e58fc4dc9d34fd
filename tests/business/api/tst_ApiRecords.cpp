/*
 * Checks how the API record types convert from a QVariantMap and back. A registry maps each record
 * name to a function that loads and writes that type, and a table of exceptions adjusts what the
 * fixture leads the test to expect. initTestCase must run first, because it loads the fixture
 * objects into m_fixtures, from which the data methods make one test row per record. The remaining
 * tests build single records by hand and pin edge cases: missing keys, wrong value kinds, 64-bit
 * times, lists and values left out.
 */
#include "business/api/records/RecordConvert_p.h"
#include "business/api/records/AccountInfo.h"
#include "business/api/records/AccountInfoBody.h"
#include "business/api/records/AnnouncementBody.h"
#include "business/api/records/AnnouncementDetail.h"
#include "business/api/records/AnnouncementInfo.h"
#include "business/api/records/AppMenu.h"
#include "business/api/records/AppMenuRoot.h"
#include "business/api/records/AppUpdateInfo.h"
#include "business/api/records/AppVersionBody.h"
#include "business/api/records/AppVersionInfo.h"
#include "business/api/records/AreaBody.h"
#include "business/api/records/AreaInfo.h"
#include "business/api/records/BillInfo.h"
#include "business/api/records/BrandsBody.h"
#include "business/api/records/BrandsInfo.h"
#include "business/api/records/BusiGroupAd.h"
#include "business/api/records/BusiGroupAdBody.h"
#include "business/api/records/BusiGroupAdFiles.h"
#include "business/api/records/BusiGroupMemberCategorys.h"
#include "business/api/records/BusiGroupMembers.h"
#include "business/api/records/BusiGroupMembersBody.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/api/records/BusinessGroupDetailBody.h"
#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/BusinessGroupObservers.h"
#include "business/api/records/BusinessGroupSellerMode.h"
#include "business/api/records/BusinessGroupSetting.h"
#include "business/api/records/CarPicBody.h"
#include "business/api/records/CategoryBody.h"
#include "business/api/records/ChatMemberInfo.h"
#include "business/api/records/ChatRoomDetail.h"
#include "business/api/records/ChatRoomInfo.h"
#include "business/api/records/CimOrganBody.h"
#include "business/api/records/CimOrganInfo.h"
#include "business/api/records/CIndustryList.h"
#include "business/api/records/CollectOrganBody.h"
#include "business/api/records/CollectOrganInfo.h"
#include "business/api/records/ConfigBody.h"
#include "business/api/records/CustomerOrderInfo.h"
#include "business/api/records/CustomerOrderListBody.h"
#include "business/api/records/EditEmployeeInfo.h"
#include "business/api/records/EditOrganInfo.h"
#include "business/api/records/EmployeeExt.h"
#include "business/api/records/EmployeeStation.h"
#include "business/api/records/ErrCode.h"
#include "business/api/records/FFriend.h"
#include "business/api/records/FFriendsBody.h"
#include "business/api/records/FileInfo.h"
#include "business/api/records/FinishedGoods.h"
#include "business/api/records/FinishedGoodsListBody.h"
#include "business/api/records/FriendInfo.h"
#include "business/api/records/FriendListBody.h"
#include "business/api/records/FriendRequest.h"
#include "business/api/records/FriendRequestsBody.h"
#include "business/api/records/FriendsBody.h"
#include "business/api/records/FriendsLabel.h"
#include "business/api/records/FriendsMember.h"
#include "business/api/records/FriendUser.h"
#include "business/api/records/FUser.h"
#include "business/api/records/GCategory.h"
#include "business/api/records/GCategoryInfo.h"
#include "business/api/records/GCategoryListBody.h"
#include "business/api/records/GoodsCodePair.h"
#include "business/api/records/GoodsItem.h"
#include "business/api/records/GoodsSaveError.h"
#include "business/api/records/GoodsSaveResult.h"
#include "business/api/records/GroupAgreement.h"
#include "business/api/records/GroupAgreementBody.h"
#include "business/api/records/GroupAgreementsBody.h"
#include "business/api/records/GroupAgreementStatus.h"
#include "business/api/records/GroupChat.h"
#include "business/api/records/GroupChatInfo.h"
#include "business/api/records/GroupChatUserBody.h"
#include "business/api/records/GroupInfo.h"
#include "business/api/records/GroupMemberBody.h"
#include "business/api/records/GroupMemberLable.h"
#include "business/api/records/GroupServiceStaffInfo.h"
#include "business/api/records/GroupServiceStaffInfoListBody.h"
#include "business/api/records/GrpAd.h"
#include "business/api/records/GrpAdBody.h"
#include "business/api/records/GrpAdDetail.h"
#include "business/api/records/GrpAdFiles.h"
#include "business/api/records/GrpInfo.h"
#include "business/api/records/GrpMember.h"
#include "business/api/records/ImBuddy.h"
#include "business/api/records/ImBuddysBody.h"
#include "business/api/records/ImInfo.h"
#include "business/api/records/IndExtBody.h"
#include "business/api/records/IndExtInfo.h"
#include "business/api/records/IndustryBody.h"
#include "business/api/records/IndustryCategory.h"
#include "business/api/records/IndustryCategoryBody.h"
#include "business/api/records/IndustryInfo.h"
#include "business/api/records/InquiryDetail.h"
#include "business/api/records/InquiryInfo.h"
#include "business/api/records/InquiryInfoBody.h"
#include "business/api/records/InviteInfo.h"
#include "business/api/records/InviteRegisterBody.h"
#include "business/api/records/JoinChatBody.h"
#include "business/api/records/LabelExtBody.h"
#include "business/api/records/LabelMember.h"
#include "business/api/records/LabelMemberBody.h"
#include "business/api/records/LatestNews.h"
#include "business/api/records/LocationCity.h"
#include "business/api/records/LocationCityBody.h"
#include "business/api/records/LoginRespBody.h"
#include "business/api/records/MakerInfo.h"
#include "business/api/records/MakersBody.h"
#include "business/api/records/MatchedGoods.h"
#include "business/api/records/MsgCollectProject.h"
#include "business/api/records/MsgCollectProjects.h"
#include "business/api/records/MsgRecord.h"
#include "business/api/records/MsgRecordsBody.h"
#include "business/api/records/MyCategoryBody.h"
#include "business/api/records/NewsAppendix.h"
#include "business/api/records/NewsDetail.h"
#include "business/api/records/NewsListBody.h"
#include "business/api/records/OfflineMessage.h"
#include "business/api/records/OfflineMessageBody.h"
#include "business/api/records/OfflineOrganBody.h"
#include "business/api/records/OfflineOrganInfo.h"
#include "business/api/records/OrderInfo.h"
#include "business/api/records/OrderListBody.h"
#include "business/api/records/OrganCategoryInfo.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/api/records/OrganFriendInfo.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/api/records/OrganGroupInfo.h"
#include "business/api/records/OrganGroups.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/OrganInfoExtBody.h"
#include "business/api/records/OrganLabelExt.h"
#include "business/api/records/OrganLabelExtBody.h"
#include "business/api/records/OrganListBody.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/api/records/OrganPhotoInfo.h"
#include "business/api/records/OrganRoleType.h"
#include "business/api/records/OrganVehicleInfo.h"
#include "business/api/records/OssInfo.h"
#include "business/api/records/PicInfo.h"
#include "business/api/records/ProjectFile.h"
#include "business/api/records/ProjectFilesBody.h"
#include "business/api/records/PubService.h"
#include "business/api/records/QuickReply.h"
#include "business/api/records/QuickReplyBody.h"
#include "business/api/records/QuickReplyFrequency.h"
#include "business/api/records/QuickReplyFrequencyBody.h"
#include "business/api/records/QuoteBase.h"
#include "business/api/records/QuoteDetBase.h"
#include "business/api/records/QuoteExtBase.h"
#include "business/api/records/QuoteReceiver.h"
#include "business/api/records/QuoteRequest.h"
#include "business/api/records/ReceiverInfo.h"
#include "business/api/records/RegisterParam.h"
#include "business/api/records/RoomMsg.h"
#include "business/api/records/RoomMsgsBody.h"
#include "business/api/records/SensitiveWord.h"
#include "business/api/records/SensitiveWordsBody.h"
#include "business/api/records/SeriesInfo.h"
#include "business/api/records/SeriesListBody.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/api/records/ServiceRespBody.h"
#include "business/api/records/ServiceSession.h"
#include "business/api/records/ServiceSessionListBody.h"
#include "business/api/records/ServiceStaffInfo.h"
#include "business/api/records/ServiceStaffListBody.h"
#include "business/api/records/SessionItem.h"
#include "business/api/records/SessionListBody.h"
#include "business/api/records/SessionUserInfo.h"
#include "business/api/records/ShortcutMenu.h"
#include "business/api/records/ShortcutMenusBody.h"
#include "business/api/records/SimpleOrgan.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/api/records/SPInfo.h"
#include "business/api/records/StoreManage.h"
#include "business/api/records/StrictSelectionInfo.h"
#include "business/api/records/StrictSelectionInfoExt.h"
#include "business/api/records/ToolsMenuBody.h"
#include "business/api/records/ToolsMenuItem.h"
#include "business/api/records/ToolsMenuType.h"
#include "business/api/records/TradePartiesInfo.h"
#include "business/api/records/TransferOrderMsgRecord.h"
#include "business/api/records/TransferOrderMsgRecordsBody.h"
#include "business/api/records/UserBody.h"
#include "business/api/records/UserInfo.h"
#include "business/api/records/VerificationCodes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <stdexcept>

// Every API record goes from its fixture object to the record and back to a
// map; the general rule is that the map equals the fixture. The table below
// lists where a record departs from that rule on purpose.
namespace {

// Result of one conversion. Either map holds what the record wrote and thrown is empty, or the
// conversion threw, map stayed empty and thrown holds the message.
struct Outcome
{
    // Held as JSON so that values compare by JSON type: the number 1 and the text "1" differ,
    // while an int and a double of the same value are equal.
    QJsonObject map;
    QString thrown; // what a conversion that is not implemented reports
};

// Needs a type with a default constructor, loadMap and toMap. Turning the exception into text lets
// the tests compare an unimplemented conversion like any other result, instead of having it abort
// the test.
template<typename T>
Outcome roundTrip(const QVariantMap &in)
{
    Outcome out;
    // A new record for each call, so nothing loaded earlier can show up in the result; loadMap
    // adds to lists that already have elements.
    T record;
    try {
        // Both conversions share the try block. When loadMap throws, as expected for QuoteRequest,
        // toMap is not reached and the map stays empty.
        record.loadMap(in);
        out.map = QJsonObject::fromVariantMap(record.toMap());
    } catch (const std::logic_error &error) {
        // Keeps the message for an exact comparison later. Only std::logic_error and types derived
        // from it are caught; another exception leaves this function and fails the test run.
        out.thrown = QString::fromUtf8(error.what());
    }
    return out;
}

using RoundTrip = std::function<Outcome(const QVariantMap &)>;

// Looks up the round trip by record name. The names must equal the top-level keys of records.json,
// because the tests use one string for both lookups. A new record needs its include, an entry here
// and a fixture object; initTestCase compares the two sizes and fails when one side is forgotten.
const QHash<QString, RoundTrip> &registry()
{
    // Built on the first call and kept for the whole run, so returning a reference is valid.
    // Taking the address of roundTrip<T> instantiates it, so a record type lacking loadMap or
    // toMap stops the build instead of failing a test.
    static const QHash<QString, RoundTrip> records = {
        {QStringLiteral("AccountInfo"), &roundTrip<AccountInfo>},
        {QStringLiteral("AccountInfoBody"), &roundTrip<AccountInfoBody>},
        {QStringLiteral("AnnouncementBody"), &roundTrip<AnnouncementBody>},
        {QStringLiteral("AnnouncementDetail"), &roundTrip<AnnouncementDetail>},
        {QStringLiteral("AnnouncementInfo"), &roundTrip<AnnouncementInfo>},
        {QStringLiteral("AppMenu"), &roundTrip<AppMenu>},
        {QStringLiteral("AppMenuRoot"), &roundTrip<AppMenuRoot>},
        {QStringLiteral("AppUpdateInfo"), &roundTrip<AppUpdateInfo>},
        {QStringLiteral("AppVersionBody"), &roundTrip<AppVersionBody>},
        {QStringLiteral("AppVersionInfo"), &roundTrip<AppVersionInfo>},
        {QStringLiteral("AreaBody"), &roundTrip<AreaBody>},
        {QStringLiteral("AreaInfo"), &roundTrip<AreaInfo>},
        {QStringLiteral("BillInfo"), &roundTrip<BillInfo>},
        {QStringLiteral("BrandsBody"), &roundTrip<BrandsBody>},
        {QStringLiteral("BrandsInfo"), &roundTrip<BrandsInfo>},
        {QStringLiteral("BusiGroupAd"), &roundTrip<BusiGroupAd>},
        {QStringLiteral("BusiGroupAdBody"), &roundTrip<BusiGroupAdBody>},
        {QStringLiteral("BusiGroupAdFiles"), &roundTrip<BusiGroupAdFiles>},
        {QStringLiteral("BusiGroupMemberCategorys"), &roundTrip<BusiGroupMemberCategorys>},
        {QStringLiteral("BusiGroupMembers"), &roundTrip<BusiGroupMembers>},
        {QStringLiteral("BusiGroupMembersBody"), &roundTrip<BusiGroupMembersBody>},
        {QStringLiteral("BusinessGroupBody"), &roundTrip<BusinessGroupBody>},
        {QStringLiteral("BusinessGroupDetailBody"), &roundTrip<BusinessGroupDetailBody>},
        {QStringLiteral("BusinessGroupInfo"), &roundTrip<BusinessGroupInfo>},
        {QStringLiteral("BusinessGroupObservers"), &roundTrip<BusinessGroupObservers>},
        {QStringLiteral("BusinessGroupSellerMode"), &roundTrip<BusinessGroupSellerMode>},
        {QStringLiteral("BusinessGroupSetting"), &roundTrip<BusinessGroupSetting>},
        {QStringLiteral("CIndustryList"), &roundTrip<CIndustryList>},
        {QStringLiteral("CarPicBody"), &roundTrip<CarPicBody>},
        {QStringLiteral("CategoryBody"), &roundTrip<CategoryBody>},
        {QStringLiteral("ChatMemberInfo"), &roundTrip<ChatMemberInfo>},
        {QStringLiteral("ChatRoomDetail"), &roundTrip<ChatRoomDetail>},
        {QStringLiteral("ChatRoomInfo"), &roundTrip<ChatRoomInfo>},
        {QStringLiteral("CimOrganBody"), &roundTrip<CimOrganBody>},
        {QStringLiteral("CimOrganInfo"), &roundTrip<CimOrganInfo>},
        {QStringLiteral("CollectOrganBody"), &roundTrip<CollectOrganBody>},
        {QStringLiteral("CollectOrganInfo"), &roundTrip<CollectOrganInfo>},
        {QStringLiteral("ConfigBody"), &roundTrip<ConfigBody>},
        {QStringLiteral("CustomerOrderInfo"), &roundTrip<CustomerOrderInfo>},
        {QStringLiteral("CustomerOrderListBody"), &roundTrip<CustomerOrderListBody>},
        {QStringLiteral("EditEmployeeInfo"), &roundTrip<EditEmployeeInfo>},
        {QStringLiteral("EditOrganInfo"), &roundTrip<EditOrganInfo>},
        {QStringLiteral("EmployeeExt"), &roundTrip<EmployeeExt>},
        {QStringLiteral("EmployeeStation"), &roundTrip<EmployeeStation>},
        {QStringLiteral("ErrCode"), &roundTrip<ErrCode>},
        {QStringLiteral("FFriend"), &roundTrip<FFriend>},
        {QStringLiteral("FFriendsBody"), &roundTrip<FFriendsBody>},
        {QStringLiteral("FUser"), &roundTrip<FUser>},
        {QStringLiteral("FileInfo"), &roundTrip<FileInfo>},
        {QStringLiteral("FinishedGoods"), &roundTrip<FinishedGoods>},
        {QStringLiteral("FinishedGoodsListBody"), &roundTrip<FinishedGoodsListBody>},
        {QStringLiteral("FriendInfo"), &roundTrip<FriendInfo>},
        {QStringLiteral("FriendListBody"), &roundTrip<FriendListBody>},
        {QStringLiteral("FriendRequest"), &roundTrip<FriendRequest>},
        {QStringLiteral("FriendRequestsBody"), &roundTrip<FriendRequestsBody>},
        {QStringLiteral("FriendUser"), &roundTrip<FriendUser>},
        {QStringLiteral("FriendsBody"), &roundTrip<FriendsBody>},
        {QStringLiteral("FriendsLabel"), &roundTrip<FriendsLabel>},
        {QStringLiteral("FriendsMember"), &roundTrip<FriendsMember>},
        {QStringLiteral("GCategory"), &roundTrip<GCategory>},
        {QStringLiteral("GCategoryInfo"), &roundTrip<GCategoryInfo>},
        {QStringLiteral("GCategoryListBody"), &roundTrip<GCategoryListBody>},
        {QStringLiteral("GoodsCodePair"), &roundTrip<GoodsCodePair>},
        {QStringLiteral("GoodsItem"), &roundTrip<GoodsItem>},
        {QStringLiteral("GoodsSaveError"), &roundTrip<GoodsSaveError>},
        {QStringLiteral("GoodsSaveResult"), &roundTrip<GoodsSaveResult>},
        {QStringLiteral("GroupAgreement"), &roundTrip<GroupAgreement>},
        {QStringLiteral("GroupAgreementBody"), &roundTrip<GroupAgreementBody>},
        {QStringLiteral("GroupAgreementStatus"), &roundTrip<GroupAgreementStatus>},
        {QStringLiteral("GroupAgreementsBody"), &roundTrip<GroupAgreementsBody>},
        {QStringLiteral("GroupChat"), &roundTrip<GroupChat>},
        {QStringLiteral("GroupChatInfo"), &roundTrip<GroupChatInfo>},
        {QStringLiteral("GroupChatUserBody"), &roundTrip<GroupChatUserBody>},
        {QStringLiteral("GroupInfo"), &roundTrip<GroupInfo>},
        {QStringLiteral("GroupMemberBody"), &roundTrip<GroupMemberBody>},
        {QStringLiteral("GroupMemberLable"), &roundTrip<GroupMemberLable>},
        {QStringLiteral("GroupServiceStaffInfo"), &roundTrip<GroupServiceStaffInfo>},
        {QStringLiteral("GroupServiceStaffInfoListBody"), &roundTrip<GroupServiceStaffInfoListBody>},
        {QStringLiteral("GrpAd"), &roundTrip<GrpAd>},
        {QStringLiteral("GrpAdBody"), &roundTrip<GrpAdBody>},
        {QStringLiteral("GrpAdDetail"), &roundTrip<GrpAdDetail>},
        {QStringLiteral("GrpAdFiles"), &roundTrip<GrpAdFiles>},
        {QStringLiteral("GrpInfo"), &roundTrip<GrpInfo>},
        {QStringLiteral("GrpMember"), &roundTrip<GrpMember>},
        {QStringLiteral("ImBuddy"), &roundTrip<ImBuddy>},
        {QStringLiteral("ImBuddysBody"), &roundTrip<ImBuddysBody>},
        {QStringLiteral("ImInfo"), &roundTrip<ImInfo>},
        {QStringLiteral("IndExtBody"), &roundTrip<IndExtBody>},
        {QStringLiteral("IndExtInfo"), &roundTrip<IndExtInfo>},
        {QStringLiteral("IndustryBody"), &roundTrip<IndustryBody>},
        {QStringLiteral("IndustryCategory"), &roundTrip<IndustryCategory>},
        {QStringLiteral("IndustryCategoryBody"), &roundTrip<IndustryCategoryBody>},
        {QStringLiteral("IndustryInfo"), &roundTrip<IndustryInfo>},
        {QStringLiteral("InquiryDetail"), &roundTrip<InquiryDetail>},
        {QStringLiteral("InquiryInfo"), &roundTrip<InquiryInfo>},
        {QStringLiteral("InquiryInfoBody"), &roundTrip<InquiryInfoBody>},
        {QStringLiteral("InviteInfo"), &roundTrip<InviteInfo>},
        {QStringLiteral("InviteRegisterBody"), &roundTrip<InviteRegisterBody>},
        {QStringLiteral("JoinChatBody"), &roundTrip<JoinChatBody>},
        {QStringLiteral("LabelExtBody"), &roundTrip<LabelExtBody>},
        {QStringLiteral("LabelMember"), &roundTrip<LabelMember>},
        {QStringLiteral("LabelMemberBody"), &roundTrip<LabelMemberBody>},
        {QStringLiteral("LatestNews"), &roundTrip<LatestNews>},
        {QStringLiteral("LocationCity"), &roundTrip<LocationCity>},
        {QStringLiteral("LocationCityBody"), &roundTrip<LocationCityBody>},
        {QStringLiteral("LoginRespBody"), &roundTrip<LoginRespBody>},
        {QStringLiteral("MakerInfo"), &roundTrip<MakerInfo>},
        {QStringLiteral("MakersBody"), &roundTrip<MakersBody>},
        {QStringLiteral("MatchedGoods"), &roundTrip<MatchedGoods>},
        {QStringLiteral("MsgCollectProject"), &roundTrip<MsgCollectProject>},
        {QStringLiteral("MsgCollectProjects"), &roundTrip<MsgCollectProjects>},
        {QStringLiteral("MsgRecord"), &roundTrip<MsgRecord>},
        {QStringLiteral("MsgRecordsBody"), &roundTrip<MsgRecordsBody>},
        {QStringLiteral("MyCategoryBody"), &roundTrip<MyCategoryBody>},
        {QStringLiteral("NewsAppendix"), &roundTrip<NewsAppendix>},
        {QStringLiteral("NewsDetail"), &roundTrip<NewsDetail>},
        {QStringLiteral("NewsListBody"), &roundTrip<NewsListBody>},
        {QStringLiteral("OfflineMessage"), &roundTrip<OfflineMessage>},
        {QStringLiteral("OfflineMessageBody"), &roundTrip<OfflineMessageBody>},
        {QStringLiteral("OfflineOrganBody"), &roundTrip<OfflineOrganBody>},
        {QStringLiteral("OfflineOrganInfo"), &roundTrip<OfflineOrganInfo>},
        {QStringLiteral("OrderInfo"), &roundTrip<OrderInfo>},
        {QStringLiteral("OrderListBody"), &roundTrip<OrderListBody>},
        {QStringLiteral("OrganCategoryInfo"), &roundTrip<OrganCategoryInfo>},
        {QStringLiteral("OrganEmployeeInfo"), &roundTrip<OrganEmployeeInfo>},
        {QStringLiteral("OrganFriendInfo"), &roundTrip<OrganFriendInfo>},
        {QStringLiteral("OrganFullInfoBody"), &roundTrip<OrganFullInfoBody>},
        {QStringLiteral("OrganGroupInfo"), &roundTrip<OrganGroupInfo>},
        {QStringLiteral("OrganGroups"), &roundTrip<OrganGroups>},
        {QStringLiteral("OrganGroupsBody"), &roundTrip<OrganGroupsBody>},
        {QStringLiteral("OrganInfo"), &roundTrip<OrganInfo>},
        {QStringLiteral("OrganInfoExtBody"), &roundTrip<OrganInfoExtBody>},
        {QStringLiteral("OrganLabelExt"), &roundTrip<OrganLabelExt>},
        {QStringLiteral("OrganLabelExtBody"), &roundTrip<OrganLabelExtBody>},
        {QStringLiteral("OrganListBody"), &roundTrip<OrganListBody>},
        {QStringLiteral("OrganMemberBody"), &roundTrip<OrganMemberBody>},
        {QStringLiteral("OrganPhotoInfo"), &roundTrip<OrganPhotoInfo>},
        {QStringLiteral("OrganRoleType"), &roundTrip<OrganRoleType>},
        {QStringLiteral("OrganVehicleInfo"), &roundTrip<OrganVehicleInfo>},
        {QStringLiteral("OssInfo"), &roundTrip<OssInfo>},
        {QStringLiteral("PicInfo"), &roundTrip<PicInfo>},
        {QStringLiteral("ProjectFile"), &roundTrip<ProjectFile>},
        {QStringLiteral("ProjectFilesBody"), &roundTrip<ProjectFilesBody>},
        {QStringLiteral("PubService"), &roundTrip<PubService>},
        {QStringLiteral("QuickReply"), &roundTrip<QuickReply>},
        {QStringLiteral("QuickReplyBody"), &roundTrip<QuickReplyBody>},
        {QStringLiteral("QuickReplyFrequency"), &roundTrip<QuickReplyFrequency>},
        {QStringLiteral("QuickReplyFrequencyBody"), &roundTrip<QuickReplyFrequencyBody>},
        {QStringLiteral("QuoteBase"), &roundTrip<QuoteBase>},
        {QStringLiteral("QuoteDetBase"), &roundTrip<QuoteDetBase>},
        {QStringLiteral("QuoteExtBase"), &roundTrip<QuoteExtBase>},
        {QStringLiteral("QuoteReceiver"), &roundTrip<QuoteReceiver>},
        {QStringLiteral("QuoteRequest"), &roundTrip<QuoteRequest>},
        {QStringLiteral("ReceiverInfo"), &roundTrip<ReceiverInfo>},
        {QStringLiteral("RegisterParam"), &roundTrip<RegisterParam>},
        {QStringLiteral("RoomMsg"), &roundTrip<RoomMsg>},
        {QStringLiteral("RoomMsgsBody"), &roundTrip<RoomMsgsBody>},
        {QStringLiteral("SPInfo"), &roundTrip<SPInfo>},
        {QStringLiteral("SensitiveWord"), &roundTrip<SensitiveWord>},
        {QStringLiteral("SensitiveWordsBody"), &roundTrip<SensitiveWordsBody>},
        {QStringLiteral("SeriesInfo"), &roundTrip<SeriesInfo>},
        {QStringLiteral("SeriesListBody"), &roundTrip<SeriesListBody>},
        {QStringLiteral("ServiceOrganInfo"), &roundTrip<ServiceOrganInfo>},
        {QStringLiteral("ServiceRespBody"), &roundTrip<ServiceRespBody>},
        {QStringLiteral("ServiceSession"), &roundTrip<ServiceSession>},
        {QStringLiteral("ServiceSessionListBody"), &roundTrip<ServiceSessionListBody>},
        {QStringLiteral("ServiceStaffInfo"), &roundTrip<ServiceStaffInfo>},
        {QStringLiteral("ServiceStaffListBody"), &roundTrip<ServiceStaffListBody>},
        {QStringLiteral("SessionItem"), &roundTrip<SessionItem>},
        {QStringLiteral("SessionListBody"), &roundTrip<SessionListBody>},
        {QStringLiteral("SessionUserInfo"), &roundTrip<SessionUserInfo>},
        {QStringLiteral("ShortcutMenu"), &roundTrip<ShortcutMenu>},
        {QStringLiteral("ShortcutMenusBody"), &roundTrip<ShortcutMenusBody>},
        {QStringLiteral("SimpleOrgan"), &roundTrip<SimpleOrgan>},
        {QStringLiteral("SimpleOrganBody"), &roundTrip<SimpleOrganBody>},
        {QStringLiteral("StoreManage"), &roundTrip<StoreManage>},
        {QStringLiteral("StrictSelectionInfo"), &roundTrip<StrictSelectionInfo>},
        {QStringLiteral("StrictSelectionInfoExt"), &roundTrip<StrictSelectionInfoExt>},
        {QStringLiteral("ToolsMenuBody"), &roundTrip<ToolsMenuBody>},
        {QStringLiteral("ToolsMenuItem"), &roundTrip<ToolsMenuItem>},
        {QStringLiteral("ToolsMenuType"), &roundTrip<ToolsMenuType>},
        {QStringLiteral("TradePartiesInfo"), &roundTrip<TradePartiesInfo>},
        {QStringLiteral("TransferOrderMsgRecord"), &roundTrip<TransferOrderMsgRecord>},
        {QStringLiteral("TransferOrderMsgRecordsBody"), &roundTrip<TransferOrderMsgRecordsBody>},
        {QStringLiteral("UserBody"), &roundTrip<UserBody>},
        {QStringLiteral("UserInfo"), &roundTrip<UserInfo>},
        {QStringLiteral("VerificationCodes"), &roundTrip<VerificationCodes>},
    };
    return records;
}

// How a record's output differs from its fixture: a key is not written, is written under another
// name, is written with another value, or the conversion throws. fixtureRoundTrip turns each kind
// into a change of the expected object, or into an expected message for Throws.
enum class Departure { Absent, Renamed, Value, Throws };

// One departure of one record. A record with several departures has several rows, such as
// LoginRespBody with domain and mucDomain, and they are applied in table order.
struct Exception
{
    // Must be spelled exactly like the registry name; a misspelled name matches no record, and the
    // row then has no effect.
    const char *record;
    // The fixture key concerned. For Absent, "*" stands for all keys. For Throws it only tells the
    // reader which conversion throws, since the test does not look at it.
    const char *key;
    Departure departure;
    // Absent and Throws ignore this member, so their rows pass {}, which gives a null value.
    QJsonValue value; // Renamed: the key written; Value: the value written
};

// The list of departures that fixtureRoundTrip applies. When a record starts to write a key listed
// as Absent, or a conversion listed as Throws gets implemented, the round trip fails until its row
// is removed.
const QList<Exception> &exceptions()
{
    // Built once, since the test walks the whole table again for every record.
    static const QList<Exception> table = {
        // Read from replies but never written back.
        {"ConfigBody", "csTelephone", Departure::Absent, {}},
        {"ConfigBody", "csWorkTime", Departure::Absent, {}},
        {"FFriend", "organAbbr", Departure::Absent, {}},
        {"SessionItem", "buid", Departure::Absent, {}},
        {"ChatRoomDetail", "dutyMap", Departure::Absent, {}},
        {"TradePartiesInfo", "*", Departure::Absent, {}},
        // Written for pages and requests but never read.
        {"LoginRespBody", "domain", Departure::Value, QString()},
        {"LoginRespBody", "mucDomain", Departure::Value, QString()},
        {"InquiryDetail", "carLogo", Departure::Value, QString()},
        {"FinishedGoods", "checkInfo", Departure::Value, QString()},
        {"FinishedGoods", "rowIndex", Departure::Value, 0},
        // Read under one key, written under another.
        {"StoreManage", "organId", Departure::Renamed, QStringLiteral("id")},
        {"FriendsMember", "friends", Departure::Renamed, QStringLiteral("organs")},
        {"OrganListBody", "list", Departure::Renamed, QStringLiteral("organs")},
        {"AnnouncementDetail", "announcement", Departure::Renamed, QStringLiteral("announcements")},
        {"ReceiverInfo", "roomID", Departure::Renamed, QStringLiteral("recvRoomID")},
        // A 64-bit id travels as decimal text.
        {"InquiryDetail", "makeID", Departure::Value, QStringLiteral("*text*")},
        // Conversions that are not implemented.
        {"AppUpdateInfo", "toMap", Departure::Throws, {}},
        {"GCategoryListBody", "toMap", Departure::Throws, {}},
        {"GoodsCodePair", "toMap", Departure::Throws, {}},
        {"GoodsSaveResult", "toMap", Departure::Throws, {}},
        {"ImBuddysBody", "toMap", Departure::Throws, {}},
        {"RoomMsgsBody", "toMap", Departure::Throws, {}},
        {"SeriesListBody", "toMap", Departure::Throws, {}},
        {"SessionListBody", "toMap", Departure::Throws, {}},
        {"QuoteRequest", "loadMap", Departure::Throws, {}},
    };
    return table;
}

// Reads all fixture objects, keyed by record name. A file that cannot be opened, text that is not
// valid JSON and a top level that is not an object all give an empty result, which initTestCase
// reports as a failure.
QJsonObject fixtureRecords()
{
    // The environment variable must name the fixtures directory without the api part. If it is
    // unset, the path becomes /api/records.json. The value is decoded as local 8-bit text, as the
    // environment supplies it.
    QFile file(QString::fromLocal8Bit(qgetenv("KX_FIXTURES_DIR")) + QStringLiteral("/api/records.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // fromJson gives a null document for malformed text, and object() of that is empty, so no
    // separate error check is needed for the caller to notice.
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once for each row and reads it with
// QFETCH.
class tst_ApiRecords : public QObject
{
    Q_OBJECT
private slots:
    // A name that Qt Test treats specially: it runs before the other tests, and if it fails they
    // are not run.
    void initTestCase();
    void fixtureRoundTrip_data();
    void fixtureRoundTrip();
    void defaultsWriteEveryKey_data();
    void defaultsWriteEveryKey();
    void loadKeepsListsAndResetsScalars();
    void valueKinds_data();
    void valueKinds();
    void timesKeep64Bits_data();
    void timesKeep64Bits();
    void sessionExtSplit_data();
    void sessionExtSplit();
    void editOrganLeavesEmptyOut();
    void editEmployeePassword();
    void organMemberFallbackList();
    void adFileSizeIsWhole();
    void organVehicleIdsAsText();
    void copiesAreIndependent();
    void listKeysAreCaseSensitive_data();
    void listKeysAreCaseSensitive();

private:
    // Fixture object of each record under its name. Set once in initTestCase and only read
    // afterwards, so the tests do not depend on their order.
    QJsonObject m_fixtures;
};

// Loads the fixtures and checks them against the registry before a single record is tested.
void tst_ApiRecords::initTestCase()
{
    m_fixtures = fixtureRecords();
    // Fails here with one clear message. Without this check an empty object would give the
    // data-driven tests no rows and hide the real cause.
    QVERIFY2(!m_fixtures.isEmpty(), "tests/fixtures/api/records.json not found");
    // Works together with the contains check in fixtureRoundTrip: if every fixture name is
    // registered and the sizes are equal, no registered record lacks a fixture.
    QCOMPARE(m_fixtures.size(), registry().size());
}

// Makes one row per fixture, named after the record, so that a failure names the record and a
// single one can be run from the command line.
void tst_ApiRecords::fixtureRoundTrip_data()
{
    QTest::addColumn<QString>("record");
    // QJsonObject returns its keys sorted, so the rows come in the same order on each run.
    const QStringList names = m_fixtures.keys();
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// Starts from the fixture, applies the record's rows from exceptions(), and compares the result
// with what the round trip wrote. Values are compared key by key first and the key lists last, so
// wrong values, missing keys and extra keys are all found.
void tst_ApiRecords::fixtureRoundTrip()
{
    QFETCH(QString, record);
    // Needed before the call below: value() for an unknown name gives an empty std::function, and
    // calling that throws std::bad_function_call.
    QVERIFY2(registry().contains(record), "record without a round trip");
    const QJsonObject fixture = m_fixtures.value(record).toObject();
    // A copy to be changed. The fixture itself must stay as loaded, because it is the input of the
    // conversion and the source of the number behind "*text*".
    QJsonObject expected = fixture;
    bool throws = false;
    // Goes through the whole table without stopping at the first match, since a record may have
    // several rows.
    for (const Exception &e : exceptions()) {
        if (record != QLatin1String(e.record))
            continue;
        const QString key = QString::fromLatin1(e.key);
        switch (e.departure) {
        case Departure::Absent:
            // TradePartiesInfo uses "*": the expected object becomes empty, so the record must
            // write no key. The remove that follows then finds nothing to do.
            if (key == QLatin1String("*"))
                expected = QJsonObject();
            expected.remove(key);
            break;
        case Departure::Renamed:
            // take() removes the old key and returns its value, which goes in under the new one.
            // For StoreManage the value of organId is expected under id, and organId itself must
            // be gone.
            expected.insert(e.value.toString(), expected.take(key));
            break;
        case Departure::Value:
            // Replaces the value, or adds the key if the fixture lacks it. The marker "*text*"
            // asks for the fixture's own number as decimal text, so 17 would be expected as "17";
            // other values are expected as the table gives them.
            expected.insert(key, e.value == QJsonValue(QStringLiteral("*text*"))
                                     ? QJsonValue(QString::number(fixture.value(key).toVariant().toLongLong()))
                                     : e.value);
            break;
        case Departure::Throws:
            // Only remembered here, as the conversion has not run yet. The message is checked
            // after the call.
            throws = true;
            break;
        }
    }
    // The fixture goes in as a QVariantMap, the form loadMap takes, and what comes back has been
    // turned into JSON again for the comparison.
    const Outcome out = registry().value(record)(fixture.toVariantMap());
    if (throws) {
        // Also fails when nothing was thrown, because thrown is then empty. A conversion that gets
        // implemented thus has to lose its Throws row.
        QCOMPARE(out.thrown, QStringLiteral("The method or operation is not implemented."));
        // Stops before the map comparison, which would fail, as a conversion that threw leaves the
        // map empty.
        return;
    }
    // A record without a Throws row must not throw; if it does, the exception's message becomes
    // the failure text.
    QVERIFY2(out.thrown.isEmpty(), qPrintable(out.thrown));
    // Compares by key so that the failure message can name the key with the value got and the
    // value wanted. A key the record did not write gives an undefined value, which equals no
    // expected one; the message then shows only "want".
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY2(out.map.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": ")
                            + QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("got"), out.map.value(it.key())},
                                                                          {QStringLiteral("want"), it.value()}})
                                                    .toJson(QJsonDocument::Compact))));
    // The loop above looks at expected keys only, so extra keys written by the record are found
    // here. Both lists are sorted, so their order cannot cause a difference.
    QCOMPARE(out.map.keys(), expected.keys());
}

// Uses the same rows as the round trip: one per fixture record.
void tst_ApiRecords::defaultsWriteEveryKey_data()
{
    // Can be called directly, because QTest::addColumn and QTest::newRow add to the table of the
    // test that is being prepared.
    fixtureRoundTrip_data();
}

// Loads an empty map and checks that the record still writes the same keys as with its full
// fixture, each with a default value. A key that depends on its input being present would be
// missing from the second result.
void tst_ApiRecords::defaultsWriteEveryKey()
{
    QFETCH(QString, record);
    // These two leave empty values out of a request on purpose.
    if (record == QLatin1String("EditOrganInfo") || record == QLatin1String("EditEmployeeInfo"))
        QSKIP("leaves empty values out");
    // Run only to learn which keys and which message to expect, so this test needs no list of its
    // own and does not consult exceptions().
    const Outcome full = registry().value(record)(m_fixtures.value(record).toObject().toVariantMap());
    const Outcome empty = registry().value(record)(QVariantMap());
    // A record that throws must do so for an empty map as well, with the same message. Both maps
    // are then empty and the checks below have nothing left to compare.
    QCOMPARE(empty.thrown, full.thrown);
    QCOMPARE(empty.map.keys(), full.map.keys());
    for (auto it = empty.map.constBegin(); it != empty.map.constEnd(); ++it) {
        const QJsonValue v = it.value();
        // Accepts 0, empty text, the text "0", an empty list and an object. "0" is needed for ids
        // written as decimal text, such as the makeID of InquiryDetail. The contents of an object
        // are not examined. A boolean or a null fails, so a record writing either needs a wider
        // condition here.
        const bool isDefault = (v.isDouble() && v.toDouble() == 0.0) || (v.isString() && (v.toString().isEmpty() || v.toString() == QLatin1String("0")))
                || (v.isArray() && v.toArray().isEmpty()) || v.isObject();
        // The message is the key, which is enough to find the field together with the record name
        // of the row.
        QVERIFY2(isDefault, qPrintable(it.key()));
    }
}

// Pins what a second loadMap does to a record already filled: lists grow, while plain values go
// back to their defaults when their key is missing. Code that reuses a record must expect both.
void tst_ApiRecords::loadKeepsListsAndResetsScalars()
{
    // Two elements with different ids, so the test can tell which load and which position an
    // element came from.
    const QVariantMap area{{QStringLiteral("areaList"), QVariantList{QVariantMap{{QStringLiteral("id"), 1}},
                                                                     QVariantMap{{QStringLiteral("id"), 2}}}}};
    AreaBody body;
    body.loadMap(area);
    // The second load appends to the list instead of replacing it: 2 elements and 2 more give 4.
    body.loadMap(area);
    QCOMPARE(body.areaList.size(), 4);
    // Index 3 is the last element of the second load, so its id is 2 and the order is kept.
    QCOMPARE(body.areaList.at(3).id, 2);

    UserInfo user;
    user.loadMap({{QStringLiteral("id"), 5}, {QStringLiteral("nickName"), QStringLiteral("老王")}});
    // "ID" differs from "id" in case and is therefore an unknown key. Both id and nickName are
    // missing from this map, so 5 becomes 0, not 6, and the name is cleared.
    user.loadMap({{QStringLiteral("ID"), 6}});
    QCOMPARE(user.id, 0);
    QVERIFY(user.nickName.isEmpty());

    // A list element that is not a map still gives an element, a default one.
    AppMenuRoot menus;
    // Neither the number 7 nor the text "x" is a map. Each still adds an element to the list, so
    // the size is 2, and the first one has the default id 0.
    menus.loadMap({{QStringLiteral("pcLeft"), QVariantList{7, QStringLiteral("x")}}});
    QCOMPARE(menus.pcLeft.size(), 2);
    QCOMPARE(menus.pcLeft.at(0).id, 0);

    // A missing nested record is reset from an empty map; its lists stay.
    ConfigBody config;
    // Set by hand to something other than the default; otherwise the check after the load would
    // pass even if nothing was reset.
    config.oss.bucketName = QStringLiteral("bucket");
    config.loadMap({});
    QVERIFY(config.oss.bucketName.isEmpty());
}

// Each row gives a value and what it must become in a number field and in a text field. Text that
// is not entirely a number gives 0, not its leading digits.
void tst_ApiRecords::valueKinds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<QString>("asText");

    QTest::newRow("number") << QVariant(42) << 42 << QStringLiteral("42");
    QTest::newRow("numeric text") << QVariant(QStringLiteral("42")) << 42 << QStringLiteral("42");
    // "4x" must give 0 and not 4, while the text field keeps it as it is.
    QTest::newRow("text no number") << QVariant(QStringLiteral("4x")) << 0 << QStringLiteral("4x");
    // An invalid QVariant, which is also what a lookup of a missing key in a QVariantMap returns.
    QTest::newRow("null") << QVariant() << 0 << QString();
    // A list, even one holding a single number, is converted neither to that number nor to its
    // text.
    QTest::newRow("list") << QVariant(QVariantList{1}) << 0 << QString();
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << 0 << QString();
}

// Loads the same value into both an int field and a text field of one QuickReply, so a single load
// covers both conversions.
void tst_ApiRecords::valueKinds()
{
    QFETCH(QVariant, value);
    QFETCH(int, asInt);
    QFETCH(QString, asText);
    QuickReply reply;
    reply.loadMap({{QStringLiteral("id"), value}, {QStringLiteral("content"), value}});
    QCOMPARE(reply.id, asInt);
    QCOMPARE(reply.content, asText);
}

// Lists time fields of different records. Their values need more than 31 bits, so a conversion
// through a signed 32-bit int on the way in or out would change them.
void tst_ApiRecords::timesKeep64Bits_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("time");

    // About 1.7 million million, far above 2147483647, the largest signed 32-bit value, and still
    // exact in a JSON double, which holds whole numbers up to 2 to the power of 53.
    const qint64 ms = Q_INT64_C(1702345678901);
    QTest::newRow("offline message timestamp") << QStringLiteral("OfflineMessage") << QStringLiteral("timestamp") << ms;
    QTest::newRow("transferred order timePeg") << QStringLiteral("TransferOrderMsgRecord") << QStringLiteral("timePeg") << ms;
    QTest::newRow("service serverTime") << QStringLiteral("ServiceRespBody") << QStringLiteral("serverTime") << ms;
    QTest::newRow("room message timestamp") << QStringLiteral("RoomMsg") << QStringLiteral("timestamp") << ms;
    QTest::newRow("menu createTime") << QStringLiteral("AppMenu") << QStringLiteral("createTime") << ms;
    // 4294967295 is the largest unsigned 32-bit value. Read as a signed int it would not survive,
    // so the row fails if the field is treated as signed 32-bit.
    QTest::newRow("shortcut createTime unsigned") << QStringLiteral("ShortcutMenu") << QStringLiteral("createTime")
                                                  << Q_INT64_C(4294967295);
    QTest::newRow("friend request createTime") << QStringLiteral("FriendRequest") << QStringLiteral("createTime") << ms;
    QTest::newRow("oss serverDateTime") << QStringLiteral("OssInfo") << QStringLiteral("serverDateTime") << ms;
    QTest::newRow("news updateTime") << QStringLiteral("NewsDetail") << QStringLiteral("updateTime") << ms;
    QTest::newRow("organisation createTime") << QStringLiteral("OrganInfo") << QStringLiteral("createTime") << ms;
}

// Sends one time through the registered round trip and expects the same number back.
void tst_ApiRecords::timesKeep64Bits()
{
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(qint64, time);
    // The time goes in as decimal text, so the test also covers reading a number from a string.
    // The map has this key alone; all other fields load as missing.
    const Outcome out = registry().value(record)({{key, QString::number(time)}});
    // Going through a QVariant makes the check work whether the record writes the time as a number
    // or as text.
    QCOMPARE(out.map.value(key).toVariant().toLongLong(), time);
}

// Lists how ext splits at commas. Empty pieces are skipped and the first two that remain become
// the parts, so ",a" gives "a" and nothing. Text without a comma gives no parts at all, which is
// why "a" and "a," have different results.
void tst_ApiRecords::sessionExtSplit_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("part1");
    QTest::addColumn<QString>("part2");

    QTest::newRow("two words") << QStringLiteral("a,b") << QStringLiteral("a") << QStringLiteral("b");
    // A third word is ignored and is not joined to the second.
    QTest::newRow("three words") << QStringLiteral("a,b,c") << QStringLiteral("a") << QStringLiteral("b");
    QTest::newRow("leading comma") << QStringLiteral(",a") << QStringLiteral("a") << QString();
    QTest::newRow("trailing comma") << QStringLiteral("a,") << QStringLiteral("a") << QString();
    // Differs from the trailing comma row: without a separator even the first part stays empty.
    QTest::newRow("one word") << QStringLiteral("a") << QString() << QString();
    QTest::newRow("single comma") << QStringLiteral(",") << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

// Checks the two parts derived while loading, and that they stay inside the record when it is
// written.
void tst_ApiRecords::sessionExtSplit()
{
    QFETCH(QString, ext);
    QFETCH(QString, part1);
    QFETCH(QString, part2);
    SessionItem item;
    item.loadMap({{QStringLiteral("ext"), ext}});
    QCOMPARE(item.extPart1, part1);
    QCOMPARE(item.extPart2, part2);
    // extPart1 and extPart2 are not among the keys, so a receiver of the map sees only ext itself.
    // The list is in sorted order because QVariantMap sorts its keys.
    QCOMPARE(item.toMap().keys(), (QStringList{QStringLiteral("abbr"), QStringLiteral("ext"), QStringLiteral("logo"),
                                               QStringLiteral("name"), QStringLiteral("sessionKey")}));
}

// EditOrganInfo leaves out fields that hold no value, which is why defaultsWriteEveryKey skips it.
// The test shows for numbers, texts and lists where the line between empty and set lies.
void tst_ApiRecords::editOrganLeavesEmptyOut()
{
    EditOrganInfo organ;
    // Two keys are written even for an untouched record. organPhotoList is one of them although it
    // is empty, unlike the other two lists checked below.
    QCOMPARE(organ.toMap().keys(), (QStringList{QStringLiteral("isCertified"), QStringLiteral("organPhotoList")}));
    // A negative number counts as not set, so province must be missing from the map just like
    // city, which is left at its default.
    organ.province = -1;
    organ.district = 3;
    // A single space is not empty: the key is written and the text is not trimmed.
    organ.telephone = QStringLiteral(" ");
    // One element is enough for the list to be written, even if that element holds only defaults.
    organ.organCategoryList.append(OrganCategoryInfo());
    // Taken once, after all changes, so the checks below look at a single result.
    const QVariantMap map = organ.toMap();
    QVERIFY(map.contains(QStringLiteral("district")));
    QVERIFY(!map.contains(QStringLiteral("province")));
    QVERIFY(!map.contains(QStringLiteral("city")));
    QCOMPARE(map.value(QStringLiteral("telephone")).toString(), QStringLiteral(" "));
    QCOMPARE(map.value(QStringLiteral("organCategoryList")).toList().size(), 1);
    // This list was left empty, so its key must not appear.
    QVERIFY(!map.contains(QStringLiteral("organVehicleList")));
}

// The password is written only when it is set: an untouched record gives 15 keys, and setting
// passWord adds exactly one. A field added to the output of EditEmployeeInfo changes both numbers.
void tst_ApiRecords::editEmployeePassword()
{
    EditEmployeeInfo employee;
    QCOMPARE(employee.toMap().size(), 15);
    employee.passWord = QStringLiteral("secret");
    QCOMPARE(employee.toMap().size(), 16);
}

// Employees may arrive under employeeList or organEmployees. The second list is used when the
// first is empty, and the two are not merged.
void tst_ApiRecords::organMemberFallbackList()
{
    // Two entries, so the number of employees loaded tells which list was read.
    const QVariantList two{QVariantMap{{QStringLiteral("buId"), QStringLiteral("u1")}},
                           QVariantMap{{QStringLiteral("buId"), QStringLiteral("u2")}}};
    OrganMemberBody fallback;
    // employeeList is present but empty, and that must be enough for organEmployees to be read.
    fallback.loadMap({{QStringLiteral("employeeList"), QVariantList()}, {QStringLiteral("organEmployees"), two}});
    QCOMPARE(fallback.employeeList.size(), 2);
    // The source key is not remembered: employees read from organEmployees are not written back
    // under that name.
    QVERIFY(!fallback.toMap().contains(QStringLiteral("organEmployees")));

    OrganMemberBody primary;
    // mid(0, 1) takes the first entry only. Loading one employee means employeeList was used
    // alone; 2 would mean the other list was read, and 3 that both were.
    primary.loadMap({{QStringLiteral("employeeList"), two.mid(0, 1)}, {QStringLiteral("organEmployees"), two}});
    QCOMPARE(primary.employeeList.size(), 1);
}

void tst_ApiRecords::adFileSizeIsWhole()
{
    // The back end sends whole byte counts; a fraction is rounded away.
    BusiGroupAdFiles file;
    file.loadMap({{QStringLiteral("fileSize"), 2048}});
    // The member is a double although the values are whole numbers, so it is compared with 2048.0;
    // QCOMPARE needs both sides to have the same type.
    QCOMPARE(file.fileSize, 2048.0);
    // Checks the type as well as the value, since a QVariant holding an int would pass a
    // comparison of numbers.
    QCOMPARE(file.toMap().value(QStringLiteral("fileSize")).type(), QVariant::Double);
    // Loaded into the same object: the new size replaces 2048 and is not added to it.
    file.loadMap({{QStringLiteral("fileSize"), 1536.6}});
    // The expected value comes from QVariant's own conversion to int, so the test follows the
    // rounding Qt uses and does not state a number itself.
    QCOMPARE(file.fileSize, double(QVariant(1536.6).toInt()));
}

// The ids are kept as text but read as numbers first. 17 becomes "17", "0017" loses its leading
// zeros and also becomes "17", and "x" is no number and becomes "0".
void tst_ApiRecords::organVehicleIdsAsText()
{
    OrganVehicleInfo vehicle;
    vehicle.loadMap({{QStringLiteral("brandID"), 17}, {QStringLiteral("makeID"), QStringLiteral("0017")},
                     {QStringLiteral("seriesID"), QStringLiteral("x")}});
    QCOMPARE(vehicle.brandID, QStringLiteral("17"));
    QCOMPARE(vehicle.makeID, QStringLiteral("17"));
    QCOMPARE(vehicle.seriesID, QStringLiteral("0"));
    // The id goes out as text even though it came in as a number, so a loaded map does not come
    // back with the same value type.
    QCOMPARE(vehicle.toMap().value(QStringLiteral("brandID")).type(), QVariant::String);
}

// Copying a record must copy what is nested in it. The photo list sits two levels down, inside
// organ, so a copy that shared it would show the change in both records.
void tst_ApiRecords::copiesAreIndependent()
{
    LoginRespBody login;
    login.organ.organPhotoList.append(OrganPhotoInfo());
    LoginRespBody copy = login;
    // Appends to the copy only: the original must stay at 1 photo while the copy has 2.
    copy.organ.organPhotoList.append(OrganPhotoInfo());
    QCOMPARE(login.organ.organPhotoList.size(), 1);
    QCOMPARE(copy.organ.organPhotoList.size(), 2);
    // A second name for the same object, which makes the next line an assignment of the record to
    // itself. That must leave the photo list as it was, with 1 element.
    const LoginRespBody &self = login;
    login = self;
    QCOMPARE(login.organ.organPhotoList.size(), 1);
}

// Each row sends a list under a key that differs from the record's own key only in the case of one
// letter.
void tst_ApiRecords::listKeysAreCaseSensitive_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("key");

    // OrderListBody uses orderlist, while CustomerOrderListBody uses orderList. Each row sends the
    // spelling that belongs to the other record, so making the two alike would break one of them.
    QTest::newRow("orders in lower case") << QStringLiteral("OrderListBody") << QStringLiteral("orderList")
                                          << QStringLiteral("orderlist");
    QTest::newRow("customer orders capital L") << QStringLiteral("CustomerOrderListBody") << QStringLiteral("orderlist")
                                               << QStringLiteral("orderList");
    QTest::newRow("goods capital L") << QStringLiteral("FinishedGoodsListBody") << QStringLiteral("List")
                                     << QStringLiteral("list");
}

// Sends one element under the wrong spelling and expects it to be ignored.
void tst_ApiRecords::listKeysAreCaseSensitive()
{
    QFETCH(QString, record);
    QFETCH(QString, sent);
    QFETCH(QString, key);
    // A list under a key spelled otherwise is not read; the record still
    // writes its own key, empty.
    const Outcome out = registry().value(record)({{sent, QVariantList{QVariantMap{{QStringLiteral("id"), 7}}}}});
    // Exactly one key is expected, so the misspelled one is not passed through to the output.
    QCOMPARE(out.map.keys(), QStringList{key});
    QVERIFY(out.map.value(key).toArray().isEmpty());
}

// Generates a main function that needs no window system, as it creates a QCoreApplication. The moc
// include after it is required because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(tst_ApiRecords)
#include "tst_ApiRecords.moc"
