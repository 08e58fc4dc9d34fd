/*
 * Runs the page of one partner organisation: it loads the profile, fills the title card and tabs
 * from it, and sends the friend actions. loadOrganInfo notes the ids and starts the request; a
 * good reply goes through onApiGetOrganInfoFinished to showOrganInfo, a failure to showLoadError.
 * m_organId is the organisation asked for last, while m_organInfo is the record received last, so
 * the two can differ while a load is running. Callbacks that finish later therefore work with ids
 * captured when the action began. The move and label actions also need the choosers given to
 * installDialogs.
 */
#include "business/organisations/COrganizationPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/contacts/CMotFriendPageDataBaseWnd.h"
#include "business/contacts/IContactsWindows.h"
#include "business/contacts/KXOrganChat.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/SessionOperations.h"
#include "business/organisations/KXOrganSheet.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CPromptDialog.h"
#include "business/widgets/CStyleSheetTabWidget.h"
#include "business/widgets/FlowLayout.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"
#include "ui/KXUiUtils.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace COrganizationPageLocal {

const QString kTip = QStringLiteral("提示");
// How a failure told once the page moved on names the organisation.
const QString kOrganKind = QStringLiteral("企业");

// One set shared by all pages. As a local static it is built on first use, so it is ready however
// early installDialogs is called; until then its functions are empty and callers must test them
// before a call.
COrganizationPage::Dialogs &installedDialogs()
{
    static COrganizationPage::Dialogs dialogs;
    return dialogs;
}

// Only an explicit Yes counts; any other result of the box is taken as a refusal.
bool confirmed(QWidget *parent, const QString &title, const QString &text)
{
    return CKXMessageBox::question(parent, title, text, CKXMessageBox::Yes | CKXMessageBox::Cancel,
                                   CKXMessageBox::NoButton, true, false, nullptr)
        == CKXMessageBox::Yes;
}

} // namespace COrganizationPageLocal

void COrganizationPage::installDialogs(const Dialogs &dialogs)
{
    COrganizationPageLocal::installedDialogs() = dialogs;
}

COrganizationPage::COrganizationPage(int kind, QWidget *parent) : CWidgetBase(parent)
{
    m_form.setupUi(this);
    // setupUi has to run first, because it creates customerPage, the parent of this grid, and the
    // layout the grid is added to.
    m_staff = new CMotFriendPageDataBaseWnd(m_form.customerPage);
    m_staff->setShowStatus(true);
    connect(m_staff, &CMotFriendPageDataBaseWnd::sgItemNotify, this, &COrganizationPage::onSendMsg);
    m_form.verticalLayoutCustomer->addWidget(m_staff);
    m_form.verticalLayoutCustomer->setContentsMargins(0, 10, 0, 0);
    initPage();
    m_kind = kind;
    m_form.labelDetailVal->setFixedWidth(420);
}

COrganizationPage::~COrganizationPage() = default;

void COrganizationPage::initPage()
{
    m_form.customerPage->setWithoutDataKind(3);
    // The form adds its tabs as staff 0, yellow page 1, trade records 2, chat records 3, documents
    // 4 and shop 5. Removing from the highest index down keeps the remaining indexes valid, and
    // leaves the yellow page at 0 and the trade records at 1. Removing a tab does not delete its
    // page, so the widgets on it can still be filled.
    for (int index : {5, 4, 3, 0})
        m_form.tabWidget->removeTab(index);
    m_form.labelTitleIcon->setFixedSize(46, 46);
    m_form.labelTitleIcon->setAvatar(0, {QStringLiteral(":/Resources/organization_bigdefaultavater.png")});
    m_form.labelTitleIcon->setAvatarSize(46, 3);
    m_form.labelSelection->hide();
    m_form.pushButtonAdd->hide();
    m_form.pushButtonChat->setToolTip(QStringLiteral("发消息"));
    initTabs();
    m_labelLayout = new FlowLayout(m_form.frameLabel, 0, 5, 5);

    // The label shares the vertical layout with the title card and the tab area. With those two
    // hidden by showLoadError, its stretch of 1 lets it take the space they leave.
    m_error = new QLabel(m_form.framemain);
    m_error->setObjectName(QStringLiteral("labelLoadError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QString::fromLatin1(KXOrganSheet::kCaptionStyle));
    m_error->hide();
    m_form.verticalLayout_2->addWidget(m_error, 1);
}

bool COrganizationPage::mayManage()
{
    // Either condition is enough: a main account, or a position that reads as 1. Text that is not
    // a number converts to 0 and so grants nothing.
    return DataContext::getMyself().isMain != 0 || DataContext::getLoginResp().organEmployee.position.toInt() == 1;
}

void COrganizationPage::loadOrganInfo(int groupId, int organId)
{
    m_photos->clear();
    // Must be set before the request starts, because the check passed to loadProfile compares
    // against it. If 5 is asked for and then 8, the reply for 5 finds "8" here and fails the
    // check.
    m_organId = QString::number(organId);
    m_groupId = groupId;
    // A reply for an organisation the window has left is neither shown nor told.
    const QString organ = m_organId;
    KXOrganSheet::loadProfile(
            organ, this, &COrganizationPage::onApiGetOrganInfoFinished, [this, organ] { return m_organId == organ; },
            [this](const QString &text) { showLoadError(text); });
}

void COrganizationPage::onApiGetOrganInfoFinished(std::unique_ptr<ApiResponse<OrganFullInfoBody>> reply)
{
    m_organInfo = reply->getBody();
    CFriendsImpl::instance()->OnSaveOrganize(m_organInfo);
    showOrganInfo(m_organInfo);
}

// Neither the card nor the tabs of an earlier organisation may pass for
// this one's; the back button stays.
void COrganizationPage::showLoadError(const QString &text)
{
    // showOrganInfo reverses these steps when a later load succeeds. m_organInfo and m_loaded are
    // left as they were, so after a failure they do not describe the organisation that was asked
    // for.
    m_form.frameTitle->hide();
    m_form.frameTabWidget->hide();
    SetPlainText(m_error, text); // may carry the server's message
    m_error->show();
}

void COrganizationPage::showOrganInfo(const OrganFullInfoBody &record)
{
    m_error->hide();
    m_form.frameTitle->show();
    m_form.frameTabWidget->show();
    // Index 0 is the yellow page here, since initPage took the staff tab out.
    m_form.tabWidget->setCurrentIndex(0);
    // The update methods below read the member, not the parameter, so it has to be stored before
    // they run. Coming from the reply handler, record already is m_organInfo.
    m_organInfo = record;
    const bool friendOrgan = record.isOrganFriends == 1;
    const bool manage = mayManage();
    // Delete and move show for a friend, add for an organisation that is not one yet, so add never
    // appears beside the other two. Without the right to manage, all three are hidden.
    m_form.pushButtonDel->setVisible(friendOrgan && manage);
    m_form.pushButtonMove->setVisible(friendOrgan && manage);
    m_form.pushButtonAdd->setVisible(!friendOrgan && manage);
    m_form.pushButtonChat->show();
    m_form.labelIdentification->setVisible(record.organ.isCertified == 2);

    m_photos->load(record.organ.organPhotoList);
    updateTitle();
    updateYellowPage();
    loadHistoryOrderPage();
    initChatRecordFilters();
    loadDocumentPage();
    loadShopPage();
    // Mode 0 gives the tab the company title; any other mode gives it the personal one.
    m_form.tabWidget->setTabText(0, record.organ.mode == 0 ? QStringLiteral("企业黄页") : QStringLiteral("个人信息"));
    m_loaded = true;
}

void COrganizationPage::updateTitle()
{
    updateLabels();
    SetPlainText(m_form.labelTitleNick, m_organInfo.organ.organName);
    const QString id = QString::number(m_organInfo.organ.id);
    if (contextService()->GetOrg(id))
        m_form.labelTitleIcon->setAvatar(2, {id});
}

void COrganizationPage::updateLabels()
{
    // The list holds the edit control as well as the labels, so m_labelEditor would dangle after
    // this unless it were cleared too.
    qDeleteAll(m_labelWidgets);
    m_labelWidgets.clear();
    m_labelEditor = nullptr;
    int width = 0;
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    // The style sheet draws the labels at 12 pixels, so the text is measured with a font of that
    // pixel size; the fixed width below depends on it.
    const QFontMetrics metrics(font);
    for (const FriendsLabel &entry : qAsConst(m_organInfo.friendsLabel)) {
        auto *label = new QLabel(entry.labelName, m_form.frameLabel);
        label->setStyleSheet(QStringLiteral("QLabel{background-color:#ecf6ff;border:1px solid #cbe5ff;font:12px;"
                                            "color:#20aaff;border-radius:2px;alignment:aligncenter}"));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(metrics.horizontalAdvance(entry.labelName) + 10, 20);
        m_labelLayout->addWidget(label);
        m_labelWidgets.append(label);
        // The 5 is the gap the flow layout was created with, so width approximates the length of
        // all labels placed in a single row.
        width += label->width() + 5;
    }
    // Narrower than mayManage: a position of 1 allows the friend actions but does not bring up the
    // label editor.
    if (DataContext::getMyself().isMain != 0) {
        // With no labels yet, a captioned check box serves as the add button; once there are some,
        // a small icon button follows them. Both lead to onModifyLabelClicked.
        if (m_organInfo.friendsLabel.isEmpty()) {
            auto *add = new QCheckBox(QStringLiteral("新增标签"), m_form.frameLabel);
            add->setFixedSize(80, 20);
            add->setStyleSheet(QStringLiteral(
                    "QCheckBox{border:0px;spacing:3px;font:14px;color:#20a0ff;background:transparent;}"
                    "QCheckBox:hover{font:12px;color:#6cc0ff;}"
                    "QCheckBox::indicator{width:18px;height:18px;"
                    "image:url(:/Resources/friendpage/operator/add1.png);}"
                    "QCheckBox::indicator:hover{image:url(:/Resources/friendpage/operator/add2.png);}"));
            connect(add, &QCheckBox::clicked, this, &COrganizationPage::onModifyLabelClicked);
            m_labelEditor = add;
        } else {
            auto *edit = new QPushButton(m_form.frameLabel);
            edit->setFixedSize(18, 18);
            edit->setCursor(Qt::PointingHandCursor);
            edit->setToolTip(QStringLiteral("编辑"));
            edit->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/Resources/friendpage/editLabel.png);}"));
            connect(edit, &QPushButton::clicked, this, &COrganizationPage::onModifyLabelClicked);
            m_labelEditor = edit;
        }
        m_labelLayout->addWidget(m_labelEditor);
        // Joining the list makes the next updateLabels delete this control along with the labels.
        m_labelWidgets.append(m_labelEditor);
        width += m_labelEditor->width() + 5;
    }
    // Estimates the rows at 460 pixels each and gives every row 25: 20 for a label and 5 for the
    // gap. A width of 300 gives 0 + 1 rows and 25 pixels, 500 gives 1 + 1 rows and 50. The fixed
    // height also replaces the maximum of 30 set by the form.
    m_form.frameLabel->setFixedHeight((width / 460 + 1) * 25);
}

void COrganizationPage::on_pushButtonChat_clicked()
{
    // The page may show another organisation by now: no chat with the old one.
    const QString organ = m_organId;
    KXOrganChat::lookUp(organ.toInt(), this, &COrganizationPage::onGetMemberChatUserFinished,
                        [this, organ] { return m_organId == organ; });
}

void COrganizationPage::onGetMemberChatUserFinished(std::unique_ptr<ApiResponse<OrganMemberBody>> reply)
{
    KXOrganChat::openWithFirstMember(std::move(reply), this);
}

// The staff grid's cards carry the user id they show as "itemId".
void COrganizationPage::onSendMsg(int, QWidget *item)
{
    // A null item or one without the property yields an empty id, which ends the slot here, as
    // does a user the context does not know.
    const QString userId = item ? item->property("itemId").toString() : QString();
    if (userId.isEmpty() || !contextService()->GetUser(userId))
        return;
    openUserChat(userId, DataContext::getMyself().buID, QString(), true);
}

// Each action's button is off while its request is on its way, so a double
// click sends once; the answer is applied to the organisation it was about,
// whichever the page shows by then. A refusal or no answer is told by the
// action itself: the chooser it came from is hidden by then.
void COrganizationPage::on_pushButtonAdd_clicked()
{
    // Taken at the click, so the request goes to this organisation even if the page has moved on
    // by the time a group is chosen.
    const int organId = m_organId.toInt();
    IContactsWindows::current()->chooseFriendGroupThen(this, [this, organId](int relation,
                                                                           const std::function<void()> &done) {
        // The chooser has heard the reply's hints by now, whatever the answer.
        // Whether to offer pinning the request is the answer's.
        WriteAnswer(this)
                .named(COrganizationPageLocal::kOrganKind, m_organInfo.organ.organName)
                .holding(m_form.pushButtonAdd)
                .revert(done)
                .readsValue(WriteAnswer::Reads::View)
                .post<int>(
                        [organId, relation](ApiResponse<int> *reply) {
                            ApiService::instance()->sendFriendRequest(organId, relation, 0, reply);
                        },
                        [done](int) { done(); },
                        [this, organId](int isDialog) { onFriendRequestSent(organId, isDialog); });
    });
}

void COrganizationPage::onFriendRequestSent(int organId, int isDialog)
{
    KXOrganize *organ = contextService()->GetOrg(QString::number(organId));
    // Pinning is offered only for an answer of 1 and an organisation the context knows. In every
    // case the message that the request was sent follows.
    if (isDialog == 1 && organ) {
        KXModalDialog<CPromptDialog> prompt(new CPromptDialog(organ->getName(), 0, this));
        if (prompt.exec() == QDialog::Accepted) {
            // Pinning changes nothing shown here; only a failure is told.
            WriteAnswer(this).named(COrganizationPageLocal::kOrganKind, organ->getName()).post<void *>(
                    [organId](ApiResponse<void *> *stick) {
                        ApiService::instance()->setApplyFriendStick(organId, 1, stick);
                    },
                    [](void *const &) {});
        }
    }
    CKXMessageBox::information(this, COrganizationPageLocal::kTip, QStringLiteral("您的好友申请已发送，请等待对方回应"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

void COrganizationPage::on_pushButtonDel_clicked()
{
    const QString title = QStringLiteral("删除好友");
    if (!COrganizationPageLocal::confirmed(this, title, QStringLiteral("确定删除该好友, 且以后不再接收该好友的消息。")))
        return;
    const int organId = m_organInfo.organ.id;
    WriteAnswer(this)
            .named(COrganizationPageLocal::kOrganKind, m_organInfo.organ.organName)
            .holding(m_form.pushButtonDel)
            .post<void *>(
                    [organId](ApiResponse<void *> *reply) { ApiService::instance()->removeFriend(organId, reply); },
                    [this, title](void *const &) {
                        // Emitted ahead of the message box, so that the group list need not wait
                        // for the user to close it.
                        emit sgUpdateGroupMember();
                        CKXMessageBox::warning(this, title, QStringLiteral("已删除该机构好友"), CKXMessageBox::Ok,
                                               CKXMessageBox::NoButton, true);
                    });
}

void COrganizationPage::on_pushButtonMove_clicked()
{
    if (!COrganizationPageLocal::confirmed(this, QStringLiteral("移动至分组"),
                                           QStringLiteral("移动分组将会清空该好友的所有标签，是否继续？")))
        return;
    const auto &chooser = COrganizationPageLocal::installedDialogs().moveGroup;
    // Calling an empty std::function would throw, so without an installed chooser the move ends
    // here.
    if (!chooser)
        return;
    const int organId = m_organId.toInt();
    const int groupId = m_groupId;
    chooser(this, groupId, [this, organId, groupId](int newGroupId, const std::function<void()> &done) {
        // Zero stands for no new group: nothing is sent, but done still has to run, because the
        // chooser stays until it does.
        if (newGroupId == 0) {
            done();
            return;
        }
        // The group list is reloaded whatever the answer says; the chooser
        // has heard the reply's hints by then.
        WriteAnswer(this)
                .named(COrganizationPageLocal::kOrganKind, m_organInfo.organ.organName)
                .holding(m_form.pushButtonMove)
                .revert(done)
                .failed([this](const WriteVerdict &) { emit sgUpdateGroupMember(); })
                .post<void *>(
                        [organId, groupId, newGroupId](ApiResponse<void *> *reply) {
                            ApiService::instance()->moveFriendGroup(organId, groupId, newGroupId, reply);
                        },
                        [done](void *const &) { done(); },
                        [this](void *const &) { emit sgUpdateGroupMember(); });
    });
}

void COrganizationPage::onModifyLabelClicked()
{
    const auto &editor = COrganizationPageLocal::installedDialogs().editTags;
    if (!editor)
        return;
    const int groupId = m_groupId;
    const int organId = m_organId.toInt();
    editor(this, groupId, organId, [this] { emit sgJumpTagPage(); },
           [page = QPointer<COrganizationPage>(this), groupId, organId] {
               // The editor may report after this page was destroyed or turned to another
               // organisation. The QPointer covers the first case, the comparison the second: tags
               // saved for 5 while the page shows 8 reload nothing. A reload is needed because the
               // labels come with the profile.
               if (page && page->m_groupId == groupId && page->m_organId.toInt() == organId)
                   page->loadOrganInfo(groupId, organId);
           });
}

void COrganizationPage::on_pushButtonBack_clicked()
{
    emit sgJumpGroupPage(m_groupId);
}
