#pragma once

#include "business/services/PushMessage.h"
#include "platform/core/KXEventMessage.h"

#include <QObject>

// Where browser frames hear of push notices and of the client's numbered
// events. The client shell makes one at start-up, feeds it from its event
// receivers and installs it; each frame connects to the feed installed when
// it is made (frames made while none is installed hear nothing). Signals may
// be emitted from any thread: frames connect with the automatic type and so
// receive them on the GUI thread.
class KXPageEventFeed : public QObject
{
    Q_OBJECT
public:
    // Registers the signals' value types, which a signal of another thread
    // is queued with.
    explicit KXPageEventFeed(QObject *parent = nullptr);

    // Not owned; null uninstalls. GUI thread.
    static void install(KXPageEventFeed *feed);
    static KXPageEventFeed *current(); // null while none is installed

signals:
    void sgPushMessage(PushMessage message);
    void sgEventMessage(uint type, KXEventMessage message);
};
