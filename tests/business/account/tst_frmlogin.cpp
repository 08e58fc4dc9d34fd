/*
 * Drives the login dialog through its widgets and checks what it shows, what it sends and when it
 * refuses. A case builds the dialog with the remembered accounts it wants, fills a tab, clicks,
 * and then reads the widgets, the login record held by the context service, or the message boxes
 * and registrations noted by the rig. Tab 0 is the password login and tab 1 the code login. A hook
 * decides how a login ends and a fake JSON service answers code requests, so both are set up
 * before the click. The fake's routes outlive a case, so one that changes a route puts the usual
 * answer back.
 */
#include "business/account/frmlogin.h"

#include "business/account/CForgetpasswordWnd.h"
#include "business/account/CRegisteraccountWnd.h"
#include "business/context/RunConfig.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/KXRestartHandover.h"
#include "business/shell/StartupLogin.h"
#include "business/widgets/editors/CComboBoxLogin.h"
#include "business/widgets/editors/ComboItemWidget.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/account/KXLoginDialogTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// QObject has to be the first base because moc requires it; the rig behind it supplies the shared
// members, such as m_dialog, m_hooks and m_fake. Qt Test finds the slots by name: a slot ending in
// _data fills the table for the slot named without that ending, which then runs once per row.
class tst_frmlogin : public QObject, private KXLoginDialogTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void validation_data();
    void validation();
    void loginRecord_data();
    void loginRecord();
    void rememberedAccounts();
    void autoLogin();
    void autoLoginCancelledByUnchecking();
    void loginFailure_data();
    void loginFailure();
    void codeRequest_data();
    void codeRequest();
    void heldCodeReplyKeepsTheWindowTurning();
    void pasting_data();
    void pasting();
};

void tst_frmlogin::initTestCase()
{
    setUp();
}

// Qt Test runs this before each data row, not just before each test function, so loginFailure
// passes through it nine times. The checks that AppLogin was called 0 times or once rely on the
// count starting from zero here.
void tst_frmlogin::init()
{
    resetCase();
}

// Also runs after a failed row, because a failing QCOMPARE or QVERIFY merely returns from the test
// slot. Work that must happen after a failure too belongs here, not at the end of a case.
void tst_frmlogin::cleanup()
{
    finishCase();
}

// Each row has a single fault and otherwise acceptable input, so the message can be traced to that
// fault. Blanks count as empty: two spaces as the account and one as the password give the "empty"
// messages. The password 12345 has five characters, one below the minimum of six named in its
// message.
void tst_frmlogin::validation_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("empty account")          << 0 << QString("  ") << QString("123456") << QString("用户名不能为空") << "comboBoxAccount";
    QTest::newRow("three-letter account")   << 0 << QString("abc") << QString("123456") << QString("请输入正确的帐号或手机号码") << "comboBoxAccount";
    QTest::newRow("empty password")         << 0 << QString("zhang01") << QString(" ") << QString("密码不能为空") << "lineEditPass";
    QTest::newRow("five-character password") << 0 << QString("13800138000") << QString("12345") << QString("密码长度不能小于6，请重新输入") << "lineEditPass";
    QTest::newRow("empty phone")            << 1 << QString() << QString("123456") << QString("手机号不能为空") << "comboBoxAccount_2";
    QTest::newRow("five-digit phone")       << 1 << QString("12345") << QString("123456") << QString("请输入正确的手机号码") << "comboBoxAccount_2";
    QTest::newRow("empty code")             << 1 << QString("13800138000") << QString() << QString("验证码不能为空") << "lineEditVercode";
    QTest::newRow("five-digit code")        << 1 << QString("13800138000") << QString("12345") << QString("验证码长度必须为6位") << "lineEditVercode";
}

void tst_frmlogin::validation()
{
    QFETCH(int, tab);
    QFETCH(QString, account);
    QFETCH(QString, secret);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    makeDialog({});
    // The focus check below needs an active window, since QApplication::focusWidget() returns null
    // while no window of the application has the focus.
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    fill(tab, account, secret);
    child<QPushButton>(tab == 0 ? "pushButtonLogin" : "pushButtonLogin_2")->click();

    QCOMPARE(child<QLabel>(tab == 0 ? "labelErrorTip" : "labelErrorTip_2")->text(), message);
    QVERIFY(child<QFrame>(tab == 0 ? "frameErrorTip" : "frameErrorTip_2")->isVisible());
    QVERIFY(!child<QFrame>(tab == 0 ? "frameErrorTip_2" : "frameErrorTip")->isVisible());
    QWidget *focused = QApplication::focusWidget();
    QWidget *expected = m_dialog->findChild<QWidget *>(focus);
    // An editable combo box passes the focus to its inner line edit, so a focused descendant of
    // the expected widget counts as well as the widget itself.
    QVERIFY2(focused == expected || expected->isAncestorOf(focused), qPrintable(focus));
    QVERIFY(child<QPushButton>("pushButtonLogin")->isEnabled());
    QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 0);
}

// The code row expects the VID "0" because its dialog never asked for a code; codeRequest covers a
// login that follows a code request. The password row expects an empty VID. Keep the values as 0u
// and 1u: data streamed into a column must have exactly the type given to addColumn.
void tst_frmlogin::loginRecord_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<uint>("model");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("verId");

    QTest::newRow("password") << 0 << 0u << true << QString();
    QTest::newRow("SMS code") << 1 << 1u << false << QStringLiteral("0");
}

void tst_frmlogin::loginRecord()
{
    QFETCH(int, tab);
    QFETCH(uint, model);
    QFETCH(bool, remember);
    QFETCH(QString, verId);

    makeDialog({});
    // The outer spaces are deliberate: " 13800138000 " has to arrive in the record as
    // "13800138000", and the password or code is trimmed the same way.
    fill(tab, QStringLiteral(" 13800138000 "), QStringLiteral(" 654321 "));
    // Ticked for both rows, so that the code row proves something: it expects getRememberPwd() to
    // be false although the box is checked.
    child<QCheckBox>("checkBoxRememberPass")->setChecked(true);
    child<QPushButton>(tab == 0 ? "pushButtonLogin" : "pushButtonLogin_2")->click();

    // The login ends after click() has returned, so the record is read only once the dialog has
    // been accepted.
    QTRY_COMPARE(m_dialog->result(), int(QDialog::Accepted));
    const KXLoginInfo *sent = KXPlatform::instance()->getContextService()->GetLoginInfo();
    QCOMPARE(sent->getID(), QStringLiteral("13800138000"));
    QCOMPARE(sent->getPassword(), QStringLiteral("654321"));
    QCOMPARE(sent->getLoginModel(), model);
    QCOMPARE(sent->getRememberPwd(), remember);
    QCOMPARE(sent->getExtendParam(QStringLiteral("VID"), QStringLiteral("business")).toString(), verId);
}

void tst_frmlogin::rememberedAccounts()
{
    // The second argument sets the order, largest first: 300, 200, 100 gives bravo02, charlie3,
    // alpha01 whatever the order passed in. The third tells whether the password was remembered,
    // so charlie3 brings pw-of-charlie3 and bravo02 brings nothing.
    makeDialog({remembered(QStringLiteral("alpha01"), 100, true, false),
                remembered(QStringLiteral("bravo02"), 300, false, false),
                remembered(QStringLiteral("charlie3"), 200, true, false)});
    auto *box = child<CComboBoxLogin>("comboBoxAccount");
    auto *phoneBox = child<CComboBoxLogin>("comboBoxAccount_2");
    auto *password = child<QLineEdit>("lineEditPass");
    const QStringList order{QStringLiteral("bravo02"), QStringLiteral("charlie3"), QStringLiteral("alpha01")};
    QCOMPARE(rows(box), order);
    QCOMPARE(rows(phoneBox), order);
    QCOMPARE(box->currentText(), QStringLiteral("bravo02"));
    QCOMPARE(phoneBox->currentText(), QStringLiteral("bravo02"));
    QVERIFY(!child<QCheckBox>("checkBoxRememberPass")->isChecked());
    QVERIFY(password->text().isEmpty());

    pick(box, QStringLiteral("charlie3"));
    QCOMPARE(password->text(), QStringLiteral("pw-of-charlie3"));
    QVERIFY(child<QCheckBox>("checkBoxRememberPass")->isChecked());
    // Going back to an account without a remembered password must also clear what the previous
    // pick filled in; otherwise charlie3's password would stay in the box for bravo02.
    pick(box, QStringLiteral("bravo02"));
    QVERIFY(password->text().isEmpty());
    QVERIFY(!child<QCheckBox>("checkBoxRememberPass")->isChecked());
    QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 0);
}

void tst_frmlogin::autoLogin()
{
    // Nothing is clicked in this case. wang002 has the larger number, 20 against 10, so it is the
    // preselected account, and its last argument makes the dialog log in by itself with the
    // remembered password. The count of 1 below also rules out a second login.
    makeDialog({remembered(QStringLiteral("zhang01"), 10, true, false),
                remembered(QStringLiteral("wang002"), 20, true, true)},
               20);
    QTRY_COMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 1);
    const KXLoginInfo *sent = KXPlatform::instance()->getContextService()->GetLoginInfo();
    QCOMPARE(sent->getID(), QStringLiteral("wang002"));
    QCOMPARE(sent->getPassword(), QStringLiteral("pw-of-wang002"));
    QVERIFY(sent->getAutoLogin());
}

void tst_frmlogin::autoLoginCancelledByUnchecking()
{
    makeDialog({remembered(QStringLiteral("wang002"), 20, true, true)});
    auto *autoBox = child<QCheckBox>("checkBoxAutoLogin");
    auto *login = child<QPushButton>("pushButtonLogin");
    // While the automatic login is pending, the button and the password box are locked, but the
    // checkbox stays enabled because unchecking it is how the user calls the login off.
    QCOMPARE(login->text(), QStringLiteral("登录中"));
    QVERIFY(!login->isEnabled());
    QVERIFY(autoBox->isEnabled());
    // A late event of an earlier login keeps the wait as it is.
    EventMessageReceiver::instance()->notifyUIEvent(KXPlatformEvent::ImConnected, KXEventMessage());
    QVERIFY(!login->isEnabled());
    QVERIFY(!child<QLineEdit>("lineEditPass")->isEnabled());

    autoBox->click();
    QVERIFY(!autoBox->isChecked());
    QCOMPARE(login->text(), QStringLiteral("登录"));
    QVERIFY(login->isEnabled());
    QVERIFY(child<QLineEdit>("lineEditPass")->isEnabled());

    // Checking it again asks for the remembered password, but starts nothing.
    child<QCheckBox>("checkBoxRememberPass")->setChecked(false);
    autoBox->click();
    QVERIFY(child<QCheckBox>("checkBoxRememberPass")->isChecked());
    QCOMPARE(login->text(), QStringLiteral("登录"));
    // Covers both halves of the case: the cancelled wait did not reach the hook, and checking the
    // box again did not start another login.
    QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 0);
}

// The info column is the error text the login reports; the text and the tab decide where the
// result appears. Connection failures become the timeout line, also when the text has a prefix, as
// in "接口请求出错,连接服务器失败". An unregistered user gets a line on the password tab, but on the code tab
// is passed to registration as phone, code and VID: 13800138000/654321/0. An account already
// logged in gives a message box and no line. A text such as "密码错误" is shown as it came.
void tst_frmlogin::loginFailure_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("passwordTabLine");
    QTest::addColumn<QString>("codeTabLine");
    QTest::addColumn<QString>("messageBox");
    QTest::addColumn<QString>("registration");

    const QString timeout = QStringLiteral("登录超时，请检查您的网络或者本机防火墙设置");
    QTest::newRow("no result")              << 0 << "接口未返回任何结果" << "登录失败，请稍后再试" << "" << "" << "";
    QTest::newRow("no result, code tab")    << 1 << "接口未返回任何结果" << "" << "登录失败，请稍后再试" << "" << "";
    QTest::newRow("request error")          << 1 << "接口请求出错,连接服务器失败" << "" << timeout << "" << "";
    QTest::newRow("network")                << 0 << "网络异常(7)" << timeout << "" << "" << "";
    QTest::newRow("no connection")          << 0 << "连接服务器失败" << timeout << "" << "" << "";
    QTest::newRow("unregistered, password") << 0 << "该用户未注册" << "该用户未注册" << "" << "" << "";
    QTest::newRow("unregistered, code")     << 1 << "该用户未注册" << "" << "" << "" << "13800138000/654321/0";
    QTest::newRow("other text")             << 1 << "密码错误" << "" << "密码错误" << "" << "";
    QTest::newRow("account logged in")      << 0 << "该用户已经登录" << "" << "" << "该用户已经登录" << "";
}

void tst_frmlogin::loginFailure()
{
    QFETCH(int, tab);
    QFETCH(QString, info);
    QFETCH(QString, passwordTabLine);
    QFETCH(QString, codeTabLine);
    QFETCH(QString, messageBox);
    QFETCH(QString, registration);

    // Returning false fails the login, and the text put into error is what the dialog has to
    // interpret.
    m_hooks->appLogin = [info](const KXLoginInfo &, KXUser &, QString &error) {
        error = info;
        return false;
    };
    makeDialog({});
    fill(tab, QStringLiteral("13800138000"), QStringLiteral("654321"));
    auto *button = child<QPushButton>(tab == 0 ? "pushButtonLogin" : "pushButtonLogin_2");
    button->click();
    // Seeing the busy text first matters: the idle text is also what the button shows before the
    // click, so without this check the wait on the next line could pass before the login had run.
    QCOMPARE(button->text(), QStringLiteral("登录中"));
    QTRY_COMPARE(button->text(), QStringLiteral("登录"));

    QVERIFY(button->isEnabled());
    QCOMPARE(m_dialog->result(), 0);
    // A hidden frame counts as no message whatever text its label holds, so an empty expected
    // column means that nothing is shown.
    const auto line = [this](const char *frame, const char *label) {
        return child<QFrame>(frame)->isVisible() ? child<QLabel>(label)->text() : QString();
    };
    QCOMPARE(line("frameErrorTip", "labelErrorTip"), passwordTabLine);
    QCOMPARE(line("frameErrorTip_2", "labelErrorTip_2"), codeTabLine);
    QCOMPARE(m_messages.isEmpty() ? QString() : m_messages.first().text, messageBox);
    QCOMPARE(m_registrations.join(QLatin1Char(',')), registration);
}

// An empty reply leaves the fake's usual answer in place. The number 12345 therefore fails by the
// dialog's own check, in the error line, while a refusal by the service goes to a message box with
// the service's text set between a fixed prefix and "！".
void tst_frmlogin::codeRequest_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("errorLine");
    QTest::addColumn<QString>("messageBox");
    QTest::addColumn<bool>("countsDown");

    QTest::newRow("code sent")      << "13800138000" << "" << "" << "" << true;
    QTest::newRow("not a mobile")   << "12345" << "" << "请输入正确的手机号码！" << "" << false;
    QTest::newRow("service refuses") << "13800138000"
                                    << R"({"retCode":"500","retMsg":"发送过于频繁","errMsg":"发送过于频繁"})"
                                    << "" << "获取验证码失败,发送过于频繁！" << false;
}

// The code's countdown, and the verification id the code login then sends.
void tst_frmlogin::codeRequest()
{
    QFETCH(QString, phone);
    QFETCH(QString, reply);
    QFETCH(QString, errorLine);
    QFETCH(QString, messageBox);
    QFETCH(bool, countsDown);

    if (!reply.isEmpty())
        QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sys001"), KXJsonApiFake::Json, reply));
    makeDialog({});
    // The ticks are fired by hand further down, so the interval is set before the click that leads
    // to the countdown; a timer firing by itself in between would upset the count.
    m_dialog->setCodeTickInterval(kHandTickMs);
    fill(1, phone, QString());
    // The button is a child of the code's line edit and is found by its type, so a second push
    // button inside that edit would make this lookup ambiguous.
    QPushButton *codeButton = child<QLineEdit>("lineEditVercode")->findChild<QPushButton *>();
    codeButton->click();

    // The reply has come when the button counts down or is free again.
    QTRY_VERIFY(codeButton->isEnabled() || codeButton->text() != QStringLiteral("获取验证码"));
    QCOMPARE(child<QFrame>("frameErrorTip_2")->isVisible() ? child<QLabel>("labelErrorTip_2")->text() : QString(),
             errorLine);
    QCOMPARE(m_messages.isEmpty() ? QString() : m_messages.first().text, messageBox);
    QCOMPARE(codeButton->text(), countsDown ? QStringLiteral("重新获取(60)") : QStringLiteral("获取验证码"));
    QCOMPARE(codeButton->isEnabled(), !countsDown);
    if (countsDown) {
        QTimer *tick = codeTimer();
        QVERIFY(tick);
        // The countdown opens at 60, so 59 ticks bring it to 1 with the button still locked, and
        // the 60th restores the text, frees the button and stops the timer. Invoking timeout by
        // name emits the signal, so no real seconds have to pass.
        for (int i = 0; i < 59; ++i)
            QMetaObject::invokeMethod(tick, "timeout");
        QCOMPARE(codeButton->text(), QStringLiteral("重新获取(1)"));
        QVERIFY(!codeButton->isEnabled());
        QMetaObject::invokeMethod(tick, "timeout");
        QCOMPARE(codeButton->text(), QStringLiteral("获取验证码"));
        QVERIFY(codeButton->isEnabled());
        QVERIFY(!tick->isActive());

        // Follows the id from the code reply into the login: VID must now be verId-3434, not the
        // "0" of a login without a code request.
        fill(1, phone, QStringLiteral("123456"));
        child<QPushButton>("pushButtonLogin_2")->click();
        QTRY_COMPARE(m_dialog->result(), int(QDialog::Accepted));
        const KXLoginInfo *sent = KXPlatform::instance()->getContextService()->GetLoginInfo();
        QCOMPARE(sent->getExtendParam(QStringLiteral("VID"), QStringLiteral("business")).toString(),
                 QStringLiteral("verId-3434"));
    }
    // Restores the usual answer after the refusing row, since later logins by code expect
    // verId-3434 from this route.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sys001"), KXJsonApiFake::Json,
                            R"({"retCode":"200","retMsg":"","result":{"verId":"verId-3434","vcode":"vcode-3433"}})"));
}

// While the service holds the code the dialog's loop turns and the button
// waits; the countdown starts with the answer.
void tst_frmlogin::heldCodeReplyKeepsTheWindowTurning()
{
    const QString path = QStringLiteral("/trv2/sys001");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            R"({"retCode":"200","retMsg":"","result":{"verId":"verId-held","vcode":"1"}})", 20));
    // The fake's request log spans the cases, so only the difference tells anything. One more than
    // asked means the click sent one request, and the same check after the release shows that it
    // was not repeated.
    const int asked = m_fake.requests(path).size(); // by earlier tests
    makeDialog({});
    m_dialog->setCodeTickInterval(kHandTickMs);
    fill(1, QStringLiteral("13800138000"), QString());
    QPushButton *codeButton = child<QLineEdit>("lineEditVercode")->findChild<QPushButton *>();
    codeButton->click();
    QTRY_COMPARE(m_fake.requests(path).size(), asked + 1);
    QVERIFY(KXTestEnv::loopTurns());
    // This is the state between click and answer: button locked, text unchanged, no timer yet. The
    // wait in codeRequest relies on it, as it ends only when the button is enabled or its text has
    // changed.
    QVERIFY(!codeButton->isEnabled());
    QCOMPARE(codeButton->text(), QStringLiteral("获取验证码"));
    QVERIFY(!codeTimer());
    QVERIFY(m_messages.isEmpty());

    QVERIFY(m_fake.release(path));
    QTRY_COMPARE(codeButton->text(), QStringLiteral("重新获取(60)"));
    QVERIFY(!codeButton->isEnabled());
    QVERIFY(codeTimer());
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            R"({"retCode":"200","retMsg":"","result":{"verId":"verId-3434","vcode":"vcode-3433"}})"));
}

void tst_frmlogin::pasting_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("pastes");

    QTest::newRow("password box") << "lineEditPass" << false;
    QTest::newRow("code box")     << "lineEditVercode" << true;
}

void tst_frmlogin::pasting()
{
    QFETCH(QString, box);
    QFETCH(bool, pastes);

    makeDialog({});
    auto *edit = m_dialog->findChild<QLineEdit *>(box);
    // The pages of a tab widget that are not current are hidden, so the page holding the box is
    // selected before keys are sent to it.
    child<QTabWidget>("tabWidget")->setCurrentIndex(box == QLatin1String("lineEditPass") ? 0 : 1);
    QApplication::clipboard()->setText(QStringLiteral("654321"));
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), pastes ? QStringLiteral("654321") : QString());
    // The context menu is another way to paste, so the box that ignores the key sequence must have
    // none, while the code box keeps its menu.
    QCOMPARE(edit->contextMenuPolicy() != Qt::NoContextMenu, pastes);
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(tst_frmlogin)
#include "tst_frmlogin.moc"
