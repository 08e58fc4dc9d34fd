/*
 * Registers Cef3EventType by name at run time; later bridges register the same name again.
 */
#include "business/cef3/Cef3Event.h"

Cef3Event::Cef3Event()
{
    qRegisterMetaType<Cef3EventType>("Cef3EventType");
}
