#pragma once

#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXSession.h"

#include <QList>
#include <QMap>
#include <QString>

// Local storage of login records, sessions and messages, implemented by the
// client. Called on the thread of the operation that needs it, often while the
// context service holds one of its locks; it must not call back into the
// context service.
class IDataPersitenceService
{
public:
    virtual ~IDataPersitenceService() = default;

    virtual void SaveLoginInfo(const KXLoginInfo &info) = 0;
    // Every stored login record keyed by its id.
    virtual QMap<QString, KXLoginInfo> LoadLoginInfo(QList<QString> ids) = 0;
    // Inserts or replaces by id.
    virtual void SaveSession(const KXSession &session) = 0;
    virtual QMap<QString, KXSession> LoadSession() = 0;
    virtual bool isSessionLoadSuccessful() = 0;
    // Removes the session and its messages.
    virtual void DeleteSession(const KXSession &session) = 0;
    // Inserts or replaces by id.
    virtual void SaveMessage(const KXMessage &message) = 0;
    // count <= 0: every message of the session; else the latest count by time.
    virtual QMap<QString, KXMessage> LoadMessage(QString sessionId, int count) = 0;
};
