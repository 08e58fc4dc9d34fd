#pragma once

#include "business/widgets/CTRVDialogTemplate.h"

class QLabel;
class QPushButton;

// Asks a user who is not a member of a room whether to apply to join it;
// Accepted means yes. It sends nothing: the opener applies.
class ApplyJoinChatDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit ApplyJoinChatDlg(QWidget *parent = nullptr);

    // The wording for a first application (false) or for one that still
    // waits for the members' consent (true).
    void setAlreadyApplied(bool applied);

    QLabel *textLabel() const { return labelText; }
    QPushButton *applyButton() const { return pushButtonApply; }
    QPushButton *closeButton() const { return pushButtonClose; }

public slots:
    void OnPushButtonApplyClicked();

private:
    QLabel *labelText = nullptr;
    QPushButton *pushButtonApply = nullptr;
    QPushButton *pushButtonClose = nullptr;
};
