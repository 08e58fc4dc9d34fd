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
// as left. It goes again at every IM connection and, while kept, at a steady
// interval (the JSON-API tells nobody that it answers again); a sending under
// way is never started a second time. Meanwhile nothing loaded from the
// server puts the user back into that room, unless the API took the leave
// and lists the user again afterwards (an administrator added the user
// back: the rest of the leave is dropped), and nothing the room still sends
// enters it again. GUI thread.

// How long a kept leave waits between two sendings by itself.
constexpr int kLeaveResendIntervalMs = 30000;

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
// Taken (on any thread) just before a room's members are asked of the
// server, and handed to keepLeavingUserOut with what the server said.
quint64 roomListMark();
// For what fills a room's members from the server: the own user stays out
// of a room whose leave is kept. Once the API took the leave, a list asked
// for after that (askedAt from roomListMark) that names the user again
// means the user was added back: the kept leave is dropped and the user
// stays in. askedAt 0: not known when the list was asked for.
void keepLeavingUserOut(KXSession &session, quint64 askedAt = 0);
// Sends every kept leave again, telling only a refusal; for when the
// service answers again (the IM account connected). A room that lists the
// own user again (joined on purpose since) is not left again: its kept
// leave is dropped. A room whose sending is still under way goes once that
// ended.
void resendPendingLeaves();
// Makes sure the kept leaves of the own user go again at the interval even
// before anything sends one (a start whose IM account does not connect).
void watchPendingLeaves();
void setLeaveResendIntervalMs(int ms); // kLeaveResendIntervalMs unless a test shortens it

// The notices of joining and leaving a room, as sent to it.
NoticeMessage makeRoomNotice(const QString &roomId, bool join);
