/*
 * Checks how an account reaches the login dialog from outside it: through a restart's handover,
 * under different command lines, and from a registration or password-reset window that closed
 * before its answer came. The inherited rig supplies the dialog, the fake service, the hook
 * counters and the recorded messages, and the per-case slots pass straight on to it. The last test
 * depends on order: the form is filled inside the window's own modal loop, and the held answer is
 * released only after that loop has ended.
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

class tst_LoginAccountHandOver : public QObject, private KXLoginDialogTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void restartHandsAccountToDialog();
    void commandLine_data();
    void commandLine();
    void accountOfferedAfterItsWindowClosed_data();
    void accountOfferedAfterItsWindowClosed();

private:
    // Fills the registration or password-reset window as a user does and
    // submits it.
    void submitForm(QDialog *window);
};

void tst_LoginAccountHandOver::initTestCase()
{
    setUp();
}

// QtTest calls init() and cleanup() around each data row, not once per test function, so every row
// of commandLine() passes through the rig's reset as well.
void tst_LoginAccountHandOver::init()
{
    resetCase();
}

void tst_LoginAccountHandOver::cleanup()
{
    finishCase();
}

void tst_LoginAccountHandOver::restartHandsAccountToDialog()
{
    KXRestartHandover::Content handover;
    handover.account = QStringLiteral("13900139000");
    handover.password = QStringLiteral("handed-over");
    // The returned argument is the only link to the restarted client. The one remembered account
    // is wang002, so a login sent for 13900139000 can only have come through this handover.
    const QString argument = KXRestartHandover::write(handover);
    QVERIFY(!argument.isEmpty());

    const QList<KXLoginInfo> logins{remembered(QStringLiteral("wang002"), 20, true, false)};
    QVERIFY(StartupLogin::run({QStringLiteral("kxclient"), argument}, [&logins]() -> QDialog * {
        auto *dialog = new frmlogin;
        // The inner lambda copies the list, so the login source stays valid for as long as the
        // dialog keeps it.
        dialog->setLoginSource([logins] { return logins; });
        return dialog;
    }));
    const KXLoginInfo *sent = KXPlatform::instance()->getContextService()->GetLoginInfo();
    QCOMPARE(sent->getID(), QStringLiteral("13900139000"));
    QCOMPARE(sent->getPassword(), QStringLiteral("handed-over"));
    QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 1);
}

void tst_LoginAccountHandOver::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("autoChecked");
    QTest::addColumn<bool>("logsIn");

    QTest::newRow("plain start")   << QStringList{"kxclient"} << true << true;
    // Logging out overrides the remembered wish for automatic login; otherwise a user who had just
    // logged out would be logged straight in again.
    QTest::newRow("after logout")  << QStringList{"kxclient", "skip_update", "logout"} << false << false;
    QTest::newRow("bare restart")  << QStringList{"kxclient", "restart"} << true << true;
    // The number and the password in this argument differ from the remembered ones, so the checks
    // on wang002 fail if either is picked up from the command line.
    QTest::newRow("restart, secret on the line") << QStringList{"kxclient", "restart|13900139000|pw-on-line"}
                                                 << true << true;
}

// The remembered account asks for automatic login; the command line decides.
// Secrets on the command line are never taken: a restart hands them over.
void tst_LoginAccountHandOver::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, autoChecked);
    QFETCH(bool, logsIn);

    makeDialog({remembered(QStringLiteral("wang002"), 20, true, true)}, 20, arguments);
    QCOMPARE(child<QCheckBox>("checkBoxAutoLogin")->isChecked(), autoChecked);
    if (logsIn) {
        QTRY_COMPARE(m_dialog->result(), int(QDialog::Accepted));
        const KXLoginInfo *sent = KXPlatform::instance()->getContextService()->GetLoginInfo();
        QCOMPARE(sent->getID(), QStringLiteral("wang002"));
        QCOMPARE(sent->getPassword(), QStringLiteral("pw-of-wang002"));
    } else {
        // The usual caption and an enabled button show a dialog that is waiting for the user, and
        // the zero count shows that no login reached the hook.
        QCOMPARE(child<QPushButton>("pushButtonLogin")->text(), QStringLiteral("登 录"));
        QVERIFY(child<QPushButton>("pushButtonLogin")->isEnabled());
        QCOMPARE(m_hooks->count(QStringLiteral("AppLogin")), 0);
    }
}

// The cast decides which form is filled, and a null window ends at the QVERIFY. The test macros
// return from this helper only: after a failure here the caller still waits for the request,
// closes the window and reports through its own check.
void tst_LoginAccountHandOver::submitForm(QDialog *window)
{
    if (auto *reset = qobject_cast<CForgetpasswordWnd *>(window)) {
        reset->lineEditPhone->setText(QStringLiteral("13900000009"));
        reset->lineEditVerfycode->setText(QStringLiteral("654321"));
        reset->lineEditPassword->setText(QStringLiteral("abc123"));
        reset->lineEditPasswordRepeat->setText(QStringLiteral("abc123"));
        reset->pushButtonSubmit->click();
        return;
    }
    auto *registration = qobject_cast<CRegisteraccountWnd *>(window);
    QVERIFY(registration);
    CRegisterForm &ui = registration->ui;
    // Two roles and one industry are what accountOfferedAfterItsWindowClosed() serves, so these
    // numbers must change together with its lists.
    QTRY_COMPARE(registration->organRoleGroup()->buttons().size(), 2); // the catalogues have come
    QTRY_COMPARE(ui.comboIndustry->count(), 1);
    ui.lineEditPhone->setText(QStringLiteral("13900000009"));
    const QString code = QStringLiteral("/trv2/sys011");
    QVERIFY(m_fake.setRoute(code, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "246810"}, {"verId", "ver-9"}})));
    // Taken before the click and compared as codes + 1, so requests recorded earlier do not
    // matter.
    const int codes = m_fake.requests(code).size();
    ui.lineEditVerfycode->m_button->click();
    QTRY_COMPARE(m_fake.requests(code).size(), codes + 1);
    // A request seen at the fake does not mean that the window has read the reply. Submitting
    // before that would have the typed code judged without the one it must match.
    QVERIFY(KXTestEnv::drainBackgroundWork()); // the code is back
    ui.lineEditVerfycode->setText(QStringLiteral("246810"));
    ui.lineEditCompanyName->setText(QStringLiteral("武汉洪山汽修中心"));
    ui.lineEditCompanyName_2->setText(QStringLiteral("王五"));
    ui.lineEditPassword->setText(QStringLiteral("abc123"));
    for (QAbstractButton *role : registration->organRoleGroup()->buttons()) {
        if (role->text() == QStringLiteral("批发商"))
            role->click();
    }
    ui.checkBoxAgree->setChecked(true);
    ui.pushButtonRegister->click();
}

void tst_LoginAccountHandOver::accountOfferedAfterItsWindowClosed_data()
{
    QTest::addColumn<QString>("button"); // on the login dialog
    QTest::addColumn<QString>("path");   // the window's request, answered after it closed
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");

    // Registration hands the typed password on to the login dialog. After a reset the password
    // field has to stay empty, although abc123 was typed into that form too.
    QTest::newRow("registration") << "pushButtonRegister" << "/trv2/oum112" << "abc123"
                                  << "账号注册成功！账号13900000009已填入登录窗口，请登录。";
    QTest::newRow("password reset") << "pushButtonForgetPass" << "/trv2/oum104" << ""
                                    << "密码修改成功，请使用新密码登录！";
}

// The user fills the registration or password-reset window, submits and
// closes it before the service answered: when the answer comes, the account
// waits in the password tab and the user is told so once.
void tst_LoginAccountHandOver::accountOfferedAfterItsWindowClosed()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    QFETCH(QString, password);
    QFETCH(QString, text);

    const QJsonArray roles{QJsonObject{{"id", 0}, {"className", "其他"}}, QJsonObject{{"id", 3}, {"className", "批发商"}}};
    const QJsonArray industries{QJsonObject{{"id", 1}, {"indCode", "QPHY"}, {"indName", "汽配行业"}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/inds001"), KXJsonApiFake::Json, ok(QJsonObject{{"list", industries}})));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/inds002"), KXJsonApiFake::Json, ok(QJsonObject{{"list", roles}})));
    // The answer is held until release(), which guarantees that it arrives after the window has
    // closed and not by chance before.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            ok(QJsonObject{{"accessToken", "tok"}, {"organ", QJsonObject{{"isCertified", 0}}}}), 20));
    const int asked = m_fake.requests(path).size();
    KXBoxAnswerer boxes; // a box of the window would say what went wrong
    m_clientWindows = true;
    makeDialog({remembered(QStringLiteral("13800000001"), 1, true, false)});
    // Starts on the other tab, and with another remembered account, so that the switch to tab 0
    // and to 13900000009 can only come from the answer.
    child<QTabWidget>("tabWidget")->setCurrentIndex(1);

    // Inside the window's own loop, which the click runs until it ends.
    bool sent = false;
    // The timer must be set before the click, because click() does not return while the window is
    // open. The locals captured by reference stay alive for the same reason: this function is
    // still waiting in click().
    QTimer::singleShot(0, m_dialog, [&] {
        // The wait below runs the event loop, in which the window may be deleted; the QPointer
        // then turns null and the close click is left out.
        QPointer<QDialog> window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        submitForm(window);
        // A QTRY macro would return from the lambda on a time-out and leave the modal window open,
        // so that the click below would never come back. The result is kept in sent and checked
        // outside.
        sent = QTest::qWaitFor([&] { return m_fake.requests(path).size() == asked + 1; });
        if (window)
            window->findChild<QPushButton *>(QStringLiteral("dialogbase_btnClose"))->click();
    });
    child<QPushButton>(button.toLatin1().constData())->click();
    QVERIFY2(sent, qPrintable(boxes.texts.join(QLatin1Char('/'))));
    // Nothing may be told while the service still holds its answer: sending the request is not yet
    // a success.
    QVERIFY(m_messages.isEmpty());

    QVERIFY(m_fake.release(path));
    QTRY_COMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().text, text);
    QVERIFY(!m_messages.first().question);
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(child<CComboBoxLogin>("comboBoxAccount")->currentText(), QStringLiteral("13900000009"));
    QCOMPARE(child<QLineEdit>("lineEditPass")->text(), password);
    QCOMPARE(boxes.texts, QStringList());
    // Still one request: neither closing the window nor the late answer may submit the form a
    // second time.
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
}

QTEST_MAIN(tst_LoginAccountHandOver)
#include "tst_LoginAccountHandOver.moc"
