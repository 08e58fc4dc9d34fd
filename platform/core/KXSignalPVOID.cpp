/*
 * Passes the raw pointer on through action(), neither owning nor freeing it.
 */
#include "platform/core/KXSignalPVOID.h"

void KXSignalPVOID::send(void *pointer)
{
    emit action(pointer);
}
