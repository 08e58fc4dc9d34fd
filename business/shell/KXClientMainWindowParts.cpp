#include "business/shell/KXClientMainWindowParts.h"

#include "business/shell/TRVStart.h"

void KXClientMainWindowParts::setRestartArguments(const QStringList &arguments)
{
    TRV::restartArguments() = arguments;
}
