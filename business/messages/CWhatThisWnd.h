#pragma once

#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/KXWidgetStyles.h"

class QLabel;
class QPushButton;

// Explains an enterprise account's referral relations in one of three
// variants: 0 the members it recruited, 1 the friends it shares with them,
// 2 its competitors. exec() returns Accepted for "知道了".
class CWhatThisWnd : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit CWhatThisWnd(int kind, QWidget *parent = nullptr);

    QLabel *labelText() const { return m_text; }
    QPushButton *pushButton() const { return m_button; }

private:
    QLabel *m_text = nullptr;
    QPushButton *m_button = nullptr;
};
