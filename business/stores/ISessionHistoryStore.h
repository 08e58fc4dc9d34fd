#pragma once

#include "platform/core/KXMessage.h"

#include <QList>
#include <QString>

// The part of the local message store that a room's history needs: saving
// a server page of messages and replacing every stored message of a session,
// each at once. The client shell's
// persistence service implements it and installs it at start-up; without
// one, stored history is not bounded.
class ISessionHistoryStore
{
public:
    virtual ~ISessionHistoryStore() = default;

    // Deletes the session's stored messages and stores keep instead, in one
    // transaction: a failure leaves the store as it was. Any thread.
    virtual bool replaceSessionMessages(const QString &sessionId, const QList<KXMessage> &keep) = 0;
    // Inserts or replaces each message by id, in order, in one transaction:
    // a failure stores none of them. Any thread.
    virtual bool saveMessages(const QList<KXMessage> &messages) = 0;

    static void install(ISessionHistoryStore *store); // not owned
    static ISessionHistoryStore *current();           // may be null
};
