// Golden rows: verification codes, login, accounts and system.
#include "tests/business/api/ApiGoldenTable.h"

namespace {

// The same number is written out in the expected JSON of the rows below, so changing it here means
// changing those texts as well. It is also the first argument of two login overloads that differ
// only in the number of strings: with one more string the call is a password login to oum101, with
// two more a code login to oum102. The overload that takes just the response is the token login to
// oum109.
const QString kPhone = QStringLiteral("13800138000");

// Input shared by both registerUser rows. Just these seven fields are set; the expected bodies
// still list the others with their defaults, such as "address":"", "city":0 and
// "organPhotoList":[], so unset fields are sent and not dropped. Two entries do not come from
// here: logInfo is in both bodies, while "edition":3 is only in the one without a single group.
RegisterParam registration()
{
    RegisterParam param;
    param.bindPhone = kPhone;
    param.organName = QStringLiteral("杭州恒通汽配有限公司");
    param.staffName = QStringLiteral("王建国");
    param.passWord = QStringLiteral("pw");
    // The code and its id have clearly different values, so a swap shows up in the body. That
    // matters because the order varies between calls that take plain strings: login and
    // changePassword take the id before the code, while verifyVerCode, changeBindPhone and
    // changeUserName take the code first. The compiler accepts either order.
    param.vcode = QStringLiteral("123456");
    param.verId = QStringLiteral("v1");
    param.mode = 1;
    return param;
}

// Input for the CompleteOrgan row. The user id and organ id are not part of it but are passed
// beside it, and the expected body merges all three: "userId":"17" as text, "organId":6001 as a
// number, then the name and city from here. The fields isCertified and organPhotoList are not set
// here, yet are expected as 0 and an empty list.
EditOrganInfo organProfile()
{
    EditOrganInfo organ;
    organ.organName = QStringLiteral("恒通汽配");
    organ.city = 330100;
    return organ;
}

// Makes the pairing of requests and reply items visible in one string. The ids are joined in list
// order, and an item without an id still adds its separator. With three items in the reply, two
// requested ids give "a|17|", one gives "u20488||" and none gives "||", so the bars also show how
// many items came back.
QString requestedIds(const ApiResponse<SessionListBody> &response)
{
    QStringList ids;
    for (const SessionItem &item : response.getBody().sessionInfoList)
        ids << item.requestedId;
    return summary(response, ids.join(QLatin1Char('|')));
}

// Nothing else refers to this object; constructing it is what hands over the rows. A row gives a
// name, the path, the expected body, a second JSON object, the call and the expected summary. The
// rows marked true are the single-group ones, and their second object is {"grpId":7} instead of
// {}. Most of them move from /trv2 to /trv2-self, but getVerificationCode and changePassword stay
// on /trv2. Bodies are written with their keys in alphabetical order. CompleteOrgan alone adds a
// number after the flag, 17, matching its userId.
const ApiGoldenTable::Add rows{
    {"getVerificationCode", "/trv2/sys001", R"({"bindPhone":"13800138000"})", R"({})",
     [] { ApiResponse<VerificationCodes> r; api()->getVerificationCode(kPhone, &r); return summary(r, r.getBody().verId); }, "verId-3434"},
    {"getVerificationCode, single group", "/trv2/sys001", R"({"bindPhone":"13800138000"})", R"({"grpId":7})",
     [] { ApiResponse<VerificationCodes> r; api()->getVerificationCode(kPhone, &r); return summary(r, r.getBody().verId); }, "verId-3434", true},
    {"getLoginVerCode", "/trv2/sys010", R"({"bindPhone":"13800138000"})", R"({})",
     [] { ApiResponse<VerificationCodes> r; api()->getLoginVerCode(kPhone, &r); return summary(r, r.getBody().vcode); }, "vcode-3433"},
    {"getLoginVerCode, single group", "/trv2-self/sys010", R"({"bindPhone":"13800138000"})", R"({"grpId":7})",
     [] { ApiResponse<VerificationCodes> r; api()->getLoginVerCode(kPhone, &r); return summary(r, r.getBody().vcode); }, "vcode-3433", true},
    {"getRegisterVerCode", "/trv2/sys011", R"({"bindPhone":"13800138000"})", R"({})",
     [] { ApiResponse<VerificationCodes> r; api()->getRegisterVerCode(kPhone, &r); return summary(r, r.getBody().verId); }, "verId-3434"},
    {"getRegisterVerCode, single group", "/trv2-self/sys011", R"({"bindPhone":"13800138000"})", R"({"grpId":7})",
     [] { ApiResponse<VerificationCodes> r; api()->getRegisterVerCode(kPhone, &r); return summary(r, r.getBody().verId); }, "verId-3434", true},
    {"verifyVerCode", "/trv2/sys015", R"({"phone":"13800138000","vcode":"123456","verId":"v1"})", R"({})",
     [] { ApiResponse<void *> r; api()->verifyVerCode(kPhone, "123456", "v1", &r); return summary(r, "ok"); }, "ok"},
    {"getRegisterInvitationCode", "/trv2/sys106", R"({"phone":"13800138000"})", R"({})",
     [] { ApiResponse<InviteInfo> r; api()->getRegisterInvitationCode(kPhone, &r); return summary(r, "ok"); }, "ok"},
    {"userOperatorRecord with a model", "/trv2/sys107", R"({"userOperator":{"bindPhone":"13800138000","modelID":"m7","operatorType":3}})", R"({})",
     [] { ApiResponse<void *> r; api()->userOperatorRecord(3, kPhone, "m7", &r); return summary(r, "ok"); }, "ok"},
    {"userOperatorRecord without a model", "/trv2/sys107", R"({"userOperator":{"bindPhone":"13800138000","operatorType":3}})", R"({})",
     [] { ApiResponse<void *> r; api()->userOperatorRecord(3, kPhone, "", &r); return summary(r, "ok"); }, "ok"},
    {"getAppMenus", "/trv2/sys108", R"({})", R"({})",
     [] { ApiResponse<AppMenuRoot> r; api()->getAppMenus(&r); return summary(r, QString::number(r.getBody().pcLeft.size())); }, "3"},
    {"getCommonCofigInfo", "/trv2/sys002", R"({})", R"({})",
     [] { ApiResponse<ConfigBody> r; api()->getCommonCofigInfo(&r); return summary(r, r.getBody().im.imDomain); }, "im.example.com"},
    {"getCommonCofigInfo, single group", "/trv2-self/sys002", R"({})", R"({"grpId":7})",
     [] { ApiResponse<ConfigBody> r; api()->getCommonCofigInfo(&r); return summary(r, r.getBody().im.imDomain); }, "im.example.com", true},
    {"getSessionInfo pairs requested ids by position", "/trv2/sys009", R"({"separator":"_","sessionKeys":["4_a","3_17"]})", R"({})",
     [] {
         ApiResponse<SessionListBody> r;
         // Each pair becomes one key, number and id joined by the separator that is sent along:
         // {4, "a"} gives "4_a" and {3, "17"} gives "3_17", in the order of the call. That order
         // must be kept, because the ids are matched to the reply by position: the first item gets
         // "a", the second "17", and the third, which nobody asked for, stays empty.
         api()->getSessionInfo({{4, "a"}, {3, "17"}}, &r);
         return requestedIds(r);
     }, "a|17|"},
    {"getSessionInfo with no sessions", "/trv2/sys009", R"({"separator":"_","sessionKeys":[]})", R"({})",
     [] { ApiResponse<SessionListBody> r; api()->getSessionInfo({}, &r); return requestedIds(r); }, "||"},
    {"getSessionUsersInfo", "/trv2/sys009", R"({"separator":"_","sessionKeys":["4_u20488"]})", R"({})",
     [] { ApiResponse<SessionListBody> r; api()->getSessionUsersInfo({"u20488"}, &r); return requestedIds(r); }, "u20488||"},
    {"acknowledgeReceiptOfMsg", "/trv2/sys007", R"({"buID":"u10231","seq":"seq-9"})", R"({})",
     [] { ApiResponse<void *> r; api()->acknowledgeReceiptOfMsg("seq-9", "u10231", &r); return summary(r, "ok"); }, "ok"},
    {"writeSystemLog", "/trv2/sys014", R"({"logInfo":"<client type=2>"})", R"({})",
     [] { ApiResponse<void *> r; api()->writeSystemLog(2, &r); return summary(r, "ok"); }, "ok"},
    {"login with password", "/trv2/oum101", R"({"logInfo":"<client>","passWord":"pw","userName":"13800138000"})", R"({})",
     [] { ApiResponse<LoginRespBody> r; api()->login(kPhone, "pw", &r); return summary(r, r.getBody().user.staffName); }, "王建国"},
    {"login with password, single group", "/trv2-self/oum101", R"({"logInfo":"<client>","passWord":"pw","userName":"13800138000"})", R"({"grpId":7})",
     [] { ApiResponse<LoginRespBody> r; api()->login(kPhone, "pw", &r); return summary(r, r.getBody().user.staffName); }, "王建国", true},
    {"login with code", "/trv2/oum102", R"({"bindPhone":"13800138000","logInfo":"<client>","vcode":"123456","verId":"v1"})", R"({})",
     [] { ApiResponse<LoginRespBody> r; api()->login(kPhone, "v1", "123456", &r); return summary(r, r.getBody().accessToken.isEmpty() ? "" : "token"); }, "token"},
    {"login with code, single group", "/trv2-self/oum102", R"({"bindPhone":"13800138000","logInfo":"<client>","vcode":"123456","verId":"v1"})", R"({"grpId":7})",
     [] { ApiResponse<LoginRespBody> r; api()->login(kPhone, "v1", "123456", &r); return summary(r, "ok"); }, "ok", true},
    {"login with token", "/trv2/oum109", R"({})", R"({})",
     [] { ApiResponse<LoginRespBody> r; api()->login(&r); return summary(r, QString::number(r.getBody().organ.id)); }, "5120"},
    {"login with token, single group", "/trv2-self/oum109", R"({})", R"({"grpId":7})",
     [] { ApiResponse<LoginRespBody> r; api()->login(&r); return summary(r, "ok"); }, "ok", true},
    {"loginout without work status", "/trv2/oum110", R"({})", R"({})",
     [] { ApiResponse<void *> r; api()->loginout(-1, &r); return summary(r, "ok"); }, "ok"},
    {"loginout with work status 0, single group", "/trv2-self/oum110", R"({"workStatus":0})", R"({"grpId":7})",
     [] { ApiResponse<void *> r; api()->loginout(0, &r); return summary(r, "ok"); }, "ok", true},
    {"setUserWorkStatus", "/trv2/oum111", R"({"workStatus":2})", R"({})",
     [] { ApiResponse<void *> r; api()->setUserWorkStatus(2, &r); return summary(r, "ok"); }, "ok"},
    {"registerUser", "/trv2/oum112", R"({"address":"","bindPhone":"13800138000","city":0,"classifyRole":"","deviceToken":"","district":0,"edition":3,"indId":0,"invitationCode":"","keyword":"","locationCityId":0,"logInfo":"<client>","mode":1,"organAbbr":"","organCategoryList":[],"organName":"杭州恒通汽配有限公司","organPhotoList":[],"organTypes":"","organVehicleList":[],"otherType":"","passWord":"pw","province":0,"sendChannel":"","staffName":"王建国","telephone":"","vcode":"123456","verId":"v1"})", R"({})",
     [] { ApiResponse<LoginRespBody> r; api()->registerUser(registration(), &r); return summary(r, "ok"); }, "ok"},
    {"registerUser, single group", "/trv2-self/oum112", R"({"address":"","bindPhone":"13800138000","city":0,"classifyRole":"","deviceToken":"","district":0,"indId":0,"invitationCode":"","keyword":"","locationCityId":0,"logInfo":"<client>","mode":1,"organAbbr":"","organCategoryList":[],"organName":"杭州恒通汽配有限公司","organPhotoList":[],"organTypes":"","organVehicleList":[],"otherType":"","passWord":"pw","province":0,"sendChannel":"","staffName":"王建国","telephone":"","vcode":"123456","verId":"v1"})", R"({"grpId":7})",
     [] { ApiResponse<LoginRespBody> r; api()->registerUser(registration(), &r); return summary(r, "ok"); }, "ok", true},
    {"changePassword", "/trv2/oum104", R"({"bindPhone":"13800138000","passWord":"new-pw","vcode":"123456","verId":"v1"})", R"({})",
     [] { ApiResponse<void *> r; api()->changePassword(kPhone, "new-pw", "v1", "123456", &r); return summary(r, "ok"); }, "ok"},
    {"changePassword, single group", "/trv2/oum104", R"({"bindPhone":"13800138000","passWord":"new-pw","vcode":"123456","verId":"v1"})", R"({"grpId":7})",
     [] { ApiResponse<void *> r; api()->changePassword(kPhone, "new-pw", "v1", "123456", &r); return summary(r, "ok"); }, "ok", true},
    {"changeBindPhone", "/trv2/oum105", R"({"bindPhone":"13900139000","vcode":"123456","verId":"v1"})", R"({})",
     [] { ApiResponse<void *> r; api()->changeBindPhone("13900139000", "123456", "v1", &r); return summary(r, "ok"); }, "ok"},
    {"changeUserInfo", "/trv2/oum106", R"({"avatar":"avatar/1.png","nickName":"老王","remarks":"","staffName":"王建国","telephone":"0571-1"})", R"({})",
     [] {
         // Calls whose body is not looked at use void * as the body type and pass a fixed "ok" to
         // summary.
         ApiResponse<void *> r;
         // The order of the arguments is not that of the JSON keys: the staff name 王建国 comes
         // before the nickname 老王, and two different names make a mix-up visible. The empty last
         // argument is still sent, as "remarks":"". Other calls treat an absent value differently:
         // userOperatorRecord drops modelID when the model is empty, and loginout drops workStatus
         // for -1 but sends it for 0.
         api()->changeUserInfo("avatar/1.png", "王建国", "老王", "0571-1", "", &r);
         return summary(r, "ok");
     }, "ok"},
    {"changeUserName", "/trv2/oum107", R"({"userName":"wang","vcode":"123456","verId":"v1"})", R"({})",
     [] { ApiResponse<void *> r; api()->changeUserName("wang", "123456", "v1", &r); return summary(r, "ok"); }, "ok"},
    {"getUserInfo by text id", "/trv2/oum114", R"({"buId":"u20488"})", R"({})",
     [] { ApiResponse<SessionUserInfo> r; api()->getUserInfo(QStringLiteral("u20488"), &r); return summary(r, "ok"); }, "ok"},
    {"getUserInfo by number", "/trv2/oum114", R"({"queryUserId":20488})", R"({})",
     [] { ApiResponse<SessionUserInfo> r; api()->getUserInfo(20488, &r); return summary(r, "ok"); }, "ok"},
    {"getTradeUserPhone", "/trv2/oum117", R"({"uid":"u20488"})", R"({})",
     [] { ApiResponse<QString> r; api()->getTradeUserPhone("u20488", &r); return summary(r, r.getBody()); }, "0571-88886666"},
    {"getUnionServicePhone", "/trv2/oum117", R"({"grpId":"12","uid":-1})", R"({})",
     [] { ApiResponse<QString> r; api()->getUnionServicePhone("12", &r); return summary(r, r.getBody()); }, "0571-88886666"},
    {"getOrganFullInfo", "/trv2/oum202", R"({"queryOrganId":6001})", R"({})",
     [] { ApiResponse<OrganFullInfoBody> r; api()->getOrganFullInfo(6001, &r); return summary(r, "ok"); }, "ok"},
    {"CompleteOrgan takes the user id from its input", "/trv2/oum207", R"({"city":330100,"isCertified":0,"organId":6001,"organName":"恒通汽配","organPhotoList":[],"userId":"17"})", R"({})",
     [] { ApiResponse<LoginRespBody> r; api()->CompleteOrgan("17", 6001, organProfile(), &r); return summary(r, "ok"); }, "ok",
     false, 17},
    {"getAgreement", "/trv2/sys101", R"({"difference":1})", R"({})",
     [] { ApiResponse<QString> r; api()->getAgreement(1, &r); return summary(r, r.getBody()); }, "<h1>服务协议</h1><p>欢迎使用。</p>"},
    {"getAgreement, single group", "/trv2-self/sys101", R"({"difference":1})", R"({"grpId":7})",
     [] { ApiResponse<QString> r; api()->getAgreement(1, &r); return summary(r, r.getBody()); }, "<h1>服务协议</h1><p>欢迎使用。</p>", true},
    {"getShortcutMenus", "/trv2/sys103", R"({})", R"({})",
     [] { ApiResponse<ShortcutMenusBody> r; api()->getShortcutMenus(&r); return summary(r, "ok"); }, "ok"},
    {"getToolsMenu", "/trv2/tom006", R"({"clientType":"PC"})", R"({})",
     [] { ApiResponse<ToolsMenuBody> r; api()->getToolsMenu(&r); return summary(r, "ok"); }, "ok"},
};

} // namespace
