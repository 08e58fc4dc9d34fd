#include "platform/os/KXWindowLookup.h"

// Nothing here maps windows to processes (no X11 lookup is built), so every
// process reads as having no window.
KXWindowHandle KXWindowLookup::windowForProcess(qint64 pid)
{
    Q_UNUSED(pid)
    return 0;
}
