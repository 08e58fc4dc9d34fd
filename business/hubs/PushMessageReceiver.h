#pragma once

#include "business/services/PushMessage.h"
#include "platform/core/KXEventMessage.h"

#include <QObject>

// Turns the platform's push-notice events into PushMessage records: files
// each in the notice session of its kind (a notice with the same distinct
// key replaces the older one, in the context and in the database), counts
// it unread, emits messageReceived(), plays the sound of its business type,
// acknowledges receipt to the service for a sequence beginning with "C" and
// hands it to the push handler.
//
// Threads: GUI thread; only the acknowledgement runs on the global pool.
class PushMessageReceiver : public QObject
{
    Q_OBJECT
public:
    static PushMessageReceiver *instance(); // lives until the process exits

    // Handles event 23 (a notice added to the context); other types do
    // nothing. A notice the context does not hold is logged and dropped.
    void on_message_event(uint type, KXEventMessage event);

    void notifyPushMessage(PushMessage message);

signals:
    void messageReceived(PushMessage message);

private:
    PushMessageReceiver();

    void file(PushMessage &record, KXMessage *notice);
};
