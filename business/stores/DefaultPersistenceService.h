#pragma once

#include "business/stores/ISessionHistoryStore.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/services/KXSecretBox.h"

#include <memory>
#include <mutex>

class IContextService;
class LoginInfoDB;
class MessageDB;

// The client's local storage: remembered logins in localdb/login.db, the
// sessions and messages of the logged-in user in a file named by the user's
// organisation and id.
//
// A remembered password is stored sealed with the secret box and only for a
// record whose remember-password flag is set; a password that an older
// version stored in clear is read once and written back sealed at once. A
// password that cannot be opened (another key, a changed byte) loads as empty.
//
// Threads: any thread; the message store is made once, on the first session
// or message operation, from the own user the context knows at that moment.
class DefaultPersistenceService : public IDataPersitenceService, public ISessionHistoryStore
{
public:
    // context (not owned) names the own user for the message store.
    explicit DefaultPersistenceService(IContextService *context,
                                       const KXSecretBox &secretBox = KXSecretBox());
    ~DefaultPersistenceService() override;

    void SaveLoginInfo(const KXLoginInfo &info) override;
    QMap<QString, KXLoginInfo> LoadLoginInfo(QList<QString> ids) override;
    void SaveSession(const KXSession &session) override;
    QMap<QString, KXSession> LoadSession() override;
    bool isSessionLoadSuccessful() override;
    void DeleteSession(const KXSession &session) override;
    void SaveMessage(const KXMessage &message) override;
    QMap<QString, KXMessage> LoadMessage(QString sessionId, int count) override;

    bool replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep) override;
    bool saveMessages(const QList<KXMessage> &messages) override;

    void DeleteLoginInfo(const QString &id);
    void clearMessages(const QString &sessionId);
    void removeMessage(QString id);

protected:
    MessageDB *init();

private:
    IContextService *m_context;
    KXSecretBox m_secretBox;
    std::unique_ptr<LoginInfoDB> m_loginStore;
    std::unique_ptr<MessageDB> m_messageStore;
    bool m_messageFileExisted = false;
    std::mutex m_initLock;
};
