/*
 * Adds nothing to ValueObject except the constructor argument 4.
 */
#include "platform/core/KXUnion.h"

KXUnion::KXUnion()
    : ValueObject(4)
{
}
