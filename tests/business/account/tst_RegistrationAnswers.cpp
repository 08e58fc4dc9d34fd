/*
 * Follows what the registration window makes of answers that are refused, missing, late,
 * unreadable or meant for another phone. The fake service can hold an answer; meanwhile a test
 * clicks again, changes the phone or closes the window, then releases the answer and checks the
 * window, the messages and the number of requests. Routes, form helpers and the photo store come
 * from the inherited rig. Outcomes that need time are awaited with QTRY macros, and drainJobs()
 * finishes background work before the final counts or the end of a test.
 */
#include "business/account/CRegisteraccountWnd.h"
#include "business/account/KXResendCountdown.h"
#include "business/account/KXRegisterRules.h"
#include "business/api/ApiService.h"
#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/context/DataContext.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CMaincategoryCarSerises.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/ImgWidget.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/account/KXRegistrationTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThreadPool>
#include <QtTest>

class tst_RegistrationAnswers : public QObject, private KXRegistrationTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void codeFailureEndsCountdown();
    void codeButtonWaitsForTheAnswer_data();
    void codeButtonWaitsForTheAnswer();
    void verifiedPhoneSkipsCodeCheck();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();
    void configurationAnswer_data();
    void configurationAnswer();
    void registrationAnswer_data();
    void registrationAnswer();
    void registrationYesThatDoesNotRead();
    void codeAnswerCountsForItsPhoneOnly();
};

void tst_RegistrationAnswers::initTestCase()
{
    // start() reports its failure as text, with an empty text for success. Checking it here
    // matters, since a test macro inside a helper would return from the helper only.
    const QString failure = m_rig.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Runs before each data row too, so every window opened below finds the catalogue being served.
void tst_RegistrationAnswers::init()
{
    serveCatalogue();
}

void tst_RegistrationAnswers::codeFailureEndsCountdown()
{
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, KXApiTestTools::reply("500")));
    CRegisteraccountWnd window(nullptr); // ticks of a real second: the failure must end the count
    auto &ui = window.ui;
    // With an empty phone field the click brings a hint at that field instead of a code request.
    ui.lineEditVerfycode->m_button->click();
    QCOMPARE(ui.lineEditPhone->findChild<QLabel *>()->text(), QStringLiteral("请输入手机号！"));
    ui.lineEditPhone->setText(QStringLiteral("13800000001"));
    ui.lineEditVerfycode->m_button->click();
    // Read directly after the click: the event loop has not turned, so no tick can have lowered
    // the 60 yet.
    QCOMPARE(ui.lineEditVerfycode->m_button->text(), QStringLiteral("重新获取(60)"));
    // The wait lasts five seconds at most, while 60 ticks of a second take a minute. The button
    // can only be back because the failure ended the count.
    QTRY_VERIFY(ui.lineEditVerfycode->m_button->isEnabled());
    QCOMPARE(ui.lineEditVerfycode->m_button->text(), QStringLiteral("获取验证码"));
    QCOMPARE(ui.lineEditVerfycode->findChild<QLabel *>()->text(), QStringLiteral("失败"));
    // Leaving the phone field also ends a running count.
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "1"}, {"verId", "2"}})));
    ui.lineEditVerfycode->m_button->click();
    QVERIFY(!ui.lineEditVerfycode->m_button->isEnabled());
    // From here on the count and the request can be told apart: the idle caption shows that the
    // count is over, the disabled button that the answer is still missing.
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QCOMPARE(ui.lineEditVerfycode->m_button->text(), QStringLiteral("获取验证码"));
    // The request still out holds the button until its answer.
    QVERIFY(!ui.lineEditVerfycode->m_button->isEnabled());
    QTRY_VERIFY(ui.lineEditVerfycode->m_button->isEnabled());
    drainJobs();
}

void tst_RegistrationAnswers::codeButtonWaitsForTheAnswer_data()
{
    QTest::addColumn<int>("tickMs");
    QTest::addColumn<bool>("withinTheCount");
    // With ticks of one millisecond the 60 steps run out while the answer is held. With kTickMs in
    // the next row they outlast the whole test.
    QTest::newRow("answer after the count") << 1 << false;
    QTest::newRow("answer within the count") << KXResendCountdown::kTickMs << true;
}

// A code request may outlast the count: the button comes back only when both
// are over, so a second click cannot send a second SMS.
void tst_RegistrationAnswers::codeButtonWaitsForTheAnswer()
{
    QFETCH(int, tickMs);
    QFETCH(bool, withinTheCount);
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Hold, ok(QJsonObject{{"vcode", "1"}, {"verId", "2"}}), 60));
    CRegisteraccountWnd window(nullptr, tickMs);
    QPushButton *button = window.ui.lineEditVerfycode->m_button;
    window.ui.lineEditPhone->setText(QStringLiteral("13800000001"));
    button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 1);
    if (!withinTheCount) {
        QTRY_VERIFY(!window.countdown()->isRunning());
        QCOMPARE(button->text(), KXResendCountdown::idleText());
        QVERIFY(!button->isEnabled());
        button->click();
        // Gives a request wrongly sent by the second click the chance to go out before the
        // requests are counted.
        QVERIFY(KXTestEnv::loopTurns());
    }
    QCOMPARE(m_fake.requests(kCode).size(), 1);

    QVERIFY(m_fake.release(kCode));
    // In the row "answer within the count" the answer changes nothing visible, as the count still
    // disables the button. There is nothing to wait for with QTRY, so the jobs are drained
    // instead.
    drainJobs();
    // The answer gives the button back to the count.
    QCOMPARE(window.countdown()->isRunning(), withinTheCount);
    QCOMPARE(button->isEnabled(), !withinTheCount);
    QCOMPARE(m_fake.requests(kCode).size(), 1);
}

void tst_RegistrationAnswers::verifiedPhoneSkipsCodeCheck()
{
    KXBoxAnswerer boxes;
    // Leaves the closing notice by its skip button, after which getNewAccount() is 1. The tests
    // that press pushButtonComplete in that notice get 2.
    boxes.setDialogAnswer(QStringLiteral("pushButtonSkip"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    // The code and its id come along with the phone and must go out unchanged with the
    // registration, without a code request from this window.
    window->setVerifiedPhone(QStringLiteral("13800000001"), QStringLiteral("135790"), QStringLiteral("ver-v"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text(),
             QStringLiteral("完善企业信息"));
    // isVisibleTo() tells whether the field would show along with its window, so the check does
    // not depend on the window being on screen.
    QVERIFY(!ui.lineEditPhone->isVisibleTo(window.get()));
    QVERIFY(!ui.lineEditVerfycode->isVisibleTo(window.get()));
    // Setting the phone starts the company lookup by itself, although no field was left. The name
    // is empty since only the phone is known so far.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kLookup).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kLookup).first(),
             (QVariantMap{{"organName", ""}, {"telephone", "13800000001"}}));
    // The lookup's answer has to be in before the form is filled, or it could arrive in the middle
    // of the typing.
    drainJobs();
    ui.lineEditCompanyName->setText(QStringLiteral("宁波顺达汽车配件公司"));
    ui.lineEditCompanyName_2->setText(QStringLiteral("王五"));
    ui.lineEditPassword->setText(QStringLiteral("abc123"));
    buttonNamed(window->organRoleGroup(), QStringLiteral("批发商"))->click();
    ui.checkBoxAgree->setChecked(true);
    ui.pushButtonRegister->click();
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    // value(0) yields an empty map when no request was recorded, so the comparisons fail in an
    // orderly way instead of reading past the list.
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRegister).value(0);
    QCOMPARE(sent.value("vcode").toString(), QStringLiteral("135790"));
    QCOMPARE(sent.value("verId").toString(), QStringLiteral("ver-v"));
    QVERIFY(m_fake.requests(kCode).isEmpty());
    QCOMPARE(DataContext::getNewAccount(), 1); // the notice was left with "立即体验"
}

void tst_RegistrationAnswers::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("configuration at opening") << "/trv2/sys002";
    QTest::newRow("agreement") << "/trv2/sys101";
}

// While the service holds its answer the window's loop turns and what the
// answer brings has not come yet: the configured photo store, the agreement
// page behind its link (which waits).
void tst_RegistrationAnswers::heldReplyKeepsTheWindowTurning()
{
    QFETCH(QString, path);
    const bool agreement = path == QLatin1String("/trv2/sys101");
    QString shown;
    std::unique_ptr<CRegisteraccountWnd> window;
    if (agreement) {
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, ok(QJsonObject{{"content", "<p>条款</p>"}}), 20));
        window.reset(openWindow());
        // The viewer is replaced so that no page opens; a file name in shown means that the
        // agreement has arrived.
        window->setAgreementViewer([&shown](QWidget *, const QString &, const QString &file) { shown = file; });
        window->ui.pushButtonRegisterProtocol->click();
    } else {
        // The invented host marks this answer: it can appear in the store's image address only
        // after the held reply was applied.
        const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket},
                              {"imgServer", "http://held.test/"}};
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, ok(QJsonObject{{"oss", oss}}), 20));
        // The window asks for the configuration when it is constructed, so the route must already
        // be held at this point.
        window.reset(new CRegisteraccountWnd(nullptr, 1));
    }
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    // Shows that the thread of the window is not blocked by the outstanding request; only then do
    // the checks below describe a window that is waiting and not one that is frozen.
    QVERIFY(KXTestEnv::loopTurns());
    if (agreement) {
        QVERIFY(!window->ui.pushButtonRegisterProtocol->isEnabled());
        QVERIFY(shown.isEmpty());
    } else {
        QVERIFY(!KXOssInterface::GetInstance()->getBaseImgUrlHeader().contains(QLatin1String("held.test")));
        // The roles do not wait for the configuration.
        QTRY_COMPARE(window->organRoleGroup()->buttons().size(), 4);
    }

    QVERIFY(m_fake.release(path));
    if (agreement) {
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY(window->ui.pushButtonRegisterProtocol->isEnabled());
    } else {
        QTRY_VERIFY(KXOssInterface::GetInstance()->getBaseImgUrlHeader().contains(QLatin1String("held.test")));
    }
    QCOMPARE(m_fake.requests(path).size(), 1);
    drainJobs();
}

void tst_RegistrationAnswers::configurationAnswer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("server refused") << "refused" << false;
    QTest::newRow("no answer") << QString::fromLatin1(KXJsonApiFake::Close) << false;
    QTest::newRow("window closed before the answer") << QString::fromLatin1(KXJsonApiFake::Hold) << true;
}

// Without the configuration there is no photo store: adding a photo says so
// at once and asks again, and never leaves the button uploading. An answer
// for a closed window still sets the store up.
void tst_RegistrationAnswers::configurationAnswer()
{
    QFETCH(QString, behaviour);
    QFETCH(bool, closeWindow);
    const QString config = QStringLiteral("/trv2/sys002");
    const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket},
                          {"imgServer", QStringLiteral("http://%1.test/")
                                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                 .replace(QLatin1Char(' '), QLatin1Char('-'))}};
    const QString configured = ok(QJsonObject{{"oss", oss}});
    // "refused" is a word of this test and not a behaviour of the fake: it stands for a normal
    // reply with code 500.
    if (behaviour == QLatin1String("refused"))
        QVERIFY(m_fake.setRoute(config, KXJsonApiFake::Json, KXApiTestTools::reply("500")));
    else
        QVERIFY(m_fake.setRoute(config, behaviour, configured, 20));
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));

    if (closeWindow) {
        // The window is gone before the event loop turns, so the request and the handling of its
        // answer have to manage without it.
        delete new CRegisteraccountWnd(nullptr, 1);
        QTRY_COMPARE(m_fake.requests(config).size(), 1);
        QVERIFY(m_fake.release(config));
        QTRY_VERIFY(KXOssInterface::GetInstance()->getBaseImgUrlHeader().contains(oss.value("imgServer").toString()));
        drainJobs();
        return;
    }

    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    // Waits for the lookup's answer, so that it cannot change the company or its photos while the
    // upload is being checked.
    QTRY_COMPARE(window->offlineOrgan().id, 501);
    QTRY_VERIFY(ui.pushButtonAddImg->isEnabled()); // the configuration has answered
    // The window has already asked at opening. The failed attempt below must add exactly one
    // request to this number.
    const int asked = m_fake.requests(config).size();

    const QString photo = m_dir.filePath(QStringLiteral("shop-again.png"));
    QImage(8, 8, QImage::Format_RGB32).save(photo, "PNG");
    window->setFilePicker([&](QWidget *, const QString &) { return photo; });
    // The good answer must be in place before the click, because the click that reports the
    // failure is also the one that asks again.
    QVERIFY(m_fake.setRoute(config, KXJsonApiFake::Json, configured));
    KXBoxAnswerer boxes;
    ui.pushButtonAddImg->click();
    // Compared without waiting: the message has to come out of the click itself, not after a
    // time-out.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("上传门店照片失败！")});
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("新增"));
    QVERIFY(window->photoPaths().isEmpty());
    QTRY_COMPARE(m_fake.requests(config).size(), asked + 1);

    // The store came with the second answer: the photo goes up.
    QTRY_VERIFY(ui.pushButtonAddImg->isEnabled());
    ui.pushButtonAddImg->click();
    // Read before the event loop turns again, while the upload cannot have reported its end.
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("正在上传…"));
    QTRY_COMPARE(window->shopPhotos().size(), 2);
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("新增"));
    QVERIFY(ui.pushButtonAddImg->isEnabled());
    // The one box is still that of the first attempt; the successful upload adds none.
    QCOMPARE(boxes.texts.size(), 1);
    drainJobs();
}

void tst_RegistrationAnswers::registrationAnswer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meanwhile"); // "close" or "click" while the request is out
    QTest::addColumn<QStringList>("told");
    // 0 means that no account was opened, 1 that one was opened, and 2 that the user also pressed
    // pushButtonComplete in the notice. A closed window shows no notice and therefore ends with 1.
    QTest::addColumn<int>("newAccount");
    QTest::addColumn<QStringList>("registeredLater"); // phone/name/password handed on

    const QString registered = ok(QJsonObject{{"accessToken", "tok"}, {"organ", QJsonObject{{"isCertified", 0}}}});
    // The service's own retMsg is worked into the message: "该手机号已注册" becomes "注册帐号失败，该手机号已注册！".
    QTest::newRow("server refused") << QString::fromLatin1(KXJsonApiFake::Json)
                                    << R"({"retCode":"500","retMsg":"该手机号已注册","errMsg":""})" << QString()
                                    << QStringList{"注册帐号失败，该手机号已注册！"} << 0 << QStringList();
    QTest::newRow("no answer (time-out)") << QString::fromLatin1(KXJsonApiFake::Close) << QString() << QString()
                                          << QStringList{WriteVerdict::noAnswerText()} << 0 << QStringList();
    // The account is kept for the login dialog, which tells where it is.
    QTest::newRow("window closed before the answer") << QString::fromLatin1(KXJsonApiFake::Hold) << registered
                                                     << "close" << QStringList() << 1
                                                     << QStringList{"13800000001/王五/abc123"};
    QTest::newRow("second click while out") << QString::fromLatin1(KXJsonApiFake::Hold) << registered << "click"
                                            << QStringList() << 2 << QStringList();
    // (A yes whose answer does not read, the window still open: see
    // registrationYesThatDoesNotRead.)
    QTest::newRow("a yes whose answer does not read, window closed")
            << QString::fromLatin1(KXJsonApiFake::Hold) << ok(QJsonArray{1}) << "close" << QStringList() << 1
            << QStringList{"13800000001/王五/abc123"};
}

// The registration asks the service to open an account: what it answered
// is kept whatever became of the window, a failure is told once, and one
// click sends one request.
void tst_RegistrationAnswers::registrationAnswer()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, told);
    QFETCH(int, newAccount);
    QFETCH(QStringList, registeredLater);

    QVERIFY(m_fake.setRoute(kRegister, behaviour, body, 20));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonComplete"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    QStringList handedOn;
    // Hand-overs are collected in a list, so a second one for the same account would show in the
    // final comparison.
    window->setRegisteredLater([&handedOn](const KXLoginInfo &login) {
        handedOn << QStringList{login.getID(), login.getName(), login.getPassword()}.join(QLatin1Char('/'));
    });
    fillValidForm(*window);
    QPushButton *button = window->ui.pushButtonRegister;
    button->click();
    // The request has to be out before the window is closed or clicked again; otherwise the row
    // would cover a registration that was never sent.
    QTRY_COMPARE(m_fake.requests(kRegister).size(), 1);
    if (meanwhile == QLatin1String("close")) {
        window.reset(); // as the login dialog's modal run does when it ends
    } else if (meanwhile == QLatin1String("click")) {
        QVERIFY(KXTestEnv::loopTurns());
        // The button has to be disabled before the second click, as that is what keeps the click
        // from sending another request.
        QVERIFY(!button->isEnabled());
        button->click();
    }
    // Only a held route has something to release; the other two behaviours finish without help.
    if (behaviour == QLatin1String(KXJsonApiFake::Hold))
        QVERIFY(m_fake.release(kRegister));

    // Each row ends in one of three visible ways: a message, an accepted window, or, once the
    // window is gone, a hand-over. The branch picks the one that can be waited for.
    if (!told.isEmpty())
        QTRY_COMPARE(boxes.texts, told);
    else if (window)
        QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    else
        QTRY_COMPARE(handedOn.size(), 1);
    drainJobs();
    // Compared again after the jobs are done, so that a message arriving late or told twice is
    // noticed.
    QCOMPARE(boxes.texts, told);
    QCOMPARE(DataContext::getNewAccount(), newAccount);
    QCOMPARE(handedOn, registeredLater);
    QCOMPARE(m_fake.requests(kRegister).size(), 1);
    if (window && !told.isEmpty()) {
        // Nothing changed: the user can correct the input and save again.
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY(button->isEnabled());
        QVERIFY(boxes.dialogs.isEmpty());
    }
}

// The service opened the account in an answer that does not read: the
// window says the account exists without a certification state it does not
// have, invites no certification on a guess, and accepts itself, so that it
// offers no second registration.
void tst_RegistrationAnswers::registrationYesThatDoesNotRead()
{
    // The reply says yes, but its result is an array where the window expects an object with the
    // token and the company.
    QVERIFY(m_fake.setRoute(kRegister, QLatin1String(KXJsonApiFake::Json), ok(QJsonArray{1}), 20));
    KXBoxAnswerer boxes;
    // Pressing pushButtonComplete would raise the account state to 2. That it stays 1, with no
    // dialog recorded, shows that the invitation never came up.
    boxes.setDialogAnswer(QStringLiteral("pushButtonComplete"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    fillValidForm(*window);
    window->ui.pushButtonRegister->click();
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    drainJobs();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("账号注册成功！未能读取服务器的答复，企业的认证状态请登录后查看。")});
    QCOMPARE(boxes.dialogs, QStringList());
    QCOMPARE(DataContext::getNewAccount(), 1);
    QCOMPARE(m_fake.requests(kRegister).size(), 1);
}

// A code asked for one phone never counts for another: leaving the field
// with a new phone keeps the button until the first answer, which then
// sets nothing.
void tst_RegistrationAnswers::codeAnswerCountsForItsPhoneOnly()
{
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Hold, ok(QJsonObject{{"vcode", "111111"}, {"verId", "ver-old"}}),
                            20));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonSkip"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    QPushButton *button = ui.lineEditVerfycode->m_button;
    ui.lineEditPhone->setText(QStringLiteral("13800000001"));
    button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 1);
    ui.lineEditPhone->setText(QStringLiteral("13800000002"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QVERIFY(!button->isEnabled());
    // The button is disabled, so this click must go nowhere; if it did send something, the count
    // of one below would be two.
    button->click();
    QVERIFY(m_fake.release(kCode));
    // Only the released answer can bring the button back, because leaving the phone field has
    // already ended the count.
    QTRY_VERIFY(button->isEnabled());
    drainJobs();
    QCOMPARE(m_fake.requests(kCode).size(), 1);

    fillCompany(*window);
    // This is the very code that the released answer carried. Its refusal shows that the answer
    // for 13800000001 was dropped once the field held 13800000002.
    ui.lineEditVerfycode->setText(QStringLiteral("111111"));
    ui.pushButtonRegister->click();
    QCOMPARE(ui.lineEditVerfycode->findChild<QLabel *>()->text(), QStringLiteral("请输入正确的验证码！"));

    // The new phone's own code is the one sent.
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "222222"}, {"verId", "ver-new"}})));
    button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 2);
    // The fake has seen the request, but the window may not have read the reply yet. Without this
    // step the code 222222 could be judged too early.
    drainJobs();
    ui.lineEditVerfycode->setText(QStringLiteral("222222"));
    ui.pushButtonRegister->click();
    QTRY_COMPARE(m_fake.requests(kRegister).size(), 1);
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRegister).first();
    QCOMPARE(sent.value("bindPhone").toString(), QStringLiteral("13800000002"));
    // The id has to belong to the code that was typed: ver-old here would mean that the first
    // phone's answer had been kept after all.
    QCOMPARE(sent.value("verId").toString(), QStringLiteral("ver-new"));
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    drainJobs();
}

QTEST_MAIN(tst_RegistrationAnswers)
#include "tst_RegistrationAnswers.moc"
