/*
 * Emits each posted id from one shared object that listeners connect to.
 */
#include "business/shell/EventUpdateUI.h"

EventUpdateUI *EventUpdateUI::instance()
{
    static EventUpdateUI relay;
    return &relay;
}

void EventUpdateUI::postUpdateUI(const QString &id)
{
    emit instance()->UpdateUI(id);
}
