#pragma once

#include "business/services/PushMessage.h"

#include <QObject>

// Acts on the push notices whose business code changes chat sessions or
// sends messages. One per process; called on the GUI thread by the push
// receiver, which only hands over notices the service sent.
class PushMessageHandler : public QObject
{
    Q_OBJECT
public:
    static PushMessageHandler *instance();

    void handle(PushMessage push);

private:
    PushMessageHandler() = default;

    void serviceRoomAssigned(const PushMessage &push, const QString &room);
    void payOrder(const PushMessage &push, const QString &room);
};
