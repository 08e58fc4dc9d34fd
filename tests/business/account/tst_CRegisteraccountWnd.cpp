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
#include "tests/business/account/KXAccountTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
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

namespace {

const char kBucket[] = "kx-test";
const char kLookup[] = "/trv2/grpos005";
const char kInvite[] = "/trv2/sys106";
const char kRegister[] = "/trv2/oum112";
const char kCode[] = "/trv2/sys011";
const char kSeries[] = "/lun/car013";
const char kMarkets[] = "/lun/are006";
const char kMakers[] = "/lun/car012";

QString ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

QJsonObject role(int id, const char *name, const QJsonArray &types = {})
{
    return QJsonObject{{"id", id}, {"className", QString::fromUtf8(name)}, {"classifyRolesList", types}};
}

QJsonObject roleType(int id, const char *name, const char *explain)
{
    return QJsonObject{{"id", id}, {"crName", QString::fromUtf8(name)}, {"explain", QString::fromUtf8(explain)}};
}

// The company the service keeps for the phone 13912345678.
QJsonObject organOnRecord()
{
    const QJsonObject organ{{"id", 501},           {"organName", "武汉江城汽配商行"}, {"organAbbr", "江城"},
                            {"bossName", "李四"},  {"telephone", "13912345678"},     {"indName", "汽配行业"},
                            {"province", 42},      {"city", 4201},                   {"district", 420111},
                            {"address", "光谷大道1号"}, {"className", "零售商"},      {"classRoleName", "全车件经销商"},
                            {"organTypes", "2"},   {"classifyRole", "21"},           {"indId", 1},
                            {"locationCityId", 88}};
    const QJsonArray photos{QJsonObject{{"organID", 501}, {"photoType", 1}, {"path", "organ/501_licence.png"}}};
    const QJsonArray vehicles{QJsonObject{{"brandID", "3"}, {"makeID", "7"}, {"makeName", "奥迪"},
                                          {"seriesID", "71"}, {"seriesName", "A4"}}};
    return QJsonObject{{"organ", organ}, {"organPhotoList", photos}, {"organVehicleList", vehicles}};
}

QJsonObject nothingOnRecord()
{
    return QJsonObject{{"organ", QJsonObject{{"id", 0}}}};
}

void drainJobs()
{
    // An answer can start the next request: wait until nothing more follows.
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

void finishEditing(QLineEdit *edit)
{
    emit edit->editingFinished();
}

QAbstractButton *buttonNamed(QButtonGroup *group, const QString &text)
{
    for (QAbstractButton *button : group->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class tst_CRegisteraccountWnd : public QObject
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
    void codeFailureEndsCountdown();
    void codeButtonWaitsForTheAnswer_data();
    void codeButtonWaitsForTheAnswer();
    void verifiedPhoneSkipsCodeCheck();
    void agreementPageHandedToViewer();
    void agreementPageOpensInPageDialog();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();
    void photoUploadOutcome_data();
    void photoUploadOutcome();
    void configurationAnswer_data();
    void configurationAnswer();
    void registrationAnswer_data();
    void registrationAnswer();
    void codeAnswerCountsForItsPhoneOnly();

private:
    CRegisteraccountWnd *openWindow();
    void fillValidForm(CRegisteraccountWnd &window);
    void fillCompany(CRegisteraccountWnd &window);

    KXAccountTestRig m_rig;
    QTemporaryDir &m_dir = m_rig.dir;
    QTemporaryDir &m_storeDir = m_rig.storeDir;
    KXJsonApiFake &m_fake = m_rig.fake;
    KXObjectStoreFake &m_store = m_rig.store;
};

void tst_CRegisteraccountWnd::initTestCase()
{
    const QString failure = m_rig.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_CRegisteraccountWnd::init()
{
    drainJobs();
    QVERIFY(m_fake.reset());
    QVERIFY(m_store.reset());
    const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket},
                          {"accessKeyId", ""}, {"accessKeySecret", ""}, {"imgServer", ""}};
    QVERIFY(m_fake.setRoute("/trv2/sys002", KXJsonApiFake::Json, ok(QJsonObject{{"oss", oss}})));
    QVERIFY(m_fake.setRoute("/trv2/inds001", KXJsonApiFake::Json,
                            ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 1}, {"indCode", "QPHY"},
                                                                           {"indName", "汽配行业"}},
                                                               QJsonObject{{"id", 3}, {"indCode", "MTHY"},
                                                                           {"indName", "摩配行业"}}}}})));
    const QJsonArray retailTypes{roleType(21, "全车件经销商", "经营全车配件"), roleType(22, "专营店", "")};
    QVERIFY(m_fake.setRoute("/trv2/inds002", KXJsonApiFake::Json,
                            ok(QJsonObject{{"list", QJsonArray{role(0, "其他"), role(1, "修理厂"),
                                                               role(2, "零售商", retailTypes), role(3, "批发商")}}})));
    QVERIFY(m_fake.setRoute(kInvite, KXJsonApiFake::Json, KXApiTestTools::reply("500")));
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(nothingOnRecord())));
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "246810"}, {"verId", "ver-9"}})));
    QVERIFY(m_fake.setRoute(kMarkets, KXJsonApiFake::Json,
                            ok(QJsonObject{{"partList", QJsonArray{QJsonObject{{"id", 87}, {"autoName", "汉口汽配城"}},
                                                                   QJsonObject{{"id", 88}, {"autoName", "武昌汽配城"}}}}})));
    QVERIFY(m_fake.setRoute(kMakers, KXJsonApiFake::Json,
                            ok(QJsonObject{{"makesList",
                                            QJsonArray{QJsonObject{{"makeID", 9}, {"brandID", 5}, {"name", "宝马"},
                                                                   {"pyf", "B"}},
                                                       QJsonObject{{"makeID", 7}, {"brandID", 3}, {"name", "奥迪"},
                                                                   {"pyf", "A"}}}}})));
    QVERIFY(m_fake.setRoute(kSeries, KXJsonApiFake::Json,
                            ok(QJsonObject{{"seriesList", QJsonArray{QJsonObject{{"seriesid", 91}, {"name", "X5"}},
                                                                     QJsonObject{{"seriesid", 92}, {"name", "X3"}}}}})));
    QVERIFY(m_fake.setRoute(kRegister, KXJsonApiFake::Json,
                            ok(QJsonObject{{"accessToken", "tok"}, {"organ", QJsonObject{{"isCertified", 0}}}})));
    DataContext::setNewAccount(0);
}

CRegisteraccountWnd *tst_CRegisteraccountWnd::openWindow()
{
    auto *window = new CRegisteraccountWnd(nullptr, 1);
    // The catalogue replies arrive as jobs; the tests compare what follows.
    const bool ready = QTest::qWaitFor([window] {
        return window->organRoleGroup()->buttons().size() == 4 && window->ui.comboIndustry->count() == 2;
    });
    if (!ready)
        qWarning("the catalogue lists did not arrive");
    return window;
}

void tst_CRegisteraccountWnd::fillValidForm(CRegisteraccountWnd &window)
{
    window.ui.lineEditPhone->setText(QStringLiteral("13800000001"));
    window.ui.lineEditVerfycode->m_button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 1);
    drainJobs();
    window.ui.lineEditVerfycode->setText(QStringLiteral("246810"));
    fillCompany(window);
}

void tst_CRegisteraccountWnd::fillCompany(CRegisteraccountWnd &window)
{
    window.ui.lineEditCompanyName->setText(QStringLiteral("武汉洪山汽修中心"));
    window.ui.lineEditCompanyName_2->setText(QStringLiteral(" 王五 "));
    window.ui.lineEditPassword->setText(QStringLiteral("abc123"));
    window.ui.lineEditInvitecode->setText(QStringLiteral("INV1"));
    buttonNamed(window.organRoleGroup(), QStringLiteral("批发商"))->click();
    window.ui.checkBoxAgree->setChecked(true);
}

void tst_CRegisteraccountWnd::plainRegistrationEndToEnd()
{
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonComplete"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    QCOMPARE(window->ui.comboIndustry->currentText(), QStringLiteral("汽配行业"));
    QVERIFY(!window->ui.frameOffline->isVisibleTo(window.get()));
    fillValidForm(*window);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kCode).first(), (QVariantMap{{"bindPhone", "13800000001"}}));
    // A wholesaler offers the parts markets.
    QVERIFY(window->ui.comboLocalCity->isVisibleTo(window->ui.frameOffline));

    window->ui.pushButtonRegister->click();
    QVERIFY(!window->ui.pushButtonRegister->isEnabled()); // one click, one request
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kRegister);
    QCOMPARE(sent.size(), 1);
    QVariantMap expected{{"bindPhone", "13800000001"}, {"organName", "武汉洪山汽修中心"}, {"staffName", "王五"},
                         {"passWord", "abc123"},       {"invitationCode", "INV1"},      {"telephone", ""},
                         {"vcode", "246810"},          {"verId", "ver-9"},             {"indId", 1},
                         {"mode", 0},                  {"organTypes", "3"},           {"classifyRole", ""},
                         {"otherType", ""},            {"locationCityId", 0},          {"organAbbr", "洪山汽修"},
                         {"keyword", ""},              {"province", 0},               {"city", 0},
                         {"district", 0},              {"address", ""},               {"organPhotoList", QVariantList()},
                         {"sendChannel", ""},          {"deviceToken", ""}};
    QVariantMap actual = sent.first();
    // The service's client parameters ride along; the record's keys are ours.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key()), it.value());
    // Without a company on record no categories or car series are sent.
    QCOMPARE(actual.value("organCategoryList").toList(), QVariantList());
    QCOMPARE(actual.value("organVehicleList").toList(), QVariantList());
    QCOMPARE(boxes.dialogs, QStringList{QStringLiteral("RegisterSuccess")});
    QCOMPARE(DataContext::getNewAccount(), 2);

    KXLoginInfo info;
    window->fillLoginInfo(info);
    QCOMPARE(info.getID(), QStringLiteral("13800000001"));
    QCOMPARE(info.getPassword(), QStringLiteral("abc123"));
}

void tst_CRegisteraccountWnd::saveChecks_data()
{
    QTest::addColumn<QString>("change"); // what differs from the valid form
    QTest::addColumn<QString>("field");  // the field with the tip; empty: a warning box
    QTest::addColumn<QString>("text");

    QTest::newRow("empty phone") << "phone=" << "lineEditPhone" << "请输入手机号！";
    QTest::newRow("phone not starting with 1") << "phone=23800000001" << "lineEditPhone" << "请输入正确的手机号！";
    QTest::newRow("code not the one sent") << "code=246811" << "lineEditVerfycode" << "请输入正确的验证码！";
    QTest::newRow("empty company name") << "name=" << "lineEditCompanyName" << "请输入企业名称！";
    QTest::newRow("company name of 5") << "name=武汉汽配城" << "lineEditCompanyName" << "请输入6-20位企业名称";
    QTest::newRow("boss name of 1") << "boss=王" << "lineEditCompanyName_2" << "请输入2～20位姓名！";
    QTest::newRow("password of 5") << "password=abc12" << "lineEditPassword" << "请输入至少6位密码！";
    QTest::newRow("no company role") << "role=" << "" << "请选择企业角色！";
    QTest::newRow("role 其他 without a text") << "role=其他" << "" << "请输入企业角色！";
    QTest::newRow("repair shop without district") << "role=修理厂" << "" << "请选择省级地域！";
    QTest::newRow("agreement unticked") << "agree=" << "" << "您需要同意用户协议才能注册！";
}

void tst_CRegisteraccountWnd::saveChecks()
{
    QFETCH(QString, change);
    QFETCH(QString, field);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    fillValidForm(*window);
    const QString key = change.section('=', 0, 0);
    const QString value = change.section('=', 1);
    auto &ui = window->ui;
    if (key == "phone") {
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
        window->organRoleGroup()->setExclusive(false);
        for (QAbstractButton *button : window->organRoleGroup()->buttons())
            button->setChecked(false);
        window->organRoleGroup()->setExclusive(true);
        if (!value.isEmpty())
            buttonNamed(window->organRoleGroup(), value)->click();
    } else if (key == "agree") {
        ui.checkBoxAgree->setChecked(false);
    }
    ui.pushButtonRegister->click();
    if (field.isEmpty()) {
        QCOMPARE(boxes.texts, QStringList{text});
        QCOMPARE(boxes.titles, QStringList{QStringLiteral("帐号注册")});
    } else {
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(window->findChild<QWidget *>(field)->findChild<QLabel *>()->text(), text);
    }
    drainJobs();
    QVERIFY(m_fake.requests(kRegister).isEmpty());
    QVERIFY(ui.pushButtonRegister->isEnabled());
    QCOMPARE(window->result(), 0);
}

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
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(window->offlineOrgan().id, 501);
    const auto chosenArea = [&] {
        int province = 0, city = 0, district = 0;
        ui.areaWidget->getCurrentArea(province, city, district);
        return QList<int>{province, city, district};
    };
    QTRY_COMPARE(chosenArea(), (QList<int>{42, 4201, 420111}));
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
    QTRY_COMPARE(ui.comboLocalCity->currentText(), QStringLiteral("武昌汽配城"));
    QTRY_COMPARE(ui.comboBoxFactory->count(), 3);
    QCOMPARE(ui.comboBoxFactory->itemText(1), QStringLiteral("奥迪")); // sorted by pyf

    // The save sends what is on record with the user's input over it.
    ui.lineEditVerfycode->m_button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 1);
    drainJobs();
    ui.lineEditVerfycode->setText(QStringLiteral("246810"));
    ui.lineEditPassword->setText(QStringLiteral("secret1"));
    ui.checkBoxAgree->setChecked(true);
    ui.pushButtonRegister->click();
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRegister).value(0);
    QCOMPARE(sent.value("organName").toString(), QStringLiteral("武汉江城汽配商行"));
    QCOMPARE(sent.value("telephone").toString(), QStringLiteral("13912345678"));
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
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("账号注册成功！")});
    QCOMPARE(DataContext::getNewAccount(), 1);
}

void tst_CRegisteraccountWnd::withdrawnWhenNoLongerFound()
{
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    ui.lineEditPhone->setText(QStringLiteral("13912345678"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(window->offlineOrgan().id, 501);
    drainJobs();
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
    for (auto *field : {ui.lineEditCompanyName, ui.lineEditOrganAbbr, ui.lineEditCompanyName_2,
                        ui.lineEditInvitecode})
        QCOMPARE(field->text(), QString());
    QCOMPARE(ui.lineEditPassword->text(), QString());
    QCOMPARE(ui.textEditAddress->toPlainText(), QString());
    QCOMPARE(ui.label_4->width(), 120);
    QVERIFY(window->carSeries().isEmpty());
}

void tst_CRegisteraccountWnd::invitationFillsAndFixesIndustry()
{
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

void tst_CRegisteraccountWnd::replyOfEarlierLookupDropped()
{
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    // The lookup by name is answered late and finds a company ...
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Hang, ok(organOnRecord()), 1));
    ui.lineEditCompanyName->setText(QStringLiteral("武汉江城汽配商行"));
    finishEditing(ui.lineEditCompanyName->m_lineEdit);
    QTRY_COMPARE(m_fake.requests(kLookup).size(), 1);
    // ... after the later lookup by phone found none.
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(nothingOnRecord())));
    ui.lineEditPhone->setText(QStringLiteral("13900000000"));
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QTRY_COMPARE(m_fake.requests(kLookup).size(), 2);
    drainJobs();
    QCOMPARE(window->offlineOrgan().id, 0);
    QVERIFY(!ui.frameOffline->isVisibleTo(window.get()));
    QCOMPARE(ui.lineEditCompanyName_2->text(), QString());
}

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
    QTRY_COMPARE(ui.comboBoxFactory->count(), 3);

    QVERIFY(m_fake.setRoute(kSeries, KXJsonApiFake::Hang,
                            ok(QJsonObject{{"seriesList", QJsonArray{QJsonObject{{"seriesid", 91}, {"name", "X5"}}}}}),
                            1));
    ui.comboBoxFactory->setCurrentIndex(2); // 宝马, answered late
    QTRY_COMPARE(m_fake.requests(kSeries).size(), 1);
    QVERIFY(m_fake.setRoute(kSeries, KXJsonApiFake::Json,
                            ok(QJsonObject{{"seriesList", QJsonArray{QJsonObject{{"seriesid", 71}, {"name", "A4"}},
                                                                     QJsonObject{{"seriesid", 72}, {"name", "A6"}}}}})));
    ui.comboBoxFactory->setCurrentIndex(1); // 奥迪
    QTRY_COMPARE(ui.comboBoxCarSerises->count(), 4);
    drainJobs();
    QCOMPARE(ui.comboBoxCarSerises->count(), 4);
    QCOMPARE(ui.comboBoxCarSerises->itemText(2), QStringLiteral("A4"));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kSeries).last(), (QVariantMap{{"makeID", "7"}}));
}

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
    const auto choose = [&](int series) {
        ui.comboBoxFactory->setCurrentIndex(1); // 奥迪
        QTRY_COMPARE(ui.comboBoxCarSerises->count(), 4);
        ui.comboBoxCarSerises->setCurrentIndex(series);
        QCOMPARE(ui.comboBoxCarSerises->count(), 1); // back to "请选择车系"
        QVERIFY(!ui.comboBoxCarSerises->isEnabled());
    };
    choose(3); // A6 beside the A4 on record
    QCOMPARE(window->carSeries().size(), 2);
    choose(2); // A4 again
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("您已经添加了该车系！"));
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    choose(1); // 全车系
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("选择全车系，该厂商的其他车系将会被清除，确认选择？"));
    QCOMPARE(window->carSeriesModel()->rowCount(), 2);
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    choose(1);
    QCOMPARE(window->carSeriesModel()->rowCount(), 1);
    QCOMPARE(window->carSeries().first().seriesName, QStringLiteral("全车系"));
    QCOMPARE(window->carSeries().first().brandID, QStringLiteral("3"));
    choose(3);
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("您已选择了全车系，包含当前选择的车系！"));
    window->findChild<QPushButton *>(QStringLiteral("pushButtonDeleteAll"))->click();
    QVERIFY(window->carSeries().isEmpty());
    QVERIFY(!ui.tableViewCarSerises->isVisibleTo(window.get()));
    QCOMPARE(ui.frameCarSerises->height(), 40);
}

void tst_CRegisteraccountWnd::codeFailureEndsCountdown()
{
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, KXApiTestTools::reply("500")));
    CRegisteraccountWnd window(nullptr); // ticks of a real second: the failure must end the count
    auto &ui = window.ui;
    ui.lineEditVerfycode->m_button->click();
    QCOMPARE(ui.lineEditPhone->findChild<QLabel *>()->text(), QStringLiteral("请输入手机号！"));
    ui.lineEditPhone->setText(QStringLiteral("13800000001"));
    ui.lineEditVerfycode->m_button->click();
    QCOMPARE(ui.lineEditVerfycode->m_button->text(), QStringLiteral("重新获取(60)"));
    QTRY_VERIFY(ui.lineEditVerfycode->m_button->isEnabled());
    QCOMPARE(ui.lineEditVerfycode->m_button->text(), QStringLiteral("获取验证码"));
    QCOMPARE(ui.lineEditVerfycode->findChild<QLabel *>()->text(), QStringLiteral("失败"));
    // Leaving the phone field also ends a running count.
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "1"}, {"verId", "2"}})));
    ui.lineEditVerfycode->m_button->click();
    QVERIFY(!ui.lineEditVerfycode->m_button->isEnabled());
    finishEditing(ui.lineEditPhone->m_lineEdit);
    QCOMPARE(ui.lineEditVerfycode->m_button->text(), QStringLiteral("获取验证码"));
    // The request still out holds the button until its answer.
    QVERIFY(!ui.lineEditVerfycode->m_button->isEnabled());
    QTRY_VERIFY(ui.lineEditVerfycode->m_button->isEnabled());
    drainJobs();
}

void tst_CRegisteraccountWnd::codeButtonWaitsForTheAnswer_data()
{
    QTest::addColumn<int>("tickMs");
    QTest::addColumn<bool>("withinTheCount");
    QTest::newRow("answer after the count") << 1 << false;
    QTest::newRow("answer within the count") << KXResendCountdown::kTickMs << true;
}

// A code request may outlast the count: the button comes back only when both
// are over, so a second click cannot send a second SMS.
void tst_CRegisteraccountWnd::codeButtonWaitsForTheAnswer()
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
        QVERIFY(KXTestEnv::loopTurns());
    }
    QCOMPARE(m_fake.requests(kCode).size(), 1);

    QVERIFY(m_fake.release(kCode));
    drainJobs();
    // The answer gives the button back to the count.
    QCOMPARE(window.countdown()->isRunning(), withinTheCount);
    QCOMPARE(button->isEnabled(), !withinTheCount);
    QCOMPARE(m_fake.requests(kCode).size(), 1);
}

void tst_CRegisteraccountWnd::verifiedPhoneSkipsCodeCheck()
{
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonSkip"));
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    auto &ui = window->ui;
    window->setVerifiedPhone(QStringLiteral("13800000001"), QStringLiteral("135790"), QStringLiteral("ver-v"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text(),
             QStringLiteral("完善企业信息"));
    QVERIFY(!ui.lineEditPhone->isVisibleTo(window.get()));
    QVERIFY(!ui.lineEditVerfycode->isVisibleTo(window.get()));
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kLookup).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kLookup).first(),
             (QVariantMap{{"organName", ""}, {"telephone", "13800000001"}}));
    drainJobs();
    ui.lineEditCompanyName->setText(QStringLiteral("宁波顺达汽车配件公司"));
    ui.lineEditCompanyName_2->setText(QStringLiteral("王五"));
    ui.lineEditPassword->setText(QStringLiteral("abc123"));
    buttonNamed(window->organRoleGroup(), QStringLiteral("批发商"))->click();
    ui.checkBoxAgree->setChecked(true);
    ui.pushButtonRegister->click();
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRegister).value(0);
    QCOMPARE(sent.value("vcode").toString(), QStringLiteral("135790"));
    QCOMPARE(sent.value("verId").toString(), QStringLiteral("ver-v"));
    QVERIFY(m_fake.requests(kCode).isEmpty());
    QCOMPARE(DataContext::getNewAccount(), 1); // the notice was left with "立即体验"
}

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
    QTRY_VERIFY(!file.isEmpty());
    QVERIFY(window->ui.pushButtonRegisterProtocol->isEnabled());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, "/trv2/sys101"), (QList<QVariantMap>{QVariantMap{{"difference", 1}}}));
    QVERIFY(title.endsWith(QStringLiteral("服务协议")));
    QFile page(file);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(page.readAll());
    QVERIFY(text.contains(QStringLiteral("<p>第一条 遵守法律</p></div></body></html>")));
    QVERIFY(text.contains(QStringLiteral("charset=gb2312")));
}

void tst_CRegisteraccountWnd::agreementPageOpensInPageDialog()
{
    QVERIFY(m_fake.setRoute("/trv2/sys101", KXJsonApiFake::Json, ok(QJsonObject{{"content", "<p>条款</p>"}})));
    KXRecordingBrowserRuntime runtime;
    std::unique_ptr<CRegisteraccountWnd> window(openWindow());
    window->ui.pushButtonRegisterProtocol->click();

    QTRY_VERIFY(window->findChild<CPhpDialog *>());
    CPhpDialog *dialog = window->findChild<CPhpDialog *>();
    QVERIFY(qobject_cast<KXBrowserFrame *>(dialog->contentWidget()));
    KXRecordingBrowserView *view = runtime.lastView();
    QVERIFY(view);
    QTRY_VERIFY(!view->loads().isEmpty());
    const QUrl page = view->loads().last();
    QVERIFY(page.isLocalFile());
    QVERIFY(page.toLocalFile().endsWith(QStringLiteral("用户协议.html")));
    QVERIFY(QFile::exists(page.toLocalFile()));
    dialog->close();
}

void tst_CRegisteraccountWnd::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("configuration at opening") << "/trv2/sys002";
    QTest::newRow("agreement") << "/trv2/sys101";
}

// While the service holds its answer the window's loop turns and what the
// answer brings has not come yet: the configured photo store, the agreement
// page behind its link (which waits).
void tst_CRegisteraccountWnd::heldReplyKeepsTheWindowTurning()
{
    QFETCH(QString, path);
    const bool agreement = path == QLatin1String("/trv2/sys101");
    QString shown;
    std::unique_ptr<CRegisteraccountWnd> window;
    if (agreement) {
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, ok(QJsonObject{{"content", "<p>条款</p>"}}), 20));
        window.reset(openWindow());
        window->setAgreementViewer([&shown](QWidget *, const QString &, const QString &file) { shown = file; });
        window->ui.pushButtonRegisterProtocol->click();
    } else {
        const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket},
                              {"imgServer", "http://held.test/"}};
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, ok(QJsonObject{{"oss", oss}}), 20));
        window.reset(new CRegisteraccountWnd(nullptr, 1));
    }
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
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
    QTRY_COMPARE(window->offlineOrgan().id, 501);

    // A file where the cache folder would be keeps it from being made.
    const QString cacheFolderPath = KXAppPaths::path(QStringLiteral("rec/files/Organize"));
    QDir(cacheFolderPath).removeRecursively();
    if (!cacheFolder) {
        QVERIFY(QFile(cacheFolderPath).open(QIODevice::WriteOnly));
        QVERIFY(KXRegisterRules::organPhotoCachePath(QStringLiteral("organ/x.png")).isEmpty());
    }
    const QString photo = m_dir.filePath(QStringLiteral("shop.PNG"));
    QImage(8, 8, QImage::Format_RGB32).save(photo, "PNG");
    const QString empty = m_dir.filePath(QStringLiteral("empty.png"));
    QFile(empty).open(QIODevice::WriteOnly);
    QString next = empty;
    window->setFilePicker([&](QWidget *, const QString &caption) {
        return caption == QStringLiteral("门店照片") ? next : QString();
    });
    ui.pushButtonAddImg->click(); // an empty file starts nothing
    QVERIFY(ui.pushButtonAddImg->isEnabled());
    QVERIFY(window->photoPaths().isEmpty());

    next = photo;
    ui.pushButtonAddImg->click();
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("正在上传…"));
    QVERIFY(!ui.pushButtonAddImg->isEnabled());
    QTRY_VERIFY(ui.pushButtonAddImg->isEnabled());
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("新增"));
    if (fails) {
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("上传门店照片失败！")});
        QVERIFY(window->photoPaths().isEmpty());
        QCOMPARE(window->shopPhotos().size(), 1); // the licence on record only
        return;
    }
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(window->shopPhotos().size(), 2);
    const OrganPhotoInfo added = window->shopPhotos().last();
    QCOMPARE(added.photoType, 2);
    QCOMPARE(added.organID, 501);
    QVERIFY2(added.path.startsWith(QLatin1String("organ/501_")) && added.path.endsWith(QLatin1String(".PNG")),
             qPrintable(added.path));
    QVERIFY(!m_store.object(kBucket, added.path).isEmpty());
    QCOMPARE(window->photoPaths().size(), 1);
    QVERIFY(QFile::exists(window->photoPaths().first()));
    QVERIFY(ui.imgWidget01->isVisibleTo(window.get()));

    // Removed, it is no longer sent.
    emit ui.imgWidget01->sgImgWidgetClose();
    QVERIFY(window->photoPaths().isEmpty());
    QCOMPARE(window->shopPhotos().size(), 1);
    QVERIFY(window->shopPhotos().first().path != added.path);
    QFile::remove(cacheFolderPath);
}

void tst_CRegisteraccountWnd::configurationAnswer_data()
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
void tst_CRegisteraccountWnd::configurationAnswer()
{
    QFETCH(QString, behaviour);
    QFETCH(bool, closeWindow);
    const QString config = QStringLiteral("/trv2/sys002");
    const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket},
                          {"imgServer", QStringLiteral("http://%1.test/")
                                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                 .replace(QLatin1Char(' '), QLatin1Char('-'))}};
    const QString configured = ok(QJsonObject{{"oss", oss}});
    if (behaviour == QLatin1String("refused"))
        QVERIFY(m_fake.setRoute(config, KXJsonApiFake::Json, KXApiTestTools::reply("500")));
    else
        QVERIFY(m_fake.setRoute(config, behaviour, configured, 20));
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(organOnRecord())));

    if (closeWindow) {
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
    QTRY_COMPARE(window->offlineOrgan().id, 501);
    QTRY_VERIFY(ui.pushButtonAddImg->isEnabled()); // the configuration has answered
    const int asked = m_fake.requests(config).size();

    const QString photo = m_dir.filePath(QStringLiteral("shop-again.png"));
    QImage(8, 8, QImage::Format_RGB32).save(photo, "PNG");
    window->setFilePicker([&](QWidget *, const QString &) { return photo; });
    QVERIFY(m_fake.setRoute(config, KXJsonApiFake::Json, configured));
    KXBoxAnswerer boxes;
    ui.pushButtonAddImg->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("上传门店照片失败！")});
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("新增"));
    QVERIFY(window->photoPaths().isEmpty());
    QTRY_COMPARE(m_fake.requests(config).size(), asked + 1);

    // The store came with the second answer: the photo goes up.
    QTRY_VERIFY(ui.pushButtonAddImg->isEnabled());
    ui.pushButtonAddImg->click();
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("正在上传…"));
    QTRY_COMPARE(window->shopPhotos().size(), 2);
    QCOMPARE(ui.pushButtonAddImg->text(), QStringLiteral("新增"));
    QVERIFY(ui.pushButtonAddImg->isEnabled());
    QCOMPARE(boxes.texts.size(), 1);
    drainJobs();
}

void tst_CRegisteraccountWnd::registrationAnswer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meanwhile"); // "close" or "click" while the request is out
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("newAccount");
    QTest::addColumn<QStringList>("registeredLater"); // phone/name/password handed on

    const QString registered = ok(QJsonObject{{"accessToken", "tok"}, {"organ", QJsonObject{{"isCertified", 0}}}});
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
}

// The registration asks the service to open an account: what it answered
// is kept whatever became of the window, a failure is told once, and one
// click sends one request.
void tst_CRegisteraccountWnd::registrationAnswer()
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
    window->setRegisteredLater([&handedOn](const KXLoginInfo &login) {
        handedOn << QStringList{login.getID(), login.getName(), login.getPassword()}.join(QLatin1Char('/'));
    });
    fillValidForm(*window);
    QPushButton *button = window->ui.pushButtonRegister;
    button->click();
    QTRY_COMPARE(m_fake.requests(kRegister).size(), 1);
    if (meanwhile == QLatin1String("close")) {
        window.reset(); // as the login dialog's modal run does when it ends
    } else if (meanwhile == QLatin1String("click")) {
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(!button->isEnabled());
        button->click();
    }
    if (behaviour == QLatin1String(KXJsonApiFake::Hold))
        QVERIFY(m_fake.release(kRegister));

    if (!told.isEmpty())
        QTRY_COMPARE(boxes.texts, told);
    else if (window)
        QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    else
        QTRY_COMPARE(handedOn.size(), 1);
    drainJobs();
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

// A code asked for one phone never counts for another: leaving the field
// with a new phone keeps the button until the first answer, which then
// sets nothing.
void tst_CRegisteraccountWnd::codeAnswerCountsForItsPhoneOnly()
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
    button->click();
    QVERIFY(m_fake.release(kCode));
    QTRY_VERIFY(button->isEnabled());
    drainJobs();
    QCOMPARE(m_fake.requests(kCode).size(), 1);

    fillCompany(*window);
    ui.lineEditVerfycode->setText(QStringLiteral("111111"));
    ui.pushButtonRegister->click();
    QCOMPARE(ui.lineEditVerfycode->findChild<QLabel *>()->text(), QStringLiteral("请输入正确的验证码！"));

    // The new phone's own code is the one sent.
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "222222"}, {"verId", "ver-new"}})));
    button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 2);
    drainJobs();
    ui.lineEditVerfycode->setText(QStringLiteral("222222"));
    ui.pushButtonRegister->click();
    QTRY_COMPARE(m_fake.requests(kRegister).size(), 1);
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRegister).first();
    QCOMPARE(sent.value("bindPhone").toString(), QStringLiteral("13800000002"));
    QCOMPARE(sent.value("verId").toString(), QStringLiteral("ver-new"));
    QTRY_COMPARE(window->result(), int(QDialog::Accepted));
    drainJobs();
}

QTEST_MAIN(tst_CRegisteraccountWnd)
#include "tst_CRegisteraccountWnd.moc"
