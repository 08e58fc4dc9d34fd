#pragma once

#include "business/api/records/OfflineOrganInfo.h"
#include "business/widgets/CTRVDialogTemplate.h"

// Shows the company the service keeps for a phone and asks whether it is the
// user's: accepted for "是我", rejected for "这不是我" or a closed dialog.
class CVerifyAccountDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    CVerifyAccountDlg(OfflineOrganInfo info, QWidget *parent);
    ~CVerifyAccountDlg() override;
};
