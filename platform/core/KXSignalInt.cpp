/*
 * Emits action() with the value given to send(), unchanged.
 */
#include "platform/core/KXSignalInt.h"

void KXSignalInt::send(int value)
{
    emit action(value);
}
