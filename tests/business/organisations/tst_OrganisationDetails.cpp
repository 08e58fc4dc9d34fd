#include "business/api/ApiService.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/cef3/KXDocumentBrowser.h"
#include "business/cef3/KXOrganizeOrderBrowser.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/contacts/CFriendsList.h"
#include "business/contacts/IContactsWindows.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/MessagePictures.h"
#include "business/organisations/CDetailsPage.h"
#include "business/organisations/COrganizationPage.h"
#include "business/organisations/KXOrganSheet.h"
#include "business/organisations/QIconLabel.h"
#include "business/services/BeiJingTime.h"
#include "business/services/IImageViewer.h"
#include "business/services/KXTools.h"
#include "business/widgets/CStyleSheetTabWidget.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"
#include "ui/CKXList.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QImage>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KXContactsTestRig;

namespace {

const QString kOrgan = QStringLiteral("/trv2/oum202");
const QString kMembers = QStringLiteral("/trv2/sps005");
const QString kRequest = QStringLiteral("/trv2/ofm004");
const QString kStick = QStringLiteral("/trv2/ofm028");
const QString kRemove = QStringLiteral("/trv2/ofm010");
const QString kMove = QStringLiteral("/trv2/ogs011");

QJsonObject companyOrgan()
{
    return {{"id", 501},
            {"mode", 0},
            {"organName", QStringLiteral("顺达汽配")},
            {"organAbbr", QStringLiteral("顺达")},
            {"telephone", "010-1"},
            {"provinceName", QStringLiteral("北京")},
            {"cityName", QStringLiteral("北京市")},
            {"districtName", QStringLiteral("朝阳区")},
            {"address", QStringLiteral("一号路")},
            {"indName", QStringLiteral("汽配")},
            {"className", QStringLiteral("经销商")},
            {"classRoleName", QStringLiteral("一级")},
            {"keyword", QStringLiteral("刹车片")},
            {"affiliation", QStringLiteral("联盟")},
            {"introduction", QStringLiteral("介绍")},
            {"isCertified", 2},
            {"organPhotoList", QJsonArray{QJsonObject{{"photoType", 1}, {"path", "lic/1.png"}}}},
            {"tradeAmt", 1234567},
            {"dealRate", 12.5},
            {"disputeRate", 0.25},
            {"buyerTradeAmt", 88},
            {"buyerDealRate", 50},
            {"buyerDisputeRate", 0}};
}

QString organReply(const QJsonObject &organ, int friends = 1, const QStringList &labels = {})
{
    QJsonArray labelList;
    for (const QString &name : labels)
        labelList.append(QJsonObject{{"labelName", name}});
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{"organ", organ}, {"isOrganFriends", friends}, {"friendsLabel", labelList}});
}

QJsonObject with(QJsonObject organ, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        organ.insert(it.key(), it.value());
    return organ;
}

// The rows of a sheet that are shown, by the value widget's name.
QStringList shownRows(const KXOrganSheetRows &rows)
{
    const QList<QPair<QLabel *, QWidget *>> all{
            {rows.nameCaption, rows.nameValue},       {rows.abbrCaption, rows.abbrValue},
            {rows.phoneCaption, rows.phoneValue},     {rows.regionCaption, rows.regionValue},
            {rows.addressCaption, rows.addressValue}, {rows.industryCaption, rows.industryValue},
            {rows.roleCaption, rows.roleValue},       {rows.roleTypeCaption, rows.roleTypeValue},
            {rows.scopeCaption, rows.scopeValue},     {rows.allianceCaption, rows.allianceValue},
            {rows.licenseCaption, rows.licenseValue}, {rows.detailCaption, rows.detailValue},
            {rows.buyerCaption, rows.buyerTable},     {rows.sellerCaption, rows.sellerTable}};
    QStringList shown;
    for (const auto &row : all) {
        if (row.first->isHidden() != row.second->isHidden())
            return {QStringLiteral("caption and value apart: ") + row.second->objectName()};
        if (!row.second->isHidden())
            shown << row.second->objectName();
    }
    return shown;
}

QStringList cells(QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// The two windows that show an organisation's sheet, driven alike.
struct SheetWindow
{
    std::function<void(int organId)> load;
    std::function<KXOrganSheetRows()> rows;
    std::function<QList<QIconLabel *>()> photos;
    std::function<QLabel *()> error;
    std::function<QWidget *()> content; // what a failed load hides
    std::function<QString()> title;
    std::shared_ptr<QWidget> window;
};

SheetWindow detailsWindow()
{
    auto details = std::make_shared<CDetailsPage>();
    SheetWindow w;
    CDetailsPage *d = details.get();
    w.window = details;
    w.load = [d](int id) { d->setOrganId(id); };
    w.rows = [d] { return KXOrganSheet::rowsOf(d->form().scrollAreaWidgetContents, "labelNick_2"); };
    w.photos = [d] { return QList<QIconLabel *>{d->form().labelShopImg1, d->form().labelShopImg2, d->form().labelShopImg3}; };
    w.error = [d] { return d->errorLabel(); };
    w.content = [d] { return d->form().scrollArea; };
    w.title = [d] { return d->form().labelNick->text(); };
    return w;
}

SheetWindow organisationPage()
{
    auto page = std::make_shared<COrganizationPage>(7);
    SheetWindow w;
    COrganizationPage *p = page.get();
    w.window = page;
    w.load = [p](int id) { p->loadOrganInfo(31, id); };
    w.rows = [p] { return KXOrganSheet::rowsOf(p->form().scrollAreaWidgetContents, "labelNick"); };
    w.photos = [p] { return QList<QIconLabel *>{p->form().labelShopImg1, p->form().labelShopImg2, p->form().labelShopImg3}; };
    w.error = [p] { return p->errorLabel(); };
    w.content = [p] { return p->form().frameTabWidget; };
    w.title = [p] { return p->form().labelTitleNick->text(); };
    return w;
}

using WindowMaker = SheetWindow (*)();

// The image viewer, as the tools drive it.
class RecordingViewer : public IImageViewer
{
public:
    static QList<QPair<int, int>> shown; // (number of images, index)
    void setImagePaths(const QStringList &paths, int index) override { shown.append({paths.size(), index}); }
    int currentIndex() const override { return 0; }
    void setPathAt(int, const QString &) override {}
    void setSourceSize(qint64) override {}
    void showProgress(int) override {}
    void setViewImage(const QImage &) override {}
    void updateViewImage() override {}
    bool isVisible() const override { return false; }
    void showOver(QWidget *) override {}
};
QList<QPair<int, int>> RecordingViewer::shown;

void finishDownload(const QString &url, uint ret)
{
    KXFileInfo file;
    file.m_url = url;
    emit const_cast<KXOssEvent *>(KXOssInterface::GetInstance()->eventObject())->DownloadFinished(file, ret);
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

class tst_OrganisationDetails : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void formsAfterSetup();
    void sheetRows_data();
    void sheetRows();
    void shopPhotos_data();
    void shopPhotos();
    void lateReplyDroppedAndFailureShown_data();
    void lateReplyDroppedAndFailureShown();
    void rights_data();
    void rights();
    void friendRequest();
    void deleteAndMove();
    void savedTagsReloadTheOrganisationOnView_data();
    void savedTagsReloadTheOrganisationOnView();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();
    void webAddresses_data();
    void webAddresses();
    void chatRecordFilters();
    void contactsPageShowsFoundOrganisation();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};

void tst_OrganisationDetails::initTestCase()
{
    start(m_dir, m_fake);
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
    KXConfiger::instance()->setToolsHost(QStringLiteral("https://tools.example.test/index"));
    QCOMPARE(KXConfiger::instance()->getBusinessBaseUrl(), QStringLiteral("https://tools.example.test"));
    MessagePictures::setImageViewerFactory([] { return new RecordingViewer; });
}

void tst_OrganisationDetails::init()
{
    setLogin(QStringLiteral("4"), 1, QString());
    KXConfiger::instance()->setSingleGroup(QString());
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(companyOrgan())));
    QVERIFY(m_fake.reset());
    RecordingViewer::shown.clear();
}

void tst_OrganisationDetails::cleanupTestCase()
{
    MessagePictures::release(); // the viewer and the images it was given
    KXTools::release();
}

void tst_OrganisationDetails::formsAfterSetup()
{
    QWidget detailsHost;
    CDetailsPageForm details;
    details.setupUi(&detailsHost);
    QCOMPARE(detailsHost.objectName(), QStringLiteral("detailswnd"));
    QCOMPARE(details.labelNick->text(), QStringLiteral("机构名称"));
    QCOMPARE(details.labelIdentification->text(), QStringLiteral("实名认证"));
    QVERIFY(details.labelLicenseImg->text().isEmpty());
    QCOMPARE(details.frame->geometry(), QRect(25, 5, 360, 30));

    QWidget pageHost;
    pageHost.setObjectName(QStringLiteral("kept"));
    COrganizationPageForm page;
    page.setupUi(&pageHost);
    QCOMPARE(pageHost.objectName(), QStringLiteral("kept"));
    QCOMPARE(page.tabWidget->currentIndex(), 1);
    QStringList tabs;
    for (int i = 0; i < page.tabWidget->count(); ++i)
        tabs << page.tabWidget->tabText(i);
    QCOMPARE(tabs, QStringList({"员工", "企业黄页", "交易记录", "聊天记录", "往来文档", "企业店铺"}));
    QCOMPARE(page.labelLicenseImg->text(), QStringLiteral("无"));
    // The certified tag is the label's border image: drawn at its size, not stretched.
    QCOMPARE(QImage(QStringLiteral(":/Resources/friendpage/certificed.png")).size(), page.labelIdentification->size());
    QCOMPARE(page.labelCalendarVal->text(), QStringLiteral("2017-08-07"));
    QCOMPARE(page.comboBoxFiles->count(), 0);

    for (QTableWidget *table : {details.buyerTableWidget, page.sellerTableWidget}) {
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 3);
        QVERIFY(table->horizontalHeader()->isHidden());
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("纠纷率"));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->focusPolicy(), Qt::NoFocus);
    }
}

void tst_OrganisationDetails::sheetRows_data()
{
    QTest::addColumn<WindowMaker>("window");
    QTest::addColumn<QJsonObject>("organ");
    QTest::addColumn<QString>("singleGroup");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("captions"); // name, phone, detail
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("licence");

    const QStringList everyRow{"labelNameVal",     "labelNickVal",      "labelPhoneVal",    "labelRegionVal",
                               "labelAddressVal",  "labelIndustryVal",  "labelOrganRoleVal", "labelRoleTypeVal",
                               "labelScopeVal",    "labelAllianceVal",  "labelLicenseImg",  "labelDetailVal",
                               "buyerTableWidget", "sellerTableWidget"};
    const QStringList noFigures = everyRow.mid(0, 12);
    const QStringList companyCaptions{"企业名称：", "业务电话：", "企业详情："};
    const QJsonObject personal = with(companyOrgan(), {{"mode", 1}});
    const QJsonObject sparse = with(companyOrgan(), {{"organAbbr", ""}, {"telephone", ""}, {"provinceName", ""},
                                                     {"cityName", ""}, {"districtName", ""}, {"address", ""},
                                                     {"indName", ""}, {"className", ""}, {"classRoleName", ""},
                                                     {"keyword", ""}, {"affiliation", ""}, {"introduction", ""},
                                                     {"organPhotoList", QJsonArray{QJsonObject{{"photoType", 1}}}}});
    const QJsonObject cityOnly = with(sparse, {{"cityName", "X"}});

    const QList<QPair<QString, WindowMaker>> windows{{QStringLiteral("details"), &detailsWindow},
                                                     {QStringLiteral("page"), &organisationPage}};
    for (const auto &window : windows) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(window.first, name))); };
        row("company, every field") << WindowMaker(window.second) << companyOrgan() << QString() << everyRow
                                    << companyCaptions << QStringLiteral("北京 北京市 朝阳区") << QStringLiteral("已审核");
        row("personal account") << WindowMaker(window.second) << personal << QString()
                                << QStringList({"labelNameVal", "labelPhoneVal", "labelRegionVal", "labelAddressVal",
                                                "labelIndustryVal", "labelDetailVal"})
                                << QStringList({"用户昵称：", "手机号：", "个人介绍："})
                                << QStringLiteral("北京 北京市 朝阳区") << QStringLiteral("已审核");
        row("company without fields, licence without path")
                << WindowMaker(window.second) << sparse << QString()
                << QStringList({"labelNameVal", "labelLicenseImg", "buyerTableWidget", "sellerTableWidget"})
                << companyCaptions << QStringLiteral("  ") << QStringLiteral("无");
        row("region of the city only")
                << WindowMaker(window.second) << cityOnly << QString()
                << QStringList({"labelNameVal", "labelRegionVal", "labelLicenseImg", "buyerTableWidget",
                                "sellerTableWidget"})
                << companyCaptions << QStringLiteral(" X ") << QStringLiteral("无");
    }
    // Single-group mode hides the figures in the details window only.
    QTest::newRow("details: single-group mode") << WindowMaker(&detailsWindow) << companyOrgan() << QStringLiteral("9")
                                                << noFigures << companyCaptions << QStringLiteral("北京 北京市 朝阳区")
                                                << QStringLiteral("已审核");
    QTest::newRow("page: single-group mode") << WindowMaker(&organisationPage) << companyOrgan() << QStringLiteral("9")
                                             << everyRow << companyCaptions << QStringLiteral("北京 北京市 朝阳区")
                                             << QStringLiteral("已审核");
}

void tst_OrganisationDetails::sheetRows()
{
    QFETCH(WindowMaker, window);
    QFETCH(QJsonObject, organ);
    QFETCH(QString, singleGroup);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, captions);
    QFETCH(QString, region);
    QFETCH(QString, licence);

    KXConfiger::instance()->setSingleGroup(singleGroup);
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(organ)));
    SheetWindow w = window();
    w.load(501);
    settle();

    QCOMPARE(KXApiTestTools::sentParams(m_fake, kOrgan).last().value("queryOrganId").toInt(), 501);
    const KXOrganSheetRows rows = w.rows();
    QCOMPARE(shownRows(rows), shown);
    QCOMPARE(QStringList({rows.nameCaption->text(), rows.phoneCaption->text(), rows.detailCaption->text()}), captions);
    QCOMPARE(w.title(), organ.value("organName").toString());
    QCOMPARE(rows.regionValue->text(), region);
    QCOMPARE(rows.licenseValue->text(), licence);
    QCOMPARE(cells(rows.sellerTable, 0), QStringList({"成交额（元）", "成交率", "纠纷率"}));
    QCOMPARE(cells(rows.sellerTable, 1), QStringList({"1.23457e+06", "12.5%", "0.25%"}));
    QCOMPARE(cells(rows.buyerTable, 1), QStringList({"88", "50%", "0%"}));
    if (auto *page = dynamic_cast<COrganizationPage *>(w.window.get()))
        QCOMPARE(page->form().tabWidget->tabText(0), organ.value("mode").toInt() == 0 ? "企业黄页" : "个人信息");
}

void tst_OrganisationDetails::shopPhotos_data()
{
    QTest::addColumn<WindowMaker>("window");
    QTest::addColumn<QString>("folder"); // of the photos, one per row: files stay
    QTest::newRow("details window") << WindowMaker(&detailsWindow) << QStringLiteral("shop1");
    QTest::newRow("organisation page") << WindowMaker(&organisationPage) << QStringLiteral("shop2");
}

void tst_OrganisationDetails::shopPhotos()
{
    QFETCH(WindowMaker, window);
    QFETCH(QString, folder);
    const auto photo = [&folder](int type, const char *name) {
        return QJsonObject{{"photoType", type}, {"path", type == 1 ? QString::fromLatin1(name) : folder + name}};
    };
    const QJsonObject organ = with(companyOrgan(), {{"organPhotoList", QJsonArray{photo(2, "/c.png"),
                                                                                  photo(1, "lic/1.png"),
                                                                                  photo(2, "/a.png"),
                                                                                  photo(3, "/b.png"),
                                                                                  photo(2, "/a.png"),
                                                                                  photo(2, "/d.png")}}});
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(organ)));
    SheetWindow w = window();
    w.load(501);
    settle();

    // In key order, the licence left out, one entry per path; each small
    // rendition queued for download.
    KXOssInterface *store = KXOssInterface::GetInstance();
    QStringList keys;
    for (const char *name : {"/a.png", "/b.png", "/c.png", "/d.png"})
        keys << folder + name;
    const QList<QIconLabel *> labels = w.photos();
    for (const QString &key : keys) {
        std::shared_ptr<TaskItem> task = store->getTaskItem(key + KXShopPhotos::kSmallSuffix);
        QVERIFY2(task, qPrintable(key));
        QCOMPARE(task->fileInfo.m_localPath, store->getLocalPath(key + KXShopPhotos::kSmallSuffix));
    }
    QVERIFY(!store->getTaskItem(QStringLiteral("lic/1.png") + KXShopPhotos::kSmallSuffix));
    for (QIconLabel *label : labels) {
        QVERIFY(!label->isHidden());
        QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    }

    // A download of this sheet's photo shows it in its place; a failed one,
    // and one of another window, change nothing.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(store->getLocalPath(keys.at(1) + KXShopPhotos::kSmallSuffix), "PNG"));
    QVERIFY(picture.save(store->getLocalPath(folder + QStringLiteral("x/x.png") + KXShopPhotos::kSmallSuffix), "PNG"));
    finishDownload(keys.at(1) + KXShopPhotos::kSmallSuffix, uint(-1));
    finishDownload(folder + QStringLiteral("x/x.png") + KXShopPhotos::kSmallSuffix, 200);
    QVERIFY(labels.at(1)->pixmap(Qt::ReturnByValue).isNull());
    finishDownload(keys.at(1) + KXShopPhotos::kSmallSuffix, 200);
    QCOMPARE(labels.at(1)->pixmap(Qt::ReturnByValue).size(), QSize(40, 20));
    QCOMPARE(labels.at(1)->imagePath(), keys.at(1));
    QVERIFY(labels.at(0)->pixmap(Qt::ReturnByValue).isNull());

    // The second photo opens the viewer on the first two; a reference that
    // is no photo of this organisation opens nothing.
    emit labels.at(1)->clicked(labels.at(1)->imagePath());
    QCOMPARE(RecordingViewer::shown, (QList<QPair<int, int>>{{2, 1}}));
    emit labels.at(0)->clicked(QString());
    emit labels.at(0)->clicked(folder + QStringLiteral("x/x.png"));
    QCOMPARE(RecordingViewer::shown.size(), 1);

    // Another organisation's sheet keeps none of these photos.
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(organ, {{"id", 502}, {"organPhotoList", QJsonArray{photo(2, "/z.png")}}}))));
    w.load(502);
    settle();
    QVERIFY(!labels.at(0)->isHidden());
    QVERIFY(labels.at(1)->isHidden());
    QVERIFY(labels.at(1)->imagePath().isEmpty());
    QVERIFY(labels.at(1)->pixmap(Qt::ReturnByValue).isNull());
}

void tst_OrganisationDetails::lateReplyDroppedAndFailureShown_data()
{
    shopPhotos_data();
}

void tst_OrganisationDetails::lateReplyDroppedAndFailureShown()
{
    QFETCH(WindowMaker, window);
    SheetWindow w = window();
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Hang, organReply(with(companyOrgan(), {{"organName", "A"}})), 1));
    w.load(601);
    QTRY_COMPARE(m_fake.requests(kOrgan).size(), 1);
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(companyOrgan(), {{"organName", "B"}}))));
    w.load(602);
    settle();
    QCOMPARE(m_fake.requests(kOrgan).size(), 2);
    QCOMPARE(w.title(), QStringLiteral("B"));
    QVERIFY(w.error()->isHidden());

    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, refused(QStringLiteral("机构不存在"))));
    w.load(603);
    settle();
    QVERIFY(!w.error()->isHidden());
    QVERIFY(w.error()->text().contains(QStringLiteral("机构不存在")));
    QVERIFY(w.content()->isHidden());

    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(companyOrgan(), {{"organName", "C"}}))));
    w.load(604);
    settle();
    QVERIFY(w.error()->isHidden());
    QVERIFY(!w.content()->isHidden());
    QCOMPARE(w.title(), QStringLiteral("C"));
}

void tst_OrganisationDetails::rights_data()
{
    QTest::addColumn<int>("isMain");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("friends");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("buttons"); // the visible ones
    QTest::addColumn<QString>("editor");      // label-editing control: "", "check box", "button"
    QTest::addColumn<int>("stripHeight");

    const QStringList friendActions{"pushButtonDel", "pushButtonMove"};
    QTest::newRow("main account, friend, no labels") << 1 << QString() << 1 << QStringList() << friendActions
                                                     << "check box" << 25;
    QTest::newRow("main account, not a friend, labels")
            << 1 << QString() << 0 << QStringList({"老客户", "VIP"}) << QStringList({"pushButtonAdd"}) << "button" << 25;
    QTest::newRow("position 1, friend") << 0 << QStringLiteral("1") << 1 << QStringList({"老客户"}) << friendActions
                                        << QString() << 25;
    QTest::newRow("position 1, not a friend") << 0 << QStringLiteral("1") << 2 << QStringList()
                                              << QStringList({"pushButtonAdd"}) << QString() << 25;
    QTest::newRow("neither, friend") << 0 << QStringLiteral("2") << 1 << QStringList() << QStringList() << QString() << 25;
    QTest::newRow("neither, not a friend") << 0 << QString() << 0 << QStringList() << QStringList() << QString() << 25;
}

void tst_OrganisationDetails::rights()
{
    QFETCH(int, isMain);
    QFETCH(QString, position);
    QFETCH(int, friends);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, buttons);
    QFETCH(QString, editor);
    QFETCH(int, stripHeight);

    setLogin(QStringLiteral("4"), isMain, position);
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(companyOrgan(), friends, labels)));
    COrganizationPage page;
    QVERIFY(page.form().pushButtonAdd->isHidden());
    page.loadOrganInfo(31, 501);
    settle();

    QStringList visible;
    for (QPushButton *button : {page.form().pushButtonAdd, page.form().pushButtonDel, page.form().pushButtonMove})
        if (!button->isHidden())
            visible << button->objectName();
    QCOMPARE(visible, buttons);
    QVERIFY(!page.form().pushButtonChat->isHidden());
    QVERIFY(!page.form().labelIdentification->isHidden());
    QString control;
    if (qobject_cast<QCheckBox *>(page.labelEditor()))
        control = QStringLiteral("check box");
    else if (qobject_cast<QPushButton *>(page.labelEditor()))
        control = QStringLiteral("button");
    QCOMPARE(control, editor);
    QCOMPARE(page.form().frameLabel->height(), stripHeight);
    QCOMPARE(page.form().frameLabel->findChildren<QLabel *>().size(), labels.size());
    QCOMPARE(page.form().tabWidget->count(), 2);
}

void tst_OrganisationDetails::friendRequest()
{
    KXRecordingWindows windows;
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(companyOrgan(), {{"isCertified", 1}}), 0)));
    COrganizationPage page;
    page.loadOrganInfo(0, 501);
    settle();
    QVERIFY(page.form().labelIdentification->isHidden());

    // Cancelled: no request.
    page.form().pushButtonAdd->click();
    settle();
    QCOMPARE(m_fake.requests(kRequest).size(), 0);

    // Refused by the back end: the page tells the server's message once; the
    // reply still reaches the chooser's hints, marked as told.
    windows.chosenGroup = 5;
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, refused(QStringLiteral("无权添加好友"))));
    QSignalSpy reported(ApiService::instance(), &ApiService::setReturnMessage);
    page.form().pushButtonAdd->click();
    settle();
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last().at(0).value<ApiResponseHeader>().getReturnMsg(), QStringLiteral("无权添加好友"));
    QVERIFY(reported.last().at(0).value<ApiResponseHeader>().isToldByAction());
    QTRY_COMPARE(boxes.texts, QStringList({"无权添加好友"}));
    QVERIFY(page.form().pushButtonAdd->isEnabled());
    boxes.texts.clear();

    // Sent: the trade relation chosen, no pinning for an ordinary friend.
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"isDialog", 0}})));
    page.form().pushButtonAdd->click();
    QTRY_COMPARE(boxes.texts, QStringList({"您的好友申请已发送，请等待对方回应"}));
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kRequest).last();
    QCOMPARE(sent.value("friendOrganID").toInt(), 501);
    QCOMPARE(sent.value("tradeRelation").toInt(), 5);
    QCOMPARE(sent.value("top").toInt(), 0);
    QCOMPARE(boxes.texts, QStringList({"您的好友申请已发送，请等待对方回应"}));
    QCOMPARE(m_fake.requests(kStick).size(), 0);

    // A service station: pinned when the user agrees.
    boxes.setDialogAnswer(QStringLiteral("pushButtonYes"));
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"isDialog", 1}})));
    page.form().pushButtonAdd->click();
    QTRY_COMPARE(boxes.dialogs, QStringList({"CPromptDialog"}));
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kStick).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStick).last().value("top").toInt(), 1);
}

void tst_OrganisationDetails::deleteAndMove()
{
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    COrganizationPage page;
    QSignalSpy updates(&page, &COrganizationPage::sgUpdateGroupMember);
    QSignalSpy back(&page, &COrganizationPage::sgJumpGroupPage);
    page.loadOrganInfo(31, 501);
    settle();

    // Refused: told once, nothing emitted.
    QVERIFY(m_fake.setRoute(kRemove, KXJsonApiFake::Json, refused(QStringLiteral("无权删除好友"))));
    page.form().pushButtonDel->click();
    settle();
    QTRY_COMPARE(boxes.texts.last(), QStringLiteral("无权删除好友"));
    QCOMPARE(boxes.texts.count(QStringLiteral("无权删除好友")), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kRemove).last().value("friendOrganID").toInt(), 501);
    QCOMPARE(updates.count(), 0);
    QVERIFY(page.form().pushButtonDel->isEnabled());
    QVERIFY(!page.form().pushButtonDel->isHidden());

    QVERIFY(m_fake.setRoute(kRemove, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    page.form().pushButtonDel->click();
    QTRY_COMPARE(updates.count(), 1);
    QCOMPARE(boxes.texts.last(), QStringLiteral("已删除该机构好友"));

    // Move: the chooser is given the present group; cancelled means no call.
    QList<int> offered;
    int choice = 0;
    COrganizationPage::installDialogs({[&](QWidget *, int current, const COrganizationPage::Dialogs::FollowUp &followUp) {
                                           offered << current;
                                           if (choice == 0)
                                               return false;
                                           followUp(choice, [] {});
                                           return true;
                                       },
                                       {}});
    page.form().pushButtonMove->click();
    settle();
    QCOMPARE(m_fake.requests(kMove).size(), 0);
    choice = 33;
    QVERIFY(m_fake.setRoute(kMove, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    page.form().pushButtonMove->click();
    QTRY_COMPARE(updates.count(), 2);
    const QVariantMap moved = KXApiTestTools::sentParams(m_fake, kMove).last();
    QCOMPARE(moved.value("friendOrganID").toInt(), 501);
    QCOMPARE(moved.value("groupID").toInt(), 31);
    QCOMPARE(moved.value("newGroupID").toInt(), 33);
    QCOMPARE(offered, QList<int>({31, 31}));
    QCOMPARE(updates.count(), 2);
    COrganizationPage::installDialogs({});

    page.form().pushButtonBack->click();
    QCOMPARE(back.count(), 1);
    QCOMPARE(back.at(0).at(0).toInt(), 31);
}

void tst_OrganisationDetails::savedTagsReloadTheOrganisationOnView_data()
{
    QTest::addColumn<bool>("otherOpened");
    QTest::newRow("organisation still on view") << false;
    QTest::newRow("another organisation opened before the answer") << true;
}

// Tags the server took, also after their dialog was ended, reload the
// organisation they were set for while the page still shows it.
void tst_OrganisationDetails::savedTagsReloadTheOrganisationOnView()
{
    QFETCH(bool, otherOpened);
    std::function<void()> saved;
    COrganizationPage::installDialogs(
            {{}, [&saved](QWidget *, int, int organId, const std::function<void()> &, const std::function<void()> &done) {
                 QCOMPARE(organId, 501);
                 saved = done;
             }});
    COrganizationPage page;
    page.loadOrganInfo(31, 501);
    settle();
    auto *editor = qobject_cast<QCheckBox *>(page.labelEditor());
    QVERIFY(editor);
    editor->click();
    QVERIFY(saved);
    if (otherOpened) {
        page.loadOrganInfo(31, 502);
        settle();
    }
    const int loads = m_fake.requests(kOrgan).size();

    saved();
    settle();
    QCOMPARE(m_fake.requests(kOrgan).size(), loads + (otherOpened ? 0 : 1));
    COrganizationPage::installDialogs({});
}

void tst_OrganisationDetails::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    QTest::newRow("friend request") << "pushButtonAdd" << kRequest;
    QTest::newRow("delete") << "pushButtonDel" << kRemove;
    QTest::newRow("move") << "pushButtonMove" << kMove;
}

// The server holds its answer: the click returns, the window's loop turns,
// the button is off so a double click sends once, and the effect follows
// the answer.
void tst_OrganisationDetails::heldReplyKeepsTheWindowTurning()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    KXRecordingWindows windows;
    windows.chosenGroup = 5;
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    COrganizationPage::installDialogs({[](QWidget *, int, const COrganizationPage::Dialogs::FollowUp &followUp) {
                                           followUp(33, [] {});
                                           return true;
                                       },
                                       {}});
    COrganizationPage page;
    QSignalSpy updates(&page, &COrganizationPage::sgUpdateGroupMember);
    page.loadOrganInfo(31, 501);
    settle();
    const QJsonObject body = path == kRequest ? QJsonObject{{"isDialog", 0}} : QJsonObject();
    const QString reply = KXApiTestTools::reply(QStringLiteral("200"), body);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply, 30));
    auto *clicked = page.findChild<QPushButton *>(button);
    QVERIFY(clicked);
    clicked->click();
    clicked->click();
    const int questions = boxes.texts.size(); // the confirmations asked before the request

    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!clicked->isEnabled());
    QCOMPARE(updates.count(), 0);
    QCOMPARE(boxes.texts.size(), questions);

    QVERIFY(m_fake.release(path));
    if (path == kRequest)
        QTRY_COMPARE(boxes.texts.size(), questions + 1);
    else
        QTRY_COMPARE(updates.count(), 1);
    QVERIFY(clicked->isEnabled());
    QCOMPARE(m_fake.requests(path).size(), 1);
    COrganizationPage::installDialogs({});
}

void tst_OrganisationDetails::webAddresses_data()
{
    QTest::addColumn<QString>("toolsHost");
    QTest::addColumn<bool>("token");
    QTest::addColumn<bool>("localServer");

    // The pages' base address stays the first one configured
    // (https://tools.example.test); the second row's service lives elsewhere.
    // While the local server runs, every tab is a route of the local page.
    QTest::newRow("service host") << QStringLiteral("https://tools.example.test/index") << true << false;
    QTest::newRow("host not the service's") << QStringLiteral("https://elsewhere.example.test/index") << false
                                            << false;
    QTest::newRow("local pages") << QStringLiteral("https://tools.example.test/index") << true << true;
}

void tst_OrganisationDetails::webAddresses()
{
    QFETCH(QString, toolsHost);
    QFETCH(bool, token);
    QFETCH(bool, localServer);

    const auto stopServer = qScopeGuard([] { KXTools::release(); });
    if (localServer) {
        QVERIFY(QFile::link(QStringLiteral(TEV_SERVER_PATH), m_dir.filePath(QStringLiteral("tev-server")))
                || QFileInfo::exists(m_dir.filePath(QStringLiteral("tev-server"))));
        KXTools::startLocalServer();
        QVERIFY(KXTools::isLocalServerRunning());
    }
    KXConfiger::instance()->setToolsHost(toolsHost);
    TRV::RunConfig::instance()->setWebPackagePath(QStringLiteral("kx"));
    KXUser *me = KXPlatform::instance()->getContextService()->GetMySelf();
    me->setOrgId(QStringLiteral("100"));
    me->setExtendParam(QStringLiteral("userId"), QStringLiteral("u 1"), QStringLiteral("business"));
    me->setExtendParam(QStringLiteral("accessToken"), QStringLiteral("t&k=1#"), QStringLiteral("business"));
    COrganizationPage page;
    page.loadOrganInfo(31, 501);
    settle();

    const QString base = KXConfiger::instance()->getBusinessBaseUrl()
        + (localServer ? QStringLiteral("/static/kx/dist/wyx.html#") : QString());
    const QString tokenParam = QStringLiteral("&accessToken=t%26k%3D1%23");
    const QString history = base + QStringLiteral("/tools/dialog/historyorder?channel=PC&appCode=APP&userId=u%201"
                                                  "&userbuid=100&organId=100")
        + (token ? tokenParam : QString()) + QStringLiteral("&isDialog=1&orgID=501");
    QCOMPARE(page.historyOrderAddress(), history);
    QVERIFY(page.documentAddress().startsWith(base + QStringLiteral("/tools/dialog/document?channel=PC")));
    QVERIFY(page.documentAddress().endsWith(QStringLiteral("&linkOrganID=501&isDialog=1")));
    QVERIFY2(page.shopAddress().startsWith(base + QStringLiteral("/business/salerStore?channel=PC")),
             qPrintable(page.shopAddress()));
    QVERIFY(page.shopAddress().endsWith(QStringLiteral("&puborganid=501&grpId=31&isDialog=1")));
    for (const QString &address : {page.documentAddress(), page.shopAddress()})
        QCOMPARE(address.contains(tokenParam), token);
    QCOMPARE(page.form().frameHistoryOrder->currentUrl(), history);
    QCOMPARE(page.form().frameDocument->currentUrl(), page.documentAddress());
    QCOMPARE(page.form().frameOrganShop->currentUrl(), page.shopAddress());
}

void tst_OrganisationDetails::chatRecordFilters()
{
    OrganEmployeeInfo colleague;
    colleague.id = 41;
    colleague.nickName = QStringLiteral("小王");
    DataContext::setMyColleague({colleague});
    COrganizationPage page;
    for (int load = 0; load < 2; ++load) {
        page.loadOrganInfo(31, 501);
        settle();
    }
    const COrganizationPageForm &form = page.form();
    QCOMPARE(form.comboBoxFiles->count(), 3);
    QCOMPARE(form.comboBoxFiles->itemText(2), QStringLiteral("文件"));
    QCOMPARE(form.comboboxMyEmployee->count(), 1);
    QCOMPARE(form.comboboxMyEmployee->itemData(0).toInt(), 41);
    QCOMPARE(form.comboBoxOtherEmployee->count(), 0);
    QCOMPARE(form.labelCalendarVal->text(), BeiJingTime::today().toString(QStringLiteral("yyyy-MM-dd")));

    // With no counterpart chosen, a filter change never fills the records.
    form.comboBoxFiles->setCurrentIndex(1);
    QVERIFY(page.chatSessionIds().isEmpty());
    QCOMPARE(form.listWidget->count(), 0);
}

void tst_OrganisationDetails::contactsPageShowsFoundOrganisation()
{
    IContactsWindows::setPageMaker(IContactsWindows::Page::Organisation, [] { return new COrganizationPage(7); });
    CFriendsInfoPage contacts;
    contacts.friendsList()->setSearching(true);
    contacts.OnItemClicked(501);
    settle();
    auto *page = qobject_cast<COrganizationPage *>(contacts.organPage());
    QVERIFY(page);
    QCOMPARE(contacts.stack()->currentWidget(), page);
    QCOMPARE(page->form().labelTitleNick->text(), QStringLiteral("顺达汽配"));

    // Back from a found organisation ends the search.
    page->form().pushButtonBack->click();
    QVERIFY(!contacts.friendsList()->isSearching());
    IContactsWindows::setPageMaker(IContactsWindows::Page::Organisation, {});
}

QTEST_MAIN(tst_OrganisationDetails)
#include "tst_OrganisationDetails.moc"
