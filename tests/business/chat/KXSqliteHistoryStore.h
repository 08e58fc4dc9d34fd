#pragma once

#include "business/stores/ISessionHistoryStore.h"
#include "platform/core/IDataPersitenceService.h"

#include <QString>

#include <mutex>

class QSqlQuery;

// A message and session store on a real SQLite file, for the history tests
// and the merge benchmark: each record kept in its map form as JSON.
// One connection, used under a lock from any thread.
class KXSqliteHistoryStore : public IDataPersitenceService, public ISessionHistoryStore
{
public:
    explicit KXSqliteHistoryStore(const QString &file);
    ~KXSqliteHistoryStore() override;

    void SaveLoginInfo(const KXLoginInfo &) override {}
    QMap<QString, KXLoginInfo> LoadLoginInfo(QList<QString>) override { return {}; }
    void SaveSession(const KXSession &session) override;
    QMap<QString, KXSession> LoadSession() override;
    bool isSessionLoadSuccessful() override { return true; }
    void DeleteSession(const KXSession &session) override;
    void SaveMessage(const KXMessage &message) override;
    QMap<QString, KXMessage> LoadMessage(QString sessionId, int count) override;

    bool replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep) override;
    bool saveMessages(const QList<KXMessage> &messages) override;

    QStringList storedMessageIds(const QString &sessionId); // oldest first
    int messageSaves() const { return m_saves; } // messages saved, one by one or in a batch
    void failNextReplaceAfter(int inserts) { m_failAfter = inserts; } // -1: never

private:
    // query is the prepared insert of insertStatement(), reused per row.
    static bool insertMessage(QSqlQuery &query, const KXMessage &message);
    QSqlQuery insertStatement();

    QString m_connection;
    std::mutex m_mutex;
    int m_saves = 0;
    int m_failAfter = -1;
};
