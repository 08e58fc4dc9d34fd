/*
 * Drives a CRegisteraccountWnd through its widgets against a fake JSON service, a fake object
 * store and a recording browser. Finishing the phone or the company name starts a lookup: a
 * company on record prefills the form and opens further rows, and the final save sends the record
 * with the user's input laid over it. The tests compare the requests sent, the tips and boxes
 * shown, and what the window holds afterwards. Several of them change a route while an answer is
 * out, so they first wait until the request has arrived and later drain the jobs before comparing.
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
#include "business/widgets/CReadFailedLine.h"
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

// The rig is a private base, so its fakes, routes and helpers are used here like own members.
// QObject has to stay the first base, as moc requires.
class tst_CRegisteraccountWnd : public QObject, private KXRegistrationTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void plainRegistrationEndToEnd();
    void saveChecks_data();
    void saveChecks();
    void companyOnRecordPrefillsAndIsSent();
    void withdrawnWhenNoLongerFound();
    void invitationFillsAndFixesIndustry();
    void replyOfEarlierLookupDropped();
    void seriesOfEarlierMakerDropped();
    void carSeriesAllAsksFirst();
    void agreementPageHandedToViewer();
    void agreementPageOpensInPageDialog();
    void photoUploadOutcome_data();
    void photoUploadOutcome();
    void catalogueReadFailureSaysSoInPlace_data();
    void catalogueReadFailureSaysSoInPlace();
};

// Runs once; a non-empty string from start() is the reason for the failure, and QtTest then skips
// the tests.
void tst_CRegisteraccountWnd::initTestCase()
{
    const QString failure = m_rig.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Runs before each test and each data row, so the good answers are back after a test that replaced
// them.
void tst_CRegisteraccountWnd::init()
{
    serveCatalogue();
}

// Registers a company the service does not know, from the first field to the login data handed
// back. companyOnRecordPrefillsAndIsSent() is the counterpart for a known company.
void tst_CRegisteraccountWnd::plainRegistrationEndToEnd()
{
    KXBoxAnswerer boxes;
    // Set before the click, as the success dialog has to be answered for the window to end; that
    // dialog is recorded in boxes.dialogs.
    boxes.setDialogAnswer(QStringLiteral("pushButtonComplete"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    QCOMPARE(window->ui.comboIndustry->currentText(), QStringLiteral("汽配行业"));
    QVERIFY(!window->ui.frameOffline->isVisibleTo(window.get()));
    fillValidForm(*window);
    // Filling the form has already requested a code for the phone, so the request can be checked
    // here without a click in this test.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kCode).first(), (QVariantMap{{"bindPhone", "13800000001"}}));
    // A wholesaler offers the parts markets.
    QVERIFY(window->ui.comboLocalCity->isVisibleTo(window->ui.frameOffline));

    window->ui.pushButtonRegister->click();
    QVERIFY(!window->ui.pushButtonRegister->isEnabled()); // one click, one request
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kRegister);
    QCOMPARE(sent.size(), 1);
    // Without a company on record telephone stays empty although bindPhone is set; with one, the
    // other test finds its number there. The area ids are 0 because this role, unlike a repair
    // shop, does not have to choose an area.
    QVariantMap expected{{"bindPhone", "13800000001"}, {"organName", "武汉洪山汽修中心"}, {"staffName", "王五"},
                         {"passWord", "abc123"},       {"invitationCode", "INV1"},      {"telephone", ""},
                         {"vcode", "246810"},          {"verId", "ver-9"},             {"indId", 1},
                         {"mode", 0},                  {"organTypes", "3"},           {"classifyRole", ""},
                         {"otherType", ""},            {"locationCityId", 0},          {"organAbbr", "洪山汽修"},
                         {"keyword", ""},              {"province", 0},               {"city", 0},
                         {"district", 0},              {"address", ""},               {"organPhotoList", QVariantList()},
                         {"sendChannel", ""},          {"deviceToken", ""}};
    // Compared from the expected side key by key, so additional parameters in the request do not
    // fail the test.
    QVariantMap actual = sent.first();
    // The service's client parameters ride along; the record's keys are ours.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key()), it.value());
    // Without a company on record no categories or car series are sent.
    QCOMPARE(actual.value("organCategoryList").toList(), QVariantList());
    QCOMPARE(actual.value("organVehicleList").toList(), QVariantList());
    QCOMPARE(boxes.dialogs, QStringList{QStringLiteral("RegisterSuccess")});
    // The value is 2 on this way and 1 when the company was already on record.
    QCOMPARE(DataContext::getNewAccount(), 2);

    KXLoginInfo info;
    // The login data is filled from the form: the phone becomes the ID, with the password as it
    // was typed.
    window->fillLoginInfo(info);
    QCOMPARE(info.getID(), QStringLiteral("13800000001"));
    QCOMPARE(info.getPassword(), QStringLiteral("abc123"));
}

// A change is written "key=value" and applied to an otherwise valid form. The message comes either
// as a tip at the named field or, where the field is empty, as a box.
void tst_CRegisteraccountWnd::saveChecks_data()
{
    QTest::addColumn<QString>("change"); // what differs from the valid form
    QTest::addColumn<QString>("field");  // the field with the tip; empty: a warning box
    QTest::addColumn<QString>("text");

    QTest::newRow("empty phone") << "phone=" << "lineEditPhone" << "请输入手机号！";
    QTest::newRow("phone not starting with 1") << "phone=23800000001" << "lineEditPhone" << "请输入正确的手机号！";
    // Differs only in the last digit from 246810, the code that the valid registrations enter.
    QTest::newRow("code not the one sent") << "code=246811" << "lineEditVerfycode" << "请输入正确的验证码！";
    QTest::newRow("empty company name") << "name=" << "lineEditCompanyName" << "请输入企业名称！";
    // Five characters, one below the lower limit; the rows for the boss's name and the password
    // also sit one below theirs, with 1 of 2 and 5 of 6.
    QTest::newRow("company name of 5") << "name=武汉汽配城" << "lineEditCompanyName" << "请输入6-20位企业名称";
    QTest::newRow("boss name of 1") << "boss=王" << "lineEditCompanyName_2" << "请输入2～20位姓名！";
    QTest::newRow("password of 5") << "password=abc12" << "lineEditPassword" << "请输入至少6位密码！";
    QTest::newRow("no company role") << "role=" << "" << "请选择企业角色！";
    // This role alone is not enough: it needs a text of its own, and its message differs from the
    // one for no role at all.
    QTest::newRow("role 其他 without a text") << "role=其他" << "" << "请输入企业角色！";
    // Choosing the repair shop makes the area compulsory; the valid form passes without one
    // because its role does not need it.
    QTest::newRow("repair shop without district") << "role=修理厂" << "" << "请选择省级地域！";
    QTest::newRow("agreement unticked") << "agree=" << "" << "您需要同意用户协议才能注册！";
}

// Changes one thing in a valid form and clicks register. Exactly the expected message must appear,
// nothing may be sent, and the window stays open for a correction.
void tst_CRegisteraccountWnd::saveChecks()
{
    QFETCH(QString, change);
    QFETCH(QString, field);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    fillValidForm(*window);
    // Splits at the first '=': "code=246811" gives "code" and "246811", while "role=" gives "role"
    // and an empty value, meaning that the field is to be cleared.
    const QString key = change.section('=', 0, 0);
    const QString value = change.section('=', 1);
    auto &ui = window->ui;
    if (key == "phone") {
        // Lets the field hold a number its validator might not accept, so that the check made on
        // the click is the one tested.
        ui.lineEditPhone->m_lineEdit->setValidator(nullptr);
        ui.lineEditPhone->setText(value);
    } else if (key == "code") {
        ui.lineEditVerfycode->setText(value);
    } else if (key == "name") {
        ui.lineEditCompanyName->setText(value);
    } else if (key == "boss") {
        ui.lineEditCompanyName_2->setText(value);
    } else if (key == "password") {
        ui.lineEditPassword->setText(value);
    } else if (key == "role") {
        // An exclusive group does not allow its checked button to be unchecked, so it is made
        // non-exclusive while the buttons are cleared and set back before a role is clicked.
        window->organRoleGroup()->setExclusive(false);
        for (QAbstractButton *button : window->organRoleGroup()->buttons())
            button->setChecked(false);
        window->organRoleGroup()->setExclusive(true);
        // With no value the row stays without a role; otherwise the role is clicked, so the window
        // reacts as it does to a user.
        if (!value.isEmpty())
            buttonNamed(window->organRoleGroup(), value)->click();
    } else if (key == "agree") {
        ui.checkBoxAgree->setChecked(false);
    }
    ui.pushButtonRegister->click();
    // Boxes and tips exclude each other here: where a field shows the tip, no box may have
    // appeared.
    if (field.isEmpty()) {
        QCOMPARE(boxes.texts, QStringList{text});
        QCOMPARE(boxes.titles, QStringList{QStringLiteral("帐号注册")});
    } else {
        QVERIFY(boxes.texts.isEmpty());
        // The tip is the text of the first label found inside the field, which itself is looked up
        // by its object name.
        QCOMPARE(window->findChild<QWidget *>(field)->findChild<QLabel *>()->text(), text);
    }
    // A request started by mistake could still be on its way, so the jobs are waited out before
    // the requests are counted.
    drainJobs();
    QVERIFY(m_fake.requests(kRegister).isEmpty());
    QVERIFY(ui.pushButtonRegister->isEnabled());
    QCOMPARE(window->result(), 0);
}

// A phone known to the service fills the form. The test follows the record into the widgets, then
// completes the rest as a user would and checks which values the save takes from the record and
// which from the form.
void tst_CRegisteraccountWnd::companyOnRecordPrefillsAndIsSent()
{
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    // One list serves every level of the area picker.
    QVERIFY(m_fake.setRoute("/lun/are001", KXJsonApiFake::Json,
                            ok(QJsonObject{{"areaList", QJsonArray{QJsonObject{{"id", 42}, {"name", "湖北"}},
                                                                   QJsonObject{{"id", 4201}, {"name", "武汉"}},
                                                                   QJsonObject{{"id", 420111}, {"name", "洪山区"}}}}})));
    KXBoxAnswerer boxes;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    window->show();
    auto &ui = window->ui;
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    // Setting the text alone does not count as finished editing, and it is the finished editing
    // that starts the lookup.
    finishEditing(ui.lineEditPhone->m_lineEdit);
    // offlineOrgan().id tells whether a company is on record: 501 once it has been found, 0 when
    // there is none.
    QTRY_COMPARE(window->offlineOrgan().id, 501);
    // Read through a lambda so that QTRY_COMPARE asks again on each try: the picker reaches the
    // district only after the lists of all three levels have been read.
    const auto chosenArea = [&] {
        int province = 0, city = 0, district = 0;
        ui.areaWidget->getCurrentArea(province, city, district);
        return QList<int>{province, city, district};
    };
    QTRY_COMPARE(chosenArea(), (QList<int>{42, 4201, 420111}));
    // A lookup by phone leaves organName empty; one by name leaves telephone empty, as
    // invitationFillsAndFixesIndustry() shows.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kLookup).first(),
             (QVariantMap{{"organName", ""}, {"telephone", "13912345678"}}));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kInvite).first(), (QVariantMap{{"phone", "13912345678"}}));
    QVERIFY(ui.labelOffline->isVisibleTo(window.get()));
    QVERIFY(ui.frameOffline->isVisibleTo(window.get()));
    QVERIFY(!ui.comboIndustry->isEnabled());
    QCOMPARE(ui.lineEditCompanyName->text(), QStringLiteral("武汉江城汽配商行"));
    QCOMPARE(ui.lineEditCompanyName_2->text(), QStringLiteral("李四"));
    QCOMPARE(ui.lineEditPhone->text(), QStringLiteral("13912345678")); // found by phone: as typed
    QCOMPARE(ui.textEditAddress->toPlainText(), QStringLiteral("光谷大道1号"));
    QCOMPARE(window->organRoleGroup()->checkedButton()->text(), QStringLiteral("零售商"));
    QCOMPARE(window->roleTypeGroup()->checkedButton()->text(), QStringLiteral("全车件经销商"));
    QVERIFY(ui.frameCarSerises->isVisibleTo(window.get()));
    QCOMPARE(window->carSeriesModel()->rowCount(), 1);
    QCOMPARE(ui.tableViewCarSerises->height(), 70);
    QCOMPARE(ui.label_4->width(), 90);
    // Markets and makers come with answers of their own after the record, so they are waited for
    // separately.
    QTRY_COMPARE(ui.comboLocalCity->currentText(), QStringLiteral("武昌汽配城"));
    QTRY_COMPARE(ui.comboBoxFactory->count(), 3);
    QCOMPARE(ui.comboBoxFactory->itemText(1), QStringLiteral("奥迪")); // sorted by pyf

    // The save sends what is on record with the user's input over it.
    ui.lineEditVerfycode->m_button->click();
    // The reply must be in before registering, because the window compares the typed code with the
    // one sent.
    QTRY_COMPARE(m_fake.requests(kCode).size(), 1);
    drainJobs();
    ui.lineEditVerfycode->setText(QStringLiteral("246810"));
    ui.lineEditPassword->setText(QStringLiteral("secret1"));
    ui.checkBoxAgree->setChecked(true);
    ui.pushButtonRegister->click();
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    // value(0) gives an empty map if nothing was sent, so the comparisons fail instead of reading
    // past the end of the list.
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRegister).value(0);
    QCOMPARE(sent.value("organName").toString(), QStringLiteral("武汉江城汽配商行"));
    QCOMPARE(sent.value("telephone").toString(), QStringLiteral("13912345678"));
    // Role, role type and market follow from the record alone; the test touches none of these
    // widgets.
    QCOMPARE(sent.value("organTypes").toString(), QStringLiteral("2"));
    QCOMPARE(sent.value("classifyRole").toString(), QStringLiteral("21"));
    QCOMPARE(sent.value("locationCityId").toInt(), 88);
    QCOMPARE(sent.value("province").toInt(), 42);
    QCOMPARE(sent.value("organAbbr").toString(), QStringLiteral("江城汽配商行")); // derived, not the one on record
    QCOMPARE(sent.value("organPhotoList").toList().size(), 1); // the licence on record goes along
    const QVariantList vehicles = sent.value("organVehicleList").toList();
    QCOMPARE(vehicles.size(), 1);
    QCOMPARE(vehicles.first().toMap().value("seriesName").toString(), QStringLiteral("A4"));
    QCOMPARE(sent.value("organCategoryList").toList(), QVariantList());
    // A known company ends with this box, a new one with the RegisterSuccess dialog instead.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("账号注册成功！")});
    QCOMPARE(DataContext::getNewAccount(), 1);
}

// Looks up a known phone and then an unknown one. What the first lookup filled in and locked has
// to be undone, so that nothing of the other company can be sent.
void tst_CRegisteraccountWnd::withdrawnWhenNoLongerFound()
{
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(window->offlineOrgan().id, 501);
    // The record starts further requests for its lists; they have to finish before the route
    // changes and the second lookup begins.
    drainJobs();
    // Typed by the user, not taken from the record: it must be cleared as well when the company is
    // withdrawn.
    ui.lineEditPassword->setText(QStringLiteral("secret1"));

    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(nothingOnRecord())));
    ui.lineEditPhone->setText(QStringLiteral("13900000000"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(window->offlineOrgan().id, 0);
    QVERIFY(!ui.frameOffline->isVisibleTo(window.get()));
    QVERIFY(!ui.labelOffline->isVisibleTo(window.get()));
    QVERIFY(ui.comboIndustry->isEnabled());
    // The role on record (a retailer) is no repair shop: no address rows.
    QVERIFY(!ui.areaFrame->isVisibleTo(window.get()));
    // The phone is not in this list, as it is the field the user has just typed into.
    for (auto *field : {ui.lineEditCompanyName, ui.lineEditOrganAbbr, ui.lineEditCompanyName_2,
                        ui.lineEditInvitecode})
        QCOMPARE(field->text(), QString());
    QCOMPARE(ui.lineEditPassword->text(), QString());
    QCOMPARE(ui.textEditAddress->toPlainText(), QString());
    // The label was 90 wide while the company was shown and must be back at 120.
    QCOMPARE(ui.label_4->width(), 120);
    QVERIFY(window->carSeries().isEmpty());
}

// No company is found, but an invitation is: it fills in its code, selects the industry and locks
// that box, so the user cannot choose one that contradicts the invitation.
void tst_CRegisteraccountWnd::invitationFillsAndFixesIndustry()
{
    // The indId of 3 selects 摩配行业 below, in place of 汽配行业, with which the window opens.
    QVERIFY(m_fake.setRoute(kInvite, KXJsonApiFake::Json,
                            ok(QJsonObject{{"inviteCode", "YQ2024"}, {"inviteType", 2}, {"indId", 3}})));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    window->ui.lineEditCompanyName->setText(QStringLiteral("襄阳配件公司"));
    finishEditing(window->ui.lineEditCompanyName->m_lineEdit);
    QTRY_COMPARE(window->ui.lineEditInvitecode->text(), QStringLiteral("YQ2024"));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kLookup).first(),
             (QVariantMap{{"organName", "襄阳配件公司"}, {"telephone", ""}}));
    QCOMPARE(window->ui.comboIndustry->currentText(), QStringLiteral("摩配行业"));
    QVERIFY(!window->ui.comboIndustry->isEnabled());
    // Not the parts trade: no company-role row.
    QVERIFY(!window->ui.frameCompanyType->isVisibleTo(window.get()));
}

// Two lookups overlap and their answers come back in reverse order. The window must keep the
// result of the later one, even though the earlier one found a company and the later one did not.
void tst_CRegisteraccountWnd::replyOfEarlierLookupDropped()
{
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    // The lookup by name is answered late and finds a company ...
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Hang, ok(organOnRecord()), 1));
    ui.lineEditCompanyName->setText(QStringLiteral("武汉江城汽配商行"));
    finishEditing(ui.lineEditCompanyName->m_lineEdit);
    // The first lookup has to be with the service before the route is replaced, or it would get
    // the second answer.
    QTRY_COMPARE(m_fake.requests(kLookup).size(), 1);
    // ... after the later lookup by phone found none.
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(nothingOnRecord())));
    ui.lineEditPhone->setText(QStringLiteral("13900000000"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(m_fake.requests(kLookup).size(), 2);
    // Waits for the late answer; only after that do the checks show that it was dropped.
    drainJobs();
    QCOMPARE(window->offlineOrgan().id, 0);
    QVERIFY(!ui.frameOffline->isVisibleTo(window.get()));
    QCOMPARE(ui.lineEditCompanyName_2->text(), QString());
}

// The same rule for the car series: the list of a maker chosen earlier must not replace that of
// the maker chosen last.
void tst_CRegisteraccountWnd::seriesOfEarlierMakerDropped()
{
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    finishEditing(ui.lineEditPhone->m_lineEdit); // empty phone: no lookup
    drainJobs();
    QVERIFY(m_fake.requests(kLookup).isEmpty());
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    // Three entries are the first one plus two makers; sorted, 奥迪 stands at 1 and 宝马 at 2.
    QTRY_COMPARE(ui.comboBoxFactory->count(), 3);

    QVERIFY(m_fake.setRoute(kSeries, KXJsonApiFake::Hang,
                            ok(QJsonObject{{"seriesList", QJsonArray{QJsonObject{{"seriesid", 91}, {"name", "X5"}}}}}),
                            1));
    ui.comboBoxFactory->setCurrentIndex(2); // 宝马, answered late
    // 宝马's request must have arrived before the quick route is set, so that it is the one answered
    // late.
    QTRY_COMPARE(m_fake.requests(kSeries).size(), 1);
    QVERIFY(m_fake.setRoute(kSeries, KXJsonApiFake::Json,
                            ok(QJsonObject{{"seriesList", QJsonArray{QJsonObject{{"seriesid", 71}, {"name", "A4"}},
                                                                     QJsonObject{{"seriesid", 72}, {"name", "A6"}}}}})));
    ui.comboBoxFactory->setCurrentIndex(1); // 奥迪
    // Two series give four entries: the prompt, 全车系, A4 at 2 and A6 at 3. The late answer holds a
    // single series and would make three.
    QTRY_COMPARE(ui.comboBoxCarSerises->count(), 4);
    drainJobs();
    QCOMPARE(ui.comboBoxCarSerises->count(), 4);
    QCOMPARE(ui.comboBoxCarSerises->itemText(2), QStringLiteral("A4"));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kSeries).last(), (QVariantMap{{"makeID", "7"}}));
}

// 全车系 stands for all the series of a maker. Choosing it replaces the maker's single series after a
// question, and while it is in the table a single series of that maker is refused.
void tst_CRegisteraccountWnd::carSeriesAllAsksFirst()
{
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    QVERIFY(m_fake.setRoute(kSeries, KXJsonApiFake::Json,
                            ok(QJsonObject{{"seriesList", QJsonArray{QJsonObject{{"seriesid", 71}, {"name", "A4"}},
                                                                     QJsonObject{{"seriesid", 72}, {"name", "A6"}}}}})));
    KXBoxAnswerer boxes;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(ui.comboBoxFactory->count(), 3);
    // Chooses 奥迪 and then a series by index: 1 is 全车系, 2 is A4, 3 is A6. The series box goes back
    // to its prompt whether the choice was accepted or not, so the maker has to be chosen anew on
    // each call.
    const auto choose = [&](int series) {
        ui.comboBoxFactory->setCurrentIndex(1); // 奥迪
        QTRY_COMPARE(ui.comboBoxCarSerises->count(), 4);
        ui.comboBoxCarSerises->setCurrentIndex(series);
        QCOMPARE(ui.comboBoxCarSerises->count(), 1); // back to "请选择车系"
        QVERIFY(!ui.comboBoxCarSerises->isEnabled());
    };
    choose(3); // A6 beside the A4 on record
    QCOMPARE(window->carSeries().size(), 2);
    // The A4 is in the table from the record, so a series added earlier by other means also counts
    // as a duplicate.
    choose(2); // A4 again
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("您已经添加了该车系！"));
    // The question is opened and answered while the series is being chosen, so the answer has to
    // be set before the call.
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    choose(1); // 全车系
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("选择全车系，该厂商的其他车系将会被清除，确认选择？"));
    // After a cancel both A4 and A6 are still there and 全车系 was not added.
    QCOMPARE(window->carSeriesModel()->rowCount(), 2);
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    choose(1);
    // The two rows give way to a single one for 全车系, so the count falls from 2 to 1.
    QCOMPARE(window->carSeriesModel()->rowCount(), 1);
    QCOMPARE(window->carSeries().first().seriesName, QStringLiteral("全车系"));
    QCOMPARE(window->carSeries().first().brandID, QStringLiteral("3"));
    choose(3);
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("您已选择了全车系，包含当前选择的车系！"));
    window->findChild<QPushButton *>(QStringLiteral("pushButtonDeleteAll"))->click();
    QVERIFY(window->carSeries().isEmpty());
    QVERIFY(!ui.tableViewCarSerises->isVisibleTo(window.get()));
    // With no series left the table is hidden and its frame shrinks.
    QCOMPARE(ui.frameCarSerises->height(), 40);
}

// With a viewer set, the window writes the agreement into a file and hands over its title and path
// instead of opening a dialog itself.
void tst_CRegisteraccountWnd::agreementPageHandedToViewer()
{
    QVERIFY(m_fake.setRoute("/trv2/sys101", KXJsonApiFake::Json,
                            ok(QJsonObject{{"content", "<p>第一条 遵守法律</p>"}})));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    QString title, file;
    window->setAgreementViewer([&](QWidget *parent, const QString &pageTitle, const QString &path) {
        QCOMPARE(parent, window.get());
        title = pageTitle;
        file = path;
    });
    window->ui.pushButtonRegisterProtocol->click();
    // The text arrives with a reply, so the path is empty until the viewer has been called.
    QTRY_VERIFY(!file.isEmpty());
    QVERIFY(window->ui.pushButtonRegisterProtocol->isEnabled());
    // Comparing the whole list also checks that one click asks once.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, "/trv2/sys101"), (QList<QVariantMap>{QVariantMap{{"difference", 1}}}));
    QVERIFY(title.endsWith(QStringLiteral("服务协议")));
    QFile page(file);
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The file is decoded as GBK, which contains the gb2312 set named in the page's header.
    // Writing the page in another encoding would garble the Chinese text in the comparison.
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(page.readAll());
    QVERIFY(text.contains(QStringLiteral("<p>第一条 遵守法律</p></div></body></html>")));
    QVERIFY(text.contains(QStringLiteral("charset=gb2312")));
}

// Without a viewer the window opens the page in a CPhpDialog of its own. The recording runtime
// notes which addresses are loaded, so no page has to be rendered.
void tst_CRegisteraccountWnd::agreementPageOpensInPageDialog()
{
    QVERIFY(m_fake.setRoute("/trv2/sys101", KXJsonApiFake::Json, ok(QJsonObject{{"content", "<p>条款</p>"}})));
    // Must exist before the window opens a browser view, and as the earlier local it is destroyed
    // after the window.
    KXRecordingBrowserRuntime runtime;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    window->ui.pushButtonRegisterProtocol->click();

    QTRY_VERIFY(window->findChild<CPhpDialog *>());
    CPhpDialog *dialog = window->findChild<CPhpDialog *>();
    QVERIFY(qobject_cast<KXBrowserFrame *>(dialog->contentWidget()));
    KXRecordingBrowserView *view = runtime.lastView();
    QVERIFY(view);
    // The view can exist before it is told to load anything, so the first load is waited for.
    QTRY_VERIFY(!view->loads().isEmpty());
    const QUrl page = view->loads().last();
    QVERIFY(page.isLocalFile());
    QVERIFY(page.toLocalFile().endsWith(QStringLiteral("用户协议.html")));
    // The view gets only the address, so the file must still be there after the click has been
    // handled.
    QVERIFY(QFile::exists(page.toLocalFile()));
    dialog->close();
}

// The middle row shows that the cache folder is dispensable: the photo is stored and listed even
// if no cache path can be made.
void tst_CRegisteraccountWnd::photoUploadOutcome_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("cacheFolder"); // false: no cache path can be made
    QTest::newRow("stored") << false << true;
    QTest::newRow("stored, no cache folder") << false << false;
    QTest::newRow("refused by the store") << true << true;
}

void tst_CRegisteraccountWnd::photoUploadOutcome()
{
    QFETCH(bool, fails);
    QFETCH(bool, cacheFolder);

    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    // The window learns the store's endpoint from the configuration, so this route has to be
    // replaced before the window is opened.
    if (fails) {
        // A store nobody answers at: the upload fails.
        const QJsonObject oss{{"endpoint", QStringLiteral("http://127.0.0.1:%1").arg(KXTestEnv::freeLoopbackPort())},
                              {"bucketName", kBucket}};
        QVERIFY(m_fake.setRoute("/trv2/sys002", KXJsonApiFake::Json, ok(QJsonObject{{"oss", oss}})));
    }
    KXBoxAnswerer boxes;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    // The company has to be there before the upload, because its id goes into the object's key and
    // into the photo's record.
    QTRY_COMPARE(window->offlineOrgan().id, 501);

    // A file where the cache folder would be keeps it from being made.
    const QString cacheFolderPath = KXAppPaths::path(QStringLiteral("rec/files/Organize"));
    // A folder left by an earlier row would stand in the way of the plain file created next.
    QDir(cacheFolderPath).removeRecursively();
    if (!cacheFolder) {
        // Opening the temporary QFile for writing creates the file, and it is closed again at the
        // end of the statement. A folder cannot be made under a name that a file already has.
        QVERIFY(QFile(cacheFolderPath).open(QIODevice::WriteOnly));
        QVERIFY(KXRegisterRules::organPhotoCachePath(QStringLiteral("organ/x.png")).isEmpty());
    }
    const QString photo = m_dir.filePath(QStringLiteral("shop.PNG"));
    QImage(8, 8, QImage::Format_RGB32).save(photo, "PNG");
    const QString empty = m_dir.filePath(QStringLiteral("empty.png"));
    QFile(empty).open(QIODevice::WriteOnly);
    QString next = empty;
    // Returns whatever next holds at the time of the click, so one picker serves both the empty
    // file and the photo. For any other caption it returns an empty path.
    window->setFilePicker([&](QWidget *, const QString &caption) {
        return caption == QStringLiteral("门店照片") ? next : QString();
    });
    ui.pushButtonAddImg->click(); // an empty file starts nothing
    QVERIFY(ui.pushButtonAddImg->isEnabled());
    QVERIFY(window->photoPaths().isEmpty());

    next = photo;
    // The text and the disabled button are checked without waiting: the click sets them itself,
    // before the upload has ended.
    ui.pushButtonAddImg->click();
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("正在上传…"));
    QVERIFY(!ui.pushButtonAddImg->isEnabled());
    // The button is enabled again after success and failure alike, so this one wait covers all
    // rows.
    QTRY_VERIFY(ui.pushButtonAddImg->isEnabled());
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("新增"));
    if (fails) {
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("上传门店照片失败！")});
        // A photo that was not stored must appear neither among the shown paths nor among those to
        // be sent.
        QVERIFY(window->photoPaths().isEmpty());
        QCOMPARE(window->shopPhotos().size(), 1); // the licence on record only
        return;
    }
    QVERIFY(boxes.texts.isEmpty());
    // The licence on record plus the new photo, which is added at the end.
    QCOMPARE(window->shopPhotos().size(), 2);
    const OrganPhotoInfo added = window->shopPhotos().last();
    QCOMPARE(added.photoType, 2);
    QCOMPARE(added.organID, 501);
    // The key joins the folder, the company's id and the extension as the file has it, so
    // "shop.PNG" ends in ".PNG".
    QVERIFY2(added.path.startsWith(QLatin1String("organ/501_")) && added.path.endsWith(QLatin1String(".PNG")),
             qPrintable(added.path));
    QVERIFY(!m_store.object(kBucket, added.path).isEmpty());
    QCOMPARE(window->photoPaths().size(), 1);
    // The path must name an existing file in the row without a cache folder too, as the picture is
    // displayed from it.
    QVERIFY(QFile::exists(window->photoPaths().first()));
    QVERIFY(ui.imgWidget01->isVisibleTo(window.get()));

    // Removed, it is no longer sent.
    emit ui.imgWidget01->sgImgWidgetClose();
    // The signal emitted above does what closing the picture does; it takes the photo out of both
    // lists, while the licence on record stays.
    QVERIFY(window->photoPaths().isEmpty());
    QCOMPARE(window->shopPhotos().size(), 1);
    QVERIFY(window->shopPhotos().first().path != added.path);
    // Takes away the file that blocked the folder. In the rows with a cache folder the path is a
    // directory, which QFile::remove() leaves alone.
    QFile::remove(cacheFolderPath);
}

// Covers three catalogues, each with its own failure line. Where no usable answer came, the text
// is the catalogue's name plus a shared ending; a refusal is quoted from retMsg.
void tst_CRegisteraccountWnd::catalogueReadFailureSaysSoInPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line"); // the failure line's object name
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString silent = QStringLiteral("加载失败：服务器没有应答，请检查网络。");
    const QString refusal = QStringLiteral(R"({"retCode":"500","retMsg":"目录维护中"})");
    QTest::newRow("industries, no answer") << "/trv2/inds001" << "industryReadFailed" << KXJsonApiFake::Hang
                                           << QString() << QStringLiteral("行业类型") + silent;
    QTest::newRow("industries, refused") << "/trv2/inds001" << "industryReadFailed" << KXJsonApiFake::Json
                                         << refusal << QStringLiteral("行业类型加载失败：目录维护中");
    QTest::newRow("roles, connection closed") << "/trv2/inds002" << "rolesReadFailed" << KXJsonApiFake::Close
                                              << QString() << QStringLiteral("企业角色") + silent;
    // A reply that breaks off inside its JSON is told like a missing answer, since there is no
    // message to quote from it.
    QTest::newRow("roles, broken reply") << "/trv2/inds002" << "rolesReadFailed" << KXJsonApiFake::Json
                                         << QStringLiteral("{\"retCode\":") << QStringLiteral("企业角色") + silent;
    QTest::newRow("markets, refused") << QString::fromLatin1(kMarkets) << "localCityReadFailed" << KXJsonApiFake::Json
                                      << refusal << QStringLiteral("所属汽配城加载失败：目录维护中");
    QTest::newRow("markets, connection closed") << QString::fromLatin1(kMarkets) << "localCityReadFailed"
                                                << KXJsonApiFake::Close << QString()
                                                << QStringLiteral("所属汽配城") + silent;
}

// A catalogue that could not be read is not a row without choices: the
// window says so under the row, without a box, and the link reads it again.
void tst_CRegisteraccountWnd::catalogueReadFailureSaysSoInPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    // The markets are reached here through a company on record, so these rows need a lookup that
    // finds one and a phone to look up.
    const bool markets = path == QLatin1String(kMarkets);
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(behaviour == QLatin1String(KXJsonApiFake::Hang)); // a silence is given up on at once
    // Set before the window is made, because industries and roles are read without any input from
    // the user.
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    if (markets) {
        QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
        QVERIFY(m_fake.setRoute("/lun/are001", KXJsonApiFake::Json,
                                ok(QJsonObject{{"areaList", QJsonArray{QJsonObject{{"id", 42}, {"name", "湖北"}}}}})));
    }
    std::unique_ptr<CRegisteraccountWnd> window(new CRegisteraccountWnd(nullptr, 1));
    window->show();
    if (markets) {
        window->ui.lineEditPhone->setText(QStringLiteral("13912345678"));
        finishEditing(window->ui.lineEditPhone->m_lineEdit);
    }
    auto *failed = window->findChild<CReadFailedLine *>(line);
    QVERIFY(failed);
    // The row with the silent service has to wait until the request is given up, which may take
    // longer than the default limit.
    QTRY_VERIFY_WITH_TIMEOUT(failed->isVisibleTo(window.get()), 20000);
    QCOMPARE(failed->text(), text);
    QCOMPARE(boxes.texts.join(QLatin1Char('|')), QString()); // joined: a failure prints the text

    // The catalogue answers again: the link fills the row.
    drainJobs();
    serveCatalogue();
    // Set again after serveCatalogue(), so that the company is still found whatever that call does
    // to the lookup's route.
    if (markets)
        QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    failed->retryButton()->click();
    // Each catalogue has its own sign of having been read: the entries of its box or, for the
    // roles, the buttons in the group.
    if (path == QLatin1String("/trv2/inds001"))
        QTRY_COMPARE(window->ui.comboIndustry->count(), 2);
    else if (markets)
        QTRY_COMPARE(window->ui.comboLocalCity->count(), 2);
    else
        QTRY_COMPARE(window->organRoleGroup()->buttons().size(), 4);
    // The line has to disappear once the read has succeeded, or it would stand beside a filled
    // row.
    QVERIFY(!failed->isVisibleTo(window.get()));
    drainJobs();
    QCOMPARE(boxes.texts.join(QLatin1Char('|')), QString()); // joined: a failure prints the text
}

// Supplies main() with the application object the widgets need; the moc file follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_CRegisteraccountWnd)
#include "tst_CRegisteraccountWnd.moc"
