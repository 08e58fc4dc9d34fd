/*
 * Drives the login from the first window to the platform's answer. The constructor wires the
 * widgets and disables the inputs; a short timer then runs checkUpdate(), which leads to
 * initAccountList() or closes the dialog. Manual, automatic and restart logins meet in onLogin(),
 * where getLoginInfo() checks the boxes and startLogin() hands the record to the platform. The
 * outcome comes back later as an event in OnNotify(), which accepts the dialog or frees the inputs
 * again. Registration feeds its new account into the same startLogin().
 */
#include "business/account/frmlogin.h"
#include "ui_frmlogin.h"

#include "business/account/KXResendCountdown.h"
#include "business/account/LoginAccountWindows.h"
#include "business/account/LoginUpdateCheck.h"
#include "business/account/LoginUpdatePrompt.h"
#include "business/account/RememberedLogins.h"
#include "business/api/ApiService.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/DataContext.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/GuiThreadCall.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcAccount, "kx.business.account")

const QString kLoggingIn = QStringLiteral("登录中");
const QString kLogin = QStringLiteral("登录");
const QString kTipTitle = QStringLiteral("提示");

const char kComboStyle[] =
    "QComboBox{background:#F9FAFC;border:1px solid #d3dce6;padding-left:50px;padding-right:10px;"
    "color:#222222;font-size:16px;}"
    "QComboBox:focus,QComboBox:on{background:#ffffff;border:1px solid #20a0ff;}"
    "QComboBox:disabled{background:#f3f5f7;color:#c9d0d5;}"
    "QComboBox::drop-down{width:24px;border:0px;margin:11px 5px 11px 5px;"
    "image:url(:/Resources/login/drop-down_nor.png);}"
    "QComboBox::drop-down:hover{image:url(:/Resources/login/drop-down_hover.png);}"
    "QComboBox::drop-down:pressed{image:url(:/Resources/login/drop-down_press.png);}";

const char kPasswordStyle[] =
    "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding:10px;padding-left:50px;"
    "color:#222222;font-size:16px;}"
    "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
    "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}";

} // namespace

frmlogin::frmlogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::frmlogin>())
    , m_arguments(QCoreApplication::arguments())
{
    setWindowModality(Qt::WindowModal);
    ui->setupUi(this);
    setFixedSize(382, 450);
    // The defaults are set here so that the setters can replace them before the event loop runs
    // the first timer.
    m_messageBox = [](QWidget *parent, bool question, const QString &title, const QString &text, int buttons) {
        if (question)
            return CKXMessageBox::question(parent, title, text, buttons, CKXMessageBox::NoButton, true);
        return CKXMessageBox::information(parent, title, text, buttons, CKXMessageBox::NoButton, true);
    };
    m_updaterStarter = LoginUpdatePrompt::startDetached;
    // The windows' late answers come back to this dialog while it lives.
    const LoginAccountWindows::Offer offer = [dialog = QPointer<frmlogin>(this)](
                                                     const QString &id, const QString &password, const QString &text) {
        if (dialog)
            dialog->offerAccount(id, password, text);
    };
    m_registration = [offer](QWidget *parent, const QString &phone, const QString &code, const QString &verId,
                             KXLoginInfo *login) {
        return LoginAccountWindows::runRegistration(parent, phone, code, verId, login, offer);
    };
    m_passwordReset = [offer](QWidget *parent) { LoginAccountWindows::runPasswordReset(parent, offer); };
    // Runs before the connections below, so filling the widgets in it calls none of this dialog's
    // slots that are connected there.
    setUp();

    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this, &frmlogin::OnNotify);
    // A string-based connection: renaming the slot or changing its parameter compiles but fails at
    // run time.
    KXPlatform::instance()->RegistPlatFormLog(this, SLOT(OnNotifyPlatFormLog(QString)));
    connect(ui->lineEditPass->button(), &QPushButton::clicked, this, &frmlogin::onPasswordOnOff);
    connect(ui->lineEditVercode->button(), &QPushButton::clicked, this, &frmlogin::onGetVerifyCode);
    connect(ui->pushButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // clicked, not toggled: setChecked() calls in this class do not reach onSwitchLoginModel(), so
    // only the user's own click can cancel a pending automatic login.
    connect(ui->checkBoxAutoLogin, &QCheckBox::clicked, this, &frmlogin::onSwitchLoginModel);
    // The account box emits the text form with the id when a row is picked.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(ui->comboBoxAccount, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &frmlogin::OnSelectAccount);
    QT_WARNING_POP
    connect(ui->comboBoxAccount, &CComboBoxLogin::sgDeleteItem, this, &frmlogin::onDeleteAccount);
    connect(ui->pushButtonLogin, &QPushButton::clicked, this, &frmlogin::onLogin);
    connect(ui->pushButtonLogin_2, &QPushButton::clicked, this, &frmlogin::onLogin);
    connect(ui->pushButtonRegister, &QPushButton::clicked, this, &frmlogin::onRegister);
    connect(ui->pushButtonRegister_2, &QPushButton::clicked, this, &frmlogin::onRegister);
}

frmlogin::~frmlogin() = default;

void frmlogin::setRestartLogin(const QString &account, const QString &password)
{
    // Only stored here; initAccountList() fills the boxes from it, so it has to be set before the
    // update check hands over.
    m_restartAccount = account;
    m_restartPassword = password;
}

void frmlogin::setUp()
{
    ui->lineEditPass->setFontSize(16);
    ui->frameErrorTip->hide();
    ui->frameErrorTip_2->hide();
    ui->comboBoxAccount->setStyleSheet(QString::fromLatin1(kComboStyle));
    ui->comboBoxAccount_2->setStyleSheet(QString::fromLatin1(kComboStyle));
    ui->comboBoxAccount_2->getItemLineEdit()->setPlaceholderText(QStringLiteral("请输入手机号"));
    ui->lineEditPass->setStyleSheet(QString::fromLatin1(kPasswordStyle));
    ui->lineEditVercode->button()->setText(KXResendCountdown::idleText());
    ui->pushButtonLogin->setFocus();
    ui->pushButtonLogin->setDefault(true);
    ui->groupBoxMenu->installEventFilter(this);
    ui->tabWidget->installEventFilter(this);
    // Limits typing to 6 to 11 letters or digits. A validator does not check text set by code, and
    // onLogin() can also be called without the user, so getLoginInfo() tests the account again.
    ui->comboBoxAccount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Za-z]{6,11}$")), ui->comboBoxAccount));
    // A 1 and ten more digits, 11 in all.
    ui->comboBoxAccount_2->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[1][0-9]{10}$")), ui->comboBoxAccount_2));
    // Keeps input methods off the password box, so keys arrive as typed and not as composed text.
    ui->lineEditPass->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Holds the inputs until initAccountList() frees them; otherwise the user could log in while
    // the update check is still running.
    setWidgetsEnabled(false);
    ui->labelVersion->setText(QStringLiteral("版本：") + KXConfiger::instance()->getClientType()
                              + QCoreApplication::applicationVersion());
    // Without a readable logo file the image is null and both titles keep what the form gave them.
    const QImage logo(KXAppPaths::path(QStringLiteral("Resources/logo.png")));
    if (!logo.isNull()) {
        const QPixmap picture = QPixmap::fromImage(GetRoundedRectImage(logo, 191, 45, 2, 2));
        ui->labelTitle->setPixmap(picture);
        ui->labelTitle_2->setPixmap(picture);
    }
    // Fires from the event loop, so after the constructor has returned. This gives the creator
    // time to call the setters that the check and the account list read.
    QTimer::singleShot(kUpdateCheckDelayMs, this, &frmlogin::checkUpdate);
}

bool frmlogin::commandLineContains(const QString &text) const
{
    // A plain substring search over all arguments, the program's own path included. "app" and
    // "skip_update" become "_app_skip_update", which contains "skip_update"; the two arguments
    // "skip" and "update" would match as well.
    QString joined;
    for (const QString &argument : m_arguments)
        joined += QLatin1Char('_') + argument;
    return joined.contains(text);
}

bool frmlogin::onPasswordTab() const
{
    return ui->tabWidget->currentIndex() == 0;
}

int frmlogin::showMessage(bool question, const QString &title, const QString &text, int buttons)
{
    // Without a message box function the answer is 0, as if no button had been pressed.
    return m_messageBox ? m_messageBox(this, question, title, text, buttons) : 0;
}

// --- Update check ---

void frmlogin::checkUpdate()
{
    // In debug mode, with the switch given or without an updater file there is nothing to ask, and
    // the accounts are listed at once.
    if (KXConfiger::instance()->debugMode() || commandLineContains(QStringLiteral("skip_update"))
        || !QFileInfo::exists(LoginUpdateCheck::updaterPath())) {
        initAccountList();
        return;
    }
    // The dialog is the parent, so the prompt and its pending answer go when the dialog does. That
    // is why the lambdas may hold this.
    auto *prompt = new LoginUpdatePrompt(
        [this](bool question, const QString &title, const QString &text, int buttons) {
            return showMessage(question, title, text, buttons);
        },
        m_updaterStarter, this);
    // Connected before start(), so the answer cannot be missed. Each outcome either closes the
    // dialog or lists the accounts, which ends the hold on the inputs.
    connect(prompt, &LoginUpdatePrompt::sgFinished, this, [this](bool closeDialog) {
        if (closeDialog)
            close();
        else
            initAccountList();
    });
    prompt->start();
}

// --- Remembered accounts ---

void frmlogin::initAccountList()
{
    // Ends the hold set in setUp(). The login branches below disable the inputs again, so this has
    // to come first.
    setWidgetsEnabled(true);
    ui->comboBoxAccount->clear();
    ui->lineEditPass->setMaxLength(20);

    // Newest first, so row 0 and the values filled in below belong to the last login. Both tabs
    // list the same ids.
    const QList<RememberedLogins::Entry> logins = m_logins.byRecency();
    ui->comboBoxAccount->clear();
    ui->comboBoxAccount_2->clear();
    for (int i = 0; i < logins.size(); ++i) {
        ui->comboBoxAccount->insertItemData(i, logins.at(i).id);
        ui->comboBoxAccount_2->insertItemData(i, logins.at(i).id);
    }

    if (!logins.isEmpty()) {
        const RememberedLogins::Entry &recent = logins.first();
        ui->comboBoxAccount->setEditText(recent.id);
        ui->comboBoxAccount_2->setEditText(recent.id);
        ui->checkBoxRememberPass->setChecked(recent.rememberPassword);
        if (recent.rememberPassword)
            ui->lineEditPass->setText(recent.password);

        // A restart logs in at once, without the delay and whether or not automatic login is
        // ticked. A handed-over account replaces the most recent one in the boxes before onLogin()
        // reads them.
        if (commandLineContains(QStringLiteral("restart")) || !m_restartAccount.isEmpty()) {
            if (!m_restartAccount.isEmpty()) {
                ui->comboBoxAccount->setEditText(m_restartAccount);
                ui->comboBoxAccount_2->setEditText(m_restartAccount);
                ui->lineEditPass->setText(m_restartPassword);
            }
            ui->checkBoxAutoLogin->setChecked(recent.autoLogin);
            ui->pushButtonLogin->setText(kLoggingIn);
            // If a box turns out wrong, for instance an empty password, onLogin() enables the
            // inputs again and resets the button text.
            setWidgetsEnabled(false);
            onLogin();
        } else if (!commandLineContains(QStringLiteral("logout"))) {
            ui->checkBoxAutoLogin->setChecked(recent.autoLogin);
            if (recent.autoLogin) {
                ui->pushButtonLogin->setText(kLoggingIn);
                setWidgetsEnabled(false);
                // The box lives on the tab widget: that stays enabled while
                // every other input is disabled on its own.
                ui->tabWidget->setEnabled(true);
                ui->checkBoxAutoLogin->setEnabled(true);
                // The delay is the user's chance to untick the box: onSwitchLoginModel() then
                // stops this timer. It is a child of the dialog, so it cannot fire after the
                // dialog is gone.
                m_autoLoginTimer = new QTimer(this);
                m_autoLoginTimer->setSingleShot(true);
                connect(m_autoLoginTimer, &QTimer::timeout, this, &frmlogin::OnDelayLogin);
                m_autoLoginTimer->start(m_autoLoginDelayMs);
            }
        }
    }

    // Captures nothing of the dialog, so it may finish after the dialog has closed. The reply is
    // dropped, and a failure here does not affect the login.
    runOnPool([] {
        ApiResponse<void *> reply;
        ApiService::instance()->writeSystemLog(2, &reply);
    });
}

void frmlogin::OnDelayLogin()
{
    m_autoLoginTimer->stop();
    // The box is read again when the timer fires, so its state at that moment decides and not the
    // one at the start.
    if (ui->checkBoxAutoLogin->isChecked())
        onLogin();
}

void frmlogin::onSwitchLoginModel(bool isAuto)
{
    // Automatic login needs a stored password, so ticking it ticks the remember box too.
    if (isAuto) {
        if (!ui->checkBoxRememberPass->isChecked())
            ui->checkBoxRememberPass->setChecked(true);
        return;
    }
    // Unticked during the delay: the pending login is dropped, and the inputs and button text are
    // given back. With no timer running there is nothing to undo.
    if (m_autoLoginTimer && m_autoLoginTimer->isActive()) {
        m_autoLoginTimer->stop();
        setWidgetsEnabled(true);
        ui->pushButtonLogin->setText(kLogin);
    }
}

void frmlogin::OnSelectAccount(const QString &id)
{
    if (id.isEmpty())
        return;
    // The emitted id is looked up afresh; an unknown one leaves the boxes as they are.
    const std::optional<RememberedLogins::Entry> login = m_logins.find(id);
    if (!login)
        return;
    ui->checkBoxRememberPass->setChecked(login->rememberPassword);
    // Clearing matters: otherwise the password of the account picked before would stay beside the
    // new id.
    if (login->rememberPassword)
        ui->lineEditPass->setText(login->password);
    else
        ui->lineEditPass->clear();
    ui->checkBoxAutoLogin->setChecked(login->autoLogin);
}

void frmlogin::onDeleteAccount(const QString &id)
{
    if (id.isEmpty())
        return;
    // Only the stored login is removed; the rows of the account box are not touched here.
    RememberedLogins::forget(id);
}

// --- Logging in ---

bool frmlogin::getLoginInfo(KXLoginInfo &info)
{
    // The checks of the active tab in their order; the first that fails is
    // shown on that tab with the keyboard on the box to correct.
    struct Check
    {
        bool fails;
        const char *message;
        QWidget *focus;
    };
    // Read once, so the account, secret, checks and login model all come from the same tab.
    const bool passwordTab = onPasswordTab();
    const QString account = (passwordTab ? ui->comboBoxAccount : ui->comboBoxAccount_2)->currentText().trimmed();
    const QString secret = (passwordTab ? ui->lineEditPass->text() : ui->lineEditVercode->text()).trimmed();
    const bool mobile = KXBusiUtils::IsValidCellPhoneNumber(account);
    // All conditions are worked out up front, and the order picks the message. An empty account is
    // also shorter than 6, but the first check wins and says it is empty. On the password tab
    // "abc12" (5 characters) fails the second check and "abc123" passes it.
    const QList<Check> checks = passwordTab
        ? QList<Check>{{account.isEmpty(), "用户名不能为空", ui->comboBoxAccount},
                       {!mobile && account.size() < 6, "请输入正确的帐号或手机号码", ui->comboBoxAccount},
                       {secret.isEmpty(), "密码不能为空", ui->lineEditPass},
                       {secret.size() < 6, "密码长度不能小于6，请重新输入", ui->lineEditPass}}
        : QList<Check>{{account.isEmpty(), "手机号不能为空", ui->comboBoxAccount_2},
                       {!mobile && account.size() != 11, "请输入正确的手机号码", ui->comboBoxAccount_2},
                       {secret.isEmpty(), "验证码不能为空", ui->lineEditVercode},
                       {secret.size() != 6, "验证码长度必须为6位", ui->lineEditVercode}};
    for (const Check &check : checks) {
        if (!check.fails)
            continue;
        showErrorTip(QString::fromUtf8(check.message), passwordTab);
        check.focus->setFocus();
        return false;
    }

    info.setID(account);
    // On the code tab the SMS code takes the password's place; login model 1 marks it as such.
    info.setPassword(secret);
    info.setLoginModel(passwordTab ? 0 : 1);
    // A code login is neither remembered nor automatic, whatever the boxes on the other tab say,
    // as its secret is a code and not the account's password.
    info.setRememberPwd(passwordTab && ui->checkBoxRememberPass->isChecked());
    info.setAutoLogin(passwordTab && ui->checkBoxAutoLogin->isChecked());
    // Ties the code to the request it came from. It is "0" until a code has been sent.
    if (!passwordTab)
        info.setExtendParam(QStringLiteral("VID"), m_verId, QStringLiteral("business"));
    return true;
}

void frmlogin::onLogin()
{
    // The tab decides which of the two login buttons shows the progress text.
    QPushButton *button = onPasswordTab() ? ui->pushButtonLogin : ui->pushButtonLogin_2;
    KXLoginInfo info;
    if (!getLoginInfo(info)) {
        // Needed for the automatic and restart logins, which disabled the inputs before coming
        // here; otherwise the user could not correct the box.
        setWidgetsEnabled(true);
        button->setText(kLogin);
        return;
    }
    // Set before the login is handed over. The id is compared exactly here, while picking a row
    // ignores case, so "Abc123" counts as new beside a remembered "abc123".
    DataContext::setFirstLogin(!m_logins.contains(info.getID()));
    button->setText(kLoggingIn);
    startLogin(info);
}

void frmlogin::startLogin(const KXLoginInfo &info)
{
    // The result is not awaited here: the inputs stay disabled until OnNotify() gets the failure
    // event or accepts the dialog.
    setWidgetsEnabled(false);
    // Assigned into a new record rather than copy-constructed, since copies of login records share
    // their maps.
    KXLoginInfo copy;
    copy = info;
    KXPlatform::instance()->DoLogin(copy);
}

QString frmlogin::failureMessage(const QString &info, bool codeTabShown)
{
    // The first two texts must match whole, while the network ones may have more around them:
    // "网络异常(1)" still gives the timeout message. Anything else is shown unchanged.
    if (info == QStringLiteral("接口未返回任何结果"))
        return QStringLiteral("登录失败，请稍后再试");
    if (info == QStringLiteral("该用户未注册") && codeTabShown)
        return QString();
    if (info.contains(QStringLiteral("接口请求出错")) || info.contains(QStringLiteral("网络异常"))
        || info.contains(QStringLiteral("连接服务器失败")))
        return QStringLiteral("登录超时，请检查您的网络或者本机防火墙设置");
    return info;
}

void frmlogin::OnNotify(uint type, KXEventMessage message)
{
    if (type == KXPlatformEvent::LoginFailed) {
        // Both buttons are reset, because the event does not say which tab started the login.
        for (QPushButton *button : {ui->pushButtonLogin, ui->pushButtonLogin_2}) {
            button->setText(kLogin);
            button->setEnabled(true);
        }
    }
    if (type == KXPlatformEvent::LoginSucceeded) {
        // Stopped before the dialog ends, so no tick follows a successful login.
        if (m_codeCountdown)
            m_codeCountdown->stop();
        accept();
    } else if (type == KXPlatformEvent::LoginFailed) {
        const QString info = message.getInfoString();
        // True only while the code tab is the one on screen, as a widget on a hidden tab is not
        // visible.
        const bool codeTab = ui->lineEditVercode->isVisible();
        if (info == ALREADY_LOGGED_IN_TEXT) {
            showMessage(false, kTipTitle, info, CKXMessageBox::Ok);
        } else if (info == QStringLiteral("该用户未注册")) {
            // On the code tab an unknown number leads to registration with the code already
            // entered; on the password tab it is only an error tip.
            if (codeTab)
                registerVerifiedPhone();
            else
                showErrorTip(info, true);
        } else {
            showErrorTip(failureMessage(info, codeTab), onPasswordTab());
        }
        qCDebug(lcAccount).noquote() << tr("api login fial(%1)").arg(type);
        setWidgetsEnabled(true);
    }
    // Other events (a late one of an earlier login, say) leave the inputs as
    // they are: enabling them would end the update check's or a pending
    // automatic login's hold on them.
}

void frmlogin::registerVerifiedPhone()
{
    // Read from the boxes again, so the registration gets the phone and code as they stand now,
    // with the id of the last code sent.
    const QString phone = ui->comboBoxAccount_2->currentText().trimmed();
    const QString code = ui->lineEditVercode->text().trimmed();
    KXLoginInfo login;
    // Without a registration function, or when the window did not register an account, no login is
    // started.
    if (m_registration && m_registration(this, phone, code, m_verId, &login))
        startLogin(login);
}

void frmlogin::offerAccount(const QString &id, const QString &password, const QString &text)
{
    // The tab is switched first, so the user sees the filled boxes behind the message. An empty
    // password empties its box, which keeps an old one from being used with the new id.
    ui->tabWidget->setCurrentIndex(0);
    ui->comboBoxAccount->setEditText(id);
    ui->lineEditPass->setText(password);
    showMessage(false, kTipTitle, text, CKXMessageBox::Ok);
}

void frmlogin::onRegister()
{
    KXLoginInfo login;
    // Empty phone, code and id mean that no number was verified beforehand, so the window starts
    // from the beginning. A new account is logged in at once.
    if (m_registration && m_registration(this, QString(), QString(), QString(), &login))
        startLogin(login);
}

// No connect() here names this slot: setupUi() joins it to pushButtonForgetPass by its name, so
// renaming either one breaks the button without a compile error.
void frmlogin::on_pushButtonForgetPass_clicked()
{
    const QString name = QGuiApplication::applicationDisplayName();
    setWindowTitle(QStringLiteral("%1-忘记密码").arg(name));
    if (m_passwordReset)
        m_passwordReset(this);
    // Puts the login title back once the reset call has returned.
    setWindowTitle(QStringLiteral("%1-登录").arg(name));
}

// --- SMS code ---

void frmlogin::onGetVerifyCode()
{
    const QString phone = ui->comboBoxAccount_2->currentText();
    // Checked before the button is disabled, so this early return leaves it usable for the next
    // try.
    if (!KXBusiUtils::IsValidCellPhoneNumber(phone)) {
        showErrorTip(QStringLiteral("请输入正确的手机号码！"), false);
        ui->comboBoxAccount_2->setFocus();
        return;
    }
    // One click, one code: the button waits for the reply.
    ui->lineEditVercode->setButtonEnable(false);
    // A code that could not be sent is told by the dialog's own box, and the
    // button is free again.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // The full stop is cut because the message adds its own mark: "超时。"
                            // becomes "获取验证码失败,超时！" and not "超时。！".
                            QString reason = verdict.text();
                            if (reason.endsWith(QStringLiteral("。")))
                                reason.chop(1);
                            startCodeCountdown(false, QString(), reason);
                        })
            .fetch(
                    [phone] {
                        // This step captures only a copy of the phone number, never the dialog or
                        // its widgets.
                        ApiResponse<VerificationCodes> reply;
                        ApiService::instance()->getVerificationCode(phone, &reply);
                        // A refusal says the service's error text.
                        Written<VerificationCodes> answer = Written<VerificationCodes>::of(reply);
                        if (answer.verdict.kind() == WriteVerdict::Kind::Refused && answer.verdict.isToBeTold())
                            answer.verdict = WriteVerdict::refused(reply.getErrorMsg());
                        return answer;
                    },
                    [this](const Written<VerificationCodes> &answer) {
                        startCodeCountdown(true, answer.value.verId, QString());
                    });
}

void frmlogin::startCodeCountdown(bool sent, const QString &verId, const QString &error)
{
    if (!sent) {
        // Undoes the lock set by onGetVerifyCode(). After a success the button is left to the
        // countdown instead.
        ui->lineEditVercode->setButtonEnable(true);
        showMessage(false, kTipTitle, QStringLiteral("获取验证码失败,%1！").arg(error), CKXMessageBox::Ok);
        return;
    }
    // Each new code replaces the id, so a login sends the one that belongs to the latest code.
    m_verId = verId;
    // Made at the first code, so a tick set after the dialog was made counts.
    if (!m_codeCountdown)
        m_codeCountdown = new KXResendCountdown(ui->lineEditVercode->button(), m_codeTickMs, this);
    // The same countdown object serves every later code and is only started again.
    m_codeCountdown->start();
}

// --- Window ---

void frmlogin::setWidgetsEnabled(bool enabled)
{
    ui->comboBoxAccount->setEnabled(enabled);
    ui->lineEditPass->setEnabled(enabled);
    ui->checkBoxRememberPass->setEnabled(enabled);
    ui->checkBoxAutoLogin->setEnabled(enabled);
    ui->pushButtonRegister->setEnabled(enabled);
    ui->pushButtonForgetPass->setEnabled(enabled);
    ui->pushButtonLogin->setEnabled(enabled);
    ui->pushButtonLogin_2->setEnabled(enabled);
    ui->comboBoxAccount_2->setEnabled(enabled);
    ui->lineEditVercode->setEnabled(enabled);
    ui->pushButtonRegister_2->setEnabled(enabled);
    // Disabling the tab widget blocks everything in it, whatever the single states are. That is
    // why the automatic login enables both this and its own box to keep that box clickable.
    ui->tabWidget->setEnabled(enabled);
}

void frmlogin::showErrorTip(const QString &text, bool onPasswordTab)
{
    // Each tab has its own tip, so the caller passes the tab whose boxes the text is about.
    if (onPasswordTab) {
        ui->frameErrorTip->show();
        SetPlainText(ui->labelErrorTip, text);
    } else {
        ui->frameErrorTip_2->show();
        SetPlainText(ui->labelErrorTip_2, text);
    }
}

void frmlogin::onPasswordOnOff(bool checked)
{
    ui->lineEditPass->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void frmlogin::on_pushButtonMin_clicked()
{
    // Also joined to its button by name through setupUi().
    showMinimized();
}

void frmlogin::OnNotifyPlatFormLog(const QString &infomation)
{
    if (!infomation.isEmpty())
        qCDebug(lcAccount).noquote() << infomation;
}

bool frmlogin::event(QEvent *event)
{
    // The shadow needs the native window handle, which exists once this event arrives. The flag
    // keeps a later change of the handle from creating it a second time.
    if (event->type() == QEvent::WinIdChange && !m_shadowMade) {
        m_shadowMade = true;
        m_shadow.Create(KXWindowHandle(winId()));
        m_shadow.SetDarkness(50);
        m_shadow.SetSharpness(20);
        m_shadow.SetSize(11);
        m_shadow.SetPosition(0, 2);
    } else if (event->type() == QEvent::WindowDeactivate) {
        // The button may be released over another window, and that release would not arrive here;
        // without this the dialog would still be dragging on its return.
        m_dragging = false;
    }
    return QDialog::event(event);
}

bool frmlogin::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on the menu area and the tab widget move the frameless window.
    if (watched != ui->groupBoxMenu && watched != ui->tabWidget)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        // The grip point inside the window: a press at (150,120) with the window at (100,100)
        // stores (50,20). The move below subtracts it, so the window does not jump to the cursor.
        m_dragOffset = mouse->globalPos() - pos();
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Having no button down means that the release was missed, so the window must not follow
        // the cursor.
        if (!m_dragging || mouse->buttons() == Qt::NoButton)
            break;
        QPoint target = mouse->globalPos() - m_dragOffset;
        const QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                            : QRect();
        // Only the top edge is held, so the window can still leave the screen sideways or
        // downwards. With the area's top at 0 and the grip (50,20), a cursor at (300,10) gives
        // (250,-10), which becomes (250,0). Without a primary screen the area is invalid and
        // nothing is held.
        if (area.isValid() && !area.contains(target) && target.y() < area.top())
            target.setY(area.top());
        move(target);
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
