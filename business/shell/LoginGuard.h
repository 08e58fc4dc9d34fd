#pragma once

#include <QString>

struct UserInfo;

// One login per account on this machine: while a client of the application is
// logged in with an account it holds a key named by the application key and
// the account, and another client refuses that account.
//
// The account is the one the server names in its login reply, so logging in
// by phone number, by user name or in another letter case is still one
// account. A process holds at most one such key.
//
// Threads: any, one at a time (the login task takes it, shutdown releases it).
class LoginGuard
{
public:
    LoginGuard() = delete;

    static QString key(const QString &appKey, const UserInfo &user);
    // False when another process (or another key holder of this one) is
    // logged in with the account. Gives up a key this process held before.
    static bool take(const QString &appKey, const UserInfo &user);
    static void release();
};
