/*
 * Routes incoming gloox message sessions to the room or chat manager until releaseHandlers()
 * detaches it; both managers live on until destruction.
 */
#include "platform/im/KXMessageSessionManager.h"

#include "platform/im/IKXImAccount.h"
#include "platform/im/KXMessageManager.h"
#include "platform/im/KXRoomManager.h"
#include "platform/im/KXXmppClient.h"

#include <gloox/message.h>
#include <gloox/messagesession.h>

namespace {

// Publish-subscribe notices arrive as headlines.
constexpr int kTypes = gloox::Message::Chat | gloox::Message::Normal | gloox::Message::Groupchat
    | gloox::Message::Headline;

} // namespace

KXMessageSessionManager::KXMessageSessionManager(IKXImAccount *account)
    : m_account(account)
{
    m_roomManager = new KXRoomManager(account);
    m_messageManager = new KXMessageManager(account);
    // Registered last: a session handed over from here on needs both managers.
    account->getClient()->registerMessageSessionHandler(this, kTypes);
}

KXMessageSessionManager::~KXMessageSessionManager()
{
    delete m_roomManager;
    delete m_messageManager;
}

void KXMessageSessionManager::releaseHandlers()
{
    if (!m_account)
        return;
    // The same mask as at registration, so that no type keeps pointing here.
    m_account->getClient()->registerMessageSessionHandler(nullptr, kTypes);
    // Marks the release as done, so a second call returns early; the room manager leaves through
    // its own account pointer.
    m_account = nullptr;
    m_roomManager->leaveRooms();
    m_messageManager->unregisterHandler();
}

void KXMessageSessionManager::handleMessageSession(gloox::MessageSession *session)
{
    if (!session)
        return;
    // A bit test: headlines lack the groupchat bit and go to the message manager.
    if (session->types() & gloox::Message::Groupchat)
        m_roomManager->handleMessageSession(session);
    else
        m_messageManager->handleMessageSession(session);
}
