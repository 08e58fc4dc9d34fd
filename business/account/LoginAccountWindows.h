#pragma once

#include <QString>

#include <functional>

class KXLoginInfo;
class QWidget;

// The client's own registration and password-reset windows as the login
// dialog opens them: modal over it, deleted when they end. The service may
// answer after the user closed such a window; the account it registered or
// changed then goes to offer, with the text that tells the user where it is.
// GUI thread only.
class LoginAccountWindows
{
public:
    // Puts the account (and its password, when given) in the login dialog and
    // tells the user text. Called on the GUI thread, possibly after the window
    // that asked is gone: it must check that the dialog still lives.
    using Offer = std::function<void(const QString &id, const QString &password, const QString &text)>;

    // The registration window, for a verified phone when phone is not empty.
    // True and the new account's login filled when it registered while open.
    static bool runRegistration(QWidget *parent, const QString &phone, const QString &code, const QString &verId,
                                KXLoginInfo *login, Offer offer);
    static void runPasswordReset(QWidget *parent, Offer offer);
};
