#pragma once

#include "business/api/records/CimOrganInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"

class CAreaWidget;
class CTextEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Creates an offline organisation in a contact group or edits one (an
// organisation kept in the own contacts that is not on the service): name,
// contact, telephone, area, address and remarks. "保存" checks the inputs,
// saves through the API on the global pool and accepts only when the server
// took it; a failed save leaves the dialog open as it was. While the save
// runs the buttons are disabled and the dialog cannot be ended.
class AddOfflineOrgan : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    struct Form
    {
        QLineEdit *organNameLineEdit = nullptr;
        QLineEdit *contactPersonLineEdit = nullptr;
        QLineEdit *phoneNumberLineEdit = nullptr;
        QLabel *locationLabel = nullptr;
        CAreaWidget *placeWidget = nullptr;
        CTextEdit *detailAddressTextEdit = nullptr;
        CTextEdit *remarksTextEdit = nullptr;
        QPushButton *cancelButton = nullptr;
        QPushButton *okButton = nullptr;
    };

    explicit AddOfflineOrgan(QWidget *parent = nullptr);

    // The group a new organisation goes into and the organisation to edit
    // (id 0 or less: a new one, and the form stays empty).
    void setCimOrgan(int groupId, CimOrganInfo organ);

    const Form &form() const { return ui; }

public slots:
    void on_cancelButton_clicked();
    void on_okButton_clicked();

private:
    void setupForm(QWidget *content);
    void setBusy(bool busy);

    Form ui;
    int m_groupId = 0;
    CimOrganInfo m_organ;
};
