#pragma once

#include "business/account/frmlogin.h"
#include "platform/core/KXLoginInfo.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

class CComboBoxLogin;
class KXStubBusiProcess;
class QTimer;

// The login dialog's tests: the platform over the API fake, and the dialog
// made with recorders for its message boxes and its registration window.
// A test class derives from it, after QObject, and calls setUp(),
// resetCase() and finishCase() from initTestCase(), init() and cleanup().
class KXLoginDialogTestRig
{
protected:
    struct Message
    {
        bool question;
        QString title;
        QString text;
    };

    static KXLoginInfo remembered(const QString &id, qint64 time, bool rememberPassword, bool autoLogin);
    static QStringList rows(CComboBoxLogin *box);
    static void pick(CComboBoxLogin *box, const QString &id);
    static QString ok(const QJsonValue &result);

    void setUp();
    void resetCase();
    void finishCase();

    frmlogin *makeDialog(const QList<KXLoginInfo> &logins, int autoLoginDelayMs = 60000,
                         const QStringList &arguments = {QStringLiteral("kxclient")});
    template<typename T>
    T *child(const char *name) const { return m_dialog->findChild<T *>(QLatin1String(name)); }
    void fill(int tab, const QString &account, const QString &secret);
    QTimer *codeTimer() const; // the code's countdown while it runs

    // The code countdown's tick in the tests that drive it by hand.
    static constexpr int kHandTickMs = 600000;

    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    KXStubBusiProcess *m_hooks = nullptr;
    frmlogin *m_dialog = nullptr;
    QList<Message> m_messages;
    QStringList m_registrations;
    bool m_clientWindows = false; // the client's own registration window, not the recorder
};
