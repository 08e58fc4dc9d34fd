#pragma once

#include <QStringList>

class KXOriginPolicy;

// The process roles, from the command line's "--type" switch: none is the
// client itself, "renderer" (exactly) the render role, anything else another
// helper role. Qt WebEngine starts its own helper program for pages, so the
// client's program normally only ever runs the first.
enum class CefProcessRole { Browser, Renderer, Other };

CefProcessRole cefProcessRole(const QStringList &arguments);

// First thing in every process, before the application object: a helper
// role ends the process here (code 0); the client's own process is prepared
// for the browser and -1 comes back.
int initCef(int argc, char **argv);

// After the application object and the configuration exist, before the first
// page: sets the engine's switches (remote debugging only with developer
// tools, on 127.0.0.1) and installs the Qt WebEngine runtime with the
// client's own origins. A second call only replaces the origins.
void startBrowserRuntime(bool devTools, const KXOriginPolicy &trustedOrigins);

// Starts the engine delayMs after the event loop first runs, instead of with
// the first page: the engine holds the GUI thread for most of a second, and
// the first window should be up (and painted) by then. Without an installed
// runtime it does nothing.
void warmUpBrowserRuntime(int delayMs);

// At exit, after the event loop and after every page is gone.
void shutdownCef();
