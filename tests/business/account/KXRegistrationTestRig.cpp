/*
 * Serves canned answers for the registration window, then opens the window and fills it in. A test
 * calls serveCatalogue first, which ends old requests, clears both fakes and sets a reply for each
 * route; openWindow then waits until the lists from those replies are shown. The fill helpers
 * depend on that, since they click a role button built from the catalogue. Ids in the canned
 * records refer to one another, so a change to one reply may need a change in the others.
 */
#include "tests/business/account/KXRegistrationTestRig.h"

#include "business/account/CRegisteraccountWnd.h"
#include "business/context/DataContext.h"
#include "business/widgets/editors/CLineEdit.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QtTest>

QString KXRegistrationTestRig::ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// Names come in as UTF-8 bytes from the source literals, hence fromUtf8. Without types the role
// carries an empty list, not a missing key.
QJsonObject KXRegistrationTestRig::role(int id, const char *name, const QJsonArray &types)
{
    return QJsonObject{{"id", id}, {"className", QString::fromUtf8(name)}, {"classifyRolesList", types}};
}

QJsonObject KXRegistrationTestRig::roleType(int id, const char *name, const char *explain)
{
    return QJsonObject{{"id", id}, {"crName", QString::fromUtf8(name)}, {"explain", QString::fromUtf8(explain)}};
}

// The ids match the catalogue of serveCatalogue: organTypes "2" with classifyRole "21" is the
// retailer with its first type, indId 1 the first industry, and locationCityId 88 the second
// market.
QJsonObject KXRegistrationTestRig::organOnRecord()
{
    const QJsonObject organ{{"id", 501},           {"organName", "武汉江城汽配商行"}, {"organAbbr", "江城"},
                            {"bossName", "李四"},  {"telephone", "13912345678"},     {"indName", "汽配行业"},
                            {"province", 42},      {"city", 4201},                   {"district", 420111},
                            {"address", "光谷大道1号"}, {"className", "零售商"},      {"classRoleName", "全车件经销商"},
                            {"organTypes", "2"},   {"classifyRole", "21"},           {"indId", 1},
                            {"locationCityId", 88}};
    const QJsonArray photos{QJsonObject{{"organID", 501}, {"photoType", 1}, {"path", "organ/501_licence.png"}}};
    // Make 7 of brand 3 is also in the makers' reply, though there the ids are numbers and here
    // strings. Series 71 is not among the series served (91 and 92), so it can come only from this
    // record.
    const QJsonArray vehicles{QJsonObject{{"brandID", "3"}, {"makeID", "7"}, {"makeName", "奥迪"},
                                          {"seriesID", "71"}, {"seriesName", "A4"}}};
    return QJsonObject{{"organ", organ}, {"organPhotoList", photos}, {"organVehicleList", vehicles}};
}

// An unknown phone is answered with a company of id 0, not with a missing "organ" object.
QJsonObject KXRegistrationTestRig::nothingOnRecord()
{
    return QJsonObject{{"organ", QJsonObject{{"id", 0}}}};
}

void KXRegistrationTestRig::drainJobs()
{
    // An answer can start the next request: wait until nothing more follows.
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

// The signal is emitted directly, so the field needs neither focus nor a Return key.
void KXRegistrationTestRig::finishEditing(QLineEdit *edit)
{
    emit edit->editingFinished();
}

// The text must match exactly; the first match wins, and null means there is none.
QAbstractButton *KXRegistrationTestRig::buttonNamed(QButtonGroup *group, const QString &text)
{
    for (QAbstractButton *button : group->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

void KXRegistrationTestRig::serveCatalogue()
{
    // Drained before the resets, otherwise a late request of the previous test would be recorded
    // as one of this test.
    drainJobs();
    QVERIFY(m_fake.reset());
    QVERIFY(m_store.reset());
    // Sends the window's uploads to the object store fake, with the endpoint read after its reset.
    const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket},
                          {"accessKeyId", ""}, {"accessKeySecret", ""}, {"imgServer", ""}};
    QVERIFY(m_fake.setRoute("/trv2/sys002", KXJsonApiFake::Json, ok(QJsonObject{{"oss", oss}})));
    // Two industries, the number openWindow waits for; change both together.
    QVERIFY(m_fake.setRoute("/trv2/inds001", KXJsonApiFake::Json,
                            ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 1}, {"indCode", "QPHY"},
                                                                           {"indName", "汽配行业"}},
                                                               QJsonObject{{"id", 3}, {"indCode", "MTHY"},
                                                                           {"indName", "摩配行业"}}}}})));
    // Of the four roles only the retailer has types, and the second type has an empty explanation.
    const QJsonArray retailTypes{roleType(21, "全车件经销商", "经营全车配件"), roleType(22, "专营店", "")};
    QVERIFY(m_fake.setRoute("/trv2/inds002", KXJsonApiFake::Json,
                            ok(QJsonObject{{"list", QJsonArray{role(0, "其他"), role(1, "修理厂"),
                                                               role(2, "零售商", retailTypes), role(3, "批发商")}}})));
    // The invitation code is refused by default. A test that needs it accepted sets this route
    // again.
    QVERIFY(m_fake.setRoute(kInvite, KXJsonApiFake::Json, KXApiTestTools::reply("500")));
    QVERIFY(m_fake.setRoute(kLookup, KXJsonApiFake::Json, ok(nothingOnRecord())));
    // The code is the one fillValidForm types in.
    QVERIFY(m_fake.setRoute(kCode, KXJsonApiFake::Json, ok(QJsonObject{{"vcode", "246810"}, {"verId", "ver-9"}})));
    QVERIFY(m_fake.setRoute(kMarkets, KXJsonApiFake::Json,
                            ok(QJsonObject{{"partList", QJsonArray{QJsonObject{{"id", 87}, {"autoName", "汉口汽配城"}},
                                                                   QJsonObject{{"id", 88}, {"autoName", "武昌汽配城"}}}}})));
    // B comes before A here, so a list ordered by letter can be told from one in the order of the
    // reply.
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
    // This state belongs to the class and not to a window, so it would carry over into the next
    // test.
    DataContext::setNewAccount(0);
}

// The rig keeps no pointer to the window, so the caller has to delete it. It is returned even when
// the lists never came, with a warning in the log.
CRegisteraccountWnd *KXRegistrationTestRig::openWindow()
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

// The phone goes in before the code is asked for, because the request needs it. The check expects
// exactly one code request since the last reset, so a second call in the same test fails there.
void KXRegistrationTestRig::fillValidForm(CRegisteraccountWnd &window)
{
    window.ui.lineEditPhone->setText(QStringLiteral("13800000001"));
    window.ui.lineEditVerfycode->m_button->click();
    QTRY_COMPARE(m_fake.requests(kCode).size(), 1);
    // The answer has to be taken in before the code is typed, so that the window holds its
    // verification id.
    drainJobs();
    window.ui.lineEditVerfycode->setText(QStringLiteral("246810"));
    fillCompany(window);
}

void KXRegistrationTestRig::fillCompany(CRegisteraccountWnd &window)
{
    window.ui.lineEditCompanyName->setText(QStringLiteral("武汉洪山汽修中心"));
    // The blanks around this value are part of the input, so a test that compares what was sent
    // must reckon with them.
    window.ui.lineEditCompanyName_2->setText(QStringLiteral(" 王五 "));
    window.ui.lineEditPassword->setText(QStringLiteral("abc123"));
    window.ui.lineEditInvitecode->setText(QStringLiteral("INV1"));
    // A click runs the same handlers as the user's. This role has no types, so no further choice
    // is needed, but the button exists only once the catalogue has arrived.
    buttonNamed(window.organRoleGroup(), QStringLiteral("批发商"))->click();
    window.ui.checkBoxAgree->setChecked(true);
}
