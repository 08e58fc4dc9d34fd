/*
 * Forwards the library's two text-less callbacks to the overloads with texts, filling the gaps
 * with empty strings.
 */
#include "platform/im/KXRosterListener.h"

void KXRosterListener::handleItemSubscribed(const gloox::JID &jid)
{
    handleItemSubscribed(jid, std::string());
}

bool KXRosterListener::handleSubscriptionRequest(const gloox::JID &jid, const std::string &msg)
{
    return handleSubscriptionRequest(jid, std::string(), msg, std::string());
}
