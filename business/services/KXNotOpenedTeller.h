#pragma once

#include <QString>

// Tells the user, once for each attempt, that the desktop had no program to
// open a file the client handed it (a sent file's 查看, a page's document):
// FileOpener's not-opened handler, which the client installs at start-up.
// GUI thread.
class KXNotOpenedTeller
{
public:
    static void install();
    static void uninstall();
    // What the user reads for that file.
    static QString text(const QString &fileName);
};
