#include "business/shell/EventMessageReceiver.h"

#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"

EventMessageReceiver *EventMessageReceiver::instance()
{
    // Thread-safe first construction; the platform's queued events need the
    // receiver to live in the GUI thread, so the first call must come from it.
    static EventMessageReceiver receiver;
    return &receiver;
}

EventMessageReceiver::EventMessageReceiver()
{
    KXPlatform::instance()->Register(this, SLOT(on_message_event(uint, KXEventMessage)));
}

void EventMessageReceiver::notifyUIEvent(uint code, KXEventMessage event)
{
    emit eventReceived(code, event);
}

void EventMessageReceiver::on_message_event(uint type, KXEventMessage event)
{
    // Push notices have a receiver of their own.
    if (type == KXPlatformEvent::NoticeAdded)
        return;
    emit eventReceived(type, event);
}
