#include "business/hubs/EventUpdateUI.h"

#include <memory>

EventUpdateUI::EventUpdateUI()
    : QObject(nullptr)
{
}

EventUpdateUI::~EventUpdateUI() = default;

EventUpdateUI *EventUpdateUI::instance()
{
    // A function-local static is made exactly once; callers racing the first
    // call wait until it is done. The holder deletes the relay at exit.
    static const std::unique_ptr<EventUpdateUI> holder(createInstance());
    return holder.get();
}

EventUpdateUI *EventUpdateUI::createInstance()
{
    return new EventUpdateUI();
}

void EventUpdateUI::postUpdateUI(const QString &id)
{
    emit UpdateUI(id);
}
