#pragma once

#include <QString>

#include <functional>

class ChatSession;
class WriteVerdict;
struct ChatRoomDetail;

// The details of a conversation, from its id and from the server. On the
// GUI thread both loads return at once: the server requests and user
// look-ups run on the pool into values, and the session is written on the
// GUI thread, looked up again there.

// Loads the stored messages when needed (queued, so never under the caller)
// and, once per run unless forced, the details by the conversation's kind;
// then saves the session. done runs on the GUI thread when the details are
// applied, or when there was nothing to load or the session is gone. Called
// elsewhere, the load is queued to the GUI thread. roomRead, when the room's
// details were asked for, runs on the GUI thread with the server's answer
// (the request is kept out of the application-wide report), for the caller
// to tell a failed read where the details show.
void loadSessionDetail(const QString &sessionId, bool force, std::function<void()> done = {},
                       std::function<void(const WriteVerdict &answer)> roomRead = {});
// Replaces a room's members, admins, duty map, self flag and trading roles
// with the server's (the own user stays out of a room it is leaving). Nothing is saved or announced. Called on another
// thread, it waits for the server there; the details are applied on the
// GUI thread (queued).
void refreshChatRoomDetail(const QString &sessionId);

// Whether the record is the room's own: a record naming another room (a
// server that forgot the room may answer with one of its own) is never
// applied. A record without a room id is taken as the one asked for.
bool roomDetailNames(const ChatRoomDetail &detail, const QString &roomId);

// The parts of the above that take a server reply; GUI thread. The own user
// stays out of a room whose leave the server has not agreed to yet, unless
// the reply, asked for under askedAt (roomListMark()), shows the user added
// back after the API took the leave (see keepLeavingUserOut).
void applyRoomDetail(ChatSession *session, const ChatRoomDetail &detail, quint64 askedAt = 0);
void applyRoomMembers(ChatSession *session, const ChatRoomDetail &detail, quint64 askedAt = 0);
// The display name of a one-to-one chat watched by a third user: when
// exactly the lower party is outside the own organisation, it is named
// first; otherwise the higher party is. Sets name and avatar.
void nameWatchedChat(ChatSession *session, const QString &lowerLabel, const QString &lowerAvatar,
                     const QString &lowerOrgan, const QString &higherLabel, const QString &higherAvatar,
                     const QString &higherOrgan, const QString &ownOrgan);
