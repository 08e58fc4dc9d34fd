/*
 * Tests the password reset dialog with its input fields, the notice after registration and the
 * dialog for a phone already on record. Requests go to a local fake that is started once; before
 * each test init lets old requests end, clears the fake and sets plain success answers, which a
 * test may override before it clicks. Clicks on the real buttons start the requests, and the tests
 * then compare the parameters the fake received, the boxes collected by KXBoxAnswerer and the
 * dialog's own state. Answers arrive later through the event loop, so what depends on them is
 * awaited with the QTRY macros.
 */
#include "business/account/CForgetpasswordWnd.h"
#include "business/account/CVerifyAccountDlg.h"
#include "business/account/RegisterSuccess.h"
#include "business/api/ApiService.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/editors/CLineEdit.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

const char kCodePath[] = "/trv2/sys010";
const char kChangePath[] = "/trv2/oum104";

// Takes the first QLineEdit below the field, so the field must contain one. The colour in its
// style sheet tells a failed check from a passed one.
QString editStyle(QWidget *field)
{
    return field->findChild<QLineEdit *>()->styleSheet();
}

// Reads the first QLabel below the field, which shows the reason for a failed check and is empty
// otherwise.
QString tip(QWidget *field)
{
    return field->findChild<QLabel *>()->text();
}

// A request of the test before must not answer into the next one.
void drainJobs()
{
    // An answer can start the next request: wait until nothing more follows.
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

} // namespace

// Qt Test calls a slot ending in _data for the rows of the test with the same name, and runs init
// before every row. Counts of requests therefore start at zero for each row.
class tst_AccountDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void verifiedFieldStates();
    void phoneFieldTakesElevenDigits();
    void submitChecks_data();
    void submitChecks();
    void submitOutcome_data();
    void submitOutcome();
    void codeRequestRefusedLocally_data();
    void codeRequestRefusedLocally();
    void codeRequestCountsDownAndRestarts();
    void countdownRunsOnItsTimer();
    void codeRequestFailure();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();
    void changeAnswer_data();
    void changeAnswer();

    void successNotice_data();
    void successNotice();
    void phoneOnRecordDialog_data();
    void phoneOnRecordDialog();

private:
    // Lives as long as the test object, because the configuration file is kept inside it.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_AccountDialogs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    // The fake must be running before its URL is put into the configuration below.
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiService::instance();
}

void tst_AccountDialogs::init()
{
    // Must come before the reset: a request still under way would otherwise be recorded after it
    // and counted in the new test.
    drainJobs();
    QVERIFY(m_fake.reset());
    // The id "v-77" shows that the dialog took this answer in, since it holds "0" until then.
    QVERIFY(m_fake.setRoute(QLatin1String(kCodePath), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{"vcode", "123456"}, {"verId", "v-77"}})));
    QVERIFY(m_fake.setRoute(QLatin1String(kChangePath), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"))));
}

// Takes one field from untouched to failed and back to passed, with the checks on its fixed
// properties at the end.
void tst_AccountDialogs::verifiedFieldStates()
{
    CLineEditVerifyInput<240, 30, 1> field;
    QCOMPARE(tip(&field), QString());
    // Kept from before the failure, so that the last comparison proves the old style is restored
    // in full and not merely that the red is gone.
    const QString normal = editStyle(&field);
    QVERIFY(normal.contains(QLatin1String("#d3dce6")));
    field.setVerifyState(false, QStringLiteral("请输入6～20位密码！"));
    QCOMPARE(tip(&field), QStringLiteral("请输入6～20位密码！"));
    QVERIFY(editStyle(&field).contains(QLatin1String("#ff4949")));
    field.setVerifyState(true, QString());
    QCOMPARE(tip(&field), QString());
    QCOMPARE(editStyle(&field), normal);
    QCOMPARE(field.m_lineEdit->echoMode(), QLineEdit::Password);
    QVERIFY(!field.m_lineEdit->testAttribute(Qt::WA_InputMethodEnabled));
    // Focus given to the composite field must land in its inner edit, or typing would go nowhere.
    QCOMPARE(field.focusProxy(), field.m_lineEdit);
    // The first two template arguments are the width and height of the inner edit.
    QCOMPARE(field.m_lineEdit->size(), QSize(240, 30));
}

void tst_AccountDialogs::phoneFieldTakesElevenDigits()
{
    CForgetpasswordWnd dialog;
    QLineEdit *edit = dialog.lineEditPhone->m_lineEdit;
    // Key events pass the field's validator, as typing does. Of the 16 keys the letter and the
    // trailing 1234 are dropped, which leaves 1, 3, 8 and eight zeros: eleven digits.
    QTest::keyClicks(edit, QStringLiteral("13a8000000001234"));
    QCOMPARE(edit->text(), QStringLiteral("13800000000")); // the letter and the twelfth digit refused
}

// The number that opens a row's name is the place of its check in the sequence: phone given, phone
// well formed, code, password, repeat, both equal. The other fields of a row are chosen so that
// the named check is the first to fail.
void tst_AccountDialogs::submitChecks_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("field"); // the field that shows the tip; empty: sent
    QTest::addColumn<QString>("tip");

    QTest::newRow("1 empty phone") << "" << "123456" << "abc123" << "abc123" << "lineEditPhone" << "请输入手机号！";
    QTest::newRow("2 phone not starting with 1") << "23800000001" << "123456" << "abc123" << "abc123"
                                                 << "lineEditPhone" << "请输入正确的手机号！";
    QTest::newRow("2 ten digits") << "1380000000" << "123456" << "abc123" << "abc123" << "lineEditPhone"
                                  << "请输入正确的手机号！";
    // The code has to be exactly six characters, so this row and the next two try none, five and
    // seven.
    QTest::newRow("3 empty code") << "13800000001" << "" << "abc123" << "abc123" << "lineEditVerfycode"
                                  << "请输入正确的验证码！";
    QTest::newRow("3 five characters") << "13800000001" << "12345" << "abc123" << "abc123"
                                       << "lineEditVerfycode" << "请输入正确的验证码！";
    QTest::newRow("3 seven characters") << "13800000001" << "1234567" << "abc123" << "abc123"
                                        << "lineEditVerfycode" << "请输入正确的验证码！";
    // The limits of 6 and 20 are tried from both sides: 5 and 21 characters fail, while 6 and 20
    // pass in the last two rows.
    QTest::newRow("4 password of 5") << "13800000001" << "abcdef" << "abc12" << "abc12" << "lineEditPassword"
                                     << "请输入6～20位密码！";
    QTest::newRow("4 password of 21") << "13800000001" << "abcdef" << QString(21, 'a') << QString(21, 'a')
                                      << "lineEditPassword" << "请输入6～20位密码！";
    // Nine characters as typed but five once trimmed, so this fails only if trimming comes before
    // the length check.
    QTest::newRow("4 blanks trimmed first") << "13800000001" << "abcdef" << "  abc12  " << "abc123"
                                            << "lineEditPassword" << "请输入6～20位密码！";
    QTest::newRow("5 repeat of 5") << "13800000001" << "abcdef" << "abc123" << "abc12"
                                   << "lineEditPasswordRepeat" << "请输入6～20位重复密码！";
    // Both have a valid length, so only the comparison can refuse them, and it must respect case.
    QTest::newRow("6 differ in case") << "13800000001" << "abcdef" << "abc123" << "ABC123"
                                      << "lineEditPasswordRepeat" << "密码输入不一致!";
    // Six characters with a letter, a blank and signs: the code is checked for length and not for
    // digits.
    QTest::newRow("six characters of any kind, 6") << "13800000001" << "a b-c!" << "abc123" << "abc123" << ""
                                                   << "";
    // The password is 22 characters long as typed and 20 when trimmed, and it equals the unpadded
    // repeat only after trimming.
    QTest::newRow("20 characters, padded") << " 13800000001 " << "123456" << QString(20, 'x') + "  "
                                           << QString(20, 'x') << "" << "";
}

// Fills the form from the row, submits it and follows one of two paths: an empty field name
// expects a sent request, any other name expects that field to show the tip and nothing to be
// sent.
void tst_AccountDialogs::submitChecks()
{
    QFETCH(QString, phone);
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(QString, field);
    QFETCH(QString, tip);

    KXBoxAnswerer boxes;
    CForgetpasswordWnd dialog;
    // A field that failed earlier is cleared by its passing check.
    dialog.lineEditPassword->setVerifyState(false, QStringLiteral("旧"));
    // Without the validator any phone of the rows, padded or too short, reaches the check made on
    // submit.
    dialog.lineEditPhone->m_lineEdit->setValidator(nullptr);
    dialog.lineEditPhone->setText(phone);
    dialog.lineEditVerfycode->setText(code);
    dialog.lineEditPassword->setText(password);
    dialog.lineEditPasswordRepeat->setText(repeat);
    dialog.pushButtonSubmit->click();

    // In the order the dialog checks them; the index arithmetic below relies on it.
    const QList<QWidget *> fields{dialog.lineEditPhone, dialog.lineEditVerfycode, dialog.lineEditPassword,
                                  dialog.lineEditPasswordRepeat};
    if (field.isEmpty()) {
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        // The old tip set on the password must be gone as well. The :: is needed because the local
        // variable tip hides the function.
        for (QWidget *each : fields)
            QCOMPARE(::tip(each), QString());
        const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, QLatin1String(kChangePath));
        QCOMPARE(sent.size(), 1);
        // Never asked for a code: the verification id is still "0".
        QCOMPARE(sent.first(), (QVariantMap{{"bindPhone", phone.trimmed()},
                                            {"passWord", password.trimmed()},
                                            {"verId", "0"},
                                            {"vcode", code.trimmed()}}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        return;
    }
    // Looked up by object name, so the names in the rows must be those the dialog gives its
    // fields.
    auto *failed = dialog.findChild<QWidget *>(field);
    QCOMPARE(::tip(failed), tip);
    QVERIFY(editStyle(failed).contains(QLatin1String("#ff4949")));
    // Fields checked before the failing one were cleared; later ones untouched.
    const int failedAt = fields.indexOf(failed);
    for (int i = 0; i < failedAt; ++i)
        QCOMPARE(::tip(fields[i]), QString());
    // Phone and code are at 0 and 1, so when one of them fails the password at 2 is not reached
    // and keeps its old tip. At 2 the tip is replaced by the new one, and at 3 the loop above has
    // found it cleared.
    if (failedAt < 2)
        QCOMPARE(::tip(dialog.lineEditPassword), QStringLiteral("旧"));
    // A form refused by its own checks sends nothing and raises no box; the tip alone tells the
    // user.
    QVERIFY(m_fake.requests(QLatin1String(kChangePath)).isEmpty());
    QVERIFY(boxes.texts.isEmpty());
}

// In the refused row the box text wraps the server's own message: the second 失败 is the text of the
// canned "500" reply.
void tst_AccountDialogs::submitOutcome_data()
{
    QTest::addColumn<QString>("retCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");

    QTest::newRow("changed") << "200" << "密码修改成功，请使用新密码登录！" << int(QDialog::Accepted) << "忘记密码";
    // A refusal is told by the write action's own box.
    QTest::newRow("refused") << "500" << "修改密码失败，失败！" << int(QDialog::Rejected) << "提示";
}

// Goes the whole way: ask for a code, wait for its id, fill in the rest and submit. The id sent
// with the change must be the one from the code's answer.
void tst_AccountDialogs::submitOutcome()
{
    QFETCH(QString, retCode);
    QFETCH(QString, message);
    QFETCH(int, result);
    QFETCH(QString, title);

    QVERIFY(m_fake.setRoute(QLatin1String(kChangePath), KXJsonApiFake::Json, KXApiTestTools::reply(retCode)));
    KXBoxAnswerer boxes;
    CForgetpasswordWnd dialog(nullptr, 1);
    dialog.lineEditPhone->setText(QStringLiteral("13800000001"));
    dialog.lineEditVerfycode->m_button->click();
    // Submitting before this id arrives would send "0" instead.
    QTRY_COMPARE(dialog.verId(), QStringLiteral("v-77"));
    // Differs from the "123456" in the code's reply, yet the form is sent: the dialog does not
    // compare the two and leaves the judgement to the service.
    dialog.lineEditVerfycode->setText(QStringLiteral("654321"));
    dialog.lineEditPassword->setText(QStringLiteral("abc123"));
    dialog.lineEditPasswordRepeat->setText(QStringLiteral("abc123"));
    dialog.pushButtonSubmit->click();
    QTRY_COMPARE(boxes.texts, QStringList{message});
    QCOMPARE(boxes.titles, QStringList{title});
    // With no request recorded, value(0) gives an empty map, so the comparison fails with a
    // message instead of reading past the end of the list.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, QLatin1String(kChangePath)).value(0).value("verId").toString(),
             QStringLiteral("v-77"));
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.lineEditPassword->text(), QStringLiteral("abc123")); // input kept
    QVERIFY(dialog.pushButtonSubmit->isEnabled());
}

void tst_AccountDialogs::codeRequestRefusedLocally_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << "" << "请输入手机号！";
    QTest::newRow("ten digits") << "1380000000" << "请输入正确的手机号！";
    QTest::newRow("not starting with 1") << "23800000001" << "请输入正确的手机号！";
}

// Asking for a code checks the phone before anything is sent. Unlike on submit, the refusal is
// told in a message box, and it is there as soon as click() returns, hence no waiting. The button
// stays usable, so the user can correct the phone and ask again.
void tst_AccountDialogs::codeRequestRefusedLocally()
{
    QFETCH(QString, phone);
    QFETCH(QString, message);

    KXBoxAnswerer boxes;
    CForgetpasswordWnd dialog;
    dialog.lineEditPhone->setText(phone);
    dialog.lineEditVerfycode->m_button->click();
    QCOMPARE(boxes.texts, QStringList{message});
    QVERIFY(m_fake.requests(QLatin1String(kCodePath)).isEmpty());
    QVERIFY(dialog.lineEditVerfycode->m_button->isEnabled());
}

// Follows the button from its first label through a whole countdown to a second request.
void tst_AccountDialogs::codeRequestCountsDownAndRestarts()
{
    CForgetpasswordWnd dialog;
    QPushButton *button = dialog.lineEditVerfycode->m_button;
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    dialog.lineEditPhone->setText(QStringLiteral("13800000001"));
    button->click();
    // The countdown starts when the answer arrives, so the label has to be awaited.
    QTRY_COMPARE(button->text(), QStringLiteral("重新获取(60)"));
    QVERIFY(!button->isEnabled());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, QLatin1String(kCodePath)),
             (QList<QVariantMap>{QVariantMap{{"bindPhone", "13800000001"}}}));
    QCOMPARE(dialog.verId(), QStringLiteral("v-77"));

    // The ticks, driven by hand: 59 of them leave one second.
    QTimer *timer = dialog.countdown()->timer();
    QVERIFY(timer && timer->isActive());
    // The timeout signal is private to QTimer and cannot be emitted from here, so it is invoked by
    // name. From 60, 59 ticks leave 1, and one more ends the countdown.
    for (int i = 0; i < 59; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(button->text(), QStringLiteral("重新获取(1)"));
    QVERIFY(!button->isEnabled());
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QVERIFY(button->isEnabled());
    // Had the timer kept running, it would go on ticking after the button is free again.
    QVERIFY(!timer->isActive());

    // A second request counts from 60 again on the same timer.
    button->click();
    QTRY_COMPARE(button->text(), QStringLiteral("重新获取(60)"));
    // A timer made anew for each countdown would show up here as a different pointer.
    QCOMPARE(dialog.countdown()->timer(), timer);
}

void tst_AccountDialogs::countdownRunsOnItsTimer()
{
    // One counted second lasts 1 ms here.
    CForgetpasswordWnd dialog(nullptr, 1);
    dialog.lineEditPhone->setText(QStringLiteral("13800000001"));
    dialog.lineEditVerfycode->m_button->click();
    // Disabled as soon as it is clicked, before the answer has started the countdown.
    QVERIFY(!dialog.lineEditVerfycode->m_button->isEnabled());
    // Sixty ticks of 1 ms end well within the time this macro waits.
    QTRY_VERIFY(dialog.lineEditVerfycode->m_button->isEnabled());
    QCOMPARE(dialog.countdown()->secondsLeft(), 0);
}

// A refused request must leave the dialog as if no code had been asked for: the button free with
// its first label, no id and no countdown.
void tst_AccountDialogs::codeRequestFailure()
{
    QVERIFY(m_fake.setRoute(QLatin1String(kCodePath), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("500"))));
    KXBoxAnswerer boxes;
    CForgetpasswordWnd dialog;
    dialog.lineEditPhone->setText(QStringLiteral("13800000001"));
    dialog.lineEditVerfycode->m_button->click();
    // A code request is a write: the server's own word is told.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("失败")});
    QVERIFY(dialog.lineEditVerfycode->m_button->isEnabled());
    QCOMPARE(dialog.lineEditVerfycode->m_button->text(), QStringLiteral("获取验证码"));
    QCOMPARE(dialog.verId(), QStringLiteral("0"));
    // The timer does not exist until a countdown first starts, so null shows that none did.
    QVERIFY(!dialog.countdown()->timer());
}

void tst_AccountDialogs::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<bool>("submit"); // false: the code request
    QTest::newRow("code") << false;
    QTest::newRow("submit") << true;
}

// While the service holds its answer the dialog's loop turns, the button
// that asked waits, and nothing of the answer shows yet.
void tst_AccountDialogs::heldReplyKeepsTheWindowTurning()
{
    QFETCH(bool, submit);
    const QString path = QLatin1String(submit ? kChangePath : kCodePath);
    const QString body = submit ? KXApiTestTools::reply(QStringLiteral("200"))
                                : KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"verId", "v-held"}});
    // The fake keeps this answer back until release() is called for the path.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, body, 20));
    KXBoxAnswerer boxes;
    CForgetpasswordWnd dialog;
    dialog.lineEditPhone->setText(QStringLiteral("13800000001"));
    // Only the submit row needs these three fields; the code request looks at the phone alone.
    dialog.lineEditVerfycode->setText(QStringLiteral("654321"));
    dialog.lineEditPassword->setText(QStringLiteral("abc123"));
    dialog.lineEditPasswordRepeat->setText(QStringLiteral("abc123"));
    QPushButton *button = submit ? dialog.pushButtonSubmit : dialog.lineEditVerfycode->m_button;
    button->click();

    // Waiting for the request to arrive gives the checks below their meaning: they would also hold
    // if nothing had been sent.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!button->isEnabled());
    button->click(); // ignored while the first waits
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(dialog.verId(), QStringLiteral("0"));
    // A dialog that has not finished also reports Rejected, so this says that it has not been
    // accepted yet.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    QVERIFY(m_fake.release(path));
    // The submit button is free again after the change, while the code button stays disabled
    // because its countdown has begun.
    if (submit) {
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("密码修改成功，请使用新密码登录！")});
        QVERIFY(button->isEnabled());
    } else {
        QTRY_COMPARE(dialog.verId(), QStringLiteral("v-held"));
        QCOMPARE(button->text(), QStringLiteral("重新获取(60)"));
        QVERIFY(!button->isEnabled());
    }
    // Still one, so the click made during the wait did not queue a second request.
    QCOMPARE(m_fake.requests(path).size(), 1);
}

// In each row either a box tells the outcome or the phone is handed on, never both; the test picks
// what to wait for by that.
void tst_AccountDialogs::changeAnswer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meanwhile"); // "close" or "click" while the request is out
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("changedLater"); // the phone handed on

    const QString changed = KXApiTestTools::reply(QStringLiteral("200"));
    // Written out by hand to carry its own retMsg, which has to appear inside the box text.
    QTest::newRow("server refused") << QString::fromLatin1(KXJsonApiFake::Json)
                                    << R"({"retCode":"500","retMsg":"验证码已过期","errMsg":""})" << QString()
                                    << QStringList{"修改密码失败，验证码已过期！"} << QStringList();
    // The fake closes the connection without an answer. The expected text is asked of
    // WriteVerdict, so a change of wording there does not break this row.
    QTest::newRow("no answer (time-out)") << QString::fromLatin1(KXJsonApiFake::Close) << QString() << QString()
                                          << QStringList{WriteVerdict::noAnswerText()} << QStringList();
    // The login dialog tells of the change and offers the account.
    QTest::newRow("window closed before the answer") << QString::fromLatin1(KXJsonApiFake::Hold) << changed << "close"
                                                     << QStringList() << QStringList{"13800000001"};
    QTest::newRow("second click while out") << QString::fromLatin1(KXJsonApiFake::Hold) << changed << "click"
                                            << QStringList{"密码修改成功，请使用新密码登录！"} << QStringList();
}

// The reset asks the service to change the password: the change is told
// whatever became of the window, a failure once, and one click sends one
// request.
void tst_AccountDialogs::changeAnswer()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, told);
    QFETCH(QStringList, changedLater);

    const QString path = QLatin1String(kChangePath);
    QVERIFY(m_fake.setRoute(path, behaviour, body, 20));
    KXBoxAnswerer boxes;
    // Held by a pointer, so that one row can destroy the dialog while its request is still out.
    auto dialog = std::make_unique<CForgetpasswordWnd>(nullptr, 1);
    QStringList handedOn;
    // Set before the click. In the row that closes the window it runs after the dialog is gone, so
    // it captures nothing of the dialog.
    dialog->setChangedLater([&handedOn](const QString &phone) { handedOn << phone; });
    dialog->lineEditPhone->setText(QStringLiteral("13800000001"));
    dialog->lineEditVerfycode->setText(QStringLiteral("654321"));
    dialog->lineEditPassword->setText(QStringLiteral("abc123"));
    dialog->lineEditPasswordRepeat->setText(QStringLiteral("abc123"));
    // Dangles once the dialog is destroyed, so it is used only in the click row and behind the
    // check at the end.
    QPushButton *button = dialog->pushButtonSubmit;
    button->click();
    // The request must have reached the service before the window is closed or clicked again, or
    // the row would test something else.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    if (meanwhile == QLatin1String("close")) {
        dialog.reset(); // as the login dialog's modal run does when it ends
    } else if (meanwhile == QLatin1String("click")) {
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(!button->isEnabled());
        button->click();
    }
    // Released after the window was closed or clicked, so that the answer meets that state.
    if (behaviour == QLatin1String(KXJsonApiFake::Hold))
        QVERIFY(m_fake.release(path));

    if (!told.isEmpty())
        QTRY_COMPARE(boxes.texts, told);
    else
        QTRY_COMPARE(handedOn.size(), 1);
    // After the expected outcome has come, everything still running is let finish. A second box or
    // a second handing on would then break the exact comparisons below.
    drainJobs();
    QCOMPARE(boxes.texts, told);
    QCOMPARE(handedOn, changedLater);
    QCOMPARE(m_fake.requests(path).size(), 1);
    if (dialog) {
        // Of the rows that keep the window, only the one with the second click gets a successful
        // answer, so only there is the dialog accepted.
        QCOMPARE(dialog->result(), int(meanwhile == QLatin1String("click") ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(button->isEnabled());
    }
}

// Mode 0 offers the button to complete the certification and mode 1 hides it. That button alone
// accepts; skipping and closing the notice both reject.
void tst_AccountDialogs::successNotice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("press"); // a button's name, empty: the title bar's close
    QTest::addColumn<QString>("headline");
    QTest::addColumn<bool>("completeShown");
    QTest::addColumn<int>("result");

    QTest::newRow("mode 0, certify") << 0 << "pushButtonComplete" << "企业信息保存成功！" << true
                                     << int(QDialog::Accepted);
    QTest::newRow("mode 0, try now") << 0 << "pushButtonSkip" << "企业信息保存成功！" << true
                                     << int(QDialog::Rejected);
    QTest::newRow("mode 1, try now") << 1 << "pushButtonSkip" << "信息保存成功!" << false << int(QDialog::Rejected);
    QTest::newRow("mode 1, closed") << 1 << "" << "信息保存成功!" << false << int(QDialog::Rejected);
}

void tst_AccountDialogs::successNotice()
{
    QFETCH(int, mode);
    QFETCH(QString, press);
    QFETCH(QString, headline);
    QFETCH(bool, completeShown);
    QFETCH(int, result);

    RegisterSuccess notice;
    notice.setShowMode(mode);
    notice.setTitle(QStringLiteral("注册"));
    // exec() blocks until the notice is closed, so the press is queued beforehand and runs once
    // its loop turns.
    QTimer::singleShot(0, &notice, [&] {
        if (press.isEmpty())
            notice.close();
        else
            notice.findChild<QPushButton *>(press)->click();
    });
    QCOMPARE(notice.exec(), result);
    QCOMPARE(notice.findChild<QLabel *>(QStringLiteral("label_3"))->text(), headline);
    // The notice is already hidden after exec(), when isVisible() would be false for any child.
    // isVisibleTo() asks whether the button would show along with the notice.
    QCOMPARE(notice.findChild<QPushButton *>(QStringLiteral("pushButtonComplete"))->isVisibleTo(&notice),
             completeShown);
    QCOMPARE(notice.size(), QSize(350, 240));
}

void tst_AccountDialogs::phoneOnRecordDialog_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");

    QTest::newRow("it is me") << "pushButtonIsMe" << int(QDialog::Accepted);
    QTest::newRow("not me") << "pushButtonCancel" << int(QDialog::Rejected);
    QTest::newRow("closed") << "" << int(QDialog::Rejected);
}

void tst_AccountDialogs::phoneOnRecordDialog()
{
    QFETCH(QString, press);
    QFETCH(int, result);

    // The short name and the invitation code are left unset, and their labels must then be empty.
    OfflineOrganInfo info;
    info.organName = QStringLiteral("武汉汽配城");
    info.bossName = QStringLiteral("张三"); // no short name
    CVerifyAccountDlg dialog(info, nullptr);
    const auto value = [&](const char *name) { return dialog.findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(value("labelOrganName"), info.organName);
    QCOMPARE(value("labelOrganAbbr"), QString());
    QCOMPARE(value("labelBossName"), info.bossName);
    QCOMPARE(value("labelInvitecode"), QString());
    QCOMPARE(value("label_8"), QStringLiteral("邀请码："));
    // Queued before exec() for the same reason as in successNotice.
    QTimer::singleShot(0, &dialog, [&] {
        if (press.isEmpty())
            dialog.close();
        else
            dialog.findChild<QPushButton *>(press)->click();
    });
    // Closing the window counts as "not me": QDialog turns a close into a rejection.
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(dialog.size(), QSize(420, 300));
}

// Makes the application object that widgets need and runs the slots above. The include after it
// brings in the moc code, because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_AccountDialogs)
#include "tst_AccountDialogs.moc"
