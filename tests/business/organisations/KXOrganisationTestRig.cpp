/*
 * Supplies a sample company, the replies built from it, and a common handle on the two windows
 * that show its sheet. A handle is a set of closures over one window, so a single test body can
 * load, read and check either window without knowing its class. The set-up runs once and leaves
 * the fake, the browser runtime and the viewer factory in place; the reset before each case
 * restores the login, the default company and the empty viewer record. The viewer's record is
 * static and so shared by the whole run.
 */
#include "tests/business/organisations/KXOrganisationTestRig.h"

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

const QString KXOrganisationTestRig::kOrgan = QStringLiteral("/trv2/oum202");
const QString KXOrganisationTestRig::kMembers = QStringLiteral("/trv2/sps005");
const QString KXOrganisationTestRig::kRequest = QStringLiteral("/trv2/ofm004");
const QString KXOrganisationTestRig::kStick = QStringLiteral("/trv2/ofm028");
const QString KXOrganisationTestRig::kRemove = QStringLiteral("/trv2/ofm010");
const QString KXOrganisationTestRig::kMove = QStringLiteral("/trv2/ogs011");

// Static because the viewers are made by a factory and the tests hold no pointer to them. The
// record also outlasts the viewer that wrote it.
QList<QPair<int, int>> KXOrganisationTestRig::RecordingViewer::shown;

// Fills the fields with texts that differ from one another, so a value shown in the wrong row
// can't pass for the right one. buyerDisputeRate is present with the value 0, which isn't the same
// as a missing key.
QJsonObject KXOrganisationTestRig::companyOrgan()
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

// The friend state and the labels sit beside the organ, not inside it. Labels A and B become
// [{"labelName":"A"},{"labelName":"B"}]; without labels the key is still there, with an empty
// array.
QString KXOrganisationTestRig::organReply(const QJsonObject &organ, int friends, const QStringList &labels)
{
    QJsonArray labelList;
    for (const QString &name : labels)
        labelList.append(QJsonObject{{"labelName", name}});
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{"organ", organ}, {"isOrganFriends", friends}, {"friendsLabel", labelList}});
}

// Works on its own copy of the organ, so the caller's object is unchanged. insert() replaces a key
// that exists: a change of dealRate to 0 takes the place of 12.5. A key can't be removed this way,
// because a QJsonObject doesn't store undefined values.
QJsonObject KXOrganisationTestRig::with(QJsonObject organ, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        organ.insert(it.key(), it.value());
    return organ;
}

QStringList KXOrganisationTestRig::shownRows(const KXOrganSheetRows &rows)
{
    // The result keeps this order, so an expected list has to name the value widgets in the same
    // order.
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
        // isHidden() reads the widget's own flag, so rows can be judged while the window itself
        // isn't shown. A caption that differs from its value ends the walk with a single message
        // in place of the names, which makes the comparison fail and says where.
        if (row.first->isHidden() != row.second->isHidden())
            return {QStringLiteral("caption and value apart: ") + row.second->objectName()};
        if (!row.second->isHidden())
            shown << row.second->objectName();
    }
    return shown;
}

// An absent item reads as an empty string, the same as an item without text. A row outside the
// table gives one empty string per column.
QStringList KXOrganisationTestRig::cells(QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// The closures hold a plain pointer and the handle's window member holds the ownership. They stay
// valid as long as some copy of the handle, or of that member, is alive; a closure kept on its own
// would dangle.
KXOrganisationTestRig::SheetWindow KXOrganisationTestRig::detailsWindow()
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

// The same handle for the other window. Its load needs a further argument besides the company,
// pinned here at 31 so that both windows can be called with an id alone. The part hidden by a
// failed load also differs: the tab frame here, the scroll area there.
KXOrganisationTestRig::SheetWindow KXOrganisationTestRig::organisationPage()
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

// Reports a download as ended without any transfer, by emitting the signal of the storage
// interface's event object. Just the URL is filled in, so a receiver has to recognise its file by
// that. The cast is needed because the object is handed out as const and a signal is not a const
// method.
void KXOrganisationTestRig::finishDownload(const QString &url, uint ret)
{
    KXFileInfo file;
    file.m_url = url;
    emit const_cast<KXOssEvent *>(KXOssInterface::GetInstance()->eventObject())->DownloadFinished(file, ret);
    // Slots connected directly have run by now; this delivers the queued ones, so the caller can
    // check the effect at once.
    QCoreApplication::processEvents();
}

void KXOrganisationTestRig::setUp()
{
    start(m_dir, m_fake);
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
    KXConfiger::instance()->setToolsHost(QStringLiteral("https://tools.example.test/index"));
    // Confirms that the /index part is dropped from the host. A failed QCOMPARE returns from this
    // function alone, so the viewer factory below would then not be installed.
    QCOMPARE(KXConfiger::instance()->getBusinessBaseUrl(), QStringLiteral("https://tools.example.test"));
    MessagePictures::setImageViewerFactory([] { return new RecordingViewer; });
}

// A case may give kOrgan another reply, log in differently or set a single group. Restoring them
// here keeps one case from depending on which ran before it.
void KXOrganisationTestRig::resetCase()
{
    setLogin(QStringLiteral("4"), 1, QString());
    KXConfiger::instance()->setSingleGroup(QString());
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply(companyOrgan())));
    QVERIFY(m_fake.reset());
    RecordingViewer::shown.clear();
}

// These are released by static calls, since what they hold isn't a member of the rig and wouldn't
// go away with it.
void KXOrganisationTestRig::finishRun()
{
    MessagePictures::release(); // the viewer and the images it was given
    KXTools::release();
}
