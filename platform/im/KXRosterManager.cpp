/*
 * Listens to one account's roster and turns what it hears into users and notices for the context.
 * Each handler copies what it needs out of the library's objects into Qt values, then passes a
 * closure to toContext, which defers it through the client. The roster and vCard data are
 * therefore read during the callback, and the context sees only the copies. The constructor
 * registers the object with the client's roster and the destructor takes it off again, both under
 * the client's lock.
 */
#include "platform/im/KXRosterManager.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXXmppClient.h"
#include "platform/im/KXXmppRoster.h"

#include <QDateTime>
#include <QList>

#include <gloox/rosteritem.h>
#include <gloox/vcard.h>

namespace {

QString text(const std::string &value)
{
    return QString::fromUtf8(value.data(), int(value.size()));
}

QString idFromJid(const gloox::JID &jid)
{
    return KXImAddresses::idFromJid(text(jid.bare()));
}

} // namespace

KXRosterManager::KXRosterManager(IKXImAccount *account)
    : m_account(account)
{
    KXXmppClient *client = m_account ? m_account->getClient() : nullptr;
    if (!client)
        return;
    std::lock_guard<std::recursive_mutex> guard(client->lock());
    if (KXXmppRoster *roster = client->rosterManager())
        roster->registerListener(this, false); // answered later by the account
}

// Copies the account pointer only and does not register, so the roster goes on calling the
// original and a copy receives no callbacks from it.
KXRosterManager::KXRosterManager(const KXRosterManager &other)
    : KXRosterListener()
    , gloox::VCardHandler()
    , m_account(other.m_account)
{
}

// Leaves the roster's registration as it was: this object stays listener, or not, of the roster it
// was constructed for.
KXRosterManager &KXRosterManager::operator=(const KXRosterManager &other)
{
    m_account = other.m_account;
    return *this;
}

KXRosterManager::~KXRosterManager()
{
    KXXmppClient *client = m_account ? m_account->getClient() : nullptr;
    if (!client)
        return;
    // Held across both the comparison and the removal, so that no other thread using this lock can
    // change the listener in between.
    std::lock_guard<std::recursive_mutex> guard(client->lock());
    // A copy was never registered: its end must not silence the original.
    KXXmppRoster *roster = client->rosterManager();
    if (roster && roster->listener() == this)
        roster->removeListener();
}

QString KXRosterManager::ownId() const
{
    return m_account ? m_account->ownId() : QString();
}

// Without a client there is nothing to defer to, so the work runs at once on the calling thread.
// Work must therefore own its data and be fit to run both now and later.
void KXRosterManager::toContext(std::function<void()> work)
{
    KXXmppClient *client = m_account ? m_account->getClient() : nullptr;
    if (client)
        client->deferToContext(std::move(work));
    else
        work();
}

// With nullIsEmpty, "7|Sales|null" gives id 7, name Sales and an empty third value; without it the
// third value is the text "null". "7|Sales" has two parts and is skipped, while "7||North" still
// has three and sets an empty name.
void KXRosterManager::applyOrganisation(KXUser &user, const gloox::StringList &groups, bool nullIsEmpty)
{
    for (const std::string &group : groups) {
        const QStringList parts = text(group).split(QLatin1Char('|'));
        if (parts.size() != 3)
            continue;
        user.setOrgId(parts.at(0));
        user.setOrgName(parts.at(1));
        user.setOrgsName(nullIsEmpty && parts.at(2) == QLatin1String("null") ? QString() : parts.at(2));
    }
}

QList<KXUser> KXRosterManager::friendsOf(const gloox::Roster &roster, const QString &ownId)
{
    QList<KXUser> users;
    for (const auto &entry : roster) {
        const gloox::RosterItem *item = entry.second;
        // Items subscribed one way only, such as a request not yet accepted, are no friends yet
        // and stay out of the list.
        if (!item || item->subscription() != gloox::S10nBoth)
            continue;
        const QString id = idFromJid(item->jidJID());
        if (id.isEmpty() || id == ownId)
            continue;
        KXUser user;
        user.setID(id);
        const QString name = text(item->name());
        user.setName(name.isEmpty() ? id : name);
        user.setFriend(true);
        applyOrganisation(user, item->groups(), false);
        users.append(user);
    }
    return users;
}

void KXRosterManager::handleRoster(const gloox::Roster &roster)
{
    // Built before deferring: the closure holds the finished list, not the library's roster, which
    // may have changed by the time it runs.
    const QList<KXUser> users = friendsOf(roster, ownId());
    toContext([context = m_account->context(), users] { context->OnBatchUser(users); });
}

void KXRosterManager::handleItemAdded(const gloox::JID &jid)
{
    const QString id = text(jid.username());
    if (id.isEmpty() || id == ownId())
        return;
    KXXmppClient *client = m_account ? m_account->getClient() : nullptr;
    if (client && client->rosterManager()) {
        KXUser user;
        user.setID(id);
        QString name;
        // An item the roster does not find still yields a friend, named by its id and without
        // organisation.
        if (gloox::RosterItem *item = client->rosterManager()->getRosterItem(jid)) {
            name = text(item->name());
            applyOrganisation(user, item->groups(), true);
        }
        user.setName(name.isEmpty() ? id : name);
        user.setFriend(true);
        toContext([context = m_account->context(), user] { context->OnAddUser(user); });
    }
    // Asked for even when no user was reported above, as the fetch needs only the id.
    if (m_account)
        m_account->fetchVcard(id);
}

void KXRosterManager::handleItemSubscribed(const gloox::JID &jid, const std::string &)
{
    const QString sender = idFromJid(jid);
    KXMessage notice;
    notice.setSenderId(sender);
    notice.setTime(quint64(QDateTime::currentMSecsSinceEpoch()));
    // The fresh GUID keeps two notices from the same sender apart; the time is this machine's
    // clock in milliseconds, since the callback brings none.
    notice.setID(QStringLiteral("%1_%2").arg(sender, KXUtils::createObjGuid()));
    toContext([context = m_account->context(), notice] { context->OnAddNotifyMessage(notice); });
}

void KXRosterManager::handleItemRemoved(const gloox::JID &jid)
{
    const QString id = text(jid.username());
    // The user is made inside the closure because OnDelUser takes a pointer: a local of the
    // handler would be gone when deferred work runs.
    toContext([context = m_account->context(), id] {
        KXUser user;
        user.setID(id);
        user.setFriend(false);
        context->OnDelUser(&user);
    });
}

void KXRosterManager::handleRosterPresence(const gloox::RosterItem &item, const std::string &resource,
                                           gloox::Presence::PresenceType presence, const std::string &)
{
    const QString id = idFromJid(item.jidJID());
    // Away, busy and the rest count as offline: only "available" is online.
    const bool online = presence == gloox::Presence::Available;
    // Away is the one presence that also has the account fetch the friend's vCard; it is still
    // reported as offline below.
    if (presence == gloox::Presence::Away && m_account)
        m_account->fetchVcard(id);
    const QString from = text(resource);
    toContext([context = m_account->context(), online, id, from] { context->OnRosterPresence(online, id, from); });
}

bool KXRosterManager::handleSubscriptionRequest(const gloox::JID &, const std::string &, const std::string &,
                                                const std::string &)
{
    return false; // the user answers through the account
}

void KXRosterManager::handleVCard(const gloox::JID &jid, const gloox::VCard *vcard)
{
    // A result without a vCard, or from a JID that gives no id, changes nothing in the context.
    if (!vcard)
        return;
    const QString id = idFromJid(jid);
    if (id.isEmpty())
        return;
    KXUser user;
    user.setID(id);
    const QString nick = text(vcard->nickname());
    user.setName(nick.isEmpty() ? id : nick);
    user.setAvatar(QStringLiteral(":Resources/Chatview/default.png"));
    // The account keeps the avatar's address, not its bytes, in BINVAL.
    user.setAvatarUrl(text(vcard->photo().binval));
    toContext([context = m_account->context(), user] { context->OnUpdateUser(user); });
}
