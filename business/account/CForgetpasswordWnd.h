#pragma once

#include "business/account/CLineEditButtonVerifyInput.h"
#include "business/account/CLineEditVerifyInput.h"
#include "business/account/KXAccountStyles.h"
#include "business/account/KXResendCountdown.h"
#include "business/widgets/CTRVDialogTemplate.h"

#include <functional>

class QLabel;
class QPushButton;

// The modal password reset: the phone bound to the account, an SMS code sent
// to it and the new password twice. Both back-end calls run in the
// background; the button that started one is disabled until its reply. Ends
// accepted after a successful change; a change answered after the window was
// closed reaches setChangedLater instead. A refused or unanswered change is
// told once.
class CForgetpasswordWnd : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    // Told of the phone whose password the service changed after the window
    // was gone (closed, and so deleted, while the request was out). GUI thread.
    using ChangedLater = std::function<void(const QString &phone)>;

    explicit CForgetpasswordWnd(QWidget *parent = nullptr, int resendTickMs = KXResendCountdown::kTickMs);
    ~CForgetpasswordWnd() override;

    void setChangedLater(ChangedLater changed) { m_changedLater = std::move(changed); }

    void InitWindow();

    // The form's widgets; the tests drive the dialog through them.
    CLineEditVerifyInput<240, 30, 0> *lineEditPhone = nullptr;
    CLineEditButtonVerifyInput<140, 90, 30, 0, qss_btn_verify> *lineEditVerfycode = nullptr;
    CLineEditVerifyInput<240, 30, 1> *lineEditPassword = nullptr;
    CLineEditVerifyInput<240, 30, 1> *lineEditPasswordRepeat = nullptr;
    QPushButton *pushButtonSubmit = nullptr;
    QLabel *labelTitle_2 = nullptr;

    QString verId() const { return m_verId; }
    KXResendCountdown *countdown() const { return m_countdown; }

protected slots:
    void on_pushButtonGetVerify_clicked();
    void on_pushButtonSubmit_clicked();

private:
    void setupForm(QWidget *root);

    QString m_verId;
    KXResendCountdown *m_countdown = nullptr;
    ChangedLater m_changedLater;
};
