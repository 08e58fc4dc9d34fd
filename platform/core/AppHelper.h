#pragma once

#include "platform/os/KXWindowLookup.h"

#include <QString>

class KXSingleInstance;

// Process-level services for start-up and shutdown: the crash filter, a
// machine-wide key that tells other processes of this user that a key (an
// application, or an application and a user) is taken, the fallback font and
// the window lookup. Everything is static and meant for the GUI thread.
class AppHelper
{
public:
    // On a crash, unless a debugger is attached: writes a report into "dmp" of
    // the application directory, releases the key and lets the process end.
    // Nothing of the application's own shutdown runs at a crash (see
    // KXCrashHandler); that stays on the normal exit path.
    static void setUnhandledExceptionFilter();

    // Whether any process holds the key.
    static bool isKeyRegisterInSharedMemory(const QString &key);

    // Takes the key for this process and stores data with it (at most 1023
    // bytes of UTF-8; longer text is refused). False when the key is held
    // elsewhere or this process has already tried to register a key: until
    // unregisterKeyInSharedMemory() every further call is false.
    static bool registerKeyInSharedMemory(const QString &key, const QString &data);

    // The text stored with the key; a null text when nobody holds it.
    static QString getRegisterData(const QString &key);

    // Releases this process's key, if any.
    static void unregisterKeyInSharedMemory();

    // Adds fontFile for this application (undoing an earlier add of it first);
    // resourceFile, a file an earlier add may have left, is deleted.
    static void addFont(const QString &resourceFile, const QString &fontFile);

    // Removes the font of fontFile and deletes resourceFile.
    static void removeFont(const QString &resourceFile, const QString &fontFile);

    // The first top-level window of the process, 0 when none is known.
    static KXWindowHandle getHwndByProcessId(unsigned long processId);

private:
    static KXSingleInstance *m_pSharedMemory;
};
