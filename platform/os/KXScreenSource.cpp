/*
 * Defines the virtual destructor out of line, giving the vtable one home.
 */
#include "platform/os/KXScreenSource.h"

KXScreenSource::~KXScreenSource() = default;
