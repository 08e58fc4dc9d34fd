/*
 * Emits action() with the text given to send(), unchanged.
 */
#include "platform/core/KXSignalString.h"

void KXSignalString::send(const QString &text)
{
    emit action(text);
}
