#pragma once

#include "ui/CKXDialogBase.h"

#include <memory>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The dialog behind CKXMessageBox: icon, word-wrapped text, an optional
// "以后不再提醒" check box and a row of buttons chosen by a bit set.
// Style sheets address "msgBox_icon" (property msgBox_type), "msgBox_text",
// "msgChcekBox_question" and the buttons (property msgBox_btnFun or
// msgBox_btnPositive = "function").
class CKXMessageBoxPri : public CKXDialogBase
{
    Q_OBJECT
public:
    CKXMessageBoxPri(QWidget *parent, int type, const QString &title, const QString &text,
                     int buttons, int defaultButton, bool showClose, bool showCheckBox);
    ~CKXMessageBoxPri() override;

    int result() const { return m_result; }
    bool isChecked() const; // false when there is no check box
    QPushButton *button(int standardButton) const;

private slots:
    void on_msgBox_btnClose_clicked();
    void on_msgBox_btnYes_clicked();
    void on_msgBox_btnOk_clicked();
    void on_msgBox_btnNo_clicked();
    void on_msgBox_btnCancel_clicked();
    void on_msgBox_btnHangupQuit_clicked();
    void on_msgBox_btnOfflineQuit_clicked();

private:
    struct BoxParts;
    void finish(int result);

    int m_result = 0;
    std::unique_ptr<BoxParts> m_boxUi;
};
