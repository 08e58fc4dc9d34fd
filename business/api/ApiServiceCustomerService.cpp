// Operations: customer service and quick replies.
#include "business/api/ApiService.h"

void ApiService::getServiceChatRoomId(ApiResponse<QString> *response)
{
    QVariantMap params;
    // The room id is tied to the key "roomId", the same key under which createServiceChartRoom and
    // quitServiceChatRoom send a room id.
    postForScalar(QStringLiteral("trv2/cs001"), params, response, QStringLiteral("roomId"), ScalarBody::OnSuccess);
}

void ApiService::createServiceChartRoom(const QString &roomId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}};
    postWithDefaults(QStringLiteral("trv2/cs002"), params, response);
}

// One entry point for two kinds of staff query. A group id of 7 posts to trv2/gpcs003 with grpId
// 7, exactly as getGroupServiceStaff(7) does; 0 or -1 posts to trv2/cs003 with an empty map.
void ApiService::getServiceStaff(int grpId, ApiResponse<ServiceRespBody> *response)
{
    QString path = QStringLiteral("trv2/cs003");
    QVariantMap params;
    // The path and the key have to change together: the group path goes with grpId, and the
    // general path is sent without it. Zero and negative ids count as no group.
    if (grpId > 0) {
        path = QStringLiteral("trv2/gpcs003");
        params.insert(QStringLiteral("grpId"), grpId);
    }
    postWithDefaults(path, params, response);
}

// Gives back a room id as text through postForScalar. The group version, groupTransferCustomer,
// takes an extra grpId and has no such result, so callers cannot treat the two alike.
void ApiService::transferCustomer(const QString &roomId, int toUserId, ApiResponse<QString> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}, {QStringLiteral("toUserId"), toUserId}};
    postForScalar(QStringLiteral("trv2/cs005"), params, response, QStringLiteral("roomId"), ScalarBody::OnSuccess);
}

void ApiService::quitServiceChatRoom(const QString &roomId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}};
    postWithDefaults(QStringLiteral("trv2/cs008"), params, response);
}

void ApiService::getTransferStaffList(ApiResponse<ServiceStaffListBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/cs009"), params, response);
}

void ApiService::getServiceSessionList(ApiResponse<ServiceSessionListBody> *response)
{
    QVariantMap params;
    postWithDefaults(QStringLiteral("trv2/cs011"), params, response);
}

// Group counterpart of getServiceChatRoomId, with the same result key and the same scalar mode.
// The group id is sent without a check, so the caller must supply a real one.
void ApiService::getGroupServiceChatRoomId(int grpId, ApiResponse<QString> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postForScalar(QStringLiteral("trv2/gpcs001"), params, response, QStringLiteral("roomId"),
                  ScalarBody::OnSuccess);
}

void ApiService::createGroupServiceChartRoom(int grpId, const QString &roomId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}, {QStringLiteral("roomId"), roomId}};
    postWithDefaults(QStringLiteral("trv2/gpcs002"), params, response);
}

// Always uses the group path. For a grpId of 0 it still sends grpId 0 to trv2/gpcs003, whereas
// getServiceStaff(0) would switch to trv2/cs003.
void ApiService::getGroupServiceStaff(int grpId, ApiResponse<ServiceRespBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/gpcs003"), params, response);
}

void ApiService::groupTransferCustomer(const QString &roomId, int toUserId, int grpId,
                                       ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId},
                       {QStringLiteral("toUserId"), toUserId},
                       {QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/gpcs005"), params, response);
}

void ApiService::quitGroupServiceChatRoom(const QString &roomId, int grpId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}, {QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/gpcs008"), params, response);
}

void ApiService::getGroupTransferStaffList(int grpId, ApiResponse<GroupServiceStaffInfoListBody> *response)
{
    QVariantMap params{{QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/gpcs009"), params, response);
}

void ApiService::getQuickReplyList(QString keyword, ApiResponse<QuickReplyBody> *response)
{
    // Paging keys as empty texts, not numbers: no page is asked for.
    const QVariantMap noPaging{{QStringLiteral("pageno"), QString()}, {QStringLiteral("pagesize"), QString()}};
    // The paging values are a nested map under "@HEADER", not keys beside keyword. The overload
    // with page numbers has the same shape, so both can post to the same path.
    QVariantMap params{{QStringLiteral("@HEADER"), noPaging}, {QStringLiteral("keyword"), keyword}};
    postWithDefaults(QStringLiteral("trv2/cs012"), params, response);
}

// Same path and body type as the overload above, but the header comes from paging(). pageNo comes
// before pageSize, and both are ints, so a swap would compile.
void ApiService::getQuickReplyList(int pageNo, int pageSize, QString keyword, ApiResponse<QuickReplyBody> *response)
{
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)}, {QStringLiteral("keyword"), keyword}};
    postWithDefaults(QStringLiteral("trv2/cs012"), params, response);
}

void ApiService::updateQuickReplyList(QuickReplyFrequencyBody frequencies, ApiResponse<void *> *response)
{
    // The converted object is the whole parameter map, with no key wrapped around it. The keys
    // that are sent are therefore decided in QuickReplyFrequencyBody::toMap, and a renamed field
    // there changes this request.
    QVariantMap params = frequencies.toMap();
    postWithDefaults(QStringLiteral("trv2/cs013"), params, response);
}
