#pragma once

#include <QString>
#include <QStringList>

class KXOriginPolicy;
class QApplication;
class QCoreApplication;
class QWidget;

// The client's whole run, for the host program: it fills TRV::RunConfig and
// returns TRV::start(argc, argv) from its main(). Everything here runs on the
// main thread.
namespace TRV {

// Brings the application up, logs in (a handed-over token, else the login
// dialog), runs the main window, shuts down and, when the main window asked
// for it, starts the program again. Returns the event loop's result, or 0
// when nobody logged in. A browser helper process ends inside.
int start(int argc, char **argv);

// The steps of start(), in their order of use.
void initApplication(QApplication *app);
// The application's name, display name (shown in titles and the about
// window) and version from the run configuration; part of initApplication.
void applyApplicationNames();
// Qt's own dialogs and menus in Chinese, dates in the file dialogs too, and
// the default locale Chinese, China; part of initApplication.
void installTranslators(QCoreApplication *app);
void installFallbackFont();
void initLogging();
// Stops the services that hold outside resources (helper processes, the
// single-instance key, the copied font) on the normal exit path. Never run
// from the crash handler: it takes locks and joins threads.
void shutdownApplication();

// The pages that may talk to the client: the local server's (once it runs),
// those of the service addresses of the configuration (http and https only)
// and the files beneath the application directory.
KXOriginPolicy trustedOrigins();

// The arguments of the next instance; empty unless a logout filled them
// before it ended the event loop.
QStringList &restartArguments();

// The main window once start() made it; null before.
void setMainWindow(QWidget *window);
QWidget *getMainWindow();

} // namespace TRV

// The application's font family; the fallback font's once that is installed.
extern QString g_fontFamily;
