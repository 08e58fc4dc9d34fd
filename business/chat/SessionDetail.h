#pragma once

#include <QString>

class ChatSession;
struct ChatRoomDetail;

// The details of a conversation, from its id and from the server. The
// server requests and user lookups block the calling thread, except the
// business group's name, which arrives later (UnionNameLookup); the session
// objects are written on the GUI thread (queued when called elsewhere).

// Loads the stored messages when needed and, once per run unless forced,
// the details by the conversation's kind; then saves the session.
void loadSessionDetail(const QString &sessionId, bool force);
// Replaces a room's members, admins, duty map, self flag and trading roles
// with the server's. Nothing is saved or announced.
void refreshChatRoomDetail(const QString &sessionId);

// The parts of the above that take a server reply; GUI thread.
void applyRoomDetail(ChatSession *session, const ChatRoomDetail &detail);
void applyRoomMembers(ChatSession *session, const ChatRoomDetail &detail);
// The display name of a one-to-one chat watched by a third user: when
// exactly the lower party is outside the own organisation, it is named
// first; otherwise the higher party is. Sets name and avatar.
void nameWatchedChat(ChatSession *session, const QString &lowerLabel, const QString &lowerAvatar,
                     const QString &lowerOrgan, const QString &higherLabel, const QString &higherAvatar,
                     const QString &higherOrgan, const QString &ownOrgan);
