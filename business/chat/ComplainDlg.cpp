/*
 * Lays out the complaint form and runs two exchanges with the server: a read that names the target
 * and a write that sends the complaint. setComplaintTarget() stores the ids and numbers in
 * members, readTarget() fetches in the background and applyTarget() brings the result back into
 * the form. Sending takes its values from the same members, so the target has to be set first.
 * Both exchanges use the send button as their gate: the read switches it off until applyTarget()
 * runs, and the write holds it while posting.
 */
#include "business/chat/ComplainDlg.h"

#include "business/api/ApiService.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace ComplainDlgLocal {

// The leading dot in the selectors limits the style to plain QPushButton objects; widgets of a
// derived class would not take it.
const char kButtonStyle[] = ".QPushButton{font:14px;color:white;background:#29A1F7;border:0px;border-radius:2px;}\n"
                            ".QPushButton:hover{background-color:#4ab0fb;}\n"
                            ".QPushButton:pressed{background-color:#2087d3;}";

QLabel *caption(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel{border:0px;font:14px;background:transparent;color:#222222;}"));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

QLabel *value(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // The texts shown here come from the server or the caller, so markup characters in an
    // organisation name or order number appear as typed and are not interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    return label;
}

QPushButton *button(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *push = new QPushButton(text, parent);
    push->setObjectName(objectName);
    push->setStyleSheet(QLatin1String(kButtonStyle));
    return push;
}

} // namespace ComplainDlgLocal

// The two answers that name the complaint's target; verdict: whether both read.
struct ComplainDlg::Target
{
    ApiResponse<StrictSelectionInfo> strict;
    ApiResponse<BusinessGroupBody> groups;
    // The verdict starts as "no answer", so a Target on which no request has been judged does not
    // count as read.
    WriteVerdict verdict = WriteVerdict::noAnswer();
};

ComplainDlg::ComplainDlg(bool showOrderInfo, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    using namespace ComplainDlgLocal;
    QWidget *content = getParent();
    content->setWindowTitle(QStringLiteral("ComplainDlg"));
    content->resize(346, 231);
    auto *grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    QLabel *orderCaption = caption(QStringLiteral("label2"), QStringLiteral("订单编号："), content);
    QLabel *refundCaption = caption(QStringLiteral("label3"), QStringLiteral("退货单号："), content);
    m_user = value(QStringLiteral("labelUser"), content);
    m_orderNo = value(QStringLiteral("labelOrderNo"), content);
    m_refundNo = value(QStringLiteral("labelRefundNo"), content);
    m_content = new QTextEdit(content);
    m_content->setObjectName(QStringLiteral("textEditContent"));
    // Pasted formatting is dropped on entry, which fits the sending step: it reads the field with
    // toPlainText().
    m_content->setAcceptRichText(false);
    m_content->setStyleSheet(QStringLiteral("QTextEdit{border:1px solid #d3dce6;color:#222222;font:14px}\n"
                                            "QTextEdit:focus{border:1px solid #20a0ff;}\n"
                                            "QTextEdit:disabled{border:1px solid #d3dce6;color:#c9d0d5;}\n"));
    auto *line = new QFrame(content);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMaximumHeight(2);
    m_send = button(QStringLiteral("pushButtonSend"), QStringLiteral("发送"), content);
    m_send->setMinimumSize(30, 30);
    m_cancel = button(QStringLiteral("pushButtonCancel"), QStringLiteral("取消"), content);
    m_cancel->setMinimumHeight(30);
    grid->addWidget(caption(QStringLiteral("label1"), QStringLiteral("投诉对象："), content), 0, 0);
    grid->addWidget(m_user, 0, 1, 1, 3);
    m_targetFailed = new CReadFailedLine(content);
    m_targetFailed->setObjectName(QStringLiteral("targetReadFailed"));
    // The line keeps grid row 1 for itself and starts hidden; readTarget() hides it again before
    // each attempt.
    m_targetFailed->hide();
    grid->addWidget(m_targetFailed, 1, 0, 1, 4);
    grid->addWidget(orderCaption, 2, 0);
    grid->addWidget(m_orderNo, 2, 1, 1, 3);
    grid->addWidget(refundCaption, 3, 0);
    grid->addWidget(m_refundNo, 3, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("label4"), QStringLiteral("投诉内容："), content), 4, 0);
    grid->addWidget(m_content, 4, 1, 1, 3);
    grid->addWidget(line, 5, 0, 1, 4);
    grid->addWidget(m_send, 6, 2);
    grid->addWidget(m_cancel, 6, 3);

    setTitle(QStringLiteral("投诉"));
    setFixedSize(350, 270);
    m_content->setFocus();
    // This only hides the order and return rows. setComplaintTarget() still fills them, and the
    // two numbers are sent with the complaint whether or not they are visible.
    orderCaption->setVisible(showOrderInfo);
    refundCaption->setVisible(showOrderInfo);
    m_orderNo->setVisible(showOrderInfo);
    m_refundNo->setVisible(showOrderInfo);
    connect(m_send, &QPushButton::clicked, this, &ComplainDlg::OnPushButtonSendClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ComplainDlg::OnPushButtonCancelClicked);
    // The retry can call readTarget() without arguments because the organisation id is kept in
    // m_toOrganId.
    connect(m_targetFailed, &CReadFailedLine::sgRetry, this, &ComplainDlg::readTarget);
}

void ComplainDlg::setComplaintTarget(int grpId, int fromOrganId, int toOrganId, const QString &orderSN,
                                     const QString &refundSN)
{
    m_grpId = grpId;
    m_fromOrganId = fromOrganId;
    m_toOrganId = toOrganId;
    m_orderSN = orderSN;
    m_refundSN = refundSN;
    // The flag belongs to the previous target, so it goes back to 0 until applyTarget() stores the
    // one read for the new organisation.
    m_strictSelect = 0;
    SetPlainText(m_orderNo, orderSN);
    SetPlainText(m_refundNo, refundSN);

    readTarget();
}

void ComplainDlg::readTarget()
{
    // The complaint carries the strict-selection flag of this answer: "发送"
    // waits for it, and stays off when the read failed, which says so in
    // place with a link that reads again.
    m_send->setEnabled(false);
    m_targetFailed->hide();
    // The id is copied so that the fetch step, which runs in the background, works on its own
    // value and does not touch the dialog.
    const int toOrganId = m_toOrganId;
    ReadAnswer::inPlace(this, m_targetFailed->shows(QStringLiteral("投诉对象")))
            .about(m_targetGeneration.next())
            .fetch(
                    [toOrganId] {
                        Target target;
                        ApiService::instance()->getStrictSelectionInfo(toOrganId, &target.strict);
                        target.verdict = WriteVerdict::of(target.strict);
                        // The group list is asked for only after the first answer was agreed, and
                        // its verdict then replaces the first. A refusal of either request
                        // therefore ends up as the verdict of the whole Target, and a failed first
                        // request costs no second one.
                        if (target.verdict.isAgreed()) {
                            ApiService::instance()->getBusinessGroupList(&target.groups);
                            target.verdict = WriteVerdict::of(target.groups);
                        }
                        return target;
                    },
                    [this](const Target &target) { applyTarget(target); });
}

// Runs on the GUI thread with both answers. The organisation name goes to the form and the
// strict-selection flag is kept for sending. The group name is searched by id and the first match
// wins; without a match m_grpName stays as it was. Enabling the send button comes last, when the
// values it depends on are in place.
void ComplainDlg::applyTarget(const Target &target)
{
    const StrictSelectionInfoExt &organ = target.strict.getBody().strictSelectionInfoExt;
    SetPlainText(m_user, organ.organName);
    m_strictSelect = organ.strictSelection;
    for (const BusinessGroupInfo &group : target.groups.getBody().grpInfos) {
        if (group.id == m_grpId) {
            m_grpName = group.grpName;
            break;
        }
    }
    m_send->setEnabled(true);
}

void ComplainDlg::OnPushButtonSendClicked()
{
    // Trimming comes before the test, so a text of blanks and line breaks counts as empty, and the
    // trimmed text is also what gets sent.
    const QString text = m_content->toPlainText().trimmed();
    if (text.isEmpty()) {
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("投诉内容不能为空"), CKXMessageBox::Ok,
                                   CKXMessageBox::NoButton, true);
        return;
    }
    // One complaint at a time: "发送" is off while it is on its way. A
    // refusal or no answer is told and keeps the dialog and its text for
    // another try.
    const int grpId = m_grpId;
    // The post step runs in the background and captures these copies, not the dialog. A call to
    // setComplaintTarget() in the meantime therefore cannot mix values of two targets in one
    // complaint.
    const int fromOrganId = m_fromOrganId;
    const int toOrganId = m_toOrganId;
    const QString orderSN = m_orderSN;
    const QString refundSN = m_refundSN;
    const int strictSelect = m_strictSelect;
    WriteAnswer(this)
            .named(QStringLiteral("业务群"), m_grpName)
            .holding(m_send)
            .failureText(QStringLiteral("投诉失败"))
            .post<void *>(
                    [grpId, fromOrganId, toOrganId, text, orderSN, refundSN, strictSelect](ApiResponse<void *> *reply) {
                        ApiService::instance()->addBusiGroupComplain(grpId, fromOrganId, toOrganId, text, orderSN, 0, 1,
                                                                     strictSelect, refundSN, reply);
                    },
                    [this](void *const &) { onComplaintSent(); });
}

// The dialog is accepted first and the confirmation follows, so the form is already gone when the
// message appears. The message names the place to look in: with no single group configured the
// path runs through the group list and includes m_grpName, otherwise it is the short path without
// a group name.
void ComplainDlg::onComplaintSent()
{
    accept();
    const QString where = KXConfiger::instance()->getSingleGroup().isEmpty()
            ? QStringLiteral("投诉成功！您可以在：通讯录->我加入的群->%1->我发起的投诉，查看投诉进度。").arg(m_grpName)
            : QStringLiteral("投诉成功！您可以在：业务->我发起的投诉，查看投诉进度。");
    CKXMessageBox::information(this, QStringLiteral("提示"), where, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
}

void ComplainDlg::OnPushButtonCancelClicked()
{
    close();
}
