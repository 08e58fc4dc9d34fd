/*
 * Holds one process-wide set of window makers: install overwrites the whole set by assignment, and
 * current returns a reference to that same object.
 */
#include "business/chat/SessionPageWindows.h"

namespace SessionPageWindowsLocal {

SessionPageWindows &installed()
{
    static SessionPageWindows windows;
    return windows;
}

} // namespace SessionPageWindowsLocal

void SessionPageWindows::install(const SessionPageWindows &windows)
{
    SessionPageWindowsLocal::installed() = windows;
}

const SessionPageWindows &SessionPageWindows::current()
{
    return SessionPageWindowsLocal::installed();
}
