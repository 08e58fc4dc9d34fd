// Operations: verification codes, login, accounts and system.
#include "business/api/ApiService.h"

#include "business/api/IApiAccount.h"
#include "business/api/records/LoginInfo.h"
#include "platform/services/KXConfiger.h"

namespace {

// The logins and getCommonCofigInfo try three times whatever the default is.
constexpr int kLoginAttempts = 3;

// The edition is asked of the installed account at each call and not kept here, so an account must
// be installed before an operation that chooses its path by edition runs.
bool singleGroup()
{
    return IApiAccount::current()->isSingleGroup();
}

// "trv2/<name>", or "trv2-self/<name>" in the single-group edition.
QString editionPath(const char *name)
{
    // The parentheses matter: + binds tighter than ?:, so without them the name would be appended
    // to the "trv2/" branch only. editionPath("oum101") gives "trv2-self/oum101" in the
    // single-group edition and "trv2/oum101" otherwise.
    return (singleGroup() ? QStringLiteral("trv2-self/") : QStringLiteral("trv2/")) + QLatin1String(name);
}

} // namespace

void ApiService::getVerificationCode(QString bindPhone, ApiResponse<VerificationCodes> *response)
{
    // The map has to be a named local, because posting takes it by reference and turns it into the
    // envelope. Build a new one for each request.
    QVariantMap params{{QStringLiteral("bindPhone"), bindPhone}};
    postWithDefaults(QStringLiteral("sys001"), params, response);
}

void ApiService::getLoginVerCode(QString bindPhone, ApiResponse<VerificationCodes> *response)
{
    // editionPath does not fit here: outside the single-group edition this operation has no prefix
    // at all, while the helper would yield "trv2/sys010".
    const QString path = singleGroup() ? QStringLiteral("trv2-self/sys010") : QStringLiteral("sys010");
    QVariantMap params{{QStringLiteral("bindPhone"), bindPhone}};
    postWithDefaults(path, params, response);
}

void ApiService::getRegisterVerCode(QString bindPhone, ApiResponse<VerificationCodes> *response)
{
    // As in getLoginVerCode, the ordinary edition uses the bare operation name, so the path is
    // chosen by hand.
    const QString path = singleGroup() ? QStringLiteral("trv2-self/sys011") : QStringLiteral("sys011");
    QVariantMap params{{QStringLiteral("bindPhone"), bindPhone}};
    postWithDefaults(path, params, response);
}

void ApiService::verifyVerCode(QString phone, QString vcode, QString verId, ApiResponse<void *> *response)
{
    // The number goes out under "phone" here, not under "bindPhone" as in the requests that ask
    // for a code.
    QVariantMap params{{QStringLiteral("phone"), phone},
                       {QStringLiteral("vcode"), vcode},
                       {QStringLiteral("verId"), verId}};
    postWithDefaults(QStringLiteral("sys015"), params, response);
}

void ApiService::getRegisterInvitationCode(QString phone, ApiResponse<InviteInfo> *response)
{
    QVariantMap params{{QStringLiteral("phone"), phone}};
    postWithDefaults(QStringLiteral("trv2/sys106"), params, response);
}

void ApiService::userOperatorRecord(int operatorType, QString bindPhone, QString modelId,
                                    ApiResponse<void *> *response)
{
    // The fields travel one level down, under "userOperator", so the optional model id has to be
    // put into this inner map before it is wrapped.
    QVariantMap record{{QStringLiteral("operatorType"), operatorType},
                       {QStringLiteral("bindPhone"), bindPhone}};
    // An empty model id leaves the key out instead of sending an empty text. The key ends in a
    // capital "ID", and map keys are case-sensitive.
    putWhenNotEmpty(record, QStringLiteral("modelID"), modelId);
    QVariantMap params{{QStringLiteral("userOperator"), record}};
    postWithDefaults(QStringLiteral("trv2/sys107"), params, response);
}

void ApiService::getAppMenus(ApiResponse<AppMenuRoot> *response)
{
    // Even an operation without parameters needs a map, since the envelope is built in it.
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/sys108"), params, response);
}

void ApiService::getCommonCofigInfo(ApiResponse<ConfigBody> *response)
{
    QVariantMap params;
    // Posted directly because postWithDefaults offers no choice of attempts; the result key then
    // has to be named here too.
    postForResponse(editionPath("sys002"), params, QStringLiteral("result"), response, kLoginAttempts,
                    ApiServiceBase::DefaultTimeout);
}

// Sends one key per session and, after a successful reply, writes the asked ids back into the
// items by position, so that a caller can match each answer to its question. An empty list is
// still posted.
void ApiService::getSessionInfo(QList<QPair<int, QString>> sessions, ApiResponse<SessionListBody> *response)
{
    QVariantList keys;
    // The type and the id are joined by an underscore: the pair (4, "abc") becomes "4_abc".
    // qAsConst keeps the loop from detaching the list.
    for (const QPair<int, QString> &session : qAsConst(sessions))
        keys.append(QString::number(session.first) + QLatin1Char('_') + session.second);
    // The separator sent must be the character that joins the keys above; change both together.
    QVariantMap params{{QStringLiteral("separator"), QStringLiteral("_")},
                       {QStringLiteral("sessionKeys"), keys}};
    postWithDefaults(QStringLiteral("trv2/sys009"), params, response);
    if (!response->isSuccess())
        return;
    // The reply lists the items in the order of the keys.
    SessionListBody body = response->getBody();
    // The shorter length bounds the loop, since the reply may hold fewer or more items than were
    // asked for. With three keys and two items only positions 0 and 1 are paired; with surplus
    // items, the extra ones keep the requestedId they came with.
    const int paired = qMin(body.sessionInfoList.size(), sessions.size());
    for (int i = 0; i < paired; ++i)
        body.sessionInfoList[i].requestedId = sessions.at(i).second;
    // The ids were written into a local copy, so the caller sees them only once the body is set
    // again.
    response->setBody(body);
}

// Wraps each id as a session of type 4 and leaves the rest to getSessionInfo: "7" and "9" are
// asked for as "4_7" and "4_9", while requestedId gets the plain "7" and "9".
void ApiService::getSessionUsersInfo(const QStringList &userIds, ApiResponse<SessionListBody> *response)
{
    constexpr int kUserSession = 4;
    QList<QPair<int, QString>> sessions;
    for (const QString &id : userIds)
        sessions.append(qMakePair(kUserSession, id));
    getSessionInfo(sessions, response);
}

void ApiService::acknowledgeReceiptOfMsg(QString seq, QString buId, ApiResponse<void *> *response)
{
    // This operation spells the key "buID", whereas getUserInfo uses "buId"; the two are different
    // keys.
    QVariantMap params{{QStringLiteral("seq"), seq}, {QStringLiteral("buID"), buId}};
    postWithDefaults(QStringLiteral("trv2/sys007"), params, response);
}

void ApiService::writeSystemLog(int type, ApiResponse<void *> *response)
{
    QVariantMap description = LoginInfo::current().toMap();
    // Inserted after toMap, so the argument wins over a "type" the login details might already
    // hold.
    description.insert(QStringLiteral("type"), type);
    QVariantMap params{{QStringLiteral("logInfo"), description}};
    postWithDefaults(QStringLiteral("sys014"), params, response);
}

void ApiService::login(QString userName, QString passWord, ApiResponse<LoginRespBody> *response)
{
    const QString path = editionPath("oum101");
    QVariantMap params{{QStringLiteral("userName"), userName},
                       {QStringLiteral("passWord"), passWord},
                       {QStringLiteral("logInfo"), LoginInfo::current().toMap()}};
    postForResponse(path, params, QStringLiteral("result"), response, kLoginAttempts,
                    ApiServiceBase::DefaultTimeout);
}

// Here verId comes before vcode, but verifyVerCode, changeBindPhone and changeUserName take vcode
// first. All are QString, so swapped arguments compile without a warning.
void ApiService::login(QString bindPhone, QString verId, QString vcode, ApiResponse<LoginRespBody> *response)
{
    const QString path = editionPath("oum102");
    QVariantMap params{{QStringLiteral("bindPhone"), bindPhone},
                       {QStringLiteral("verId"), verId},
                       {QStringLiteral("vcode"), vcode},
                       {QStringLiteral("logInfo"), LoginInfo::current().toMap()}};
    postForResponse(path, params, QStringLiteral("result"), response, kLoginAttempts,
                    ApiServiceBase::DefaultTimeout);
}

void ApiService::login(ApiResponse<LoginRespBody> *response)
{
    QVariantMap params;
    // Unlike the two logins above, this one uses the default number of attempts.
    postWithDefaults(editionPath("oum109"), params, response);
}

void ApiService::loginout(int workStatus, ApiResponse<void *> *response)
{
    const QString path = editionPath("oum110");
    QVariantMap params;
    // Any negative status leaves the key out; 0 is a real status and is sent.
    if (workStatus >= 0)
        params.insert(QStringLiteral("workStatus"), workStatus);
    postWithDefaults(path, params, response);
}

void ApiService::setUserWorkStatus(int workStatus, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("workStatus"), workStatus}};
    postWithDefaults(QStringLiteral("trv2/oum111"), params, response);
}

void ApiService::registerUser(RegisterParam param, ApiResponse<LoginRespBody> *response)
{
    const QString path = editionPath("oum112");
    // The registration fields lie at the top level of the parameters; the login details and the
    // edition are added beside them and replace entries of the same name.
    QVariantMap params = param.toMap();
    params.insert(QStringLiteral("logInfo"), LoginInfo::current().toMap());
    // Only the ordinary edition sends this key. toInt yields 0 when the configured value is not a
    // number.
    if (!singleGroup())
        params.insert(QStringLiteral("edition"), KXConfiger::instance()->getValue(QStringLiteral("edition")).toInt());
    postWithDefaults(path, params, response);
}

void ApiService::changePassword(QString bindPhone, QString passWord, QString verId, QString vcode,
                                ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("bindPhone"), bindPhone},
                       {QStringLiteral("passWord"), passWord},
                       {QStringLiteral("verId"), verId},
                       {QStringLiteral("vcode"), vcode}};
    postWithDefaults(QStringLiteral("oum104"), params, response);
}

void ApiService::changeBindPhone(QString bindPhone, QString vcode, QString verId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("bindPhone"), bindPhone},
                       {QStringLiteral("vcode"), vcode},
                       {QStringLiteral("verId"), verId}};
    postWithDefaults(QStringLiteral("oum105"), params, response);
}

void ApiService::changeUserInfo(QString avatar, QString staffName, QString nickName, QString telephone,
                                QString remarks, ApiResponse<void *> *response)
{
    // All five fields are sent every time, empty ones included, so the request itself does not
    // tell an unchanged field from a cleared one.
    QVariantMap params{{QStringLiteral("avatar"), avatar},
                       {QStringLiteral("staffName"), staffName},
                       {QStringLiteral("nickName"), nickName},
                       {QStringLiteral("telephone"), telephone},
                       {QStringLiteral("remarks"), remarks}};
    postWithDefaults(QStringLiteral("oum106"), params, response);
}

void ApiService::changeUserName(QString userName, QString vcode, QString verId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("userName"), userName},
                       {QStringLiteral("vcode"), vcode},
                       {QStringLiteral("verId"), verId}};
    postWithDefaults(QStringLiteral("oum107"), params, response);
}

void ApiService::getUserInfo(QString buId, ApiResponse<SessionUserInfo> *response)
{
    QVariantMap params{{QStringLiteral("buId"), buId}};
    postWithDefaults(QStringLiteral("trv2/oum114"), params, response);
}

// Same operation as the overload above, selected by another key. The key is "queryUserId" because
// a parameter named "userId" would replace the requester's own id in the envelope, as
// CompleteOrgan relies on.
void ApiService::getUserInfo(int userId, ApiResponse<SessionUserInfo> *response)
{
    QVariantMap params{{QStringLiteral("queryUserId"), userId}};
    postWithDefaults(QStringLiteral("trv2/oum114"), params, response);
}

void ApiService::getTradeUserPhone(const QString &uid, ApiResponse<QString> *response)
{
    QVariantMap params{{QStringLiteral("uid"), uid}};
    // The body is set only after success, so after a failure it keeps what it held before; check
    // isSuccess first. A successful reply without "telephone" gives an empty text.
    postForScalar(QStringLiteral("trv2/oum117"), params, response, QStringLiteral("telephone"),
                  ScalarBody::OnSuccess);
}

void ApiService::getUnionServicePhone(const QString &grpId, ApiResponse<QString> *response)
{
    // Shares the operation of getTradeUserPhone: uid is fixed at -1 and the group id selects the
    // number, so grpId "12" is sent with uid -1.
    QVariantMap params{{QStringLiteral("uid"), -1}, {QStringLiteral("grpId"), grpId}};
    postForScalar(QStringLiteral("trv2/oum117"), params, response, QStringLiteral("telephone"),
                  ScalarBody::OnSuccess);
}

void ApiService::getOrganFullInfo(int organId, ApiResponse<OrganFullInfoBody> *response)
{
    QVariantMap params{{QStringLiteral("queryOrganId"), organId}};
    postWithDefaults(QStringLiteral("trv2/oum202"), params, response);
}

void ApiService::CompleteOrgan(QString userId, int organId, const EditOrganInfo &organ,
                               ApiResponse<LoginRespBody> *response)
{
    // The envelope takes its "userId" from this one, not from the logged-in user.
    QVariantMap params = organ.toMap();
    // Both ids are inserted after toMap, so the arguments replace ids the record may carry itself.
    params.insert(QStringLiteral("userId"), userId);
    params.insert(QStringLiteral("organId"), organId);
    postWithDefaults(QStringLiteral("trv2/oum207"), params, response);
}

void ApiService::getAgreement(int difference, ApiResponse<QString> *response)
{
    const QString path = editionPath("sys101");
    QVariantMap params{{QStringLiteral("difference"), difference}};
    // Only the "content" text of the result reaches the caller, and only after success; the header
    // is copied either way.
    postForScalar(path, params, response, QStringLiteral("content"), ScalarBody::OnSuccess);
}

void ApiService::getShortcutMenus(ApiResponse<ShortcutMenusBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/sys103"), params, response);
}

void ApiService::getToolsMenu(ApiResponse<ToolsMenuBody> *response)
{
    QVariantMap params{{QStringLiteral("clientType"), QStringLiteral("PC")}};
    postWithDefaults(QStringLiteral("trv2/tom006"), params, response);
}
