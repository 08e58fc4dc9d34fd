#pragma once

#include "ui/IChatViewModelAccess.h"

#include <QString>

class ChatSession;
class KXMessage;

// What transcript items of the client ask about their sender: found through
// the item's message, in the bound session object when there is one, else in
// the context under the session id. The view's configuration owns it.
class MyChatViewModelAccess : public IChatViewModelAccess
{
public:
    explicit MyChatViewModelAccess(const QString &sessionId);
    explicit MyChatViewModelAccess(ChatSession *session); // not owned

    QString getAvatar(CKXChatViewItem *item) override;   // never empty: the default picture
    bool isAvatarActive(CKXChatViewItem *item) override; // always true
    QString getNick(CKXChatViewItem *item) override;
    QString getOrganAbbr(CKXChatViewItem *item) override;
    QString getTitlePrefix(CKXChatViewItem *item) override; // always empty
    int getSendStatus(CKXChatViewItem *item) override;      // -1 for an unknown message

private:
    KXMessage *messageOf(CKXChatViewItem *item) const;

    QString m_sessionId;
    ChatSession *m_session;
};
