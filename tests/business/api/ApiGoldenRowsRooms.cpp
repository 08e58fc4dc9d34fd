// Golden rows: chat rooms, room messages and message collections.
#include "tests/business/api/ApiGoldenTable.h"

namespace {

// Builds the file that both newMsgCollect rows send, so their expected projectFile objects are the
// same. The three values set here must match the text in those two rows; changing one means
// editing both. The rows call it from inside their lambdas, so the file is built when the row runs
// and not at start-up.
ProjectFile collectedFile()
{
    // Members not assigned below keep their defaults, and the expected JSON lists them all the
    // same: numbers such as createTime and linkOrganID as 0, texts such as remarks and fileType as
    // empty strings. A new ProjectFile member that is written out would therefore change the
    // expected text of both rows.
    ProjectFile file;
    // A name outside ASCII also checks that such text reaches the request unchanged.
    file.fileName = QStringLiteral("报价单.xlsx");
    // A relative path, expected in the request exactly as given, with no prefix added.
    file.fileUrl = QStringLiteral("files/q.xlsx");
    // Must appear as the plain number 2048 in the compact JSON, without quotes or a fraction.
    file.fileSize = 2048;
    // Returned by value, so one row cannot alter the file that the other row sends.
    return file;
}

// Several rows pin which of two competing arguments wins. getChatRoomMessages with true sends
// today's day and drops the size of 20; with false it sends the size and no day.
// getChatRoomMsgRecord sends the day when one is given and drops timePeg and size; with an empty
// day it sends those two instead. An invalid QDate still sends day, as empty text. getRoomMsgs
// leaves empty filters out, while getChatFriends sends empty dates. newMsgCollect drops project 41
// for type 1 but sends it for type 2; the projectID of 0 inside projectFile stays in both.
const ApiGoldenTable::Add rows{
    {"createChatRoom", "/trv2/rms001", R"({"createBuId":"u10231","domains":"im.example.com","grpId":0,"roomId":"r1","title":"询价群"})", R"({})",
     [] { ApiResponse<GroupChat> r; api()->createChatRoom("r1", "询价群", "im.example.com", "u10231", 0, &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomDetail", "/trv2/rms002", R"({"qryGrp":1,"roomId":"r1"})", R"({})",
     [] { ApiResponse<ChatRoomDetail> r; api()->getChatRoomDetail("r1", 1, &r); return summary(r, "ok"); }, "ok"},
    {"modifyChatRoomTitle", "/trv2/rms008", R"({"roomId":"r1","title":"新群名"})", R"({})",
     [] { ApiResponse<void *> r; api()->modifyChatRoomTitle("r1", "新群名", &r); return summary(r, "ok"); }, "ok"},
    {"removeChatMember", "/trv2/rms006", R"({"domains":"im.example.com","jid":"u10231","jids":["u2","u3","u2"],"roomId":"r1","type":1})", R"({})",
     [] { ApiResponse<void *> r; api()->removeChatMember("u10231", "r1", 1, {"u2", "u3", "u2"}, "im.example.com", &r); return summary(r, "ok"); }, "ok"},
    {"removeChatMember of nobody", "/trv2/rms006", R"({"domains":"","jid":"u10231","jids":[],"roomId":"r1","type":1})", R"({})",
     [] { ApiResponse<void *> r; api()->removeChatMember("u10231", "r1", 1, {}, "", &r); return summary(r, "ok"); }, "ok"},
    {"applyJoinChatRoom", "/trv2/rms012", R"({"check":1,"domain":"im.example.com","jid":"u10231","roomId":"r1"})", R"({})",
     [] { ApiResponse<JoinChatBody> r; api()->applyJoinChatRoom("u10231", "r1", "im.example.com", 1, &r); return summary(r, "ok"); }, "ok"},
    {"agreeJoinChatRoom", "/trv2/rms013", R"({"buid":"u20488","roomId":"r1"})", R"({})",
     [] { ApiResponse<void *> r; api()->agreeJoinChatRoom("u20488", "r1", &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomMessages of today", "/trv2/rms004", R"({"day":"<today>","orderMode":"desc","ownerBuId":"u10231","roomId":"r1"})", R"({})",
     [] { ApiResponse<MsgRecordsBody> r; api()->getChatRoomMessages("r1", "u10231", 20, true, &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomMessages, the last ones", "/trv2/rms004", R"({"orderMode":"desc","ownerBuId":"u10231","roomId":"r1","size":20})", R"({})",
     [] { ApiResponse<MsgRecordsBody> r; api()->getChatRoomMessages("r1", "u10231", 20, false, &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomMessages of a day", "/trv2/rms004", R"({"day":"2023-12-05","orderMode":"asc","roomId":"r1"})", R"({})",
     [] { ApiResponse<MsgRecordsBody> r; api()->getChatRoomMessages("r1", QDate(2023, 12, 5), &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomMessages of an invalid day", "/trv2/rms004", R"({"day":"","orderMode":"asc","roomId":"r1"})", R"({})",
     [] { ApiResponse<MsgRecordsBody> r; api()->getChatRoomMessages("r1", QDate(), &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomMsgRecord of a day", "/trv2/rms004", R"({"day":"2023-12-05","orderMode":"asc","roomId":"r1"})", R"({})",
     [] { ApiResponse<MsgRecordsBody> r; api()->getChatRoomMsgRecord("r1", "2023-12-05", 1702345678901LL, "asc", 20, &r); return summary(r, "ok"); }, "ok"},
    {"getChatRoomMsgRecord from a time peg", "/trv2/rms004", R"({"orderMode":"desc","roomId":"r1","size":20,"timePeg":1702345678901})", R"({})",
     [] { ApiResponse<MsgRecordsBody> r; api()->getChatRoomMsgRecord("r1", "", 1702345678901LL, "desc", 20, &r); return summary(r, "ok"); }, "ok"},
    {"getTransferOrderMessages", "/trv2/rms014", R"({"roomId":"r1","text":"order-1"})", R"({})",
     [] { ApiResponse<TransferOrderMsgRecordsBody> r; api()->getTransferOrderMessages("order-1", "r1", &r); return summary(r, "ok"); }, "ok"},
    {"getOfflineMessages", "/trv2/msg009", R"({"appcode":"TRV","buid":"u10231","timestamp":1702345678901})", R"({})",
     [] { ApiResponse<OfflineMessageBody> r; api()->getOfflineMessages("TRV", "u10231", 1702345678901LL, &r); return summary(r, "ok"); }, "ok"},
    {"getRoomMsgs without filters", "/bnso/msg001", R"({"appcode":"trv","roomJid":"r1@muc","timestamp":"1702345678901"})", R"({})",
     [] { ApiResponse<RoomMsgsBody> r; api()->getRoomMsgs("r1@muc", "1702345678901", "", "", "", "", &r); return summary(r, "ok"); }, "ok"},
    {"getRoomMsgs with every filter", "/bnso/msg001", R"({"appcode":"trv","edate":"2023-12-05","keywords":"刹车片","msgType":"1","roomJid":"r1@muc","sdate":"2023-12-01","timestamp":"0"})", R"({})",
     [] { ApiResponse<RoomMsgsBody> r; api()->getRoomMsgs("r1@muc", "0", "2023-12-01", "2023-12-05", "刹车片", "1", &r); return summary(r, "ok"); }, "ok"},
    {"getChatFriends with empty dates", "/bnso/msg004", R"({"appcode":"trv","domain":"","edate":"","empJoinOrgDs":"6001","jid":"u10231","queryTp":"1","sdate":""})", R"({})",
     [] { ApiResponse<ImBuddysBody> r; api()->getChatFriends("u10231", "1", "6001", "", "", &r); return summary(r, "ok"); }, "ok"},
    {"getAllMsgCollectProjects", "/trv2/ops001", R"({"queryKey":"","queryUserID":10231})", R"({})",
     [] { ApiResponse<MsgCollectProjects> r; api()->getAllMsgCollectProjects(10231, "", &r); return summary(r, QString::number(r.getRecordsCount())); }, "1"},
    {"getMsgCollectProjects", "/trv2/ops001", R"({"queryKey":"报价","queryUserID":10231})", R"({"pageno":1,"pagesize":10})",
     [] { ApiResponse<MsgCollectProjects> r; api()->getMsgCollectProjects(1, 10, 10231, "报价", &r); return summary(r, "ok"); }, "ok"},
    {"newMsgCollectProject", "/trv2/ops009", R"({"remarks":"报价"})", R"({})",
     [] { ApiResponse<int> r; api()->newMsgCollectProject("报价", &r); return summary(r, QString::number(r.getBody())); }, "41"},
    {"newMsgCollect into a project", "/trv2/ops011", R"({"projectFile":{"createOID":0,"createTime":0,"createUID":0,"fileName":"报价单.xlsx","fileSize":2048,"fileSource":0,"fileType":"","fileUrl":"files/q.xlsx","id":0,"linkOrganID":0,"linkOrganName":"","projectID":0,"remarks":"","text":"","updateTime":0},"projectID":41,"type":2})", R"({})",
     [] { ApiResponse<void *> r; api()->newMsgCollect(2, 41, collectedFile(), &r); return summary(r, "ok"); }, "ok"},
    {"newMsgCollect without a project", "/trv2/ops011", R"({"projectFile":{"createOID":0,"createTime":0,"createUID":0,"fileName":"报价单.xlsx","fileSize":2048,"fileSource":0,"fileType":"","fileUrl":"files/q.xlsx","id":0,"linkOrganID":0,"linkOrganName":"","projectID":0,"remarks":"","text":"","updateTime":0},"type":1})", R"({})",
     [] { ApiResponse<void *> r; api()->newMsgCollect(1, 41, collectedFile(), &r); return summary(r, "ok"); }, "ok"},
};

} // namespace
