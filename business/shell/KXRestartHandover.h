#pragma once

#include <QString>
#include <QStringList>

// Hands a login to the next instance of the client without putting it on
// the command line, where other local users could read it. The secret goes
// into an owner-only file in the user's private runtime folder; the command
// line only carries an argument naming that file, and the new instance
// removes the file as it reads it.
//
// Threads: any; each hand-over is read at most once.
class KXRestartHandover
{
public:
    struct Content
    {
        QString token;    // an access token to log in with directly
        QString account;  // or an account and password for the login dialog
        QString password;
        bool isEmpty() const { return token.isEmpty() && account.isEmpty(); }
    };

    KXRestartHandover() = delete;

    static QString defaultFolder(); // the user's runtime folder

    // Writes content and returns the argument for the new instance; empty
    // when the file cannot be written.
    static QString write(const Content &content, const QString &folder = defaultFolder());
    // Takes the first hand-over argument of arguments: reads its file and
    // removes it. False when there is none, or its file is missing, not this
    // user's, readable by others, or unreadable.
    static bool take(const QStringList &arguments, Content *content, const QString &folder = defaultFolder());
    // Removes the file of a hand-over that no instance will read (the new
    // process did not start).
    static void discard(const QString &argument, const QString &folder = defaultFolder());

    static bool isHandoverArgument(const QString &argument);
};
