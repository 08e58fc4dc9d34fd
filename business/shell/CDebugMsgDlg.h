#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QString>

class QLineEdit;
class QTextEdit;

// Shows the address, the posted text and the reply of a failed back-end call.
// Credentials in all three are masked before they are shown, whatever the
// caller hands in. Nothing is read back; the caller runs it with exec() and
// destroys it. GUI thread only.
class CDebugMsgDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    CDebugMsgDlg(const QString &url, const QString &request, const QString &response, QWidget *parent = nullptr);
    ~CDebugMsgDlg() override;

private:
    void setupForm();
    void retranslateForm();

    QLineEdit *m_lineEditUrl = nullptr;
    QTextEdit *m_textEditInParam = nullptr;
    QTextEdit *m_textEditOutParam = nullptr;
};
