#pragma once

#include "business/api/records/BusiGroupAd.h"
#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/GroupAgreement.h"
#include "business/services/PushMessage.h"
#include "business/widgets/CTRVDialogTemplate.h"

#include <QList>

#include <memory>

class CReadFailedLine;
class CSanitizedTextView;
class GroupYellowPage;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
template<typename T>
class ApiResponse;
struct GroupAgreementBody;
struct GroupAgreementsBody;

// The modal dialog of one business-group notice. It sends neither the join
// request nor the agreement consent: the opener reads the decision from
// exec() (QDialog::Accepted only through the OK button) and getSelectedRole.
//   mode 0, invitation: BusiGroupDlg dlg(notice, 0, handled, parent); dlg.exec();
//           the notice's params "grpId" and "organName" are read; the group's
//           details load by themselves, the user picks a role where the
//           group asks for one and may read the role's agreement.
//   mode 1, agreement:  construct, setAgreementId(id), loadAgreement(), exec().
//   mode 2, announcement: construct with handled false, showAnnouncement()
//           with the announcement fetched beforehand, exec().
// handled true shows the notice as accepted: OK reads "已同意" and stays off.
// OK accepts an agreement: it is off while the agreements (mode 0) or the
// agreement's text (mode 1) are being read, and stays off when they could
// not be read, which the dialog says in place with a link that reads again.
// Agreement and announcement texts are shown as cleaned rich text. GUI thread
// only; what the dialog asks the server runs in the background.
class BusiGroupDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    BusiGroupDlg(PushMessage message, int mode, bool handled, QWidget *parent = nullptr);
    ~BusiGroupDlg() override;

    QSize sizeHint() const override { return QSize(600, 550); }

    void showAnnouncement(const BusiGroupAd &announcement);
    void setAgreementId(int id) { m_agreementId = id; }
    void loadAgreement();
    int getSelectedRole() const { return m_role; } // 0 none, 1 buyer member, 2 seller member
    // Whether page 0 offers the member agreement of the group (and role), the
    // one that OK accepts; also after exec() returned.
    bool agreementRowShown() const;

    // The form's widgets, for the opener's tests.
    QStackedWidget *stackedWidget = nullptr;
    QFrame *line = nullptr;
    QPushButton *pushButtonOk = nullptr;
    QLabel *labelTitle = nullptr;
    GroupYellowPage *widgetGroupYP = nullptr;
    QWidget *widgetRole = nullptr;
    QRadioButton *radioButtonBuyer = nullptr;
    QRadioButton *radioButtonSeller = nullptr;
    QWidget *widgetAgreement = nullptr;
    QPushButton *pushButtonAgreement = nullptr;
    QPushButton *pushButtonBack = nullptr;
    QLabel *labelAgreementTitle = nullptr;
    CSanitizedTextView *frameAgreementContent = nullptr;
    QLabel *labelAnnouncementTitle = nullptr;
    CSanitizedTextView *frameAnnouncementContent = nullptr;

public slots:
    void OnSelRoleClicked(bool);
    void OnPushButtonAgreementClicked();
    void OnPushButtonBackClicked();
    void OnPushButtonOkClicked();
    void OnYellowPageInited();

private:
    void buildForm(QWidget *root);
    void on_apiGetLatestBusiGroupAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementsBody>> response);
    void on_apiGetBusiGroupAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementBody>> response);
    int groupId() const;
    void readAgreements();
    void updateOk();

    PushMessage m_message;
    QList<GroupAgreement> m_agreements;
    int m_mode = 0;
    BusinessGroupInfo m_groupInfo;
    int m_agreementId = 0;
    int m_role = 0;
    bool m_handled = false;
    quint64 m_agreementSeq = 0;
    quint64 m_agreementsSeq = 0;
    bool m_groupShown = false;     // the yellow page was read
    bool m_agreementsRead = false; // the group's agreements are known
    CReadFailedLine *m_agreementsFailed = nullptr;
    CReadFailedLine *m_agreementFailed = nullptr;
};
