/*
 * Runs a dialog in which the user picks one contact group from a list fetched in the background.
 * The constructor builds the form, starts the request and leaves OK off; when the groups arrive
 * they become exclusive buttons, with the counterpart of the given group preselected. m_groupId
 * ties the steps together: it starts as the id passed in, is replaced by the counterpart's id, and
 * then follows the user's clicks. Independently of this, reply headers reported by the API service
 * drive the hint line at the top.
 */
#include "business/contacts/FriendTypePage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "ui/CKXMessageBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace FriendTypePageLocal {

const QString kHintPrefix = QStringLiteral("OMB-");
const QString kCustomers = QStringLiteral("KH");
const QString kSuppliers = QStringLiteral("GYS");

} // namespace FriendTypePageLocal

FriendTypePage::FriendTypePage(int mode, int groupId, QWidget *parent)
    : CTRVDialogTemplate(parent), m_mode(mode), m_groupId(groupId)
{
    // Has to come first: the ui pointers used below are null until setupForm has run.
    setupForm(getParent());
    if (m_mode == 0) {
        setTitle(QStringLiteral("选择交易关系"));
    } else {
        setTitle(QStringLiteral("选择分组"));
        ui.labelQuestion->setText(QStringLiteral("移动好友至："));
    }
    ui.widgetHint->hide();

    apiGetDefaultOrganGroups();
    connect(ui.pushButtonCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.pushButtonOk, &QPushButton::clicked, this, &FriendTypePage::OnOk);
    // OK stays off until initGroupButtons preselects a group or the user clicks one. This relies
    // on the groups arriving after the constructor has finished; an answer handled inside the call
    // above would have its enabled OK switched off again here.
    ui.pushButtonOk->setEnabled(false);

    // The signal comes from the shared service and not from one request of this dialog, so the
    // slot filters by return code. The connection lasts until the dialog is destroyed, which lets
    // a hidden chooser still hear a late reply.
    connect(ApiService::instance(), &ApiService::setReturnMessage, this, &FriendTypePage::onFriendRequestMessage);
}

bool FriendTypePage::chooseThen(int mode, int groupId, QWidget *parent, const FollowUp &followUp)
{
    // QPointer turns null by itself when the parent deletes the dialog. Both the delete below and
    // the done function rely on that, so neither touches a chooser that is already gone.
    QPointer<FriendTypePage> chooser = new FriendTypePage(mode, groupId, parent);
    if (chooser->exec() != QDialog::Accepted) {
        delete chooser.data();
        return false;
    }
    // The done function holds its own copy of the QPointer, so followUp may keep it and call it
    // long after this method has returned. deleteLater puts the deletion off to the event loop,
    // which allows done to be called from one of the chooser's own handlers. If done is never
    // called, the chooser stays until its parent is destroyed.
    followUp(chooser->currentGroupId(), [chooser] {
        if (chooser)
            chooser->deleteLater();
    });
    return true;
}

void FriendTypePage::setupForm(QWidget *content)
{
    content->resize(480, 275);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 10, 20, 20);
    layout->setSpacing(0);

    // One font object serves several widgets. setFont takes a copy, so changing the point size
    // affects only the widgets set afterwards: 11 for the hint, 12 for its button, and 11 again
    // for the question and the load error.
    QFont font(QStringLiteral("文泉驿微米黑"));
    ui.widgetHint = new QWidget(content);
    ui.widgetHint->setObjectName(QStringLiteral("widgetHint"));
    auto *hint = new QHBoxLayout(ui.widgetHint);
    hint->setContentsMargins(0, 0, 0, 0);
    ui.labelHint = new QLabel(ui.widgetHint);
    ui.labelHint->setObjectName(QStringLiteral("labelHint"));
    font.setPointSize(11);
    ui.labelHint->setFont(font);
    ui.labelHint->setStyleSheet(QStringLiteral("color:red;"));
    ui.pushButtonProcess = new QPushButton(ui.widgetHint);
    ui.pushButtonProcess->setObjectName(QStringLiteral("pushButtonProcess"));
    ui.pushButtonProcess->setCursor(Qt::PointingHandCursor);
    font.setPointSize(12);
    ui.pushButtonProcess->setFont(font);
    ui.pushButtonProcess->setStyleSheet(
            QStringLiteral("QPushButton{border:none;background:transparent;color:#20a0ff;}"
                           "QPushButton:hover{color:#2087d3;text-decoration:underline;}"));
    hint->addWidget(ui.labelHint);
    hint->addWidget(ui.pushButtonProcess);
    hint->addStretch();
    layout->addWidget(ui.widgetHint);
    layout->addSpacing(13);

    ui.labelQuestion = new QLabel(QStringLiteral("该好友是我的："), content);
    ui.labelQuestion->setFixedHeight(30);
    font.setPointSize(11);
    ui.labelQuestion->setFont(font);
    layout->addWidget(ui.labelQuestion);

    ui.widgetBtnGroup = new QWidget(content);
    ui.widgetBtnGroup->setObjectName(QStringLiteral("widgetBtnGroup"));
    auto *buttons = new QHBoxLayout(ui.widgetBtnGroup);
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui.widgetBtnGroup);
    ui.labelLoadError = new QLabel(QStringLiteral("好友分组加载失败，请稍后重试"), content);
    ui.labelLoadError->setObjectName(QStringLiteral("labelLoadError"));
    ui.labelLoadError->setFont(font);
    ui.labelLoadError->setStyleSheet(QStringLiteral("color:#999999;"));
    // A hidden widget takes no room in the layout, so the form closes up until a failed load shows
    // this label.
    ui.labelLoadError->hide();
    layout->addWidget(ui.labelLoadError);
    layout->addSpacing(20);
    layout->addStretch();

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    ui.pushButtonCancel = new QPushButton(QStringLiteral("取消"), content);
    ui.pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    ui.pushButtonCancel->setFixedSize(60, 30);
    ui.pushButtonCancel->setStyleSheet(QStringLiteral(
            "QPushButton{background:#FFFFFF;border:1px solid #2087d3;color:#2087d3;font:14px;border-radius:2px;}"
            "QPushButton:hover{background:#4ab0fb;color:#FFFFFF;}QPushButton:pressed{background:#2087d3;color:#FFFFFF;}"));
    ui.pushButtonOk = new QPushButton(QStringLiteral("确定"), content);
    ui.pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    ui.pushButtonOk->setFixedSize(60, 30);
    ui.pushButtonOk->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29a1f7;color:#FFFFFF;font:14px;border:none;border-radius:2px;}"
            "QPushButton:hover{background:#4ab0fb;}QPushButton:pressed{background:#2087d3;}"
            "QPushButton:disabled{background:#c9d0d5;}"));
    bar->addWidget(ui.pushButtonCancel);
    bar->addWidget(ui.pushButtonOk);
    layout->addLayout(bar);
}

void FriendTypePage::apiGetDefaultOrganGroups()
{
    // Nothing to choose from: OK stays off, and the dialog says why, in the
    // server's words where it gave some.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // Only a refusal's message is used. For any other verdict, or for a
                            // message made of blanks, the string is empty and the label keeps the
                            // general text from setupForm.
                            const QString message = verdict.kind() == WriteVerdict::Kind::Refused
                                    ? verdict.message().trimmed()
                                    : QString();
                            if (!message.isEmpty())
                                ui.labelLoadError->setText(QStringLiteral("好友分组加载失败：") + message);
                            ui.labelLoadError->show();
                        })
            .fetchTo(
                    []() {
                        // The lambda captures nothing, so the request cannot touch the dialog
                        // while it runs. The call fills the response through the raw pointer;
                        // ownership stays with the unique_ptr, which is handed on to the finished
                        // handler.
                        auto response = std::make_unique<ApiResponse<OrganGroupsBody>>();
                        ApiService::instance()->getDefaultOrganGroups(response.get());
                        return response;
                    },
                    &FriendTypePage::on_apiGetDefaultOrganGroups_finished);
}

void FriendTypePage::on_apiGetDefaultOrganGroups_finished(std::unique_ptr<ApiResponse<OrganGroupsBody>> response)
{
    m_groups = response->getBody().organGroups;
    // Must happen before the buttons are made, because initGroupButtons preselects by m_groupId.
    // It must also happen only once per dialog: a second pass would map the customers' counterpart
    // back to customers.
    m_groupId = counterpartGroupId(m_groups, m_groupId);
    initGroupButtons();
}

int FriendTypePage::counterpartGroupId(const QList<OrganGroups> &groups, int id)
{
    using namespace FriendTypePageLocal;
    // Stays empty when no group has the id. The second loop then matches only a group whose own
    // code is empty, and otherwise the result is 0.
    QString code;
    for (const OrganGroups &group : groups) {
        if (group.id == id) {
            code = group.groupCode;
            break;
        }
    }
    // With groups 5 "KH" and 7 "GYS", id 5 gives the target "GYS" and returns 7, while id 7
    // returns 5. A group with some other code looks for that same code, so it normally finds
    // itself.
    const QString target = code == kCustomers ? kSuppliers : code == kSuppliers ? kCustomers : code;
    for (const OrganGroups &group : groups) {
        if (group.groupCode == target)
            return group.id;
    }
    return 0;
}

void FriendTypePage::initGroupButtons()
{
    // m_btnGroup is null until the groups have arrived, and OnOk tests for that.
    m_btnGroup = new QButtonGroup(this);
    m_btnGroup->setObjectName(QStringLiteral("BtnGroup"));
    m_btnGroup->setExclusive(true);
    // idClicked follows clicks but not setChecked, so the preselection below has to enable OK
    // itself.
    connect(m_btnGroup, &QButtonGroup::idClicked, this,
            &FriendTypePage::onTradeRelationChange);
    for (const OrganGroups &group : qAsConst(m_groups)) {
        auto *button = new QPushButton(group.groupName, ui.widgetBtnGroup);
        button->setCheckable(true);
        button->setMinimumSize(60, 30);
        button->setMaximumSize(100, 30);
        button->setStyleSheet(QStringLiteral(
                "QPushButton{font:14px;color:#999999;border:1px solid #d3dce6;border-radius:2px;background:#FFFFFF;}"
                "QPushButton:checked{border-image:url(:/Resources/login/small_check.png);}"));
        ui.widgetBtnGroup->layout()->addWidget(button);
        // The group's id doubles as the button id. That is why the click signal, the lookup by
        // m_groupId and the result of currentGroupId() can all use the same number without a
        // mapping.
        m_btnGroup->addButton(button, group.id);
    }
    // 0 stands for no counterpart found. Nothing is checked in that case, and OK waits for a
    // click.
    if (m_groupId != 0) {
        if (QAbstractButton *button = m_btnGroup->button(m_groupId)) {
            button->setChecked(true);
            ui.pushButtonOk->setEnabled(true);
        }
    }
}

// Despite its name, index is the id of the clicked group and not a position in the row.
void FriendTypePage::onTradeRelationChange(int index)
{
    m_groupId = index;
    if (!ui.pushButtonOk->isEnabled())
        ui.pushButtonOk->setEnabled(true);
}

void FriendTypePage::OnOk()
{
    // This is a public slot, so it can run even while the OK button is off. Accepting only when
    // m_groupId belongs to an existing button ensures that an accepted dialog returns the id of a
    // listed group, and not the id passed to the constructor before the list was loaded.
    if (m_btnGroup && m_btnGroup->button(m_groupId)) {
        accept();
        return;
    }
    CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("请选择好友分组"), CKXMessageBox::Ok,
                               CKXMessageBox::NoButton, true);
}

void FriendTypePage::onFriendRequestMessage(ApiResponseHeader header)
{
    using namespace FriendTypePageLocal;
    const QString code = header.getReturnCode();
    const QString message = header.getReturnMsg();
    // The slot hears replies to other calls too, and this lets only hint codes through. The
    // comparison is case-sensitive: "OMB-101" passes, "omb-101" does not.
    if (!code.startsWith(kHintPrefix, Qt::CaseSensitive))
        return;
    ui.widgetHint->show();
    ui.labelHint->setText(message);
    if (code == QLatin1String("OMB-100")) {
        ui.pushButtonProcess->setText(QStringLiteral("去认证"));
    } else if (code == QLatin1String("OMB-102")) {
        ui.pushButtonProcess->setText(QStringLiteral("去处理"));
    } else {
        // With any other hint code, such as "OMB-101", there is no step to offer: the text stays
        // in the hint line without a button.
        ui.pushButtonProcess->hide();
        // A write action that read this reply tells its refusal itself, once.
        if (!header.isToldByAction())
            CKXMessageBox::information(this, QStringLiteral("提示"), message, CKXMessageBox::Ok,
                                       CKXMessageBox::NoButton, true);
    }
}
