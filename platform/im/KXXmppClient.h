#pragma once

#include <gloox/client.h>
#include <gloox/discohandler.h>
#include <gloox/iqhandler.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class KXXmppRoster;

namespace gloox {
class Message;
class Tag;
}

// The library client with the operations the account needs beyond published
// gloox, built from the standard protocols: unique room names (muc#unique),
// affiliation changes (muc#admin), delivery notices (XEP-0079) and
// publish-subscribe events (XEP-0060).
//
// Threads: gloox is not thread-safe. Every use of the client takes lock();
// the IM thread holds it only while it processes received data, never while
// it waits for data. Callbacks run with the lock held, so they must not call
// into the context: they hand such work to deferToContext(), which reaches
// the context's own thread once the IM thread has let go of the lock, and
// their own follow-up work to defer().
class KXXmppClient : public gloox::Client
{
public:
    // text: what the answer carries; for a failure, kItemNotFound when the
    // addressee does not exist, kNotAllowed when it will not let this
    // account do that, else empty.
    using Result = std::function<void(bool success, const std::string &text)>;
    static constexpr const char *kItemNotFound = "item-not-found";
    static constexpr const char *kNotAllowed = "not-allowed";

    KXXmppClient(const gloox::JID &jid, const std::string &password, int port);
    ~KXXmppClient() override;

    std::recursive_mutex &lock() { return m_lock; }

    // The roster is never fetched (the client's users come from the API), but
    // its manager stays for friend requests and for programs that want a
    // roster: these hide the library's forms, which would delete it.
    void disableRoster();
    KXXmppRoster *rosterManager() { return m_roster; }

    // Removes the library's registrations of the extensions that
    // KXStanzaExtensions makes itself, so each received stanza is matched
    // against one filter fewer per type. The library registers some of them
    // again whenever it makes a room object: call this after each one.
    void dropReplacedExtensions();

    // Work for the IM thread itself, run by runDeferred().
    void defer(std::function<void()> work);
    // Work on the context: values only, never pointers into the client.
    // runDeferred() hands everything gathered to the context target, a piece
    // to each call, in order (or runs it itself where no target is set).
    void deferToContext(std::function<void()> work);
    void setContextTarget(std::function<void(std::function<void()>)> target);
    // Without the lock held.
    void runDeferred();

    // The IM thread's receive step: waits up to timeoutMs for data without the
    // lock, then processes what came under it. False once the stream is down.
    bool receive(int timeoutMs);
    // Closes the stream and socket from any thread; onDisconnect follows.
    void dropConnection(gloox::ConnectionError reason);

    // The server refused to resume the previous stream: it no longer knows
    // it. The stanzas it never acknowledged are forgotten (resent into a new
    // stream they could arrive twice) and their ids returned, so the caller
    // can report them failed; the stream is closed so that the next
    // connection logs in afresh.
    std::vector<std::string> abandonStream();
    bool streamManaged() const { return m_smContext >= CtxSMEnabled; }
    // Ids of the stanzas sent on a managed stream that the server has not
    // acknowledged yet.
    std::set<std::string> unacknowledgedIds();
    void requestAcknowledgement() { reqStreamManagement(); }

    // Asks the server whether it sends delivery notices (XEP-0079); the answer
    // arrives on the IM thread. Until it has, none are expected.
    void queryServerFeatures();
    bool sendsDeliveryNotices() const { return m_deliveryNotices; }

    // A unique room name from the room service; result(true, name).
    void requestUniqueRoomName(const gloox::JID &service, Result result);
    // The same, waiting for the name at most waitMs, without the lock (on
    // the GUI thread its events are processed meanwhile). Empty when none
    // came in time.
    QString uniqueRoomName(const gloox::JID &service, int waitMs);
    // What the room said to a change of affiliations: those whose change it
    // refused (empty: all taken), of them those it refused as not allowed to
    // this account, and whether the server said it hosts no such room.
    struct Refusal
    {
        QStringList refused;
        QStringList notAllowed;
        bool roomMissing = false;
    };
    // Sets the affiliation ("member", "admin", "none") of each bare JID in
    // the room, one request each; refused gets the room's answer once it
    // answered for every one. Without JIDs it is called at once.
    void setAffiliations(const gloox::JID &room, const QStringList &jids, const QString &affiliation,
                         std::function<void(const Refusal &refusal)> refused);
    // The bare JIDs (lower case) that hold any of the affiliations ("owner",
    // "admin", "member") in the room, once the room answered for each, and
    // the affiliations whose list it would not show this account (an
    // administrator may be refused the owners): who holds those is unknown.
    void requestAffiliations(const gloox::JID &room, const QStringList &affiliations,
                             std::function<void(const QStringList &jids, const QStringList &unknown)> result);

    // A delivery notice (XEP-0079 status "notify") that the server itself
    // sent about a message of this account. to/from: the notified message's.
    bool ampNotice(const gloox::Message &message, gloox::JID &to, gloox::JID &from);
    // The publish-subscribe event element of a message from the service's
    // publish-subscribe address; null for anything else.
    const gloox::Tag *pubSubEvent(const gloox::Message &message);

private:
    // The answers to our own requests (the client itself already handles IQs).
    class Answers : public gloox::IqHandler
    {
    public:
        explicit Answers(KXXmppClient *client) : m_client(client) {}
        bool handleIq(const gloox::IQ &) override { return false; }
        void handleIqID(const gloox::IQ &iq, int context) override;

    private:
        KXXmppClient *m_client;
    };
    class Features : public gloox::DiscoHandler
    {
    public:
        explicit Features(KXXmppClient *client) : m_client(client) {}
        void handleDiscoInfo(const gloox::JID &from, const gloox::Disco::Info &info, int context) override;
        void handleDiscoItems(const gloox::JID &, const gloox::Disco::Items &, int) override {}
        void handleDiscoError(const gloox::JID &, const gloox::Error *, int) override {}

    private:
        KXXmppClient *m_client;
    };
    int addResult(Result result);

    Answers m_answers{this};
    Features m_features{this};
    std::atomic_bool m_deliveryNotices{false};
    KXXmppRoster *m_roster = nullptr;
    std::recursive_mutex m_lock;
    std::mutex m_deferredMutex;
    std::vector<std::function<void()>> m_deferred;
    std::vector<std::function<void()>> m_contextWork;
    std::function<void(std::function<void()>)> m_contextTarget;
    std::mutex m_resultMutex;
    QHash<int, Result> m_results;
    int m_nextContext = 1;
};
