#pragma once

#include <QString>

struct UserInfo;

// One login per account on this machine: while a client of the application is
// logged in with an account it holds a key named by the application key and
// the account, and another client refuses that account.
//
// The account is the one the server names in its login reply, so logging in
// by phone number, by user name or in another letter case is still one
// account. The holder also holds a key named by the account as it was typed,
// so that a second client refuses that account before it logs in at the
// server (whose login would end the first client's session). A process holds
// at most one login.
//
// Threads: any, one at a time (the login task takes it, shutdown releases it).
class LoginGuard
{
public:
    LoginGuard() = delete;

    static QString key(const QString &appKey, const UserInfo &user);
    static QString typedKey(const QString &appKey, const QString &typedAccount);
    // Whether another client is logged in with the account as typed; an empty
    // account (a login by token) is never taken.
    static bool isTypedAccountTaken(const QString &appKey, const QString &typedAccount);
    // False when another process (or another key holder of this one) is
    // logged in with the account. Gives up a login this process held before.
    static bool take(const QString &appKey, const UserInfo &user, const QString &typedAccount);
    static void release();
};
