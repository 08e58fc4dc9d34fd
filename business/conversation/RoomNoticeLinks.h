#pragma once

#include <QString>

#include <functional>

class ChatSession;
class KXMessage;

// What the links of a room's notices do: apply to join the room, let an
// applicant in, join at once. A link that has done its work is cleared from
// its notice, which is saved so that it stays cleared. They ask the server
// on the pool and never wait; the notice messages belong to the GUI thread,
// where these are called.
class RoomNoticeLinks
{
public:
    // Asks to join the room. done gets, on the GUI thread, whether the
    // server agreed and its reason when not (maybe empty); after a success
    // the notice's link is cleared first, when the notice is still there.
    static void applyToJoin(const QString &roomId, const QString &noticeId,
                            std::function<void(bool sent, const QString &reason)> done);
    // Lets the notice's sender into the room; false, and nothing done, when
    // the own user is not an administrator of it. Once the server has agreed,
    // the member joins, locally and on the IM server, the notice's link is
    // cleared and a notice naming both users follows a second later; after a
    // refusal the link stays for another try. done gets the server's answer
    // on the GUI thread, whatever became of the notice. A second agree to the
    // same notice while the first is out asks nothing: it gets the first's
    // answer.
    static bool agreeToJoin(ChatSession *room, KXMessage *request, std::function<void(bool agreed)> done = {});
    // Joins the room, announced; the link is cleared once the IM server let
    // the own user in. done gets whether it did, on the GUI thread.
    static void joinDirectly(const QString &roomId, KXMessage *notice, std::function<void(bool joined)> done = {});
    static void clearLink(KXMessage *notice);
};
