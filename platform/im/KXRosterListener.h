#pragma once

#include <gloox/rosterlistener.h>

#include <string>

// A roster listener that also receives the texts a friend request and its
// acceptance carry: the sender's display name (XEP-0172 nick), the request
// text and, for a request stored while we were offline, its delay stamp.
// KXXmppRoster calls the forms with texts; the library's own forms forward
// to them with empty texts, so no caller depends on which one fires.
class KXRosterListener : public gloox::RosterListener
{
public:
    void handleItemSubscribed(const gloox::JID &jid) final;
    bool handleSubscriptionRequest(const gloox::JID &jid, const std::string &msg) final;

    // The other side accepted our request; name: the display name it sent.
    virtual void handleItemSubscribed(const gloox::JID &jid, const std::string &name) = 0;
    // True answers yes at once when the roster answers synchronously;
    // otherwise the answer comes later from the account.
    virtual bool handleSubscriptionRequest(const gloox::JID &jid, const std::string &name, const std::string &text,
                                           const std::string &stamp) = 0;
};
