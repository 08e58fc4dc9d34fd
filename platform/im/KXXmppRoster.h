#pragma once

#include <gloox/rostermanager.h>

#include <string>

class KXRosterListener;

// The client's roster manager with the friend operations the account needs:
// requests and answers that carry the own display name (XEP-0172) and a
// text. It stays in place while the roster itself is disabled, so friend
// requests work without fetching the roster. Roster pushes are taken only
// from the own account (RFC 6121): anybody else could otherwise add or drop
// friends by sending one.
class KXXmppRoster : public gloox::RosterManager
{
public:
    explicit KXXmppRoster(gloox::ClientBase *parent);

    // Sync: answer subscription requests at once with the listener's result.
    void registerListener(KXRosterListener *listener, bool syncSubscribeReq);
    void removeListener();
    KXRosterListener *listener() const { return m_listener; }

    // A friend request to the bare JID carrying our display name and a text.
    void SendAddRosterRequest(const gloox::JID &jid, const std::string &name, const std::string &text);
    // Follows the plain answer of ackSubscriptionRequest: an accepted request
    // is returned as our own request, so the friendship becomes mutual and
    // the requester learns our display name.
    void SendAckSubscriptionRequest(const gloox::JID &jid, bool accept, const std::string &name);

    bool handleIq(const gloox::IQ &iq) override;
    void handleSubscription(const gloox::Subscription &subscription) override;

private:
    gloox::ClientBase *m_client;
    KXRosterListener *m_listener = nullptr;
    bool m_sync = false;
};
