/*
 * Turns a plain call of send() into the action() signal.
 */
#include "platform/core/KXSignalNoParameters.h"

void KXSignalNoParameters::send()
{
    emit action();
}
