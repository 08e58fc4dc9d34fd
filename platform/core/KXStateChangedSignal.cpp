/*
 * Emits action() with the report given to send(), fields untouched.
 */
#include "platform/core/KXStateChangedSignal.h"

void KXStateChangedSignal::send(const KXStateArgs &args)
{
    emit action(args);
}
