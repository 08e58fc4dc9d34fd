#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

class QLabel;
class QPushButton;

// Confirms a collection and offers to open the document management at the
// tab the messages went to. Both buttons accept.
class CollectSuccessDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit CollectSuccessDlg(QWidget *parent);
    ~CollectSuccessDlg() override;

    void setProjectMode(bool toGroup);

private slots:
    void OnPushButtonOkClicked();
    void OnPushButtonViewClicked();

private:
    QLabel *m_text = nullptr;
    QPushButton *m_view = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_toGroup = false;
};
