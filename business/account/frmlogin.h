#pragma once

#include "business/account/RememberedLogins.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXLoginInfo.h"
#include "ui/KXShadow.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class frmlogin;
}
class KXResendCountdown;
class QTimer;

// The login dialog: password login (tab 0) and SMS-code login (tab 1), the
// remembered accounts with their passwords and automatic login, and the
// start-up update check before the accounts are listed. The login itself is
// the platform's (DoLogin); the dialog ends accepted on its success event.
//
// What it opens or asks through other windows is handed in, so the dialog can
// be driven without them; the defaults are the client's own.
class frmlogin : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAutoLoginDelayMs = 2000;
    static constexpr int kCodeTickMs = 1000;
    static constexpr int kUpdateCheckDelayMs = 100;

    // Shows a message box; returns the button pressed (CKXMessageBox values).
    using MessageBox = std::function<int(QWidget *parent, bool question, const QString &title,
                                         const QString &text, int buttons)>;
    // Starts the updater detached, its arguments as separate items. False
    // with the reason in error when it did not start.
    using UpdaterStarter = std::function<bool(const QString &program, const QStringList &arguments,
                                              QString *error)>;
    // Runs the registration window (for a verified phone when phone is not
    // empty); true and the new account's login filled when it registered.
    using Registration = std::function<bool(QWidget *parent, const QString &phone, const QString &code,
                                            const QString &verId, KXLoginInfo *login)>;
    using PasswordReset = std::function<void(QWidget *parent)>;
    using LoginSource = RememberedLogins::Source;

    explicit frmlogin(QWidget *parent = nullptr);
    ~frmlogin() override;

    void setMessageBox(MessageBox messageBox) { m_messageBox = std::move(messageBox); }
    void setUpdaterStarter(UpdaterStarter starter) { m_updaterStarter = std::move(starter); }
    void setRegistration(Registration registration) { m_registration = std::move(registration); }
    void setPasswordReset(PasswordReset reset) { m_passwordReset = std::move(reset); }
    // The remembered logins; by default the platform's.
    void setLoginSource(LoginSource source) { m_logins.setSource(std::move(source)); }
    // Before the update check hands over (the first 100 ms).
    void setAutoLoginDelay(int ms) { m_autoLoginDelayMs = ms; }
    void setCodeTickInterval(int ms) { m_codeTickMs = ms; }
    // An account and password handed over by a restart: filled in and logged
    // in with at once.
    void setRestartLogin(const QString &account, const QString &password);
    // The process's arguments by default ("skip_update", "logout",
    // "restart"); before the update check hands over.
    void setCommandLine(const QStringList &arguments) { m_arguments = arguments; }

    // An account that a registration or password reset changed after its
    // window was closed: put in the password tab (with the password when
    // given) and the user told with text.
    void offerAccount(const QString &id, const QString &password, const QString &text);

    // The message a failed login's text turns into; empty when it opens the
    // registration of the verified phone.
    static QString failureMessage(const QString &info, bool codeTabShown);

private slots:
    void onPasswordOnOff(bool checked);
    void onGetVerifyCode();
    void on_pushButtonMin_clicked();
    void onRegister();
    void on_pushButtonForgetPass_clicked();
    void onLogin();
    void onSwitchLoginModel(bool isAuto);
    void OnSelectAccount(const QString &id);
    void onDeleteAccount(const QString &id);
    void OnDelayLogin();
    void OnNotify(uint type, KXEventMessage message);
    void OnNotifyPlatFormLog(const QString &infomation);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp();
    void checkUpdate();
    void initAccountList();
    bool getLoginInfo(KXLoginInfo &info);
    void setWidgetsEnabled(bool enabled);
    void showErrorTip(const QString &text, bool onPasswordTab);
    void startLogin(const KXLoginInfo &info);
    void registerVerifiedPhone();
    // The code request's reply: the countdown on success, else the message.
    void startCodeCountdown(bool sent, const QString &verId, const QString &error);
    int showMessage(bool question, const QString &title, const QString &text, int buttons);
    bool commandLineContains(const QString &text) const;
    bool onPasswordTab() const;

    std::unique_ptr<Ui::frmlogin> ui;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QTimer *m_autoLoginTimer = nullptr;
    KXResendCountdown *m_codeCountdown = nullptr;
    QString m_verId = QStringLiteral("0");
    KXShadow m_shadow;
    bool m_shadowMade = false;

    MessageBox m_messageBox;
    UpdaterStarter m_updaterStarter;
    Registration m_registration;
    PasswordReset m_passwordReset;
    RememberedLogins m_logins;
    int m_autoLoginDelayMs = kAutoLoginDelayMs;
    int m_codeTickMs = kCodeTickMs;
    QStringList m_arguments;
    QString m_restartAccount;
    QString m_restartPassword;
};
