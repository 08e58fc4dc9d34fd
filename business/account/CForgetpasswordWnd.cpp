/*
 * Lets a user set a new password after proving the phone with an SMS code. The constructor builds
 * the widgets, then the resend countdown, then fills in texts and wiring. Asking for a code stores
 * the id from the reply in m_verId, and submitting sends that id together with the phone, the
 * typed code and the password. Both requests go through WriteAnswer, which holds the clicked
 * button, and their callbacks must allow for the window being gone by the time a change is
 * answered.
 */
#include "business/account/CForgetpasswordWnd.h"

#include "business/account/KXAccountForms.h"
#include "business/api/ApiService.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/WriteAnswer.h"
#include "ui/CKXMessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace CForgetpasswordWndLocal {

QString title()
{
    return QStringLiteral("忘记密码");
}

// A refusal in the window's own words; a reply that never came or did not
// read keeps the one text for no answer.
WriteVerdict changeVerdict(const ApiResponse<void *> &response)
{
    const WriteVerdict verdict = WriteVerdict::of(response);
    // Only a refusal that is to be told and has a text is reworded; every other verdict, success
    // included, passes through as it came. The message test keeps the sentence below from ending
    // in an empty reason.
    if (verdict.kind() != WriteVerdict::Kind::Refused || !verdict.isToBeTold() || verdict.message().isEmpty())
        return verdict;
    // A service message "X" becomes "修改密码失败，X！".
    return WriteVerdict::refused(QStringLiteral("修改密码失败，%1！").arg(response.getReturnMsg()));
}

} // namespace CForgetpasswordWndLocal

// m_verId starts as "0" and keeps that value until a code request is answered, so a submit before
// then sends "0" as the id.
CForgetpasswordWnd::CForgetpasswordWnd(QWidget *parent, int resendTickMs)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent), m_verId(QStringLiteral("0"))
{
    // Has to come first: the connect, the countdown and InitWindow below all use widgets that are
    // created here.
    setupForm(getParent());
    // Connected by hand: the code button is no child of the dialog's own name.
    connect(pushButtonSubmit, &QPushButton::clicked, this, &CForgetpasswordWnd::on_pushButtonSubmit_clicked);
    setMinimumWidth(600);
    setMinimumHeight(600);
    setTitle(CForgetpasswordWndLocal::title());
    m_countdown = new KXResendCountdown(lineEditVerfycode->m_button, resendTickMs, this);
    InitWindow();
}

CForgetpasswordWnd::~CForgetpasswordWnd() = default;

// Nests plain frames in grids: logo on top, then the four input rows, then the submit button. Each
// widget has a parent under root, so Qt deletes them with the dialog and the member pointers own
// nothing.
void CForgetpasswordWnd::setupForm(QWidget *root)
{
    auto *form = new QWidget(root);
    form->setObjectName(QStringLiteral("forgetpasswordwnd"));
    form->resize(602, 537);
    auto *rootLayout = new QGridLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(form);

    auto *outer = new QGridLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = KXAccountForms::whiteFrame(form, "frame");
    outer->addWidget(frame, 0, 0);
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *content = KXAccountForms::whiteFrame(frame, "frameContent");
    column->addWidget(content);
    auto *grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *header = KXAccountForms::whiteFrame(content, "frame_2");
    header->setFixedHeight(100);
    auto *headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(0, 15, 0, 40);
    labelTitle_2 = new QLabel(header);
    labelTitle_2->setObjectName(QStringLiteral("labelTitle_2"));
    labelTitle_2->setFixedSize(191, 45);
    // The expanding spacers on both sides share the spare width and keep the fixed-size logo label
    // near the middle.
    headerLayout->addItem(new QSpacerItem(196, 20, QSizePolicy::Expanding), 0, 0);
    headerLayout->addWidget(labelTitle_2, 0, 1);
    headerLayout->addItem(new QSpacerItem(195, 20, QSizePolicy::Expanding), 0, 2);
    grid->addWidget(header, 0, 0);

    auto *fields = KXAccountForms::whiteFrame(content, "frame_3");
    auto *fieldGrid = new QGridLayout(fields);
    fieldGrid->setHorizontalSpacing(20);
    fieldGrid->setVerticalSpacing(10);
    fieldGrid->setContentsMargins(0, 10, 10, 10);
    fieldGrid->setColumnStretch(1, 1);
    lineEditPhone = new CLineEditVerifyInput<240, 30, 0>(fields);
    lineEditPhone->setObjectName(QStringLiteral("lineEditPhone"));
    lineEditPhone->setMinimumWidth(385);
    lineEditVerfycode = new CLineEditButtonVerifyInput<140, 90, 30, 0, qss_btn_verify>(fields);
    lineEditVerfycode->setObjectName(QStringLiteral("lineEditVerfycode"));
    lineEditPassword = new CLineEditVerifyInput<240, 30, 1>(fields);
    lineEditPassword->setObjectName(QStringLiteral("lineEditPassword"));
    lineEditPasswordRepeat = new CLineEditVerifyInput<240, 30, 1>(fields);
    lineEditPasswordRepeat->setObjectName(QStringLiteral("lineEditPasswordRepeat"));
    const QList<QPair<const char *, QWidget *>> rows{{"手机号：", lineEditPhone},
                                                     {"短信验证码：", lineEditVerfycode},
                                                     {"设置密码：", lineEditPassword},
                                                     {"重复密码：", lineEditPasswordRepeat}};
    for (int i = 0; i < rows.size(); ++i) {
        // Caption names start at 5: row 0 is label_5 and row 3 is label_8. A row added in the
        // middle would rename the captions after it.
        auto *caption = KXAccountForms::caption(fields, QStringLiteral("label_%1").arg(i + 5), rows[i].first, 160);
        fieldGrid->addWidget(caption, i, 0);
        fieldGrid->addWidget(rows[i].second, i, 1);
    }
    grid->addWidget(fields, 1, 0);

    auto *buttons = KXAccountForms::whiteFrame(content, "frame_5");
    buttons->setFixedHeight(70);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 20, 0, 20);
    pushButtonSubmit = KXAccountForms::primaryButton(buttons, "pushButtonSubmit", QStringLiteral("保存并提交"), 200);
    pushButtonSubmit->setAutoDefault(true);
    pushButtonSubmit->setDefault(true);
    buttonRow->addStretch();
    buttonRow->addWidget(pushButtonSubmit);
    buttonRow->addStretch();
    grid->addWidget(buttons, 2, 0);
    // Takes up the spare height under the button, so the rows above stay together at the top when
    // the dialog is taller than the form.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
}

// The constructor runs this once. A second call would connect the code button again, and one click
// would then run its slot twice.
void CForgetpasswordWnd::InitWindow()
{
    setDesktopPosition();
    lineEditPhone->setPlaceholderText(QStringLiteral("必填"));
    lineEditVerfycode->setPlaceholderText(QStringLiteral("必填"));
    lineEditPassword->setPlaceholderText(QStringLiteral("必填；限6～20位数字、字母"));
    lineEditPasswordRepeat->setPlaceholderText(QStringLiteral("必填；限6～20位数字、字母"));
    lineEditPhone->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{11}$")), lineEditPhone));
    KXAccountForms::showLogo(labelTitle_2);
    lineEditVerfycode->m_button->setText(KXResendCountdown::idleText());
    connect(lineEditVerfycode->m_button, &QPushButton::clicked, this,
            &CForgetpasswordWnd::on_pushButtonGetVerify_clicked);
}

// The phone is checked before anything is sent, with separate messages for an empty and a
// malformed number. These come as message boxes, while the submit handler marks the fields
// instead.
void CForgetpasswordWnd::on_pushButtonGetVerify_clicked()
{
    const QString phone = lineEditPhone->text().trimmed();
    if (phone.isEmpty()) {
        CKXMessageBox::warning(this, CForgetpasswordWndLocal::title(), QStringLiteral("请输入手机号！"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    if (!KXBusiUtils::IsValidCellPhoneNumber(phone)) {
        CKXMessageBox::warning(this, CForgetpasswordWndLocal::title(), QStringLiteral("请输入正确的手机号！"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    // One click, one code: the button waits for the reply (and then for
    // the countdown).
    // Sending a code is a write: a refusal or no answer is told once; a yes
    // whose answer does not read sent a code whose id is not known, which the
    // user is told, and the button is free to ask for another.
    WriteAnswer(this)
            .holding(lineEditVerfycode->m_button)
            .failureText(QStringLiteral("获取验证码失败！"))
            .readsValue(WriteAnswer::Reads::View)
            .post<VerificationCodes>(
                    [phone](ApiResponse<VerificationCodes> *response) {
                        // The phone is captured by value, so the request uses the number as it was
                        // at the click, whatever is typed meanwhile.
                        ApiService::instance()->getLoginVerCode(phone, response);
                    },
                    [this](const VerificationCodes &codes) {
                        // A newer reply replaces the id, so a submit goes out with the id of the
                        // last code whose answer could be read. A failed request leaves the former
                        // id in place.
                        m_verId = codes.verId;
                        m_countdown->start();
                    });
}

void CForgetpasswordWnd::on_pushButtonSubmit_clicked()
{
    const QString phone = lineEditPhone->text().trimmed();
    const QString code = lineEditVerfycode->text().trimmed();
    const QString password = lineEditPassword->text().trimmed();
    const QString repeat = lineEditPasswordRepeat->text().trimmed();

    // Each check marks its own field; the first failure ends the click.
    const auto check = [](auto *field, bool failed, const char *tip) {
        // Passing clears an earlier mark on the field, so a corrected input loses its tip at the
        // next submit.
        field->setVerifyState(!failed, failed ? QString::fromUtf8(tip) : QString());
        return !failed;
    };
    // Both ends are allowed: 6 and 20 characters pass, 5 and 21 fail. The length is counted after
    // trimming.
    const auto badLength = [](const QString &text) { return text.length() < 6 || text.length() > 20; };
    // Order matters, as || stops at the first failure and later fields keep the marks they had. An
    // empty phone gets its own tip before the format test could call it malformed, and the two
    // passwords are compared only once both lengths are right.
    if (!check(lineEditPhone, phone.isEmpty(), "请输入手机号！")
        || !check(lineEditPhone, !KXBusiUtils::IsValidCellPhoneNumber(phone), "请输入正确的手机号！")
        || !check(lineEditVerfycode, code.length() != 6, "请输入正确的验证码！")
        || !check(lineEditPassword, badLength(password), "请输入6～20位密码！")
        || !check(lineEditPasswordRepeat, badLength(repeat), "请输入6～20位重复密码！")
        || !check(lineEditPasswordRepeat, password != repeat, "密码输入不一致!"))
        return;

    // One click, one change: the button waits for the reply. A change the
    // service made after the window was closed still reaches the user,
    // through whoever is told of late changes (the login dialog).
    WriteAnswer answer(this);
    answer.named(QStringLiteral("帐号"), phone)
            .holding(pushButtonSubmit)
            .failureText(QStringLiteral("修改密码失败！"));
    answer.send(
            [phone, password, verId = m_verId, code] {
                // Works on copies alone and touches neither the window nor its widgets, since it
                // runs in the background and the window may close meanwhile. The id is the one
                // held at the click, even if a new code arrives before the reply.
                ApiResponse<void *> response;
                ApiService::instance()->changePassword(phone, password, verId, code, &response);
                return CForgetpasswordWndLocal::changeVerdict(response);
            },
            [answer, phone, changed = m_changedLater] {
                // The callback is a copy as well, because the member is gone with the window.
                // While the answer is still current nothing happens here and the next callback
                // tells the user. The test of changed matters because calling an empty
                // std::function throws.
                if (!answer.isCurrent() && changed)
                    changed(phone);
            },
            [this] {
                // Taken before the box opens, as a QPointer turns null only if it was already
                // watching the dialog when that was deleted.
                const QPointer<CForgetpasswordWnd> guard(this);
                CKXMessageBox::information(this, CForgetpasswordWndLocal::title(),
                                           QStringLiteral("密码修改成功，请使用新密码登录！"), CKXMessageBox::Ok,
                                           CKXMessageBox::NoButton, true);
                // The box ran its own loop: the dialog may be gone.
                if (guard)
                    guard->accept();
            });
}
