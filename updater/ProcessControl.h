#pragma once

#include <QString>

// Ends the client before its files are replaced.
class ProcessControl
{
public:
    // Terminates every process of this user whose program file is the file
    // at programPath (compared by full path, so a program of the same name
    // in another folder goes on running); never this process. Returns
    // whether the process list could be read. Does not wait for the ends.
    static bool killProcessesByName(const QString &programPath);
};
