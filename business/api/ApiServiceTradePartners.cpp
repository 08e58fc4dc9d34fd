// Operations: offline customers, inquiries, stores and payment accounts.
#include "business/api/ApiService.h"

// Both search values are always sent, even if the caller fills in only one of them.
void ApiService::getOfflineOrganDetail(QString organName, QString telephone, ApiResponse<OfflineOrganBody> *response)
{
    QVariantMap params{{QStringLiteral("organName"), organName}, {QStringLiteral("telephone"), telephone}};
    postWithDefaults(QStringLiteral("trv2/grpos005"), params, response);
}

// Builds one page of a filtered list. The keyword, type and area filters are optional and go
// through the putWhen helpers; paging and groupId are part of every request.
void ApiService::getCimOrganList(int pageNo, int pageSize, QString keyWord, int type, int groupId, int province,
                                 int city, int district, ApiResponse<CimOrganBody> *response)
{
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)}};
    putWhenNotEmpty(params, QStringLiteral("keyWord"), keyWord);
    putWhenPositive(params, QStringLiteral("type"), type);
    // Inserted without a test, unlike the filters around it, so a groupId of 0 reaches the server
    // as 0.
    params.insert(QStringLiteral("groupId"), groupId);
    // Each area level on its own: a district may go without its province.
    putWhenPositive(params, QStringLiteral("province"), province);
    // With province 0, city 12 and district 0, only the city is sent.
    putWhenPositive(params, QStringLiteral("city"), city);
    putWhenPositive(params, QStringLiteral("district"), district);
    postWithDefaults(QStringLiteral("trv2/cim006"), params, response);
}

// The area values are sent as they are, so an unset level goes out as 0, whereas getCimOrganList
// leaves it out. The reply is read into the same CimOrganBody type as the list.
void ApiService::addCimOrgan(QString organName, QString phone, QString describe, int province, int city,
                             int district, int groupId, QString linkMan, QString address,
                             ApiResponse<CimOrganBody> *response)
{
    QVariantMap params{{QStringLiteral("organName"), organName},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("describe"), describe},
                       {QStringLiteral("province"), province},
                       {QStringLiteral("city"), city},
                       {QStringLiteral("district"), district},
                       {QStringLiteral("groupId"), groupId},
                       {QStringLiteral("linkMan"), linkMan},
                       {QStringLiteral("address"), address}};
    postWithDefaults(QStringLiteral("trv2/cim001"), params, response);
}

// Every field listed goes out on each call, with no test for empty text or 0. A caller that
// changes only the phone must pass the other current values too, or they are sent as blanks.
// groupId is not part of this request, though addCimOrgan sends it.
void ApiService::modifyCimOrgan(int id, QString organName, QString phone, QString describe, int province, int city,
                                int district, QString linkMan, QString address, ApiResponse<CimOrganBody> *response)
{
    QVariantMap params{{QStringLiteral("id"), id},
                       {QStringLiteral("organName"), organName},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("describe"), describe},
                       {QStringLiteral("province"), province},
                       {QStringLiteral("city"), city},
                       {QStringLiteral("district"), district},
                       {QStringLiteral("linkMan"), linkMan},
                       {QStringLiteral("address"), address}};
    postWithDefaults(QStringLiteral("trv2/cim004"), params, response);
}

// The id alone names the entry to delete; no group is sent with it.
void ApiService::delCimOrgan(int id, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("id"), id}};
    postWithDefaults(QStringLiteral("trv2/cim005"), params, response);
}

// Only grpId is conditional: it is sent when positive. The scope, the state and both times always
// go out, so a startTime or endTime of 0 is sent as 0 and not treated as an open end.
void ApiService::getInqInfoFromRoomid(QString roomId, int grpId, QString inqState, int scope, qint64 startTime,
                                      qint64 endTime, ApiResponse<InquiryInfoBody> *response)
{
    QVariantMap params{{QStringLiteral("roomID"), roomId}};
    putWhenPositive(params, QStringLiteral("grpId"), grpId);
    params.insert(QStringLiteral("scope"), scope);
    params.insert(QStringLiteral("inqState"), inqState);
    params.insert(QStringLiteral("startTime"), startTime);
    params.insert(QStringLiteral("endTime"), endTime);
    postWithDefaults(QStringLiteral("oc2/iqm001"), params, response);
}

// The key is roomid here, roomID in getInqInfoFromRoomid and roomId in the chat room operations.
// Map keys are case-sensitive, so each spelling has to stay with its own operation.
void ApiService::getSPInfoFromRoomid(QString roomId, ApiResponse<SPInfo> *response)
{
    QVariantMap params{{QStringLiteral("roomid"), roomId}};
    postWithDefaults(QStringLiteral("oc2/iqm012"), params, response);
}

// Despite its name, the call sends a status along with the id, so the caller has to supply both.
void ApiService::getStoreManageStatus(int id, int status, ApiResponse<StoreManage> *response)
{
    QVariantMap params{{QStringLiteral("id"), id}, {QStringLiteral("status"), status}};
    postWithDefaults(QStringLiteral("trv2/odss007"), params, response);
}

// type is a number and ctype is text; they are two separate values under their own keys. The reply
// is read as a single AccountInfo.
void ApiService::createPayAccount(int toOrganId, QString accountInfo, QString accountNo, int type,
                                  QString accountName, QString ctype, ApiResponse<AccountInfo> *response)
{
    QVariantMap params{{QStringLiteral("toOrganID"), toOrganId},
                       {QStringLiteral("accountInfo"), accountInfo},
                       {QStringLiteral("accountNo"), accountNo},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("accountName"), accountName},
                       {QStringLiteral("ctype"), ctype}};
    postWithDefaults(QStringLiteral("oc2/bpfs011"), params, response);
}

// The key ends in Id here but in ID in createPayAccount, although both carry the same argument.
void ApiService::getAccountInfoList(int toOrganId, ApiResponse<AccountInfoBody> *response)
{
    QVariantMap params{{QStringLiteral("toOrganId"), toOrganId}};
    postWithDefaults(QStringLiteral("oc2/bpfs014"), params, response);
}

// Takes only an id, without the organ number that the other two account operations send.
void ApiService::delPayAccount(int id, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("id"), id}};
    postWithDefaults(QStringLiteral("oc2/bpfs013"), params, response);
}
