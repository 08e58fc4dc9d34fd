/*
 * Drives a stack of three pages: the search results, one group's details and the agreement text. A
 * search fills m_groups, and a card made from it leads to On_SetGroupDetails(), which resets the
 * per-group state and starts reading that group's agreements; the apply button waits for this
 * read. Back-end calls run in jobs that work on copied ids, and their answers come back to member
 * functions. Two counters, m_searchSeq and m_openSeq, tell whether an answer still belongs to what
 * the user is looking at.
 */
#include "business/organisations/AddGroupDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/api/records/GroupAgreementBody.h"
#include "business/api/records/GroupAgreementsBody.h"
#include "business/organisations/CGroupinfo.h"
#include "business/organisations/GroupYellowPage.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CSanitizedTextView.h"
#include "business/widgets/FlowLayout.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <memory>

namespace AddGroupDlgLocal {

const QString kTip = QStringLiteral("提示");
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
    // 1 is the buyer, 2 the seller; the value is compared with an agreement's type and sent with
    // the application. It must be read here, because the form checks the buyer button before
    // toggled is connected, and checking it again emits nothing.
    m_role = ui.radioButtonBuyer->isChecked() ? 1 : 2;
    // A failed read of the agreements says so where the agreement would be offered.
    m_agreementsFailed = new CReadFailedLine(ui.frameAllianceType);
    // The form's rows are the role at 0, the agreement at 1 and a stretch at 2, so the line goes
    // in at 2, under the agreement and before the stretch.
    if (auto *rows = qobject_cast<QBoxLayout *>(ui.frameAllianceType->layout()))
        rows->insertWidget(rows->indexOf(ui.widgetAgreement) + 1, m_agreementsFailed);
    connect(m_agreementsFailed, &CReadFailedLine::sgRetry, this, &AddGroupDlg::readAgreements);

    connect(ui.pushButtonSearch, &QPushButton::clicked, this, &AddGroupDlg::onSearchAlliances);
    connect(ui.lineEditName, &QLineEdit::returnPressed, this, &AddGroupDlg::onSearchAlliances);
    connect(ui.pushButtonapplygroup, &QPushButton::clicked, this, &AddGroupDlg::On_ApplyBusinessGroup);
    connect(ui.pushButtonreturn, &QPushButton::clicked, this, &AddGroupDlg::On_Returntoppage);
    connect(ui.pushButtonreturn_2, &QPushButton::clicked, this, &AddGroupDlg::On_Returntoppage);
    // A change of role toggles both buttons, so the slot runs twice. It ignores its argument and
    // reads the buyer button, so the last run leaves the right state.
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
    // Counted after the check for an empty keyword, so a blank one does not invalidate a search
    // still out. With two searches numbered 1 and 2, the answer to the first compares 2 with 1 and
    // is dropped.
    const quint64 sequence = ++m_searchSeq;
    // Only the answer to the latest keyword counts (Enter searches while the
    // button waits); a failed search is told over the dialog, not as "not found".
    ReadAnswer::toldOver(this, QStringLiteral("生意群"))
            .about([this, sequence] { return m_searchSeq == sequence; })
            .holding(ui.pushButtonSearch)
            .fetchTo(
                    [keyword]() {
                        // The job captures the keyword by value and not the dialog, which may be
                        // closed while the call runs in the background.
                        auto response = std::make_unique<ApiResponse<BusinessGroupBody>>();
                        ApiService::instance()->AddSearchBusinessGroup(keyword, response.get());
                        return response;
                    },
                    &AddGroupDlg::onSearchFinished);
}

void AddGroupDlg::onSearchFinished(std::unique_ptr<ApiResponse<BusinessGroupBody>> response)
{
    const QList<BusinessGroupInfo> &found = response->getBody().grpInfos;
    // An empty result returns before m_groups is touched, so the cards of the previous search stay
    // usable.
    if (found.isEmpty()) {
        AddGroupDlgLocal::inform(this, QStringLiteral("未找到生意群"));
        return;
    }
    // Keyed by id: a group listed twice keeps its later record and gets one card, and the cards
    // come in ascending id order, not in the order of the answer.
    m_groups.clear();
    for (const BusinessGroupInfo &group : found)
        m_groups.insert(group.id, group);
    CFriendsImpl::instance()->OnSaveBusinessGroup(found);
    refreshGroupCards();
}

void AddGroupDlg::clearGroupCards()
{
    // A layout item does not own its widget, so both are deleted, the widget first because it is
    // reached through the item. The loop ends when takeAt() returns null.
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
    // Each opening starts as buyer. If the seller was checked, this runs onSelRoleClicked() while
    // m_grpId and m_agreements still hold the previous group; hiding the agreement row further
    // down undoes what that may show.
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
    m_agreementsFailed->hide();
    // A group not found by the search offers no agreement to read.
    m_agreementsRead = !m_groups.contains(m_grpId);
    if (m_agreementsRead)
        return;
    // The role is asked for in groups of type 0 only. Elsewhere the buyer set above stands, so the
    // application carries role 1.
    ui.widgetRole->setVisible(m_groups.value(m_grpId).type == 0);
    readAgreements();
}

// 申请 accepts the agreement the group offers first: until its agreements
// are read, the button stays off, so that no application goes out on terms
// the user was not shown.
void AddGroupDlg::readAgreements()
{
    m_agreementsFailed->hide();
    ui.pushButtonapplygroup->setEnabled(false);
    // A retry keeps this number, since the group is the same. Opening another group raises it, so
    // a late answer cannot enable the button or fill in the agreement for the wrong group.
    const quint64 opening = m_openSeq;
    const int grpId = m_grpId;
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // After a failure the button stays off and m_agreementsRead stays
                            // false; the retry link of this line calls readAgreements() again.
                            m_agreementsFailed->showFailure(QStringLiteral("成员协议"), verdict);
                        })
            .about([this, opening] { return m_openSeq == opening; })
            .fetchTo(
                    [grpId]() {
                        auto response = std::make_unique<ApiResponse<GroupAgreementsBody>>();
                        ApiService::instance()->getLatestBusiGroupAgreement(grpId, response.get());
                        return response;
                    },
                    &AddGroupDlg::on_apiGetLatestAgreement_finished);
}

void AddGroupDlg::on_apiGetLatestAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementsBody>> response)
{
    m_agreementsRead = true;
    ui.pushButtonapplygroup->setEnabled(true);
    m_agreements = response->getBody().grpAgreements;
    // Without agreements, m_agreementId stays 0 and the row stays hidden, as the opening left
    // them, and the user can apply with nothing to accept.
    if (m_agreements.isEmpty())
        return;
    const BusinessGroupInfo group = m_groups.value(m_grpId);
    const GroupAgreement &first = m_agreements.first();
    m_agreementId = first.id;
    ui.pushButtonAgreement->setText(QStringLiteral("《%1》").arg(first.title));
    // Type 0 suits either role, another type must equal m_role, and a group of type 1 shows its
    // agreement whatever the role. Example: in a group of type 0 with a first agreement of type 2,
    // a buyer (1) sees no row until the seller is chosen.
    if (group.type == 1 || first.type == 0 || first.type == m_role)
        ui.widgetAgreement->show();
}

void AddGroupDlg::onSelRoleClicked(bool)
{
    m_role = ui.radioButtonBuyer->isChecked() ? 1 : 2;
    bool shown = false;
    // While the agreements are still being read the list is empty and the row stays hidden; when
    // they arrive, the role chosen by then decides.
    if (m_groups.contains(m_grpId) && !m_agreements.isEmpty()) {
        const int firstType = m_agreements.first().type;
        shown = m_groups.value(m_grpId).type != 0 || firstType == 0 || firstType == m_role;
    }
    ui.widgetAgreement->setVisible(shown);
}

void AddGroupDlg::onAgreementDetail()
{
    // Opening another group meanwhile makes this number stale, so a late text does not pull the
    // user over to the agreement page.
    const quint64 opening = m_openSeq;
    const int grpId = m_grpId;
    const int agreementId = m_agreementId;
    // The user asked for it with a click: a failure is told over the dialog.
    ReadAnswer::toldOver(this, QStringLiteral("成员协议"))
            .about([this, opening] { return m_openSeq == opening; })
            .holding(ui.pushButtonAgreement)
            .fetchTo(
                    [grpId, agreementId]() {
                        auto response = std::make_unique<ApiResponse<GroupAgreementBody>>();
                        ApiService::instance()->getBusiGroupAgreement(grpId, agreementId, response.get());
                        return response;
                    },
                    &AddGroupDlg::onGetAgreementFinished);
}

void AddGroupDlg::onGetAgreementFinished(std::unique_ptr<ApiResponse<GroupAgreementBody>> response)
{
    const GroupAgreement &agreement = response->getBody().grpAgreement;
    // Only a read that worked and brought no agreement means it is gone.
    if (agreement.id == 0 && agreement.title.isEmpty() && agreement.content.isEmpty()) {
        ui.labelAgreementTitle->clear();
        AddGroupDlgLocal::inform(this, QStringLiteral("协议已被删除！"));
        return;
    }
    SetPlainText(ui.labelAgreementTitle, agreement.title);
    ui.frameAgreementContent->setHtmlFragment(agreement.content);
    ui.stackedWidgetAddgroup->setCurrentIndex(2);
}

bool AddGroupDlg::agreementRowShown() const
{
    // isVisibleTo() asks whether the row would show if the detail page did. Hiding the row or the
    // frame around it counts; the stack showing another page does not.
    return ui.widgetAgreement->isVisibleTo(ui.pageAllianceDetail);
}

void AddGroupDlg::On_ApplyBusinessGroup()
{
    using namespace AddGroupDlgLocal;
    // The button is off until the agreements are read; an answer that
    // re-enabled it meanwhile (an earlier application's) does not stand in.
    if (!m_agreementsRead) {
        ui.pushButtonapplygroup->setEnabled(false);
        return;
    }
    // 0 makes the job skip the acceptance, so an agreement that was read but does not fit the
    // chosen role is not accepted unseen.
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
                            // A refusal that is to be told gets a text saying that the application
                            // was not sent; any other verdict short of agreement is passed on as
                            // it is. Both end the job before ApplyBusinessGroup().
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
                        // Works on its own copy of the handler, because m_onApplied goes with the
                        // dialog. The QPointer is tested after the handler has run, so a dialog
                        // deleted by then is noticed.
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
    // One page back: 2 leads to 1 and 1 to 0, while qMax() keeps 0 from becoming -1.
    ui.stackedWidgetAddgroup->setCurrentIndex(qMax(0, ui.stackedWidgetAddgroup->currentIndex() - 1));
}

void AddGroupDlg::showGroupDetail(int grpId, QString title)
{
    // Leaves m_grpId, m_groups and the counters alone, as nothing is read for an application here.
    // Hiding the return link, the button row and the type frame leaves page 1 without a way to
    // search or apply.
    ui.stackedWidgetAddgroup->setCurrentIndex(1);
    ui.widgetgroupin->loadGroupYellowPage(grpId);
    ui.labelStatus->show();
    setTitle(title);
    ui.pushButtonreturn->hide();
    ui.buttonWidget->hide();
    ui.frameAllianceType->hide();
}
