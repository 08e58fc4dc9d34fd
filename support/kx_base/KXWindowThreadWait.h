#pragma once

#include <QString>

// The window thread never waits on the network (DESIGN.md, Threads). The
// blocking clients and waits call these before they block, so that a caller
// that breaks the rule shows up in the log of any run that reaches it.

// True on the application's main (window) thread; false without an
// application object. One thread comparison: cheap enough for every request.
bool isWindowThread();

// Logs "<what> requested on the window thread" as a warning of the category
// "kx.threads", once per what for the process. Call it only when
// isWindowThread(), so that the normal path never builds the text.
void warnWindowThreadWait(const QString &what);
