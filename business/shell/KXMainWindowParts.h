#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the main window takes from the rest of the client and from the
// process around it: the pages that other areas fill (the message page, the
// contacts page) and the ways out of the event loop. The client installs its
// own set at start-up; the built-in one gives plain placeholders and the
// process's own restart and exit, so the window stands alone before those
// areas are wired and in tests.
//
// Threads: GUI thread.
class KXMainWindowParts
{
public:
    virtual ~KXMainWindowParts() = default;

    // Page slots. The message page is made once with the window's form; the
    // contacts page on the first visit to it, and null keeps the placeholder.
    // A contacts page may offer the slot InitFriendsPage(bool showOffline),
    // the slot OnItemClicked(int) and the signal
    // sgUpdateFriendApplyCount(bool, int); the window uses what it offers.
    virtual QWidget *createMessagePage();
    virtual QWidget *createContactsPage();

    // Leaves the argument list that start-up restarts the program with once
    // the event loop has ended and the login is released; the first element
    // stands for the program itself, as in QCoreApplication::arguments().
    virtual void setRestartArguments(const QStringList &arguments);
    // QCoreApplication::exit(code) and QCoreApplication::quit().
    virtual void exitEventLoop(int code);
    virtual void quit();

    // Not owned; null restores the built-in set.
    static void install(KXMainWindowParts *parts);
    static KXMainWindowParts *current(); // never null
};
