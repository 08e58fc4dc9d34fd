#pragma once

#include "business/api/ApiResponses.h"
#include "business/api/records/EditOrganInfo.h"
#include "business/api/records/ProjectFile.h"
#include "business/api/records/QuickReplyFrequencyBody.h"
#include "business/api/records/RegisterParam.h"
#include "business/api/records/UserInfo.h"
#include "platform/core/ApiResponseHeader.h"
#include "platform/core/ApiServiceBase.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The client's one gateway to the back end: one synchronous operation per
// back-end call. Each operation builds its path and parameters, posts them in
// the request envelope (access token, sequence, channel, organisation and
// user ids, the parameters under "param") and fills the caller's response,
// which it never frees. Failures are reported in the response only. The
// token, the own ids and the edition come from the installed IApiAccount.
//
// Threads: operations block their calling thread for the whole exchange,
// retries included; run them on pool threads (BackgroundWorker) or, for quick
// ones, on the GUI thread. Any number may run at once. setReturnMessage is
// emitted on the GUI thread, queued to it from the thread that ran the call.
//
// The access token goes only to the configured service origins: an operation
// path that resolves outside the API's origin, or an absolute URL of any other
// origin, is refused unsent.
class ApiService : public ApiServiceBase
{
    Q_OBJECT
public:
    static ApiService *instance(); // created by the first call, deleted at exit
    ~ApiService() override;

    // While one lives, the requests of the thread that made it go out as
    // another account than the signed-in one (a page's, say): its user and
    // token in the envelope. The data context stays as it is, so that other
    // requests made meanwhile keep the signed-in account.
    class AccountOverride
    {
    public:
        AccountOverride(const UserInfo &user, const QString &accessToken);
        ~AccountOverride();
        AccountOverride(const AccountOverride &) = delete;
        AccountOverride &operator=(const AccountOverride &) = delete;

        UserInfo user;
        QString accessToken;

    private:
        const AccountOverride *m_outer;
    };

    // Extra top-level members of every envelope. Write it only while no
    // request runs.
    QVariantMap &getPostHeader();

    // Posts params (consumed: afterwards it holds the envelope) and fills
    // response: URL, post and reply texts always; then the header and the body
    // under resultKey after a delivered reply, or the transport's error text.
    // True when the exchange delivered a reply.
    template<typename T>
    bool postForResponse(const QString &path, QVariantMap &params, QString resultKey,
                         ApiResponse<T> *response, int attempts, int timeout);

    // --- Verification codes, login, accounts and system ---
    void getVerificationCode(QString bindPhone, ApiResponse<VerificationCodes> *response);
    void getLoginVerCode(QString bindPhone, ApiResponse<VerificationCodes> *response);
    void getRegisterVerCode(QString bindPhone, ApiResponse<VerificationCodes> *response);
    void verifyVerCode(QString phone, QString vcode, QString verId, ApiResponse<void *> *response);
    void getRegisterInvitationCode(QString phone, ApiResponse<InviteInfo> *response);
    void userOperatorRecord(int operatorType, QString bindPhone, QString modelId,
                            ApiResponse<void *> *response);
    void getAppMenus(ApiResponse<AppMenuRoot> *response);
    void getCommonCofigInfo(ApiResponse<ConfigBody> *response);
    // Sets each reply item's requestedId to the id asked for at its position.
    void getSessionInfo(QList<QPair<int, QString>> sessions, ApiResponse<SessionListBody> *response);
    void getSessionUsersInfo(const QStringList &userIds, ApiResponse<SessionListBody> *response);
    void acknowledgeReceiptOfMsg(QString seq, QString buId, ApiResponse<void *> *response);
    void writeSystemLog(int type, ApiResponse<void *> *response);
    void login(QString userName, QString passWord, ApiResponse<LoginRespBody> *response);
    void login(QString bindPhone, QString verId, QString vcode, ApiResponse<LoginRespBody> *response);
    void login(ApiResponse<LoginRespBody> *response); // with the token the envelope carries
    void loginout(int workStatus, ApiResponse<void *> *response); // -1: no work status
    void setUserWorkStatus(int workStatus, ApiResponse<void *> *response);
    void registerUser(RegisterParam param, ApiResponse<LoginRespBody> *response);
    void changePassword(QString bindPhone, QString passWord, QString verId, QString vcode,
                        ApiResponse<void *> *response);
    void changeBindPhone(QString bindPhone, QString vcode, QString verId, ApiResponse<void *> *response);
    void changeUserInfo(QString avatar, QString staffName, QString nickName, QString telephone,
                        QString remarks, ApiResponse<void *> *response);
    void changeUserName(QString userName, QString vcode, QString verId, ApiResponse<void *> *response);
    void getUserInfo(QString buId, ApiResponse<SessionUserInfo> *response);
    void getUserInfo(int userId, ApiResponse<SessionUserInfo> *response);
    void getTradeUserPhone(const QString &uid, ApiResponse<QString> *response);
    void getUnionServicePhone(const QString &grpId, ApiResponse<QString> *response);
    void getOrganFullInfo(int organId, ApiResponse<OrganFullInfoBody> *response);
    void CompleteOrgan(QString userId, int organId, const EditOrganInfo &organ,
                       ApiResponse<LoginRespBody> *response);
    void getAgreement(int difference, ApiResponse<QString> *response);
    void getShortcutMenus(ApiResponse<ShortcutMenusBody> *response);
    void getToolsMenu(ApiResponse<ToolsMenuBody> *response);

    // --- Friends, colleagues and collected organisations ---
    void getFriends(int type, ApiResponse<FriendsBody> *response);
    void sendFriendRequest(int friendOrganId, int tradeRelation, int top, ApiResponse<int> *response);
    void getFriendRequests(ApiResponse<FriendRequestsBody> *response);
    void handleFriendRequest(int friendOrganId, int type, int tradeRelation, int top,
                             ApiResponse<int> *response);
    void getFriends(QString phones, ApiResponse<FriendListBody> *response);
    void removeFriend(int friendOrganId, ApiResponse<void *> *response);
    void getFriendsList(int makeId, int seriesId, bool isJudgeGoods, ApiResponse<FFriendsBody> *response);
    void getFriendsListWithUsers(QString makeId, QString seriesId, bool isJudgeGoods,
                                 ApiResponse<FFriendsBody> *response);
    void getInviteRegisterUrl(int invitationType, int unionId, ApiResponse<InviteRegisterBody> *response);
    void searchMyFriend(QString keyWord, ApiResponse<FriendsBody> *response);
    void searchPaymentFriend(int type, QString keyword, ApiResponse<FriendsMember> *response);
    void changeFriendTradeRelation(int friendOrganId, int tradeRelation, ApiResponse<void *> *response);
    void getStickOrgan(ApiResponse<ServiceOrganInfo> *response);
    void setApplyFriendStick(int friendOrganId, int top, ApiResponse<void *> *response);
    void setAcceptFriendStick(int friendOrganId, int top, ApiResponse<void *> *response);
    void findOrgan(QString keyword, ApiResponse<OrganListBody> *response);
    void getServiceOrgans(ApiResponse<OrganInfoExtBody> *response);
    void addFriendExt(int friendOrganId, int groupId, ApiResponse<void *> *response);
    void getUserFromServiceOrgans(int purOrganId, int repairOrganId, ApiResponse<UserBody> *response);
    void getColleagueList(QString queryStr, ApiResponse<OrganMemberBody> *response);
    void getFriendOrgan(int groupId, QString queryKey, int pageNo, int pageSize,
                        ApiResponse<SimpleOrganBody> *response);
    void getOrganMember(int queryOrganId, int type, int purchasing, ApiResponse<OrganMemberBody> *response);
    void getStrictSelectionInfo(int organId, ApiResponse<StrictSelectionInfo> *response);
    void getCollectOrganList(int pageNo, int pageSize, QString queryStr, int order, int desc,
                             int province, int city, int district, ApiResponse<CollectOrganBody> *response);
    void delOrganCollect(int id, int collectOrgId, ApiResponse<void *> *response);

    // --- Contact labels and contact groups ---
    void AddOrganLabel(QString labelName, int labelType, ApiResponse<int> *response);
    void getLabelList(int friendOrganId, ApiResponse<OrganLabelExtBody> *response);
    void setFriendLabel(int friendOrganId, QList<int> labelIds, ApiResponse<void *> *response);
    void editFriendLabel(QList<int> labelIds, ApiResponse<void *> *response);
    void getAllLabelList(ApiResponse<LabelExtBody> *response);
    void getLabelMembers(int labelId, int pageNo, int pageSize, ApiResponse<LabelMemberBody> *response);
    void modifyLabelName(int labelId, QString labelName, ApiResponse<void *> *response);
    void delLabelMember(int labelId, int friendOrganId, ApiResponse<void *> *response);
    void addLabelMembers(int labelId, QList<int> friendOrganIds, ApiResponse<void *> *response);
    void AddGroup(QString groupName, int sort, ApiResponse<int> *response);
    void SetGroupMember(int groupId, QList<QVariant> members, ApiResponse<void *> *response);
    void DelGroupMember(int groupId, QString handleOrganId, ApiResponse<void *> *response);
    void DelGroup(int groupId, ApiResponse<void *> *response);
    void ModifyGroup(int groupId, int sort, QString groupName, ApiResponse<void *> *response);
    void getGroupList(QString groupName, int isQueryGroupInfo, ApiResponse<OrganGroupsBody> *response);
    void getGroupMember(int groupId, ApiResponse<GroupMemberBody> *response);
    void getDefaultOrganGroups(ApiResponse<OrganGroupsBody> *response);
    void getDefaultGroupsMember(int pageNo, int pageSize, int groupId, QString queryKey, int province,
                                int city, int district, QList<int> labelIds, int queryLabel, int filter,
                                int querySalesMan, ApiResponse<GroupMemberBody> *response);
    void getGroupChatUser(int friendOrganId, ApiResponse<GroupChatUserBody> *response);
    void moveFriendGroup(int friendOrganId, int groupId, int newGroupId, ApiResponse<void *> *response);
    void getLabelGroupMember(int labelId, int labelType, int groupId, int pageNo, int pageSize,
                             ApiResponse<OrganInfoExtBody> *response);

    // --- Chat rooms, room messages and message collections ---
    void createChatRoom(const QString &roomId, const QString &title, const QString &domains,
                        const QString &createBuId, int grpId, ApiResponse<GroupChat> *response);
    void getChatRoomDetail(const QString &roomId, int qryGrp, ApiResponse<ChatRoomDetail> *response);
    void modifyChatRoomTitle(QString roomId, QString title, ApiResponse<void *> *response);
    void removeChatMember(const QString &jid, const QString &roomId, int type, QList<QString> jids,
                          const QString &domains, ApiResponse<void *> *response);
    void applyJoinChatRoom(QString jid, QString roomId, QString domain, int check,
                           ApiResponse<JoinChatBody> *response);
    void agreeJoinChatRoom(QString buid, QString roomId, ApiResponse<void *> *response);
    // today: today's messages; otherwise the last size messages. ownerBuId:
    // the own user's id, taken by the caller on the window thread.
    void getChatRoomMessages(const QString &roomId, const QString &ownerBuId, int size, bool today,
                             ApiResponse<MsgRecordsBody> *response);
    void getChatRoomMessages(const QString &roomId, QDate day, ApiResponse<MsgRecordsBody> *response);
    // A non-empty day selects that day; otherwise a page of size from timePeg.
    void getChatRoomMsgRecord(const QString &roomId, const QString &day, qint64 timePeg,
                              const QString &orderMode, int size, ApiResponse<MsgRecordsBody> *response);
    void getTransferOrderMessages(const QString &text, const QString &roomId,
                                  ApiResponse<TransferOrderMsgRecordsBody> *response);
    void getOfflineMessages(const QString &appcode, const QString &buid, qint64 timestamp,
                            ApiResponse<OfflineMessageBody> *response);
    void getRoomMsgs(QString roomJid, QString timestamp, QString sdate, QString edate, QString keywords,
                     QString msgType, ApiResponse<RoomMsgsBody> *response);
    void getChatFriends(QString jid, QString queryTp, QString empJoinOrgDs, QString sdate, QString edate,
                        ApiResponse<ImBuddysBody> *response);
    void getAllMsgCollectProjects(int queryUserId, const QString &queryKey,
                                  ApiResponse<MsgCollectProjects> *response);
    void getMsgCollectProjects(int pageNo, int pageSize, int queryUserId, const QString &queryKey,
                               ApiResponse<MsgCollectProjects> *response);
    void newMsgCollectProject(const QString &remarks, ApiResponse<int> *response);
    // type 2 files the entry under projectId.
    void newMsgCollect(int type, int projectId, const ProjectFile &file, ApiResponse<void *> *response);

    // --- Customer service and quick replies ---
    // An empty room id: the organisation has no customer-service room yet.
    void getServiceChatRoomId(ApiResponse<QString> *response);
    void createServiceChartRoom(const QString &roomId, ApiResponse<void *> *response);
    // grpId > 0: the staff of that business group; otherwise the organisation's.
    void getServiceStaff(int grpId, ApiResponse<ServiceRespBody> *response);
    // The body is the room id the reply names.
    void transferCustomer(const QString &roomId, int toUserId, ApiResponse<QString> *response);
    void quitServiceChatRoom(const QString &roomId, ApiResponse<void *> *response);
    void getTransferStaffList(ApiResponse<ServiceStaffListBody> *response);
    void getServiceSessionList(ApiResponse<ServiceSessionListBody> *response);
    void getGroupServiceChatRoomId(int grpId, ApiResponse<QString> *response);
    void createGroupServiceChartRoom(int grpId, const QString &roomId, ApiResponse<void *> *response);
    void getGroupServiceStaff(int grpId, ApiResponse<ServiceRespBody> *response);
    void groupTransferCustomer(const QString &roomId, int toUserId, int grpId, ApiResponse<void *> *response);
    void quitGroupServiceChatRoom(const QString &roomId, int grpId, ApiResponse<void *> *response);
    void getGroupTransferStaffList(int grpId, ApiResponse<GroupServiceStaffInfoListBody> *response);
    void getQuickReplyList(QString keyword, ApiResponse<QuickReplyBody> *response); // no paging values
    void getQuickReplyList(int pageNo, int pageSize, QString keyword, ApiResponse<QuickReplyBody> *response);
    void updateQuickReplyList(QuickReplyFrequencyBody frequencies, ApiResponse<void *> *response);

    // --- Business groups, unions, announcements and news ---
    void getBusinessGroupList(ApiResponse<BusinessGroupBody> *response);
    void getManagerBusiGroupList(ApiResponse<BusinessGroupBody> *response);
    void AddSearchBusinessGroup(QString queryKey, ApiResponse<BusinessGroupBody> *response);
    void ApplyBusinessGroup(int grpId, int type, ApiResponse<void *> *response);
    void getBusinessGroupDetail(int grpId, int queryObserver, int querySellerMode, int querySetting,
                                ApiResponse<BusinessGroupDetailBody> *response);
    void getBusiGroupMembers(int grpId, QString queryKey, int querySell, ApiResponse<BusiGroupMembersBody> *response);
    // The body is the reply's status, set only when the reply succeeded.
    void agreeJoinBusiGroup(int grpId, int createOrganId, int createUserId, int inviteEmpId, int type,
                            ApiResponse<int> *response);
    void getGroupAgreementStatus(int grpId, ApiResponse<GroupAgreementStatus> *response);
    void getLatestBusiGroupAgreement(int grpId, ApiResponse<GroupAgreementsBody> *response);
    void getBusiGroupAgreement(int grpId, int id, ApiResponse<GroupAgreementBody> *response);
    void agreeBusiGroupAgreement(int grpId, ApiResponse<void *> *response);
    void addBusiGroupComplain(int grpId, int fromOrganId, int toOrganId, QString content, QString orderSN,
                              int busiType, int isNew, int strictSelect, QString returnGoodsSN,
                              ApiResponse<void *> *response);
    void getGrpAnnouncementList(int grpId, ApiResponse<GrpAdBody> *response);
    void getGrpAnnouncementDetail(int grpId, int id, ApiResponse<GrpAdDetail> *response);
    // The same request as getGrpAnnouncementDetail, read as the join dialog shows it.
    void getBusiGroupAnnouncement(int id, int grpId, ApiResponse<BusiGroupAdBody> *response);
    void getAnnouncementList(ApiResponse<AnnouncementBody> *response);
    void getAnnouncementDetail(int id, ApiResponse<AnnouncementDetail> *response);
    void getLatestNewsList(int aId, int time, QString keyWord, ApiResponse<NewsListBody> *response);
    void HasLatestNews(int time, ApiResponse<LatestNews> *response);
    // The body is the reply's observer flag; false after any failure.
    void isUnionObserver(int unionId, ApiResponse<bool> *response);

    // --- Catalogues and industries ---
    void getAreas(int grade, int parentId, ApiResponse<AreaBody> *response);
    void getLocationCityList(int provinceId, int cityId, int areaId, ApiResponse<LocationCityBody> *response);
    void getAllBrands(ApiResponse<BrandsBody> *response);
    void getMakers(int brandId, ApiResponse<MakersBody> *response);
    void getMakers(ApiResponse<MakersBody> *response); // every maker
    void getCarPics(int modelId, ApiResponse<CarPicBody> *response);
    void getSeries(QString makeId, ApiResponse<SeriesListBody> *response);
    void getCategories(int parentId, ApiResponse<GCategoryListBody> *response);
    void getMyCategories(ApiResponse<MyCategoryBody> *response);
    void getCategoryList(int parentId, QString keyWord, ApiResponse<CategoryBody> *response);
    void getIndsList(ApiResponse<IndExtBody> *response);
    // One request, two readings of its reply.
    void getIndustryList(int indId, ApiResponse<IndustryBody> *response);
    void getIndustryCategory(int indId, ApiResponse<IndustryCategoryBody> *response);

    // --- Offline customers, inquiries, stores and payment accounts ---
    void getOfflineOrganDetail(QString organName, QString telephone, ApiResponse<OfflineOrganBody> *response);
    // Filters are sent only when set (keyword not empty, numbers > 0); groupId always.
    void getCimOrganList(int pageNo, int pageSize, QString keyWord, int type, int groupId, int province, int city,
                         int district, ApiResponse<CimOrganBody> *response);
    void addCimOrgan(QString organName, QString phone, QString describe, int province, int city, int district,
                     int groupId, QString linkMan, QString address, ApiResponse<CimOrganBody> *response);
    void modifyCimOrgan(int id, QString organName, QString phone, QString describe, int province, int city,
                        int district, QString linkMan, QString address, ApiResponse<CimOrganBody> *response);
    void delCimOrgan(int id, ApiResponse<void *> *response);
    // grpId is sent only when > 0; the times go out as given.
    void getInqInfoFromRoomid(QString roomId, int grpId, QString inqState, int scope, qint64 startTime,
                              qint64 endTime, ApiResponse<InquiryInfoBody> *response);
    void getSPInfoFromRoomid(QString roomId, ApiResponse<SPInfo> *response);
    void getStoreManageStatus(int id, int status, ApiResponse<StoreManage> *response);
    void createPayAccount(int toOrganId, QString accountInfo, QString accountNo, int type, QString accountName,
                          QString ctype, ApiResponse<AccountInfo> *response);
    void getAccountInfoList(int toOrganId, ApiResponse<AccountInfoBody> *response);
    void delPayAccount(int id, ApiResponse<void *> *response);

    // --- Update information and bank list ---
    // Asks the update service ("AutoUpdateUrl") in its own request form, not
    // the envelope: no token goes there. Success: the service's "c" is "0".
    // No announcement. webPackage: the local web-page package, not the client.
    void getAppUpdateInfo(bool webPackage, QString version, ApiResponse<AppUpdateInfo> *response);
    // Sends the configured version code; versionCode is not used.
    void upgradeClient(QString appCode, int versionCode, ApiResponse<AppVersionBody> *response);
    // Asks the payment platform ("KxpUrl") in its own request form. Success:
    // a reply arrived and parsed; the platform's own status is in the body.
    // Refused unsent while "KxpUrl" is empty. No announcement.
    void getBankType(QString bankCode, ApiResponse<PubService> *response);
    // The "ostype" of an update request. Pure, so every system's rule is tested here.
    static QString updateOsType(bool webPackage, const QString &productName);

signals:
    // A copy of every reply header that a response read, unless the response
    // was made quiet. Transport failures are not announced.
    void setReturnMessage(ApiResponseHeader header);

protected:
    // postForResponse with the result key "result" and the default attempts
    // and time-out as they are at the moment of the call.
    template<typename T>
    void postWithDefaults(const QString &path, QVariantMap &params, ApiResponse<T> *response)
    {
        postForResponse(path, params, QStringLiteral("result"), response, ApiServiceBase::DefaultAttempts,
                        ApiServiceBase::DefaultTimeout);
    }

    // Helpers of the parameter maps: "pageno" and "pagesize" for "@HEADER";
    // filters that are sent only when set; a list of numbers as an array.
    static QVariantMap paging(int pageNo, int pageSize);
    static void putWhenPositive(QVariantMap &params, const QString &key, int value);
    static void putWhenNotEmpty(QVariantMap &params, const QString &key, const QString &value);
    static QVariantList toArray(const QList<int> &numbers);

    void handlePostParams(QVariantMap &params) override;
    // The operation path resolved against the configured API base; empty when
    // the result would leave the API's origin (or a configured service's, for
    // an absolute URL), or when no usable base is configured.
    QString getRequestUrl(const QString &path) override;

    // Whether the value of an operation that answers with one value is taken
    // only from a successful reply or from any reply (0, empty, false when
    // missing).
    enum class ScalarBody { OnSuccess, Always };
    // Posts into a map response, copies its header into response and takes
    // the body from key of the reply's "result". attempts < 1: the default.
    template<typename T>
    void postForScalar(const QString &path, QVariantMap &params, ApiResponse<T> *response,
                       const QString &key, ScalarBody when, int attempts = 0);

private:
    ApiService();
    static ApiService *createInstance();

    // True for relative paths and for absolute URLs of a configured service
    // origin (the API, the update service, the payment platform).
    bool isServiceUrl(const QString &path) const;
    void refuse(const QString &path, ApiResponseHeader *response) const;

    QVariantMap m_postHeader;
};

template<typename T>
bool ApiService::postForResponse(const QString &path, QVariantMap &params, QString resultKey,
                                 ApiResponse<T> *response, int attempts, int timeout)
{
    if (getRequestUrl(path).isEmpty()) {
        refuse(path, response);
        return false;
    }
    QString error;
    QVariantMap result;
    const bool ok = post(path, params, result, error, attempts, timeout);
    response->setUrl(result.value(QStringLiteral("API_URL")).toString());
    response->setPost(result.value(QStringLiteral("API_POST")).toString());
    response->setResp(result.value(QStringLiteral("API_RESP")).toString());
    if (!ok) {
        response->setSuccess(false);
        response->setErrorMsg(error);
        response->setReturnMsg(error);
        return false;
    }
    response->setHeaders(result);
    // A body of the wrong kind fails the response with the conversion text.
    response->setBody(result, resultKey);
    return true;
}

template<typename T>
void ApiService::postForScalar(const QString &path, QVariantMap &params, ApiResponse<T> *response,
                               const QString &key, ScalarBody when, int attempts)
{
    ApiResponse<QVariantMap> carrier;
    postForResponse(path, params, QStringLiteral("result"), &carrier,
                    attempts > 0 ? attempts : ApiServiceBase::DefaultAttempts.load(), ApiServiceBase::DefaultTimeout);
    response->copyHeaders(&carrier);
    if (when == ScalarBody::Always || carrier.isSuccess())
        response->setBody(carrier.getBody().value(key).template value<T>());
}
