/*
 * Tests two windows that present the same organisation sheet, the details window and the
 * organisation page, against a fake JSON server. The data-driven sheet cases receive a function
 * that makes the window and work through a common handle: set the route, load an id, settle, then
 * compare labels, photos or the error line. Further cases check the bare forms and how the page's
 * buttons behave while an answer is held back. The server, the configuration and the record of
 * viewer calls outlive a single case, so resetCase() runs before each one.
 */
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
#include "tests/business/organisations/KXOrganisationTestRig.h"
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

// QObject has to stay the first base, as moc requires with multiple inheritance. The rig behind it
// supplies the shared fake server, m_fake.
class tst_OrganisationDetails : public QObject, private KXOrganisationTestRig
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
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();
};

void tst_OrganisationDetails::initTestCase()
{
    setUp();
}

void tst_OrganisationDetails::init()
{
    resetCase();
}

void tst_OrganisationDetails::cleanupTestCase()
{
    finishRun();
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
    // The details host above had no name and took the form's; this one already has a name, and
    // setupUi() must leave it alone.
    pageHost.setObjectName(QStringLiteral("kept"));
    COrganizationPageForm page;
    page.setupUi(&pageHost);
    QCOMPARE(pageHost.objectName(), QStringLiteral("kept"));
    // The bare form opens on index 1, 企业黄页. In a finished COrganizationPage that tab stands at
    // index 0, as sheetRows() checks.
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

    // Both tables are built alike: two rows, the first for captions and the second for figures.
    // The column headers are hidden but still carry texts, so the captions a user sees are those
    // in row 0.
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

    // Object names of the value widgets in the order shownRows() reports them. The expectations
    // are compared as lists, so order counts as well as presence.
    const QStringList everyRow{"labelNameVal",     "labelNickVal",      "labelPhoneVal",    "labelRegionVal",
                               "labelAddressVal",  "labelIndustryVal",  "labelOrganRoleVal", "labelRoleTypeVal",
                               "labelScopeVal",    "labelAllianceVal",  "labelLicenseImg",  "labelDetailVal",
                               "buyerTableWidget", "sellerTableWidget"};
    // The first twelve of the fourteen names, which leaves out the two tables of figures.
    const QStringList noFigures = everyRow.mid(0, 12);
    const QStringList companyCaptions{"企业名称：", "业务电话：", "企业详情："};
    // With mode 1 the sheet becomes that of a person: six of the fourteen rows stay and three
    // captions change. The licence label is hidden then, yet its text is still set to 已审核.
    const QJsonObject personal = with(companyOrgan(), {{"mode", 1}});
    // Without its optional texts a company keeps its name, its licence and the figures. The photo
    // list does hold a licence (type 1), but one without a path, which reads 无 rather than 已审核.
    const QJsonObject sparse = with(companyOrgan(), {{"organAbbr", ""}, {"telephone", ""}, {"provinceName", ""},
                                                     {"cityName", ""}, {"districtName", ""}, {"address", ""},
                                                     {"indName", ""}, {"className", ""}, {"classRoleName", ""},
                                                     {"keyword", ""}, {"affiliation", ""}, {"introduction", ""},
                                                     {"organPhotoList", QJsonArray{QJsonObject{{"photoType", 1}}}}});
    // Province, city and district are joined with single blanks even where one is missing: X alone
    // gives a blank on either side. With none of them the text is two blanks, and the row is
    // hidden.
    const QJsonObject cityOnly = with(sparse, {{"cityName", "X"}});

    const QList<QPair<QString, WindowMaker>> windows{{QStringLiteral("details"), &detailsWindow},
                                                     {QStringLiteral("page"), &organisationPage}};
    // Each row is made once per window, since both have to show the same sheet. The one setting on
    // which they differ has its own rows after the loop.
    for (const auto &window : windows) {
        // The window's name goes in front, as in "page: personal account", which keeps the row
        // names distinct over the two passes.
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

    // The configuration is a single shared instance, so each row sets its own value, the blank one
    // included, before the window is made.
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
    // Large amounts appear in six significant digits with an exponent, so a sum above a million
    // reads 1.23457e+06 and its last digits are not shown.
    QCOMPARE(cells(rows.sellerTable, 1), QStringList({"1.23457e+06", "12.5%", "0.25%"}));
    QCOMPARE(cells(rows.buyerTable, 1), QStringList({"88", "50%", "0%"}));
    // The details window has no tabs: the cast gives null there and the check is skipped. On the
    // page the caption follows the mode, 0 being a company.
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
    // Type 1 is the licence, whose path is used as given. Other types get the row's folder in
    // front, as in shop1/a.png.
    const auto photo = [&folder](int type, const char *name) {
        return QJsonObject{{"photoType", type}, {"path", type == 1 ? QString::fromLatin1(name) : folder + name}};
    };
    // Out of order, of mixed types and with /a.png twice: six entries, less the licence and the
    // repeat, leave the four keys expected below.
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
    // Labels and keys run in the same order, so labels.at(1) is the place of keys.at(1), the photo
    // ending in /b.png. The checks on single labels below rely on this.
    const QList<QIconLabel *> labels = w.photos();
    for (const QString &key : keys) {
        // Each task must write to the store's own local path for its key, because that is where
        // the sheet looks for the picture once the download is reported as finished.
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
    // The test writes the files itself, at the paths a download would use, and finishDownload()
    // then reports the outcome. The second file lies in shop1x or shop2x, which begins like this
    // sheet's folder but does not belong to it, so comparing only the beginning of a path would
    // not do.
    QVERIFY(picture.save(store->getLocalPath(keys.at(1) + KXShopPhotos::kSmallSuffix), "PNG"));
    QVERIFY(picture.save(store->getLocalPath(folder + QStringLiteral("x/x.png") + KXShopPhotos::kSmallSuffix), "PNG"));
    // The failure is reported while the file already exists: a sheet that looked at the disk and
    // not at the result code would show the picture here.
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
    // Both emits are made by hand, with references the sheet does not hold; the count staying at 1
    // shows that neither reached the viewer.
    emit labels.at(0)->clicked(QString());
    emit labels.at(0)->clicked(folder + QStringLiteral("x/x.png"));
    QCOMPARE(RecordingViewer::shown.size(), 1);

    // Another organisation's sheet keeps none of these photos.
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(organ, {{"id", 502}, {"organPhotoList", QJsonArray{photo(2, "/z.png")}}}))));
    // The same labels serve the next organisation, which has a single photo. Label 0 is used
    // again, while label 1 must lose its path and picture as well as be hidden, so that nothing of
    // organisation 501 stays behind in it.
    w.load(502);
    settle();
    QVERIFY(!labels.at(0)->isHidden());
    QVERIFY(labels.at(1)->isHidden());
    QVERIFY(labels.at(1)->imagePath().isEmpty());
    QVERIFY(labels.at(1)->pixmap(Qt::ReturnByValue).isNull());
}

void tst_OrganisationDetails::lateReplyDroppedAndFailureShown_data()
{
    // The same two windows are enough; the case fetches only the window column.
    shopPhotos_data();
}

void tst_OrganisationDetails::lateReplyDroppedAndFailureShown()
{
    QFETCH(WindowMaker, window);
    SheetWindow w = window();
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Hang, organReply(with(companyOrgan(), {{"organName", "A"}})), 1));
    w.load(601);
    // The first request must have reached the server before the route changes. Otherwise it could
    // be given the answer meant for the second, and no read would be left open.
    QTRY_COMPARE(m_fake.requests(kOrgan).size(), 1);
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(companyOrgan(), {{"organName", "B"}}))));
    // Loaded while the read for 601 is still open. From here on only the answer for 602 counts:
    // the title is B, and the abandoned read must not raise the error line either.
    w.load(602);
    settle();
    QCOMPARE(m_fake.requests(kOrgan).size(), 2);
    QCOMPARE(w.title(), QStringLiteral("B"));
    QVERIFY(w.error()->isHidden());

    // A refusal hides the whole content, so the fields of the organisation loaded before cannot be
    // taken for those of 603. The server's reason is shown in their place.
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, refused(QStringLiteral("机构不存在"))));
    w.load(603);
    settle();
    QVERIFY(!w.error()->isHidden());
    QVERIFY(w.error()->text().contains(QStringLiteral("机构不存在")));
    QVERIFY(w.content()->isHidden());

    // A good load after a failure has to undo both changes, hiding the error and bringing the
    // content back.
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(with(companyOrgan(), {{"organName", "C"}}))));
    w.load(604);
    settle();
    QVERIFY(w.error()->isHidden());
    QVERIFY(!w.content()->isHidden());
    QCOMPARE(w.title(), QStringLiteral("C"));
}

void tst_OrganisationDetails::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    // Each row pairs a button with the path its click must reach. The path also decides the effect
    // awaited at the end: a message box for the friend request, sgUpdateGroupMember for delete and
    // move.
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
    // Questions are answered with their Yes button, so a click goes on to its request and does not
    // wait for a user.
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    // No dialog opens here: the function calls its follow-up at once and reports success, which
    // lets the click lead to a request within the test.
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
    // Set after the page has loaded its organisation. The server takes the request on this path
    // but keeps the answer back until release(), which gives the checks in between a stable
    // moment.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply, 30));
    auto *clicked = page.findChild<QPushButton *>(button);
    QVERIFY(clicked);
    clicked->click();
    // By now the first click has switched the button off, and click() does nothing on a disabled
    // button.
    clicked->click();
    // Counted after both clicks, so a single further box can only be the one that follows the
    // server's answer.
    const int questions = boxes.texts.size(); // the confirmations asked before the request

    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    // A handler that waited for the reply by blocking would fail here. The request is out, yet
    // events are still handled and no effect has shown.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!clicked->isEnabled());
    QCOMPARE(updates.count(), 0);
    QCOMPARE(boxes.texts.size(), questions);

    QVERIFY(m_fake.release(path));
    // The friend request reports its result in a box, the other two by the signal, so each is
    // awaited where it appears.
    if (path == kRequest)
        QTRY_COMPARE(boxes.texts.size(), questions + 1);
    else
        QTRY_COMPARE(updates.count(), 1);
    // Read right after the effect with no further wait, so the button has to be on again by then.
    // The request count is still 1: the second click was not kept for later.
    QVERIFY(clicked->isEnabled());
    QCOMPARE(m_fake.requests(path).size(), 1);
    // The dialogs are held by the class and not by this page, so they are emptied here to keep
    // them from reaching other cases.
    COrganizationPage::installDialogs({});
}

// Widgets need a QApplication, which this macro creates before running the cases. The .moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_OrganisationDetails)
#include "tst_OrganisationDetails.moc"
