#pragma once

#include "business/api/records/CimOrganInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"

#include <QList>
#include <QPointer>

#include <functional>

class CAreaWidget;
class CTextEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Creates an offline organisation in a contact group or edits one (an
// organisation kept in the own contacts that is not on the service): name,
// contact, telephone, area, address and remarks. "保存" checks the inputs,
// saves through the API on the global pool and accepts only when the server
// took it; a failed save leaves the dialog open as it was and is told to the
// user once. While the save runs "保存" is disabled; "取消", Escape and the
// close button still end the dialog, and the answer then only reaches the
// handler given to setOnSaved().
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
    // Runs on the window thread when the server took the organisation, also
    // after the dialog was ended before the answer.
    void setOnSaved(std::function<void()> saved) { m_onSaved = std::move(saved); }
    // A control outside the dialog (its opener) that stays disabled while a
    // save is out, also after the dialog was ended, and is enabled again
    // with the answer.
    void holdWhileSaving(QWidget *control) { m_heldWhileSaving.append(control); }

    const Form &form() const { return ui; }

public slots:
    void on_cancelButton_clicked();
    void on_okButton_clicked();

private:
    void setupForm(QWidget *content);

    Form ui;
    int m_groupId = 0;
    CimOrganInfo m_organ;
    std::function<void()> m_onSaved;
    QList<QPointer<QWidget>> m_heldWhileSaving;
};
