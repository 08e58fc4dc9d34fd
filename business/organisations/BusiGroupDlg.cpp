/*
 * Builds the dialog for one group notice as a stack of three pages (invitation, agreement text,
 * announcement) and opens it on the page that its mode selects. In mode 0 the constructor asks the
 * yellow page for the group, its finish signal leads to the read of the agreements, and that reply
 * or a role choice ends in updateOk, which decides whether OK may be pressed. In mode 1 the opener
 * sets the agreement id and calls loadAgreement, whose reply turns OK on. Both reads carry a
 * sequence number, so a reply overtaken by a newer request is dropped. Mode 2 reads nothing and
 * only shows what showAnnouncement receives.
 */
#include "business/organisations/BusiGroupDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/BusiGroupAd.h"
#include "business/api/records/GroupAgreementBody.h"
#include "business/api/records/GroupAgreementsBody.h"
#include "business/organisations/GroupYellowPage.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CSanitizedTextView.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace BusiGroupDlgLocal {

// Label of OK for a notice that was already accepted; updateOk and the mode 1 reply keep the
// button off in that case.
const QString kAgreed = QStringLiteral("已同意");

const char kOkStyle[] = "QPushButton{color:white;font:14px;background:#29a1f7;border:0px;border-radius:2px;}"
                        "QPushButton:hover{background:#4ab0fb;}"
                        "QPushButton:pressed{background:#2087d3;}"
                        "QPushButton:disabled{background:#c9d0d5;}";
const char kLinkStyle[] = "QPushButton{font:14px \"微软雅黑\";border:0px;color:#20a0ff;}"
                          "QPushButton:hover{text-decoration:underline;}";
// The indicator is shrunk to nothing, so the radio buttons look like bordered push buttons. The
// checked state differs from the plain one by colour alone, and without that rule the user could
// not see which role is chosen.
const char kRoleStyle[] = "QRadioButton::indicator{width:0px;height:0px;}"
                          "QRadioButton{padding:5px 10px;font:14px;color:#999999;border:1px solid #999999;"
                          "border-radius:3px;background:transparent;}"
                          "QRadioButton:hover,QRadioButton:checked{color:#20a0ff;border:1px solid #20a0ff;}";
const char kTextStyle[] = "QLabel{font:14px \"微软雅黑\";color:#282828;}";

// The style is read as UTF-8 because kTextStyle contains a Chinese font name, which fromLatin1
// would garble. The parent owns the label.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const char *style)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromUtf8(style));
    return label;
}

// A push button drawn as a text link. Its style also names a Chinese font, hence fromUtf8 here as
// well.
QPushButton *makeLink(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromUtf8(kLinkStyle));
    return button;
}

QLabel *makeTitle(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // font() gives a read-only reference, so the change is made on a copy and handed back with
    // setFont.
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace BusiGroupDlgLocal

// The order matters: buildForm creates the widgets, which are null until then, next the signals
// are connected, and only then does the mode's page start loading.
BusiGroupDlg::BusiGroupDlg(PushMessage message, int mode, bool handled, QWidget *parent)
    : CTRVDialogTemplate(parent), m_message(std::move(message)), m_mode(mode), m_handled(handled)
{
    buildForm(getParent());
    // Both rows stay hidden until the server's answers show that the group has roles or an
    // agreement to offer.
    widgetRole->hide();
    widgetAgreement->hide();

    connect(radioButtonBuyer, &QRadioButton::toggled, this, &BusiGroupDlg::OnSelRoleClicked);
    connect(radioButtonSeller, &QRadioButton::toggled, this, &BusiGroupDlg::OnSelRoleClicked);
    connect(pushButtonAgreement, &QPushButton::clicked, this, &BusiGroupDlg::OnPushButtonAgreementClicked);
    connect(pushButtonBack, &QPushButton::clicked, this, &BusiGroupDlg::OnPushButtonBackClicked);
    // Connected before getGroupYellowPage is called below, so the finish signal cannot be missed
    // even if it came during that call.
    connect(widgetGroupYP, &GroupYellowPage::sgInitFinish, this, &BusiGroupDlg::OnYellowPageInited);
    connect(pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);

    setTitle(m_message.title);
    // A notice titled "钢材" turns the link into "《钢材成员协议》", replacing the general text set in
    // buildForm.
    pushButtonAgreement->setText(QStringLiteral("《%1成员协议》").arg(m_message.title));
    // The mode is also the index of the page in the stack, so the order in which buildForm adds
    // the pages must match these cases.
    switch (m_mode) {
    case 0:
        stackedWidget->setCurrentIndex(0);
        // Off from the start, because updateOk first runs when the yellow page has finished.
        pushButtonOk->setEnabled(false);
        if (m_handled)
            pushButtonOk->setText(BusiGroupDlgLocal::kAgreed);
        // With title "A" and organName "B" the line reads "A-B 邀请你加入该群"; a missing organName
        // leaves that part empty.
        SetPlainText(labelTitle, m_message.title + QStringLiteral("-")
                                 + m_message.params.value(QStringLiteral("organName")).toString()
                                 + QStringLiteral(" 邀请你加入该群"));
        widgetGroupYP->getGroupYellowPage(groupId());
        break;
    case 1:
        stackedWidget->setCurrentIndex(1);
        // An agreement opened on its own has no invitation page behind it to go back to.
        pushButtonBack->hide();
        // OK accepts the agreement: it waits until its text is on screen.
        pushButtonOk->setEnabled(false);
        if (m_handled)
            pushButtonOk->setText(BusiGroupDlgLocal::kAgreed);
        break;
    case 2:
        ShowMaxButton(true);
        stackedWidget->setCurrentIndex(2);
        // OK only closes the window here, yet it is still connected to accept(), so exec() returns
        // Accepted for an announcement too.
        pushButtonOk->setText(QStringLiteral("关闭"));
        break;
    default:
        break;
    }
}

BusiGroupDlg::~BusiGroupDlg() = default;

// Creates the widgets and adds the pages in the order the rest of the class relies on: page1 is
// index 0, page2 index 1 and page3 index 2. The separator and the OK button lie outside the stack
// and are thus shared by all three pages, which is why OnPushButtonAgreementClicked has to hide
// them itself.
void BusiGroupDlg::buildForm(QWidget *root)
{
    root->setObjectName(QStringLiteral("BusiGroupDlg"));
    root->resize(600, 550);
    auto *grid = new QGridLayout(root);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    stackedWidget = new QStackedWidget(root);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    grid->addWidget(stackedWidget, 0, 0);
    line = new QFrame(root);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(2);
    line->setStyleSheet(QStringLiteral("border-top: 1px solid rgb(215, 215, 215);"));
    grid->addWidget(line, 1, 0);
    auto *okRow = new QHBoxLayout;
    okRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    okRow->addStretch();
    pushButtonOk = new QPushButton(QStringLiteral("同意"), root);
    pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    pushButtonOk->setMinimumWidth(70);
    pushButtonOk->setFixedHeight(30);
    pushButtonOk->setCursor(Qt::PointingHandCursor);
    pushButtonOk->setStyleSheet(QString::fromLatin1(BusiGroupDlgLocal::kOkStyle));
    okRow->addWidget(pushButtonOk);
    // The row was created without a parent; addLayout puts it under the grid, which then owns it.
    grid->addLayout(okRow, 2, 0);

    // The pages are created without a parent too, and stackedWidget takes them over in addWidget.
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("page1"));
    auto *pageGrid = new QGridLayout(page1);
    pageGrid->setObjectName(QStringLiteral("gridLayout_2"));
    pageGrid->setHorizontalSpacing(0);
    pageGrid->setVerticalSpacing(6);
    labelTitle = BusiGroupDlgLocal::makeLabel(page1, "labelTitle", QString(), BusiGroupDlgLocal::kTextStyle);
    labelTitle->setMaximumHeight(20);
    pageGrid->addWidget(labelTitle, 0, 0, 1, 2);
    widgetGroupYP = new GroupYellowPage(page1);
    widgetGroupYP->setObjectName(QStringLiteral("widgetGroupYP"));
    pageGrid->addWidget(widgetGroupYP, 1, 0, 1, 2);
    widgetRole = new QWidget(page1);
    widgetRole->setObjectName(QStringLiteral("widgetRole"));
    widgetRole->setFixedHeight(30);
    auto *roleRow = new QHBoxLayout(widgetRole);
    roleRow->setContentsMargins(0, 0, 0, 0);
    roleRow->addWidget(BusiGroupDlgLocal::makeLabel(widgetRole, "label2", QStringLiteral("请选择您在该生意群的角色："),
                                 "QLabel{font:14px;color:#282828;}"));
    radioButtonBuyer = new QRadioButton(QStringLiteral("买家成员"), widgetRole);
    radioButtonBuyer->setObjectName(QStringLiteral("radioButtonBuyer"));
    radioButtonBuyer->setStyleSheet(QString::fromLatin1(BusiGroupDlgLocal::kRoleStyle));
    roleRow->addWidget(radioButtonBuyer);
    radioButtonSeller = new QRadioButton(QStringLiteral("卖家成员"), widgetRole);
    radioButtonSeller->setObjectName(QStringLiteral("radioButtonSeller"));
    radioButtonSeller->setStyleSheet(QString::fromLatin1(BusiGroupDlgLocal::kRoleStyle));
    roleRow->addWidget(radioButtonSeller);
    roleRow->addStretch();
    pageGrid->addWidget(widgetRole, 2, 0, 1, 2);
    widgetAgreement = new QWidget(page1);
    widgetAgreement->setObjectName(QStringLiteral("widgetAgreement"));
    widgetAgreement->setFixedHeight(30);
    auto *agreementRow = new QHBoxLayout(widgetAgreement);
    agreementRow->setContentsMargins(0, 0, 0, 0);
    agreementRow->addSpacing(120);
    agreementRow->addWidget(BusiGroupDlgLocal::makeLabel(widgetAgreement, "label3", QStringLiteral("点击下面的按钮即视为您同意"),
                                      "QLabel{font:14px;color:#999999;}"));
    pushButtonAgreement = BusiGroupDlgLocal::makeLink(widgetAgreement, "pushButtonAgreement", QStringLiteral("《成员协议》"));
    agreementRow->addWidget(pushButtonAgreement);
    agreementRow->addSpacing(190);
    pageGrid->addWidget(widgetAgreement, 3, 1);
    m_agreementsFailed = new CReadFailedLine(page1);
    pageGrid->addWidget(m_agreementsFailed, 4, 0, 1, 2);
    // The retry link starts the same read as OnYellowPageInited does, with a new sequence number.
    connect(m_agreementsFailed, &CReadFailedLine::sgRetry, this, &BusiGroupDlg::readAgreements);
    stackedWidget->addWidget(page1);

    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page2"));
    auto *agreementGrid = new QGridLayout(page2);
    agreementGrid->setObjectName(QStringLiteral("gridLayout_3"));
    agreementGrid->setContentsMargins(0, 0, 0, 0);
    agreementGrid->setHorizontalSpacing(0);
    agreementGrid->setVerticalSpacing(5);
    pushButtonBack = BusiGroupDlgLocal::makeLink(page2, "pushButtonBack", QStringLiteral("<返回上一级"));
    pushButtonBack->setMaximumWidth(80);
    agreementGrid->addWidget(pushButtonBack, 0, 0);
    auto *agreementFrame = new QFrame(page2);
    agreementFrame->setObjectName(QStringLiteral("frameAgreement"));
    // The leading dot limits the rule to plain QFrame objects. Without it the white background
    // would also reach subclasses such as the QLabel inside.
    agreementFrame->setStyleSheet(QStringLiteral(".QFrame{background:#ffffff;}"));
    auto *agreementColumn = new QVBoxLayout(agreementFrame);
    labelAgreementTitle = BusiGroupDlgLocal::makeTitle(agreementFrame, "labelAgreementTitle");
    labelAgreementTitle->setMaximumHeight(30);
    agreementColumn->addWidget(labelAgreementTitle);
    frameAgreementContent = new CSanitizedTextView(agreementFrame);
    frameAgreementContent->setObjectName(QStringLiteral("frameAgreementContent"));
    agreementColumn->addWidget(frameAgreementContent);
    m_agreementFailed = new CReadFailedLine(agreementFrame);
    agreementColumn->addWidget(m_agreementFailed);
    connect(m_agreementFailed, &CReadFailedLine::sgRetry, this, &BusiGroupDlg::loadAgreement);
    agreementGrid->addWidget(agreementFrame, 1, 0, 1, 2);
    stackedWidget->addWidget(page2);

    auto *page3 = new QWidget;
    page3->setObjectName(QStringLiteral("page3"));
    auto *announcementGrid = new QGridLayout(page3);
    announcementGrid->setObjectName(QStringLiteral("gridLayout_4"));
    announcementGrid->setSpacing(0);
    announcementGrid->setContentsMargins(0, 0, 0, 0);
    auto *announcementFrame = new QFrame(page3);
    announcementFrame->setObjectName(QStringLiteral("frameAnnouncement"));
    auto *announcementColumn = new QVBoxLayout(announcementFrame);
    labelAnnouncementTitle = BusiGroupDlgLocal::makeTitle(announcementFrame, "labelAnnouncementTitle");
    // A long title may wrap, but the label grows only from 30 to 60 pixels, so that the text below
    // keeps its room.
    labelAnnouncementTitle->setWordWrap(true);
    labelAnnouncementTitle->setMinimumHeight(30);
    labelAnnouncementTitle->setMaximumHeight(60);
    announcementColumn->addWidget(labelAnnouncementTitle);
    frameAnnouncementContent = new CSanitizedTextView(announcementFrame);
    frameAnnouncementContent->setObjectName(QStringLiteral("frameAnnouncementContent"));
    frameAnnouncementContent->setMinimumHeight(400);
    announcementColumn->addWidget(frameAnnouncementContent);
    announcementGrid->addWidget(announcementFrame, 0, 0);
    stackedWidget->addWidget(page3);
}

// Yields 0 when the notice has no "grpId".
int BusiGroupDlg::groupId() const
{
    return m_message.params.value(QStringLiteral("grpId")).toInt();
}

// Second step of mode 0. The group's data is stored before the agreements are requested, because
// their reply handler and updateOk both look at m_groupInfo.type. Type 0 is the kind of group in
// which the user must pick a role.
void BusiGroupDlg::OnYellowPageInited()
{
    m_groupInfo = widgetGroupYP->getGroupInfo();
    m_groupShown = true;
    if (m_groupInfo.type == 0)
        widgetRole->show();
    readAgreements();
}

// OK accepts the agreement the invitation offers: it is off until the
// agreements are read, and stays off when they could not be, so that no
// join goes out on terms the user was not shown.
void BusiGroupDlg::readAgreements()
{
    m_agreementsRead = false;
    // Called right after the flag is cleared, so that a repeated read turns OK off again until its
    // answer is in.
    updateOk();
    m_agreementsFailed->hide();
    const int grpId = groupId();
    // Each read takes the next number and its reply counts only while that number is the latest.
    // If a retry raises it from 1 to 2, the reply to read 1 finds 2 and is ignored.
    const quint64 sequence = ++m_agreementsSeq;
    ReadAnswer::inPlace(this, m_agreementsFailed->shows(QStringLiteral("成员协议")))
            .about([this, sequence] { return m_agreementsSeq == sequence; })
            .fetchTo(
                    [grpId]() {
                        // This part runs in the background, so it works on the copied grpId and
                        // its own response object and does not touch the dialog.
                        auto response = std::make_unique<ApiResponse<GroupAgreementsBody>>();
                        ApiService::instance()->getLatestBusiGroupAgreement(grpId, response.get());
                        return response;
                    },
                    &BusiGroupDlg::on_apiGetLatestBusiGroupAgreement_finished);
}

void BusiGroupDlg::on_apiGetLatestBusiGroupAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementsBody>> response)
{
    m_agreements = response->getBody().grpAgreements;
    m_agreementsRead = true;
    // A type 1 group has no role to choose, so its first agreement applies at once. With an empty
    // list the row stays hidden and m_agreementId keeps its value, but OK may still come on, since
    // the read itself succeeded.
    if (m_groupInfo.type == 1 && !m_agreements.isEmpty()) {
        widgetAgreement->show();
        m_agreementId = m_agreements.first().id;
    }
    updateOk();
}

// The one place that decides about OK on the invitation page; call it after changing any of the
// values it tests. Other modes are left alone, because there the constructor and the agreement
// reply set the button. For a type 0 group with everything read, m_role 0 keeps OK off, and
// choosing the seller (2) turns it on.
void BusiGroupDlg::updateOk()
{
    if (m_mode != 0)
        return;
    // A group with roles waits for one to be chosen.
    const bool chosen = m_groupInfo.type != 0 || m_role != 0;
    pushButtonOk->setEnabled(!m_handled && m_groupShown && m_agreementsRead && chosen);
}

void BusiGroupDlg::OnSelRoleClicked(bool)
{
    // The argument is ignored: a switch makes both buttons emit toggled, one with false and one
    // with true, so the role is read from the buttons themselves. Any state other than a checked
    // buyer counts as seller.
    m_role = radioButtonBuyer->isChecked() ? 1 : 2;
    bool found = false;
    for (const GroupAgreement &agreement : qAsConst(m_agreements)) {
        // Agreement types use the same numbers as the roles. With agreements of types 1 and 2, the
        // seller's role 2 skips the first and takes the id of the second. If several match, the
        // first wins.
        if (agreement.type == m_role) {
            m_agreementId = agreement.id;
            found = true;
            break;
        }
    }
    widgetAgreement->setVisible(found);
    updateOk();
}

bool BusiGroupDlg::agreementRowShown() const
{
    // isVisible() would be false once the dialog is closed or another page is in front.
    // isVisibleTo() only asks whether the row would show if the invitation page did, so the answer
    // outlives exec().
    return widgetAgreement->isVisibleTo(stackedWidget->widget(0));
}

void BusiGroupDlg::OnPushButtonAgreementClicked()
{
    stackedWidget->setCurrentIndex(1);
    // OK belongs to the invitation page, so in mode 0 it cannot be pressed while the agreement is
    // open; OnPushButtonBackClicked brings both widgets back.
    line->hide();
    pushButtonOk->hide();
    loadAgreement();
}

// Only the view changes: the role, the agreement id and the enabled state of OK stay as they were.
void BusiGroupDlg::OnPushButtonBackClicked()
{
    stackedWidget->setCurrentIndex(0);
    line->show();
    pushButtonOk->show();
}

// The opener accepts the invitation's agreement, when one was shown, before
// it joins, in one job, so that a refused agreement stops the join.
void BusiGroupDlg::OnPushButtonOkClicked()
{
    accept();
}

// Reads the text of m_agreementId, which must be set first: by setAgreementId in mode 1, by the
// role or the group's agreement in mode 0. It also serves the retry link. Its sequence number is
// separate from that of readAgreements, so neither read cancels the other.
void BusiGroupDlg::loadAgreement()
{
    const quint64 sequence = ++m_agreementSeq;
    const int grpId = groupId();
    const int agreementId = m_agreementId;
    m_agreementFailed->hide();
    // Only the agreement asked for last is shown (the role may have changed);
    // one that could not be read says so where its text would be.
    ReadAnswer::inPlace(this, m_agreementFailed->shows(QStringLiteral("成员协议")))
            .about([this, sequence] { return m_agreementSeq == sequence; })
            .fetchTo(
                    [grpId, agreementId]() {
                        auto response = std::make_unique<ApiResponse<GroupAgreementBody>>();
                        ApiService::instance()->getBusiGroupAgreement(grpId, agreementId, response.get());
                        return response;
                    },
                    &BusiGroupDlg::on_apiGetBusiGroupAgreement_finished);
}

void BusiGroupDlg::on_apiGetBusiGroupAgreement_finished(std::unique_ptr<ApiResponse<GroupAgreementBody>> response)
{
    // A reference into the response, valid only until the response is destroyed at the end of this
    // method.
    const GroupAgreement &agreement = response->getBody().grpAgreement;
    // Only a read that worked and brought no agreement means it is gone.
    if (agreement.id == 0 && agreement.title.isEmpty() && agreement.content.isEmpty()) {
        // In mode 0 OK stays off after this until updateOk runs again, for example after a change
        // of role.
        pushButtonOk->setEnabled(false);
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("协议已被删除！"), CKXMessageBox::Ok,
                                   CKXMessageBox::NoButton, true);
        return;
    }
    SetPlainText(labelAgreementTitle, agreement.title);
    frameAgreementContent->setHtmlFragment(agreement.content);
    // Only now is the text on screen, so mode 1 may offer OK, unless the notice was already
    // accepted. In mode 0 that decision stays with updateOk.
    if (m_mode == 1)
        pushButtonOk->setEnabled(!m_handled);
}

// Fills the page of mode 2 without any request. The texts are set directly, so it can be called
// before exec().
void BusiGroupDlg::showAnnouncement(const BusiGroupAd &announcement)
{
    SetPlainText(labelAnnouncementTitle, announcement.title);
    frameAnnouncementContent->setHtmlFragment(announcement.content);
}
