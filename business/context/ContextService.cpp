/*
 * Fetches the context service from the platform singleton on each call.
 */
#include "business/context/ContextService.h"

#include "platform/facade/KXPlatform.h"

IContextService *contextService()
{
    return KXPlatform::instance()->getContextService();
}
