/*
 * Stores and reloads logins through LoginInfoDB and sessions and messages through MessageDB.
 * Passwords cross this layer: SaveLoginInfo() seals them on the way in, and LoadLoginInfo() opens
 * them on the way out. The session and message calls go through init(), which makes the message
 * store under a lock on first use and afterwards hands back the same one. Lists from the stores
 * become maps keyed by id, so callers get id order and not the order of the query.
 */
#include "business/stores/DefaultPersistenceService.h"

#include "business/stores/LoginInfoDB.h"
#include "business/stores/MessageDB.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"

DefaultPersistenceService::DefaultPersistenceService(IContextService *context, const KXSecretBox &secretBox)
    : m_context(context)
    , m_secretBox(secretBox)
    , m_loginStore(std::make_unique<LoginInfoDB>())
{
}

// Defaulted here and not in the header, because the unique_ptr members need the full LoginInfoDB
// and MessageDB types to delete them.
DefaultPersistenceService::~DefaultPersistenceService() = default;

void DefaultPersistenceService::SaveLoginInfo(const KXLoginInfo &info)
{
    // A login by restart token names no account: there is nothing to remember.
    if (info.getID().isEmpty())
        return;
    KXLoginInfo row;
    // The sealed text goes into row; info is const and stays in clear.
    row = info;
    // Sealing failed (no usable key file): the password is not kept at all
    // rather than kept in clear.
    row.setPassword(info.getRememberPwd() ? m_secretBox.seal(info.getPassword()) : QString());
    m_loginStore->save(row);
}

QMap<QString, KXLoginInfo> DefaultPersistenceService::LoadLoginInfo(QList<QString> ids)
{
    Q_UNUSED(ids) // every remembered login is loaded
    QMap<QString, KXLoginInfo> result;
    for (KXLoginInfo &row : m_loginStore->loadAll()) {
        // Three cases: a sealed value is opened, a clear one is kept and saved again through
        // SaveLoginInfo(), and an empty one stays empty.
        const QString stored = row.getPassword();
        QString plain;
        if (KXSecretBox::isSealed(stored)) {
            if (!m_secretBox.open(stored, plain))
                plain.clear();
        } else if (!stored.isEmpty()) {
            plain = stored;
            row.setPassword(plain);
            SaveLoginInfo(row); // seals it, or drops it when not remembered
            // Without the remember flag the save above stored an empty password, so this load
            // already returns what the next one will.
            if (!row.getRememberPwd())
                plain.clear();
        }
        // Replaces the stored text in the result, so a caller sees a clear or an empty password
        // and not the sealed form.
        row.setPassword(plain);
        result.insert(row.getID(), row);
    }
    return result;
}

void DefaultPersistenceService::DeleteLoginInfo(const QString &id)
{
    m_loginStore->removeLogin(id);
}

MessageDB *DefaultPersistenceService::init()
{
    // Two threads making their first call together would otherwise each build a store, and the
    // second assignment would delete the one the first thread is using. The lock covers creation
    // alone; the operations on the returned store run outside it.
    std::lock_guard<std::mutex> locker(m_initLock);
    if (!m_messageStore) {
        // The first caller may be the store's own thread.
        const KXUser self = m_context ? m_context->MySelfCopy() : KXUser();
        const QString organisation = self.getOrgId();
        const QString user = self.getID();
        m_messageStore = std::make_unique<MessageDB>(organisation, user);
        m_messageFileExisted = !m_messageStore->isNewFileCreated();
    }
    return m_messageStore.get();
}

void DefaultPersistenceService::SaveSession(const KXSession &session)
{
    init()->saveSession(session);
}

QMap<QString, KXSession> DefaultPersistenceService::LoadSession()
{
    QMap<QString, KXSession> result;
    for (const KXSession &session : init()->loadSessions())
        result.insert(session.getID(), session);
    return result;
}

// Tells whether the message file was there before this service made its store. The answer is fixed
// in init() and does not depend on a LoadSession() call.
bool DefaultPersistenceService::isSessionLoadSuccessful()
{
    init();
    return m_messageFileExisted;
}

void DefaultPersistenceService::DeleteSession(const KXSession &session)
{
    init()->deleteSession(session.getID());
}

void DefaultPersistenceService::SaveMessage(const KXMessage &message)
{
    init()->saveMessage(message);
}

QMap<QString, KXMessage> DefaultPersistenceService::LoadMessage(QString sessionId, int count)
{
    QMap<QString, KXMessage> result;
    for (const KXMessage &message : init()->loadMessages(sessionId, count))
        result.insert(message.getID(), message);
    return result;
}

bool DefaultPersistenceService::replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep)
{
    return init()->replaceSessionMessages(sessionId, keep);
}

bool DefaultPersistenceService::saveMessages(const QList<KXMessage> &messages)
{
    return init()->saveMessages(messages);
}

void DefaultPersistenceService::clearMessages(const QString &sessionId)
{
    init()->clearMessages(sessionId);
}

void DefaultPersistenceService::removeMessage(QString id)
{
    init()->removeMessage(id);
}
