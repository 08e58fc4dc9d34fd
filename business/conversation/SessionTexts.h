#pragma once

#include "business/conversation/NoticeMessage.h"

#include <QString>

class ChatMessage;
struct PushMessage;

// What a conversation says in words: the one-line description of a message
// and of a conversation's last message and time, for the conversation list
// and its stores; and the local notices put into a conversation.
// Descriptions: any thread for getMessageDesc, the GUI thread for the rest,
// which read the conversation. Notices: GUI thread; a conversation that is
// not loaded gets none.
class SessionTexts
{
public:
    static QString getMessageDesc(ChatMessage *message, const QString &ownId);
    static QString getLastMessageDesc(const QString &sessionId);
    static QString getLastTimeDesc(const QString &sessionId); // empty before the first message

    // A notice from the own user, added locally.
    static void addNormalNotice(const QString &text, NoticeMessage::DisplayType type, const QString &sessionId);
    // A notice with a link from the push's "buId" into its "roomId", added locally.
    static void addLinkNotice(PushMessage &push, const QString &linkText, const QString &businessType);
    // A notice from the own user, sent to the conversation's members.
    static void sendNormalNotice(const QString &text, NoticeMessage::DisplayType &type, const QString &sessionId);
};
