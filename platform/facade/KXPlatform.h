#pragma once

#include <QAtomicInt>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class IBusiProcess;
class IContextService;
class IDataPersitenceService;
class IImAccountService;
class IKXCodec;
class KXContextServiceImpl;
class KXLoginInfo;
class KXUser;
class QObject;
class QThread;

// The platform's single entry object. init() once, Register() the event
// receivers, DoLogin() from the login dialog, uninit() at exit. It assembles
// the platform and hands each part what it needs; only code above the
// platform asks for instance().
//
// The login runs on the global thread pool: AppLogin (event 1 or 2), a short
// settling wait, LoadConfigData (3 or 4), the IM start on a thread of its own,
// LoadBusiData (5 or 6). The IM start waits until the configuration reports
// the IM server ready, retrying LoadConfigData at every interval.
class KXPlatform
{
public:
    // Makes one IM account service that reports to the context and codes
    // message bodies with the codec (either may be null in tests).
    using ImAccountFactory = std::function<std::shared_ptr<IImAccountService>(IContextService *, IKXCodec *)>;

    static constexpr int kLoginSettleMs = 300;
    static constexpr int kImConfigRetryMs = 10000;

    static KXPlatform *instance();

    // Takes ownership of the three and loads the remembered logins.
    void init(IBusiProcess *hooks, IDataPersitenceService *persistence, IKXCodec *codec);
    // Ignored while a login runs; returns at once.
    void DoLogin(KXLoginInfo info);
    void Register(QObject *receiver, const char *slot);
    // Only the first call in a process takes effect.
    void RegistPlatFormLog(QObject *receiver, const char *slot);
    // Ends the IM account and any IM start still waiting.
    void uninit();

    QList<KXLoginInfo *> getLoginfoList() const;
    IContextService *getContextService() const;
    // Hold the returned pointer while using the service: a later login
    // replaces it, and the old one lives until its last holder lets go.
    std::shared_ptr<IImAccountService> getImAccountService() const;
    IDataPersitenceService *getDataPersistence() const;
    IKXCodec *getCodecImpl() const;
    IBusiProcess *getBusiProcess() const;
    bool isLogining() const;

    // Makes the IM account service of each IM start; until it is set, the IM
    // start step ends after the configuration is ready.
    void setImAccountServiceFactory(ImAccountFactory factory);
    // The client's answer to whether the user's leave of a room (its full
    // address) is kept until the server takes it, installed once at start:
    // a message of such a room that reaches the IM account is not kept and
    // does not enter the room. Asked on the window thread.
    void setRoomLeaveCheck(std::function<bool(const QString &roomJid)> check);
    // Tests shorten the waits; the constants are the defaults.
    void setWaits(int loginSettleMs, int imConfigRetryMs);

    // Builds the XMPP password from the login record (see the .cpp).
    static QString buildImPassword(unsigned loginModel, const QString &baseDomain,
                                   const QString &imToken, const QString &recordPassword);

    void NotifyPlatFormLog(const QString &line);

private:
    KXPlatform();
    ~KXPlatform();
    KXPlatform(const KXPlatform &) = delete;
    KXPlatform &operator=(const KXPlatform &) = delete;
    friend struct KXPlatformHolder;

    // What the IM start needs of a login, copied from it on the login task.
    struct ImLogin
    {
        QString userId;
        unsigned loginModel = 0;
        QString recordPassword;
        QString imToken;
    };

    void loginThread(const KXLoginInfo &info, KXUser self);
    void loadConfigData();
    void startImService(const ImLogin &login);
    void initIMService(quint64 generation, const ImLogin &login);
    bool waitForRetry(quint64 generation);
    void stopImStarts();

    IBusiProcess *m_hooks = nullptr;
    IDataPersitenceService *m_persistence = nullptr;
    IKXCodec *m_codec = nullptr;
    KXContextServiceImpl *m_contextService = nullptr;
    std::shared_ptr<IImAccountService> m_imService;
    QList<KXLoginInfo *> m_loginInfos;
    QAtomicInt m_loginRunning;
    bool m_logReceiverRegistered = false;

    mutable std::mutex m_mutex; // guards the IM service, factory, waits and IM start state
    std::condition_variable m_imStartWake;
    ImAccountFactory m_imFactory;
    int m_loginSettleMs = kLoginSettleMs;
    int m_imConfigRetryMs = kImConfigRetryMs;
    quint64 m_imGeneration = 0;
    QList<QThread *> m_imStartThreads;
};
