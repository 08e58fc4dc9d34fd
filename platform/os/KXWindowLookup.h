#pragma once

#include <QtGlobal>

// A native top-level window handle; 0 means none.
using KXWindowHandle = quintptr;

// Finds the top-level window of another process, by the process id its
// windows carry (_NET_WM_PID under X11).
class KXWindowLookup
{
public:
    // The first top-level window owned by the process, or 0 when it has none
    // or the desktop offers no way to tell.
    static KXWindowHandle windowForProcess(qint64 pid);
};
