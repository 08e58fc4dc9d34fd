#pragma once

#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/GroupAgreement.h"
#include "business/organisations/AddGroupDlgForm.h"
#include "business/widgets/CTRVDialogTemplate.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class CReadFailedLine;
class FlowLayout;
template<typename T>
class ApiResponse;
struct BusinessGroupBody;
struct GroupAgreementBody;
struct GroupAgreementsBody;

// The modal dialog in which the own company finds business groups by a
// keyword, opens a group's details, chooses its member role, may read the
// member agreement and applies to join. When the agreement row is shown the
// agreement is accepted first, in the same background job; when that
// acceptance fails the application is not sent and the user is told so.
// The handler given to setOnApplied() runs once the server took an
// application, also after the dialog was closed and deleted, and
// sgApplyBusinessGroup() follows while the dialog still exists; "申请加群" is
// disabled while the application is out, and while the group's agreements
// are being read or could not be read (which the details say in place, with
// a link that reads again). Replies that
// belong to a group the user has left, or to an earlier search, are
// dropped. showGroupDetail gives a read-only view of one group instead.
// GUI thread only; every back-end call runs as a background job.
class AddGroupDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit AddGroupDlg(QWidget *parent = nullptr);
    ~AddGroupDlg() override;

    // The details of grpId with the review notice, titled title; no search,
    // no return, no application.
    void showGroupDetail(int grpId, QString title);
    // Copied into each application when it is sent, so that it outlives the dialog.
    void setOnApplied(std::function<void()> applied) { m_onApplied = std::move(applied); }

    AddGroupDlgForm ui;

signals:
    // The back end took an application (not emitted once the dialog is gone).
    void sgApplyBusinessGroup();

public slots:
    void onSearchAlliances();
    void On_SetGroupDetails(bool bAddGroup, BusinessGroupInfo groupinfo, QString logo);
    void On_ApplyBusinessGroup();
    void On_Returntoppage();
    void onSelRoleClicked(bool select);
    void onAgreementDetail();

private:
    void onSearchFinished(std::unique_ptr<ApiResponse<BusinessGroupBody>> response);
    void on_apiGetLatestAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementsBody>> response);
    void onGetAgreementFinished(std::unique_ptr<ApiResponse<GroupAgreementBody>> response);
    void refreshGroupCards();
    void clearGroupCards();
    bool agreementRowShown() const;
    void readAgreements();

    int m_grpId = 0;
    int m_agreementId = 0;
    int m_role = 0;
    bool m_canApply = false;
    QMap<int, BusinessGroupInfo> m_groups;
    FlowLayout *m_flowLayout = nullptr;
    QList<GroupAgreement> m_agreements;
    quint64 m_searchSeq = 0;
    std::function<void()> m_onApplied;
    quint64 m_openSeq = 0; // counts group openings; replies carry the one they belong to
    bool m_agreementsRead = false; // the open group's agreements are known
    CReadFailedLine *m_agreementsFailed = nullptr;
};
