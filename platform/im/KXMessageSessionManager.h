#pragma once

#include <gloox/messagesessionhandler.h>

class IKXImAccount;
class KXMessageManager;
class KXRoomManager;

// Hands each message session the library makes for an incoming message to
// the chat manager (chat and normal) or the room manager (groupchat). Owns
// both managers.
class KXMessageSessionManager : public gloox::MessageSessionHandler
{
public:
    explicit KXMessageSessionManager(IKXImAccount *account);
    ~KXMessageSessionManager() override;

    KXMessageManager *getMessageManager() const { return m_messageManager; }
    KXRoomManager *getRoomManager() const { return m_roomManager; }
    // Detaches from the client and leaves the rooms; under the client's lock.
    void releaseHandlers();

    void handleMessageSession(gloox::MessageSession *session) override;

private:
    KXMessageManager *m_messageManager = nullptr;
    KXRoomManager *m_roomManager = nullptr;
    IKXImAccount *m_account = nullptr;
};
