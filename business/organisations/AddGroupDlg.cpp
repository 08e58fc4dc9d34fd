#include "business/organisations/AddGroupDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/api/records/GroupAgreementBody.h"
#include "business/api/records/GroupAgreementsBody.h"
#include "business/organisations/CGroupinfo.h"
#include "business/organisations/GroupYellowPage.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CSanitizedTextView.h"
#include "business/widgets/FlowLayout.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <memory>

namespace AddGroupDlgLocal {

const QString kTip = QStringLiteral("提示");
const QString kSeqKey = QStringLiteral("sequence");
const QString kAgreementRefused = QStringLiteral("同意成员协议失败，未提交加群申请");

void inform(QWidget *parent, const QString &text)
{
    CKXMessageBox::information(parent, kTip, text, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

} // namespace AddGroupDlgLocal

AddGroupDlg::AddGroupDlg(QWidget *parent) : CTRVDialogTemplate(parent)
{
    ui.setupUi(getParent());
    setTitle(QStringLiteral("查找生意群"));
    ui.labelStatus->hide();
    ui.pushButtonSearch->setFocus();
    ui.stackedWidgetAddgroup->setCurrentIndex(0);
    m_flowLayout = new FlowLayout(ui.AllianceWidget, 0, 10, 3);
    m_role = ui.radioButtonBuyer->isChecked() ? 1 : 2;

    connect(ui.pushButtonSearch, &QPushButton::clicked, this, &AddGroupDlg::onSearchAlliances);
    connect(ui.lineEditName, &QLineEdit::returnPressed, this, &AddGroupDlg::onSearchAlliances);
    connect(ui.pushButtonapplygroup, &QPushButton::clicked, this, &AddGroupDlg::On_ApplyBusinessGroup);
    connect(ui.pushButtonreturn, &QPushButton::clicked, this, &AddGroupDlg::On_Returntoppage);
    connect(ui.pushButtonreturn_2, &QPushButton::clicked, this, &AddGroupDlg::On_Returntoppage);
    connect(ui.radioButtonBuyer, &QRadioButton::toggled, this, &AddGroupDlg::onSelRoleClicked);
    connect(ui.radioButtonSeller, &QRadioButton::toggled, this, &AddGroupDlg::onSelRoleClicked);
    connect(ui.pushButtonAgreement, &QPushButton::clicked, this, &AddGroupDlg::onAgreementDetail);
}

AddGroupDlg::~AddGroupDlg() = default;

void AddGroupDlg::onSearchAlliances()
{
    const QString keyword = ui.lineEditName->text().trimmed();
    if (keyword.isEmpty()) {
        AddGroupDlgLocal::inform(this, QStringLiteral("请输入查找关键字"));
        return;
    }
    ui.pushButtonSearch->setEnabled(false);
    auto *response = new ApiResponse<BusinessGroupBody>;
    response->getUserMap().insert(AddGroupDlgLocal::kSeqKey, ++m_searchSeq);
    LaterAnswer(this).fetchTo(
            [keyword, response]() {
                // A failed search is told by the dialog, not by the application's report.
                const ApiResponseReporter::ActionScope told;
                ApiService::instance()->AddSearchBusinessGroup(keyword, response);
                return response;
            },
            &AddGroupDlg::onSearchFinished);
}

void AddGroupDlg::onSearchFinished(std::unique_ptr<ApiResponse<BusinessGroupBody>> response)
{
    // Only the answer to the latest keyword counts; the button waits for it.
    if (!response || response->getUserMap().value(AddGroupDlgLocal::kSeqKey).toULongLong() != m_searchSeq)
        return;
    const QList<BusinessGroupInfo> &found = response->getBody().grpInfos;
    const WriteVerdict verdict = WriteVerdict::of(*response);
    if (!verdict.isAgreed()) {
        // A refusal or no answer is not an empty result.
        if (verdict.isToBeTold())
            AddGroupDlgLocal::inform(this, verdict.text(QStringLiteral("查找生意群失败")));
    } else if (found.isEmpty()) {
        AddGroupDlgLocal::inform(this, QStringLiteral("未找到生意群"));
    } else {
        m_groups.clear();
        for (const BusinessGroupInfo &group : found)
            m_groups.insert(group.id, group);
        CFriendsImpl::instance()->OnSaveBusinessGroup(found);
        refreshGroupCards();
    }
    ui.pushButtonSearch->setEnabled(true);
}

void AddGroupDlg::clearGroupCards()
{
    while (QLayoutItem *item = m_flowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void AddGroupDlg::refreshGroupCards()
{
    clearGroupCards();
    for (const BusinessGroupInfo &group : qAsConst(m_groups)) {
        auto *card = new CGroupinfo(ui.AllianceWidget, group);
        m_flowLayout->addWidget(card);
        connect(card, &CGroupinfo::groupdetails, this, &AddGroupDlg::On_SetGroupDetails);
    }
}

void AddGroupDlg::On_SetGroupDetails(bool bAddGroup, BusinessGroupInfo groupinfo, QString)
{
    ui.stackedWidgetAddgroup->setCurrentIndex(1);
    ui.widgetgroupin->loadGroupYellowPage(groupinfo.id);
    ui.radioButtonBuyer->setChecked(true);
    m_canApply = bAddGroup;
    ui.buttonWidget->setVisible(m_canApply);
    ui.frameAllianceType->setVisible(m_canApply);
    m_grpId = groupinfo.id;
    // What was known of the previous group's agreements is not this group's.
    ++m_openSeq;
    m_agreements.clear();
    m_agreementId = 0;
    ui.widgetAgreement->hide();
    if (!m_groups.contains(m_grpId))
        return;
    ui.widgetRole->setVisible(m_groups.value(m_grpId).type == 0);

    auto *response = new ApiResponse<GroupAgreementsBody>;
    response->getUserMap().insert(AddGroupDlgLocal::kSeqKey, m_openSeq);
    const int grpId = m_grpId;
    LaterAnswer(this).fetchTo(
            [grpId, response]() {
                ApiService::instance()->getLatestBusiGroupAgreement(grpId, response);
                return response;
            },
            &AddGroupDlg::on_apiGetLatestAgreement_finished);
}

void AddGroupDlg::on_apiGetLatestAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementsBody>> response)
{
    if (!response || response->getUserMap().value(AddGroupDlgLocal::kSeqKey).toULongLong() != m_openSeq)
        return;
    if (!response->isSuccess())
        return;
    m_agreements = response->getBody().grpAgreements;
    if (m_agreements.isEmpty())
        return;
    const BusinessGroupInfo group = m_groups.value(m_grpId);
    const GroupAgreement &first = m_agreements.first();
    m_agreementId = first.id;
    ui.pushButtonAgreement->setText(QStringLiteral("《%1》").arg(first.title));
    if (group.type == 1 || first.type == 0 || first.type == m_role)
        ui.widgetAgreement->show();
}

void AddGroupDlg::onSelRoleClicked(bool)
{
    m_role = ui.radioButtonBuyer->isChecked() ? 1 : 2;
    bool shown = false;
    if (m_groups.contains(m_grpId) && !m_agreements.isEmpty()) {
        const int firstType = m_agreements.first().type;
        shown = m_groups.value(m_grpId).type != 0 || firstType == 0 || firstType == m_role;
    }
    ui.widgetAgreement->setVisible(shown);
}

void AddGroupDlg::onAgreementDetail()
{
    auto *response = new ApiResponse<GroupAgreementBody>;
    response->getUserMap().insert(AddGroupDlgLocal::kSeqKey, m_openSeq);
    const int grpId = m_grpId;
    const int agreementId = m_agreementId;
    LaterAnswer(this).fetchTo(
            [grpId, agreementId, response]() {
                ApiService::instance()->getBusiGroupAgreement(grpId, agreementId, response);
                return response;
            },
            &AddGroupDlg::onGetAgreementFinished);
}

void AddGroupDlg::onGetAgreementFinished(std::unique_ptr<ApiResponse<GroupAgreementBody>> response)
{
    if (!response || response->getUserMap().value(AddGroupDlgLocal::kSeqKey).toULongLong() != m_openSeq)
        return;
    if (!response->isSuccess()) {
        ui.labelAgreementTitle->clear();
        AddGroupDlgLocal::inform(this, QStringLiteral("协议已被删除！"));
        return;
    }
    const GroupAgreement &agreement = response->getBody().grpAgreement;
    SetPlainText(ui.labelAgreementTitle, agreement.title);
    ui.frameAgreementContent->setHtmlFragment(agreement.content);
    ui.stackedWidgetAddgroup->setCurrentIndex(2);
}

bool AddGroupDlg::agreementRowShown() const
{
    return ui.widgetAgreement->isVisibleTo(ui.pageAllianceDetail);
}

void AddGroupDlg::On_ApplyBusinessGroup()
{
    using namespace AddGroupDlgLocal;
    const int agreementId = agreementRowShown() ? m_agreementId : 0;
    const int grpId = m_grpId;
    const int role = m_role;
    const quint64 opening = m_openSeq;
    // The button waits for the answer, so a double click applies once.
    WriteAnswer(this)
            .about([this, opening, open = stillOpen()] { return open() && m_openSeq == opening; })
            .named(QStringLiteral("业务群"), m_groups.value(grpId).grpName)
            .holding(ui.pushButtonapplygroup)
            .send(
                    [grpId, role, agreementId] {
                        if (agreementId > 0) {
                            ApiResponse<void *> accepted;
                            ApiService::instance()->agreeBusiGroupAgreement(grpId, &accepted);
                            // Applying without the agreement the user was shown
                            // would join on terms not accepted: stop here.
                            const WriteVerdict agreement = WriteVerdict::of(accepted);
                            if (agreement.kind() == WriteVerdict::Kind::Refused && agreement.isToBeTold())
                                return WriteVerdict::refused(kAgreementRefused);
                            if (!agreement.isAgreed())
                                return agreement;
                        }
                        ApiResponse<void *> response;
                        ApiService::instance()->ApplyBusinessGroup(grpId, role, &response);
                        return WriteVerdict::of(response);
                    },
                    // The list of own groups shows the pending application,
                    // also when the dialog was closed before the answer.
                    [applied = m_onApplied, dialog = QPointer<AddGroupDlg>(this)] {
                        if (applied)
                            applied();
                        if (dialog)
                            emit dialog->sgApplyBusinessGroup();
                    },
                    [this] {
                        CKXMessageBox::success(this, kTip, QStringLiteral("申请加生意群成功"));
                        ui.stackedWidgetAddgroup->setCurrentIndex(0);
                    });
}

void AddGroupDlg::On_Returntoppage()
{
    ui.stackedWidgetAddgroup->setCurrentIndex(qMax(0, ui.stackedWidgetAddgroup->currentIndex() - 1));
}

void AddGroupDlg::showGroupDetail(int grpId, QString title)
{
    ui.stackedWidgetAddgroup->setCurrentIndex(1);
    ui.widgetgroupin->loadGroupYellowPage(grpId);
    ui.labelStatus->show();
    setTitle(title);
    ui.pushButtonreturn->hide();
    ui.buttonWidget->hide();
    ui.frameAllianceType->hide();
}
