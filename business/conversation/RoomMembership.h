#pragma once

#include "business/conversation/NoticeMessage.h"

#include <QString>

#include <functional>

class KXSession;
class QObject;

// The own user joining and leaving rooms. A leave holds in the client at
// once, whatever the server answers; one the server has not answered yet
// (its API and the IM room both) is kept, stored per user, and sent again
// until they answer: a yes ends it, so does a refusal (told once, the room
// stays left in the client), and a room the IM server does not host counts
// as left. Meanwhile nothing loaded from the server puts the user back into
// that room, and nothing the room still sends enters it again. GUI thread.

// Asks the IM server, without waiting, to add the own user to the room. Once
// it agreed: adds the own user to the room's members, shows the room (a
// member already, announced) or sends the join notice (announced), and runs
// joined(true); a leave still kept for the room is dropped. A refusal or
// time-out changes nothing and runs joined(false), for the caller to show;
// so does the lack of an IM account. joined runs on the GUI thread, never
// inside the call. False, and nothing done, when the room is unknown.
bool joinChatRoom(const QString &roomId, bool announce, std::function<void(bool joined)> joined = {});
QString joinRefusedText(); // what a caller shows when the join was refused
// Leaves the room: the notice (announced), the IM room and the own user's
// membership go at once (stored), and the leave is kept until the servers
// answered. A refusal or no answer is told to the user once, without taking
// the leave back: over asker's window while it lives, naming the room once
// that window moved on (it no longer shows, or stillShows says so).
void quitChatRoom(const QString &roomId, bool announce, QObject *asker = nullptr,
                  std::function<bool()> stillShows = {});
QString quitRefusedText();
// What a leave the service did not answer tells: it goes again by itself.
QString quitKeptText();
// The room as a text told once its window moved on names it ("群聊“销售部”");
// empty for a room without a name.
QString roomSubject(const QString &roomId);
// The owner and administrators run a room and may not leave it (the room
// keeps its owner): only a member may.
bool mayLeaveRoom(const KXSession &session);

// For every join that puts the own user into the room again by choice, once
// the IM server took it: an earlier leave still kept for the room is not
// sent again.
void dropPendingLeave(const QString &roomId);
// For a leave its caller carries out itself (a page's, which forgets the
// room): the IM room's end of the own membership is asked for and kept until
// the room answered, sent again with the other kept leaves; only a refusal
// is told.
void keepImLeave(const QString &roomId);
// Whether a leave of the room waits for the server's answer.
bool isLeavePending(const QString &roomId);
// For what fills a room's members from the server: the own user stays out
// of a room whose leave is kept.
void keepLeavingUserOut(KXSession &session);
// Sends every kept leave again, telling only a refusal; for when the
// service answers again (the IM account connected). A room that lists the
// own user again (joined on purpose since) is not left again: its kept
// leave is dropped.
void resendPendingLeaves();

// The notices of joining and leaving a room, as sent to it.
NoticeMessage makeRoomNotice(const QString &roomId, bool join);
