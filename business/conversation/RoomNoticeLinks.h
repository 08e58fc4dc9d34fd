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
    // Each asks once while its request is out (an application or an agree
    // per notice, a join per room): a second call then asks nothing and
    // gets the first's answer. A refusal or no answer is told to the user
    // once, whoever waited for it; done only learns the outcome, on the GUI
    // thread, whatever became of the caller.

    // Asks to join the room; after a success the notice's link is cleared
    // first, when the notice is still there.
    static void applyToJoin(const QString &roomId, const QString &noticeId, std::function<void(bool sent)> done);
    // Lets the notice's sender into the room; false, and nothing done, when
    // the own user is not an administrator of it. Once the server has agreed,
    // the member joins, locally and on the IM server; once the IM server took
    // him in, the notice's link is cleared and a notice naming both users
    // follows a second later, and done learns yes. After a refusal of either
    // the link stays for another try and he is no member.
    static bool agreeToJoin(ChatSession *room, KXMessage *request, std::function<void(bool agreed)> done = {});
    // Joins the room, announced; the link is cleared once the IM server let
    // the own user in.
    static void joinDirectly(const QString &roomId, KXMessage *notice, std::function<void(bool joined)> done = {});
    static void clearLink(KXMessage *notice);
};
