#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"
#include "support/kx_base/LaterAnswer.h"

class CReadFailedLine;
class QLabel;
class QPushButton;
class QTextEdit;

// A complaint, within a business group, against another organisation,
// optionally about one order and its return. setComplaintTarget() asks the
// server, in the background, for the organisation's name and the group's
// name; "发送" stays off until they came (a read that fails says so in the
// dialog, with a link that reads again, and "发送" stays off). "发送" sends the complaint in the
// background (off while it is on its way) and closes the dialog once the
// server accepted it; a refusal or no answer is told and keeps the dialog and
// its text. GUI thread.
class ComplainDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit ComplainDlg(bool showOrderInfo, QWidget *parent = nullptr);

    void setComplaintTarget(int grpId, int fromOrganId, int toOrganId, const QString &orderSN,
                            const QString &refundSN);

    QLabel *labelUser() const { return m_user; }
    QLabel *labelOrderNo() const { return m_orderNo; }
    QLabel *labelRefundNo() const { return m_refundNo; }
    QTextEdit *textEditContent() const { return m_content; }
    QPushButton *pushButtonSend() const { return m_send; }
    QString groupName() const { return m_grpName; }

public slots:
    void OnPushButtonSendClicked();
    void OnPushButtonCancelClicked();

private:
    struct Target;
    void readTarget();
    void applyTarget(const Target &target);
    void onComplaintSent();

    AnswerGeneration m_targetGeneration; // only the answer to the latest target counts
    int m_grpId = 0;
    int m_fromOrganId = 0;
    int m_toOrganId = 0;
    int m_strictSelect = 0;
    QString m_grpName;
    QString m_orderSN;
    QString m_refundSN;
    QLabel *m_user = nullptr;
    QLabel *m_orderNo = nullptr;
    QLabel *m_refundNo = nullptr;
    QTextEdit *m_content = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
    CReadFailedLine *m_targetFailed = nullptr;
};
