#pragma once

#include "platform/core/KXUser.h"
#include "platform/im/KXRosterListener.h"

#include <QList>
#include <QString>

#include <functional>

#include <gloox/vcardhandler.h>

class IKXImAccount;

// Turns the roster's and vCards' callbacks of one account into context
// calls: the friend list in one batch, friends added and removed, accepted
// requests as notices, friends' presence, and fetched vCards. The account
// itself never makes one; a program that wants the roster creates it for a
// connected account. Callbacks run on the account's IM thread; the context
// is reached once the library has let go of its lock.
class KXRosterManager : public KXRosterListener, public gloox::VCardHandler
{
public:
    explicit KXRosterManager(IKXImAccount *account);
    KXRosterManager(const KXRosterManager &other);
    KXRosterManager &operator=(const KXRosterManager &other);
    ~KXRosterManager() override;

    void handleItemAdded(const gloox::JID &jid) override;
    void handleItemSubscribed(const gloox::JID &jid, const std::string &text) override;
    void handleItemRemoved(const gloox::JID &jid) override;
    void handleItemUpdated(const gloox::JID &) override {}
    void handleItemUnsubscribed(const gloox::JID &) override {}
    void handleRoster(const gloox::Roster &roster) override;
    void handleRosterPresence(const gloox::RosterItem &item, const std::string &resource,
                              gloox::Presence::PresenceType presence, const std::string &msg) override;
    void handleSelfPresence(const gloox::RosterItem &, const std::string &, gloox::Presence::PresenceType,
                            const std::string &) override
    {
    }
    bool handleSubscriptionRequest(const gloox::JID &jid, const std::string &name, const std::string &text,
                                   const std::string &stamp) override;
    bool handleUnsubscriptionRequest(const gloox::JID &, const std::string &) override { return false; }
    void handleNonrosterPresence(const gloox::Presence &) override {}
    void handleRosterError(const gloox::IQ &) override {}

    void handleVCard(const gloox::JID &jid, const gloox::VCard *vcard) override;
    void handleVCardResult(VCardContext, const gloox::JID &, gloox::StanzaError) override {}

    // A group name "organisation id|organisation name|organisations' name"
    // sets the three on the user; other names are ignored, the last match wins.
    static void applyOrganisation(KXUser &user, const gloox::StringList &groups, bool nullIsEmpty);
    // The friends of a roster: both-way items except the own user.
    static QList<KXUser> friendsOf(const gloox::Roster &roster, const QString &ownId);

private:
    QString ownId() const;
    void toContext(std::function<void()> work);

    IKXImAccount *m_account = nullptr;
};
