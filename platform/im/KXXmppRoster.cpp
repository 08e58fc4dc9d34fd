/*
 * Sends friend requests and filters incoming roster traffic on top of gloox's RosterManager. Both
 * outgoing paths end in one helper that builds the subscription stanza. Incoming subscriptions go
 * to the listener or, for other kinds and while no listener is set, to the base class. The
 * listener and the sync flag stored by registerListener() decide how handleSubscription() treats a
 * request.
 */
#include "platform/im/KXXmppRoster.h"

#include "platform/im/KXRosterListener.h"

#include <gloox/clientbase.h>
#include <gloox/delayeddelivery.h>
#include <gloox/iq.h>
#include <gloox/nickname.h>
#include <gloox/subscription.h>

namespace {

void sendSubscription(gloox::ClientBase *client, gloox::Subscription::S10nType type, const gloox::JID &jid,
                      const std::string &name, const std::string &text)
{
    gloox::Subscription subscription(type, jid.bareJID(), text);
    // The stanza owns its extensions and deletes them, hence no delete here.
    if (!name.empty())
        subscription.addExtension(new gloox::Nickname(name));
    client->send(subscription);
}

} // namespace

KXXmppRoster::KXXmppRoster(gloox::ClientBase *parent)
    : gloox::RosterManager(parent)
    , m_client(parent)
{
    // gloox parses only registered extensions, so handleSubscription() relies on this prototype to
    // find a nickname.
    m_client->registerStanzaExtension(new gloox::Nickname(nullptr));
}

void KXXmppRoster::registerListener(KXRosterListener *listener, bool syncSubscribeReq)
{
    m_listener = listener;
    m_sync = syncSubscribeReq;
    registerRosterListener(listener, syncSubscribeReq);
}

void KXXmppRoster::removeListener()
{
    m_listener = nullptr;
    removeRosterListener();
}

void KXXmppRoster::SendAddRosterRequest(const gloox::JID &jid, const std::string &name, const std::string &text)
{
    if (jid)
        sendSubscription(m_client, gloox::Subscription::Subscribe, jid, name, text);
}

void KXXmppRoster::SendAckSubscriptionRequest(const gloox::JID &jid, bool accept, const std::string &name)
{
    if (jid && accept)
        sendSubscription(m_client, gloox::Subscription::Subscribe, jid, name, std::string());
}

bool KXXmppRoster::handleIq(const gloox::IQ &iq)
{
    const gloox::JID &from = iq.from();
    // A stanza without a sender speaks for the own account and passes, as does one from any
    // resource of it.
    if (from && from.bareJID() != m_client->jid().bareJID())
        return false;
    return gloox::RosterManager::handleIq(iq);
}

void KXXmppRoster::handleSubscription(const gloox::Subscription &subscription)
{
    const auto type = subscription.subtype();
    if (!m_listener || (type != gloox::Subscription::Subscribe && type != gloox::Subscription::Subscribed)) {
        gloox::RosterManager::handleSubscription(subscription);
        return;
    }
    std::string name;
    if (const auto *nick = subscription.findExtension<gloox::Nickname>(gloox::ExtNickname))
        name = nick->nick();
    if (type == gloox::Subscription::Subscribed) {
        m_listener->handleItemSubscribed(subscription.from(), name);
        return;
    }
    // Stays empty unless the request was delivered late.
    std::string stamp;
    if (const auto *delay = subscription.findExtension<gloox::DelayedDelivery>(gloox::ExtDelay))
        stamp = delay->stamp();
    const bool answer = m_listener->handleSubscriptionRequest(subscription.from(), name, subscription.status(), stamp);
    // Without sync the listener's result is dropped and nothing is answered here.
    if (m_sync)
        ackSubscriptionRequest(subscription.from(), answer);
}
