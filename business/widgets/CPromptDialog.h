#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

class QLabel;
class QPushButton;

// Asked after a friend request to a service station: shall that station be
// pinned at the top of the message list in place of the one pinned so far?
// exec() returns Accepted for "是"; "否" and the title bar's close reject.
class CPromptDialog : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    // type 0: the user sent the request; otherwise the user accepted the
    // other side's request.
    CPromptDialog(const QString &name, int type, QWidget *parent = nullptr);

    QLabel *labelType() const { return m_labelType; }
    QLabel *label1() const { return m_label1; }
    QLabel *label2() const { return m_label2; }
    QPushButton *pushButtonYes() const { return m_yes; }
    QPushButton *pushButtonNo() const { return m_no; }

private:
    QString m_strName;
    int m_nType = 0;
    QLabel *m_labelType = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
