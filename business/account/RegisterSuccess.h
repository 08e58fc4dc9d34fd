#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

class QLabel;
class QPushButton;

// The notice after a company was registered: "去认证" accepts, "立即体验" and
// the title bar's close button reject. The caller sets the title.
class RegisterSuccess : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit RegisterSuccess(QWidget *parent = nullptr);
    ~RegisterSuccess() override;

    // Mode 1: a shorter headline and only "立即体验"; other modes change nothing.
    void setShowMode(int mode);

protected slots:
    void on_pushButtonComplete_clicked();

private:
    QLabel *m_headline = nullptr;
    QPushButton *m_complete = nullptr;
    QPushButton *m_skip = nullptr;
};
