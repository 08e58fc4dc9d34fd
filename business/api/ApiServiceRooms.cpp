// Operations: chat rooms, room messages and message collections.
#include "business/api/ApiService.h"

#include "platform/services/KXConfiger.h"

namespace {

// MM has to stay in capitals, since lower-case mm means minutes in Qt's date formats. MM and dd
// both pad to two digits, so the fifth of March ends in 03-05.
const char kDayFormat[] = "yyyy-MM-dd";

} // namespace

// All five values are sent as given, empty text and a grpId of 0 included; nothing is checked or
// left out here.
void ApiService::createChatRoom(const QString &roomId, const QString &title, const QString &domains,
                                const QString &createBuId, int grpId, ApiResponse<GroupChat> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("domains"), domains},
                       {QStringLiteral("createBuId"), createBuId},
                       {QStringLiteral("grpId"), grpId}};
    postWithDefaults(QStringLiteral("trv2/rms001"), params, response);
}

void ApiService::getChatRoomDetail(const QString &roomId, int qryGrp, ApiResponse<ChatRoomDetail> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}, {QStringLiteral("qryGrp"), qryGrp}};
    postWithDefaults(QStringLiteral("trv2/rms002"), params, response);
}

void ApiService::modifyChatRoomTitle(QString roomId, QString title, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}, {QStringLiteral("title"), title}};
    postWithDefaults(QStringLiteral("trv2/rms008"), params, response);
}

// jid and jids are separate parameters: one single id and the list of members. The single jid is
// not added to the list.
void ApiService::removeChatMember(const QString &jid, const QString &roomId, int type, QList<QString> jids,
                                  const QString &domains, ApiResponse<void *> *response)
{
    // An empty jids still sends the key, with an empty list as its value. Order and duplicates are
    // kept as the caller gave them.
    QVariantList members;
    // qAsConst keeps the range loop from detaching the list, which would copy it whenever its data
    // is shared with the caller.
    for (const QString &member : qAsConst(jids))
        members.append(member);
    QVariantMap params{{QStringLiteral("jid"), jid},
                       {QStringLiteral("roomId"), roomId},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("jids"), members},
                       {QStringLiteral("domains"), domains}};
    postWithDefaults(QStringLiteral("trv2/rms006"), params, response);
}

// The key here is the singular domain, while createChatRoom and removeChatMember send domains. The
// operations differ in this, so the spellings must not be unified.
void ApiService::applyJoinChatRoom(QString jid, QString roomId, QString domain, int check,
                                   ApiResponse<JoinChatBody> *response)
{
    QVariantMap params{{QStringLiteral("jid"), jid},
                       {QStringLiteral("roomId"), roomId},
                       {QStringLiteral("domain"), domain},
                       {QStringLiteral("check"), check}};
    postWithDefaults(QStringLiteral("trv2/rms012"), params, response);
}

// The key is buid in lower case, unlike createBuId and ownerBuId elsewhere. Map keys are
// case-sensitive, so the difference matters.
void ApiService::agreeJoinChatRoom(QString buid, QString roomId, ApiResponse<void *> *response)
{
    QVariantMap params{{QStringLiteral("buid"), buid}, {QStringLiteral("roomId"), roomId}};
    postWithDefaults(QStringLiteral("trv2/rms013"), params, response);
}

// Asks either for the current day or for a number of messages, never for both. When today is true,
// size is ignored.
void ApiService::getChatRoomMessages(const QString &roomId, const QString &ownerBuId, int size, bool today,
                                     ApiResponse<MsgRecordsBody> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}, {QStringLiteral("ownerBuId"), ownerBuId}};
    // With today true and size 50, the request holds day and no size; with today false it holds
    // size 50 and no day. The day comes from the local clock and time zone, so the same call made
    // after midnight asks for another day.
    if (today)
        params.insert(QStringLiteral("day"), QDate::currentDate().toString(QLatin1String(kDayFormat)));
    else
        params.insert(QStringLiteral("size"), size);
    // The order is fixed to desc here and to asc in the overload that takes a QDate. A caller that
    // needs to choose uses getChatRoomMsgRecord.
    params.insert(QStringLiteral("orderMode"), QStringLiteral("desc"));
    postWithDefaults(QStringLiteral("trv2/rms004"), params, response);
}

// Asks for one given day with no size limit. An invalid QDate formats to an empty string, which is
// still sent under day.
void ApiService::getChatRoomMessages(const QString &roomId, QDate day, ApiResponse<MsgRecordsBody> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId},
                       {QStringLiteral("day"), day.toString(QLatin1String(kDayFormat))},
                       {QStringLiteral("orderMode"), QStringLiteral("asc")}};
    postWithDefaults(QStringLiteral("trv2/rms004"), params, response);
}

// The general form of the rms004 query: a day, or a starting point in time with a size. The day
// takes precedence, and orderMode is passed on unchecked in both cases.
void ApiService::getChatRoomMsgRecord(const QString &roomId, const QString &day, qint64 timePeg,
                                      const QString &orderMode, int size, ApiResponse<MsgRecordsBody> *response)
{
    QVariantMap params{{QStringLiteral("roomId"), roomId}};
    // With a day given, a timePeg of 1000 and a size of 20 are both dropped; with day empty, both
    // are sent and the day key is missing altogether.
    if (!day.isEmpty()) {
        // The text goes out as received, so the caller must supply it in the form that kDayFormat
        // gives the other two queries.
        params.insert(QStringLiteral("day"), day);
    } else {
        params.insert(QStringLiteral("timePeg"), timePeg);
        params.insert(QStringLiteral("size"), size);
    }
    params.insert(QStringLiteral("orderMode"), orderMode);
    postWithDefaults(QStringLiteral("trv2/rms004"), params, response);
}

void ApiService::getTransferOrderMessages(const QString &text, const QString &roomId,
                                          ApiResponse<TransferOrderMsgRecordsBody> *response)
{
    QVariantMap params{{QStringLiteral("text"), text}, {QStringLiteral("roomId"), roomId}};
    postWithDefaults(QStringLiteral("trv2/rms014"), params, response);
}

// The caller chooses the appcode here, whereas getRoomMsgs and getChatFriends fix it to trv. The
// timestamp is a number, not text as in getRoomMsgs.
void ApiService::getOfflineMessages(const QString &appcode, const QString &buid, qint64 timestamp,
                                    ApiResponse<OfflineMessageBody> *response)
{
    QVariantMap params{{QStringLiteral("appcode"), appcode},
                       {QStringLiteral("buid"), buid},
                       {QStringLiteral("timestamp"), timestamp}};
    postWithDefaults(QStringLiteral("trv2/msg009"), params, response);
}

void ApiService::getRoomMsgs(QString roomJid, QString timestamp, QString sdate, QString edate, QString keywords,
                             QString msgType, ApiResponse<RoomMsgsBody> *response)
{
    QVariantMap params{{QStringLiteral("appcode"), QStringLiteral("trv")},
                       {QStringLiteral("roomJid"), roomJid},
                       {QStringLiteral("timestamp"), timestamp}};
    // The four filters are tested one by one, so a start date can go without an end date. roomJid
    // and timestamp are sent even when empty.
    putWhenNotEmpty(params, QStringLiteral("sdate"), sdate);
    putWhenNotEmpty(params, QStringLiteral("edate"), edate);
    putWhenNotEmpty(params, QStringLiteral("keywords"), keywords);
    putWhenNotEmpty(params, QStringLiteral("msgType"), msgType);
    postWithDefaults(QStringLiteral("bnso/msg001"), params, response);
}

// Unlike in getRoomMsgs, sdate and edate are sent even when empty. The domain is not the caller's
// choice: it is read from the configuration on each call.
void ApiService::getChatFriends(QString jid, QString queryTp, QString empJoinOrgDs, QString sdate, QString edate,
                                ApiResponse<ImBuddysBody> *response)
{
    QVariantMap params{{QStringLiteral("jid"), jid},
                       {QStringLiteral("queryTp"), queryTp},
                       {QStringLiteral("appcode"), QStringLiteral("trv")},
                       {QStringLiteral("empJoinOrgDs"), empJoinOrgDs},
                       {QStringLiteral("sdate"), sdate},
                       {QStringLiteral("edate"), edate},
                       {QStringLiteral("domain"), KXConfiger::instance()->getBaseDomain()}};
    postWithDefaults(QStringLiteral("bnso/msg004"), params, response);
}

// Uses the same operation as getMsgCollectProjects but sends no @HEADER entry, so the request
// states no page. The key is queryUserID, with a capital ID.
void ApiService::getAllMsgCollectProjects(int queryUserId, const QString &queryKey,
                                          ApiResponse<MsgCollectProjects> *response)
{
    QVariantMap params{{QStringLiteral("queryUserID"), queryUserId}, {QStringLiteral("queryKey"), queryKey}};
    postWithDefaults(QStringLiteral("trv2/ops001"), params, response);
}

void ApiService::getMsgCollectProjects(int pageNo, int pageSize, int queryUserId, const QString &queryKey,
                                       ApiResponse<MsgCollectProjects> *response)
{
    // The paging entry sits in the same map as the query values, under its own @HEADER key.
    QVariantMap params{{QStringLiteral("@HEADER"), paging(pageNo, pageSize)},
                       {QStringLiteral("queryUserID"), queryUserId},
                       {QStringLiteral("queryKey"), queryKey}};
    postWithDefaults(QStringLiteral("trv2/ops001"), params, response);
}

// The result is a bare int, not a record, so the call goes through postForScalar, which is told
// the key to read: projectID.
void ApiService::newMsgCollectProject(const QString &remarks, ApiResponse<int> *response)
{
    QVariantMap params{{QStringLiteral("remarks"), remarks}};
    postForScalar(QStringLiteral("trv2/ops009"), params, response, QStringLiteral("projectID"),
                  ScalarBody::OnSuccess);
}

void ApiService::newMsgCollect(int type, int projectId, const ProjectFile &file, ApiResponse<void *> *response)
{
    // Only this type carries a projectID. Type 2 with project 15 sends both values; type 1 with
    // project 15 sends the type and the file, and the project is dropped.
    constexpr int kIntoProject = 2;
    QVariantMap params{{QStringLiteral("type"), type}};
    if (type == kIntoProject)
        params.insert(QStringLiteral("projectID"), projectId);
    params.insert(QStringLiteral("projectFile"), file.toMap());
    postWithDefaults(QStringLiteral("trv2/ops011"), params, response);
}
