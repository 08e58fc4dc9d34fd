/*
 * Drives a CCompleteAccountWnd through its own widgets against a fake JSON service and a fake
 * object store, then compares the requests sent, the boxes shown and the state left behind. Before
 * each test the routes are set back to good answers; a test that needs another answer replaces a
 * route before the step that sends the request. Most tests open the dialog with its lists already
 * filled and pick the area level by level, because each choice asks for the next list. The fakes,
 * the access token and the configuration outlive a single test, so background jobs are waited out
 * between tests.
 */
#include "business/account/CCompleteAccountWnd.h"
#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CMaincategoryBrand.h"
#include "business/widgets/CPushButtonLicense.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"
#include "business/widgets/editors/CLineEdit.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXAccountTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

// The configuration reply names this bucket to the dialog and the upload test looks in it, so both
// sides must use the same constant.
const char kBucket[] = "kx-test";
// Provinces, cities and regions are all read from this one path, so a route set here changes the
// answer for every level asked afterwards.
const char kAreas[] = "/lun/are001";
const char kSave[] = "/trv2/oum207";

// Wraps a result in a reply with code "200". The refusals in this file are written out as raw JSON
// with retCode "500" instead.
QString ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// Keeps the order of the list, which the tests rely on when they choose by index. The boxes hold
// one entry ahead of the areas: two areas give a count of 3, the first of them at index 1.
QString areas(const QList<QPair<int, QString>> &list)
{
    QJsonArray items;
    for (const auto &area : list)
        items.append(QJsonObject{{"id", area.first}, {"name", area.second}});
    return ok(QJsonObject{{"areaList", items}});
}

// QVERIFY returns only from this helper: a failed drain marks the test as failed, but the caller
// runs on.
void drainJobs()
{
    // An answer can start the next request: wait until nothing more follows.
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

} // namespace

// QtTest calls init() before each test function and again before each row of a function that has a
// _data slot, so rows start from the same routes too.
class tst_CCompleteAccountWnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void checkOrder_data();
    void checkOrder();
    void saveRequest();
    void cityReplyOfEarlierProvinceDropped();
    void areaReadFailureSaysSo_data();
    void areaReadFailureSaysSo();
    void typesReadFailureSaysSo_data();
    void typesReadFailureSaysSo();
    void licenceUploadFailureDropsKey();
    void closeAsksFirst();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();
    void saveAnswer_data();
    void saveAnswer();

private:
    // The dialog is made without a parent, so the caller owns it; the tests put it into a
    // unique_ptr at once.
    CCompleteAccountWnd *openDialog();
    // The levels build on each other: city needs province and region needs city, since the lower
    // box is filled only after the choice above it.
    void chooseArea(CCompleteAccountWnd &dialog, bool province, bool city, bool region);

    // Declared ahead of the references below, which bind to its members: it is constructed before
    // them and destroyed after them.
    KXAccountTestRig m_rig;
    QTemporaryDir &m_dir = m_rig.dir;
    QTemporaryDir &m_storeDir = m_rig.storeDir;
    KXJsonApiFake &m_fake = m_rig.fake;
    KXObjectStoreFake &m_store = m_rig.store;
};

// Runs once. start() gives an empty string on success and otherwise the reason, which is printed;
// QtTest then runs none of the test functions.
void tst_CCompleteAccountWnd::initTestCase()
{
    const QString failure = m_rig.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_CCompleteAccountWnd::init()
{
    // Comes before the reset: a request still under way from the test before would otherwise be
    // recorded among this test's requests or be answered by its routes.
    drainJobs();
    QVERIFY(m_fake.reset());
    // The endpoint is asked of the store anew for each test, because
    // licenceUploadFailureDropsKey() stops the store and starts it again.
    const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket}};
    QVERIFY(m_fake.setRoute("/trv2/sys002", KXJsonApiFake::Json,
                            ok(QJsonObject{{"oss", oss}, {"im", QJsonObject{{"imDomain", "kx.test"}}}})));
    // The ids become the button ids of companyTypeGroup(): button(6) is 批发商, and saveRequest()
    // expects "6" as organTypes for it.
    QVERIFY(m_fake.setRoute("/trv2/inds002", KXJsonApiFake::Json,
                            ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 4}, {"className", "修理厂"}},
                                                               QJsonObject{{"id", 5}, {"className", "零售商"}},
                                                               QJsonObject{{"id", 6}, {"className", "批发商"}}}}})));
    // Puts 湖北 (42) at index 1 and 北京 (11) at index 2. Unless a test replaces the route, the city
    // and region boxes get the same two entries.
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json, areas({{42, "湖北"}, {11, "北京"}})));
    // Two categories land at index 1 and 2 of the box. openDialog() looks for the code "302" at
    // index 2, so a change here must be followed there.
    QVERIFY(m_fake.setRoute("/lun/gca011", KXJsonApiFake::Json,
                            ok(QJsonObject{{"gcategoryList",
                                            QJsonArray{QJsonObject{{"id", 301}, {"gcategoryCode", "301"},
                                                                   {"gcategoryName", "刹车片"}},
                                                       QJsonObject{{"id", 302}, {"gcategoryCode", "302"},
                                                                   {"gcategoryName", "机油"}}}}})));
    // The token differs from what a test starts with, so finding "t2" in DataContext shows that
    // the save's reply was taken over.
    QVERIFY(m_fake.setRoute(kSave, KXJsonApiFake::Json, ok(QJsonObject{{"accessToken", "t2"}})));
}

// Waits first for the filled lists, then for an idle thread pool. If they do not come it only
// warns and still returns the dialog, so the test fails at its own comparisons. Not usable where
// one of these lists is meant to fail or stay out.
CCompleteAccountWnd *tst_CCompleteAccountWnd::openDialog()
{
    auto *dialog = new CCompleteAccountWnd(nullptr);
    // saveRequest() expects these four values back as userId, organId, organName and telephone.
    dialog->setAccountInfo(QStringLiteral("77"), 501, QStringLiteral("武汉江城汽配商行"), QStringLiteral("13912345678"));
    // The lists arrive as jobs; the tests compare what follows.
    const bool ready = QTest::qWaitFor([dialog] {
        // A count of 3 is the first entry plus the two provinces of init().
        return dialog->companyTypeGroup() && dialog->ui.comboBoxprovince->count() == 3
                && dialog->ui.comboBoxVariety->itemData(2).toString() == QLatin1String("302");
    });
    if (!ready || !QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }))
        qWarning("the lists did not arrive");
    // An idle pool only means that the jobs have ended; what they posted to this thread is
    // delivered here, before the test goes on.
    QCoreApplication::processEvents();
    return dialog;
}

// Chooses one level and waits for the list it brings before choosing the next. The waits return
// only from this helper when they fail, so a missing list shows again in the caller's checks.
void tst_CCompleteAccountWnd::chooseArea(CCompleteAccountWnd &dialog, bool province, bool city, bool region)
{
    if (province) {
        dialog.ui.comboBoxprovince->setCurrentIndex(1);
        QTRY_COMPARE(dialog.ui.comboBoxcity->count(), 3);
    }
    if (city) {
        dialog.ui.comboBoxcity->setCurrentIndex(1);
        QTRY_COMPARE(dialog.ui.comboBoxregion->count(), 3);
    }
    // Index 2 rather than 1 makes the region differ from the city although both boxes hold the
    // same entries: the request then carries city 42 and district 11. No further list hangs on it,
    // so nothing is waited for.
    if (region)
        dialog.ui.comboBoxregion->setCurrentIndex(2);
}

// Each row breaks one rule and keeps the fields of the rows before it valid, so the one text
// expected also pins down the order in which the dialog checks. Type 0 clicks no button;
// saveAnswer() saves without clicking one as well.
void tst_CCompleteAccountWnd::checkOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("abbr");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<int>("areaLevels"); // how many of province, city, region are chosen
    QTest::addColumn<int>("type");       // the company type checked, 0: none
    QTest::addColumn<QString>("text");

    const QString name = QStringLiteral("武汉江城汽配商行");
    // 江城汽配行 has five characters, one fewer than the lower limit of 6.
    QTest::newRow("name of 5") << "江城汽配行" << "江城" << "13912345678" << 3 << 0
                               << "请输入6～20位由汉字，字母或数字组成的企业名称！";
    QTest::newRow("abbreviation of 1") << name << "江" << "13912345678" << 3 << 0
                                       << "请输入2～6位由汉字，字母或数字组成的企业简称！";
    QTest::newRow("no contact") << name << "江城" << "" << 3 << 0 << "请输入联系方式！";
    // This row has the right first digit but one digit too few; the next has eleven digits but
    // starts with 2. Both get the same text, which differs from that for an empty field.
    QTest::newRow("ten digits") << name << "江城" << "1391234567" << 3 << 0 << "请输入正确的联系方式！";
    QTest::newRow("not starting with 1") << name << "江城" << "23912345678" << 3 << 0 << "请输入正确的联系方式！";
    QTest::newRow("no province") << name << "江城" << "13912345678" << 0 << 0 << "请选择省份";
    // The province is chosen and its cities have arrived, but the city box is left on its first
    // entry, which must not pass for a city.
    QTest::newRow("city still 市") << name << "江城" << "13912345678" << 1 << 0 << "请选择城市";
    QTest::newRow("no region") << name << "江城" << "13912345678" << 2 << 0 << "请选择区/县";
    // The type decides what else is required: 5 asks for car series, 6 for categories.
    QTest::newRow("type 5 without car series") << name << "江城" << "13912345678" << 3 << 5 << "请添加经营的车系";
    QTest::newRow("type 6 without categories") << name << "江城" << "13912345678" << 3 << 6 << "请选择主营品类";
}

void tst_CCompleteAccountWnd::checkOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, abbr);
    QFETCH(QString, contact);
    QFETCH(int, areaLevels);
    QFETCH(int, type);
    QFETCH(QString, text);

    // Created before the dialog, so it is in place for the first box the dialog could show and is
    // destroyed only after the dialog.
    KXBoxAnswerer boxes;
    std::unique_ptr<CCompleteAccountWnd> dialog(openDialog());
    dialog->ui.lineEditCompanyName->setText(name);
    dialog->ui.lineEditAbbreviation->setText(abbr);
    // Without the validator the row's number reaches the check made on the click as it is,
    // whatever the field would accept from typing.
    dialog->ui.lineEditContactsWay->setValidator(nullptr);
    dialog->ui.lineEditContactsWay->setText(contact);
    // Turns the count into levels: 2 gives true, true, false, so province and city are chosen and
    // the region is left open.
    chooseArea(*dialog, areaLevels > 0, areaLevels > 1, areaLevels > 2);
    if (type)
        dialog->companyTypeGroup()->button(type)->click();
    dialog->ui.pushButtonYes->click();
    // Compared without waiting, because the checks and their box run inside the click. Comparing
    // the whole list also rules out a second box.
    QCOMPARE(boxes.texts, QStringList{text});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("完善企业信息")});
    QVERIFY(m_fake.requests(kSave).isEmpty());
}

void tst_CCompleteAccountWnd::saveRequest()
{
    KXBoxAnswerer boxes;
    std::unique_ptr<CCompleteAccountWnd> dialog(openDialog());
    auto &ui = dialog->ui;
    ui.lineEditAbbreviation->setText(QStringLiteral("江城"));
    ui.textEditIntroduce->setPlainText(QStringLiteral("专营刹车系统"));
    chooseArea(*dialog, true, true, true);
    dialog->companyTypeGroup()->button(6)->click();
    // isVisibleTo() is asked because the dialog is not shown here: isVisible() would be false for
    // the frame whatever its own state.
    QVERIFY(ui.frameVariety->isVisibleTo(dialog.get()));
    // Choosing an entry adds it to the model. setCurrentIndex() signals only a change, so choosing
    // index 1 a second time works only if the box has left it after the first.
    ui.comboBoxVariety->setCurrentIndex(1); // 刹车片
    QCOMPARE(dialog->categoryModel()->rowCount(), 1);
    ui.comboBoxVariety->setCurrentIndex(1); // again: refused
    // takeLast() also removes the text, so the refusal is out of the list when the success notice
    // is read further down.
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("您已添加了该品类！"));
    QCOMPARE(dialog->categoryModel()->rowCount(), 1);

    ui.pushButtonYes->click();
    QTRY_COMPARE(m_fake.requests(kSave).size(), 1);
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kSave).first();
    // The area follows from chooseArea() on the shared list: index 1 for province and city gives
    // 42 twice, index 2 for the region gives 11.
    const QVariantMap expected{
        {"organName", "武汉江城汽配商行"},
        {"organAbbr", "江城"},
        {"province", 42},
        {"city", 42},
        {"district", 11},
        {"telephone", "13912345678"},
        {"organTypes", "6"},
        {"introduction", "专营刹车系统"},
        {"isCertified", 0},
        {"organPhotoList", QVariantList()},
        {"organCategoryList", QVariantList{QVariantMap{{"categoryID", "301"}, {"categoryName", "刹车片"}}}},
        {"userId", "77"},
        {"organId", 501}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Only the id and the name of the category are compared, so further keys in the sent entry
        // do not matter. If the list were empty, value(0) would give an empty map and the
        // comparison would fail.
        if (it.key() == QLatin1String("organCategoryList")) {
            const QVariantMap category = sent.value(it.key()).toList().value(0).toMap();
            QCOMPARE(category.value("categoryID"), QVariant("301"));
            QCOMPARE(category.value("categoryName"), QVariant(QStringLiteral("刹车片")));
            continue;
        }
        QCOMPARE(sent.value(it.key()), it.value());
    }
    // These keys must be missing altogether, not sent empty, when the user entered no address,
    // logo, licence or car series.
    for (const char *absent : {"address", "logoPath", "businessLicence", "organVehicleList"})
        QVERIFY2(!sent.contains(QLatin1String(absent)), absent);
    // Saved: the logged-in state takes the reply and the dialog ends.
    QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(boxes.texts.takeLast(), QStringLiteral("企业信息已完善!"));
    QCOMPARE(DataContext::getAccessToken(), QStringLiteral("t2"));
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// Chooses a second province while the cities of the first are still out. Both answers hold two
// cities, so the count is 3 either way and only the text at index 1 tells whose cities are shown.
void tst_CCompleteAccountWnd::cityReplyOfEarlierProvinceDropped()
{
    std::unique_ptr<CCompleteAccountWnd> dialog(openDialog());
    auto &ui = dialog->ui;
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Hang, areas({{4201, "武汉"}, {4202, "黄石"}}), 1));
    ui.comboBoxprovince->setCurrentIndex(1); // 湖北, answered late
    // The first request was for the provinces, the second is for 湖北's cities. It must have reached
    // the service before the route is replaced, or it would get the quick answer.
    QTRY_COMPARE(m_fake.requests(kAreas).size(), 2);
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json, areas({{1101, "东城"}, {1102, "西城"}})));
    ui.comboBoxprovince->setCurrentIndex(2); // 北京
    QTRY_COMPARE(ui.comboBoxcity->itemText(1), QStringLiteral("东城"));
    // Lets the late answer arrive; without this the comparisons below could pass before it had a
    // chance to overwrite the list.
    drainJobs();
    QCOMPARE(ui.comboBoxcity->count(), 3);
    QCOMPARE(ui.comboBoxcity->itemText(1), QStringLiteral("东城"));
}

// Silence and a reset connection share one fixed text, while a readable refusal puts the server's
// retMsg behind the same beginning.
void tst_CCompleteAccountWnd::areaReadFailureSaysSo_data()
{
    QTest::addColumn<bool>("provinces"); // the dialog's first list fails, else a province's cities
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("text");

    QTest::newRow("provinces, no answer") << true << KXJsonApiFake::Hang
                                          << QStringLiteral("地区加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("provinces, connection reset") << true << KXJsonApiFake::Refuse
                                                 << QStringLiteral("地区加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("cities, refused") << false << KXJsonApiFake::Json << QStringLiteral("地区加载失败：地区服务维护中");
}

// Areas that could not be read are not an empty list: the dialog says so
// under the boxes, without a box over it, and its link reads them again.
void tst_CCompleteAccountWnd::areaReadFailureSaysSo()
{
    QFETCH(bool, provinces);
    QFETCH(QString, behaviour);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    const QString refusal = QStringLiteral("{\"retCode\":\"500\",\"retMsg\":\"地区服务维护中\"}");
    std::unique_ptr<CCompleteAccountWnd> dialog;
    // The provinces are read when the dialog opens, so their route must fail beforehand and
    // openDialog(), which waits for them, cannot be used. For the cities the dialog opens with
    // good answers and the route is changed afterwards.
    if (provinces) {
        QVERIFY(m_fake.setRoute(kAreas, behaviour, refusal, 5));
        dialog = std::make_unique<CCompleteAccountWnd>(nullptr);
        dialog->setAccountInfo(QStringLiteral("77"), 501, QString(), QString());
    } else {
        dialog.reset(openDialog());
        QVERIFY(m_fake.setRoute(kAreas, behaviour, refusal, 5));
        dialog->ui.comboBoxprovince->setCurrentIndex(1);
    }
    CReadFailedLine *line = dialog->ui.areaReadFailed;
    // A silent service is noticed only once the request has been given up, hence a limit longer
    // than the default of QTRY_VERIFY.
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisibleTo(dialog.get()), 20000);
    QCOMPARE(line->text(), text);
    QCOMPARE(boxes.texts, QStringList());

    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json, areas({{42, "湖北"}, {11, "北京"}})));
    line->retryButton()->click();
    // The link must repeat the read that failed: the provinces in one case, the cities of the
    // chosen province in the other.
    QTRY_COMPARE((provinces ? dialog->ui.comboBoxprovince : dialog->ui.comboBoxcity)->count(), 3);
    QVERIFY(!line->isVisibleTo(dialog.get()));
    drainJobs();
    QCOMPARE(boxes.texts, QStringList());
}

// A reply cut off in the middle of its JSON counts as no answer, just like silence and a closed
// connection; only a complete refusal is quoted.
void tst_CCompleteAccountWnd::typesReadFailureSaysSo_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString silent = QStringLiteral("企业类型加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("no answer") << KXJsonApiFake::Hang << QString() << silent;
    QTest::newRow("connection closed") << KXJsonApiFake::Close << QString() << silent;
    QTest::newRow("broken reply") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":\"2") << silent;
    QTest::newRow("refused") << KXJsonApiFake::Json
                             << QStringLiteral("{\"retCode\":\"500\",\"retMsg\":\"行业服务维护中\"}")
                             << QStringLiteral("企业类型加载失败：行业服务维护中");
}

// Company types that could not be read are not a row without choices: the
// row says so where its buttons would be, and its link reads them again.
void tst_CCompleteAccountWnd::typesReadFailureSaysSo()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(behaviour == QLatin1String(KXJsonApiFake::Hang)); // a silence is given up on at once
    QVERIFY(m_fake.setRoute("/trv2/inds002", behaviour, body, 5));
    auto dialog = std::make_unique<CCompleteAccountWnd>(nullptr);
    dialog->setAccountInfo(QStringLiteral("77"), 501, QString(), QString());
    CReadFailedLine *line = dialog->ui.typesReadFailed;
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisibleTo(dialog.get()), 20000);
    QCOMPARE(line->text(), text);
    // The group stays null until types have been read, which is also what openDialog() waits on.
    QVERIFY(!dialog->companyTypeGroup());
    QCOMPARE(boxes.texts, QStringList());

    // Two types instead of the three from init(), so the count of 2 below shows that the buttons
    // come from this reply.
    QVERIFY(m_fake.setRoute("/trv2/inds002", KXJsonApiFake::Json,
                            ok(QJsonObject{{"list", QJsonArray{QJsonObject{{"id", 4}, {"className", "修理厂"}},
                                                               QJsonObject{{"id", 6}, {"className", "批发商"}}}}})));
    line->retryButton()->click();
    QTRY_VERIFY(dialog->companyTypeGroup());
    QCOMPARE(dialog->companyTypeGroup()->buttons().size(), 2);
    QVERIFY(!line->isVisibleTo(dialog.get()));
    drainJobs();
    QCOMPARE(boxes.texts, QStringList());
}

// Follows licenceKey() through a stored upload, a removal and a failed upload. The key is set by
// the click itself, before the upload has ended, so a failure has to take it back, or a save would
// name a picture the store does not have.
void tst_CCompleteAccountWnd::licenceUploadFailureDropsKey()
{
    // The upper-case extension is deliberate input: the key must end in ".JPG" just as the file
    // does.
    const QString photo = m_dir.filePath(QStringLiteral("licence.JPG"));
    QImage(8, 8, QImage::Format_RGB32).save(photo, "JPG");
    KXBoxAnswerer boxes;
    std::unique_ptr<CCompleteAccountWnd> dialog(openDialog());
    // The picker replaces the file dialog, which would otherwise wait for a user; it returns the
    // same photo each time.
    dialog->setFilePicker([&](QWidget *, const QString &) { return photo; });
    QPushButton *button = dialog->ui.pushButtonGetLicense->button();

    button->click();
    QVERIFY(!dialog->licenceKey().isEmpty());
    QVERIFY(dialog->licenceKey().endsWith(QLatin1String(".JPG")));
    // The key can be read right after the click, but the picture has to be waited for.
    QTRY_VERIFY(dialog->ui.pushButtonGetLicense->hasPicture());
    QVERIFY(!m_store.object(kBucket, dialog->licenceKey()).isEmpty());
    const QString first = dialog->licenceKey();

    button->click(); // removes the picture
    QVERIFY(dialog->licenceKey().isEmpty());
    QVERIFY(!dialog->ui.pushButtonGetLicense->hasPicture());

    // The same file again within the second: a key of its own.
    m_store.stop();
    button->click();
    QVERIFY(dialog->licenceKey() != first);
    // The box appears when the upload has failed. By then the key is empty again and the button is
    // enabled for another try.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("上传营业执照失败！")});
    QVERIFY(dialog->licenceKey().isEmpty());
    QVERIFY(button->isEnabled());
    // The store is shared by the tests of this class, so it has to run again before the next one.
    QVERIFY2(m_store.start(m_storeDir.path()), qPrintable(m_store.errorString()));
}

void tst_CCompleteAccountWnd::closeAsksFirst()
{
    KXBoxAnswerer boxes;
    std::unique_ptr<CCompleteAccountWnd> dialog(openDialog());
    dialog->show();
    // The box is opened and answered inside close(), so its answer has to be set beforehand.
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    dialog->close();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("关闭窗口将导致应用程序退出，是否确认关闭？")});
    QVERIFY(dialog->isVisible());
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    dialog->close();
    QVERIFY(!dialog->isVisible());
    // Rejected is also the result of a dialog that has not ended, so it is the visibility check
    // above that proves the close.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void tst_CCompleteAccountWnd::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("configuration") << "/trv2/sys002" << false;
    QTest::newRow("save") << QString::fromLatin1(kSave) << false;
    QTest::newRow("configuration, window closed before the answer") << "/trv2/sys002" << true;
    QTest::newRow("save, window closed before the answer") << QString::fromLatin1(kSave) << true;
}

// While the service holds its answer the dialog's loop turns and the answer's
// effect has not come yet: the IM server of the configuration, the save's
// notice and end (its button waits meanwhile). What the service did reaches
// the client's own state even when the dialog was closed meanwhile.
void tst_CCompleteAccountWnd::heldReplyKeepsTheWindowTurning()
{
    QFETCH(QString, path);
    QFETCH(bool, closeWindow);
    const bool save = path == QLatin1String(kSave);
    // Each row has its own token and domain. Both are kept outside the dialog, so with equal
    // values the result of an earlier row could pass for that of this one.
    const QString token = closeWindow ? QStringLiteral("t-held-closed") : QStringLiteral("t-held");
    const QString domain = closeWindow ? QStringLiteral("held-closed.test") : QStringLiteral("held.test");
    KXBoxAnswerer boxes;
    std::unique_ptr<CCompleteAccountWnd> dialog;
    if (save) {
        // Only the save is held, so openDialog() still gets its lists. In the other branch the
        // held request belongs to the opening itself, and openDialog() would wait for the thread
        // pool to fall idle.
        QVERIFY(m_fake.setRoute(kSave, KXJsonApiFake::Hold, ok(QJsonObject{{"accessToken", token}}), 20));
        dialog.reset(openDialog());
        dialog->ui.lineEditAbbreviation->setText(QStringLiteral("江城"));
        chooseArea(*dialog, true, true, true);
        dialog->ui.pushButtonYes->click();
    } else {
        const QJsonObject oss{{"endpoint", m_store.endpoint()}, {"bucketName", kBucket}};
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                                ok(QJsonObject{{"oss", oss}, {"im", QJsonObject{{"imDomain", domain}}}}), 20));
        dialog.reset(new CCompleteAccountWnd(nullptr));
        dialog->setAccountInfo(QStringLiteral("77"), 501, QString(), QString());
    }
    // Makes sure the request is with the service, so the checks below describe a held answer and
    // not a request yet to be sent.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    if (save) {
        QVERIFY(!dialog->ui.pushButtonYes->isEnabled());
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    } else {
        QVERIFY(KXConfiger::instance()->getBaseDomain() != domain);
    }

    if (closeWindow) {
        // The dialog is destroyed before the answer is let go. The token or the domain must arrive
        // all the same, while no notice may appear for a window that is gone.
        dialog.reset();
        QVERIFY(m_fake.release(path));
        if (save)
            QTRY_COMPARE(DataContext::getAccessToken(), token);
        else
            QTRY_COMPARE(KXConfiger::instance()->getBaseDomain(), domain);
        drainJobs();
        QVERIFY(boxes.texts.isEmpty());
        return;
    }
    QVERIFY(m_fake.release(path));
    if (save) {
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("企业信息已完善!")});
        QCOMPARE(DataContext::getAccessToken(), token);
        // The button is enabled again after a success too, not only after a failure.
        QVERIFY(dialog->ui.pushButtonYes->isEnabled());
    } else {
        QTRY_COMPARE(KXConfiger::instance()->getBaseDomain(), domain);
    }
    QCOMPARE(m_fake.requests(path).size(), 1);
    drainJobs();
}

// The failures leave the token at "t-before" and tell one text. The row with the closed window
// tells nothing, yet the token changes.
void tst_CCompleteAccountWnd::saveAnswer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meanwhile"); // "close" or "click" while the request is out
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("token"); // the signed-in state's afterwards

    const QString saved = ok(QJsonObject{{"accessToken", "t-saved"}});
    QTest::newRow("server refused") << QString::fromLatin1(KXJsonApiFake::Json)
                                    << R"({"retCode":"500","retMsg":"企业名称已存在","errMsg":""})" << QString()
                                    << QStringList{"企业名称已存在"} << "t-before";
    // The text comes from WriteVerdict, so this row follows its wording instead of repeating it.
    QTest::newRow("no answer (time-out)") << QString::fromLatin1(KXJsonApiFake::Close) << QString() << QString()
                                          << QStringList{WriteVerdict::noAnswerText()} << "t-before";
    QTest::newRow("window closed before the answer") << QString::fromLatin1(KXJsonApiFake::Hold) << saved << "close"
                                                     << QStringList() << "t-saved";
    QTest::newRow("second click while out") << QString::fromLatin1(KXJsonApiFake::Hold) << saved << "click"
                                            << QStringList{"企业信息已完善!"} << "t-saved";
}

// The save asks the service to complete the account: what it answered is
// the client's whatever became of the dialog, a failure is told once (in the
// server's words), and one click sends one request.
void tst_CCompleteAccountWnd::saveAnswer()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, told);
    QFETCH(QString, token);

    // A known token to start from: finding it again afterwards shows that a failed save left the
    // signed-in state alone.
    DataContext::setAccessToken(QStringLiteral("t-before"));
    QVERIFY(m_fake.setRoute(kSave, behaviour, body, 20));
    KXBoxAnswerer boxes;
    std::unique_ptr<CCompleteAccountWnd> dialog(openDialog());
    dialog->ui.lineEditAbbreviation->setText(QStringLiteral("江城"));
    chooseArea(*dialog, true, true, true);
    // Valid only while the dialog lives, which is why its last use stands under the check of
    // dialog.
    QPushButton *button = dialog->ui.pushButtonYes;
    button->click();
    QTRY_COMPARE(m_fake.requests(kSave).size(), 1);
    if (meanwhile == QLatin1String("close")) {
        dialog.reset();
    } else if (meanwhile == QLatin1String("click")) {
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(!button->isEnabled());
        // click() does nothing on a disabled button, so the request count of 1 below depends on
        // the button being disabled while the save is out.
        button->click();
    }
    if (behaviour == QLatin1String(KXJsonApiFake::Hold))
        QVERIFY(m_fake.release(kSave));

    // Waits for whichever effect the row has: the box where one is expected, otherwise the token,
    // since a closed window tells nothing.
    if (!told.isEmpty())
        QTRY_COMPARE(boxes.texts, told);
    else
        QTRY_COMPARE(DataContext::getAccessToken(), token);
    drainJobs();
    // Compared once more after the drain, so a second box or a late change of the token would
    // show.
    QCOMPARE(boxes.texts, told);
    QCOMPARE(DataContext::getAccessToken(), token);
    QCOMPARE(m_fake.requests(kSave).size(), 1);
    if (dialog) {
        // Among the rows that keep the dialog, only the one with the second click succeeds; after
        // a failure the dialog has not been accepted and can be used again.
        QCOMPARE(dialog->result(), int(meanwhile == QLatin1String("click") ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(button->isEnabled());
    }
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_CCompleteAccountWnd)
#include "tst_CCompleteAccountWnd.moc"
