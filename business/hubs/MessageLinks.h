#pragma once

#include <QString>

class ChatMessage;
class ChatSession;
class KXMessage;

// Document messages (inquiry 8, quote 9, order 10, goods link 11, notice 12)
// stand for pages of the service. Opening one posts UI event 1006 with the
// script that opens its page in the tools window and, for a room message the
// user has not read yet, sends the room a read receipt.
//
// Threads: GUI thread.

// What a chat item reports: a press on its card area (4) or its view action
// (16) opens the message's link; every other notification is ignored.
enum ChatItemNotify : int {
    ChatItemCardPressed = 4,
    ChatItemViewAction = 16,
};

void onChatItemNotify(int notifyId, ChatSession *session, const QString &messageId);

// A null message does nothing. The session is the view's: a receipt goes out
// only when it is the message's own session.
void openMessageLink(ChatSession *session, KXMessage *message);

// The page script for message (pure): every value enters it as a JSON
// literal. zibUser is the own account's flag of that name.
QString messageLinkScript(const ChatMessage &message, bool zibUser);

// Whether opening message from the view of session sends a read receipt for
// the own user ownId (pure).
bool messageLinkNeedsReceipt(const ChatSession *session, KXMessage *message, const QString &ownId);
