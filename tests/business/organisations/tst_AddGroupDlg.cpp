/*
 * Drives the real dialog for finding and applying to groups, its group cards and the group yellow
 * page against a scripted back end, and checks both what they show and what they send. A test sets
 * the replies with setRoute(), works the widgets through the small helpers, lets the answers come
 * in and then reads the widgets, the recorded requests and the texts of the message boxes. The
 * fake and the box recorder are shared by the tests, so init() puts the common routes back and
 * empties both records before each one. The search and agreement list replies are not among those:
 * a test that searches sets them first through routeGroups().
 */
#include "business/organisations/AddGroupDlg.h"

#include "business/organisations/CGroupinfo.h"
#include "business/organisations/GroupYellowPage.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CSanitizedTextView.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXShownToolTip.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace KXContactsTestRig;

namespace {

// What the tests expect on these paths: a search sends queryKey, the details and the agreement
// list are asked for by grpId, the text of one agreement by grpId and id, and an application goes
// out with grpId and type.
const QString kSearch = QStringLiteral("/trv2/gis007");
const QString kDetail = QStringLiteral("/trv2/gis001");
const QString kLatest = QStringLiteral("/trv2/grpagree006");
const QString kAgreement = QStringLiteral("/trv2/grpagree003");
const QString kAccept = QStringLiteral("/trv2/grpagree007");
const QString kApply = QStringLiteral("/trv2/gis008");

// The type decides what the details page offers: with 0 the user picks buyer or seller, with 1 one
// agreement holds for everybody, with 2 there is neither a choice of role nor an agreement.
QJsonObject group(int id, const QString &name, int type = 0)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("grpName"), name}, {QStringLiteral("type"), type}};
}

// The type says whom the agreement is for: 0 for all members, 2 for sellers. List replies leave
// the content empty, because the dialog reads the text from kAgreement when the link is clicked.
QJsonObject agreement(int id, const QString &title, int type, const QString &content = QString())
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("type"), type},
            {QStringLiteral("content"), content}};
}

// The default empty object is enough for acceptance and application, where success is told by the
// code 200 and no data is needed.
QString ok(const QJsonValue &result = QJsonObject())
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// An empty array makes a search that worked but found nothing, which the dialog has to tell apart
// from a search that failed.
QString found(const QJsonArray &groups)
{
    return ok(QJsonObject{{QStringLiteral("grpInfos"), groups}});
}

QString latest(const QJsonArray &agreements)
{
    return ok(QJsonObject{{QStringLiteral("grpAgreements"), agreements}});
}

// An empty object makes a read that worked but named no group.
QString detail(const QJsonObject &info)
{
    return ok(QJsonObject{{QStringLiteral("grpInfo"), info}});
}

// Collects the cards anew at each call, in the order shown, so at(0) is the first card of the last
// search that brought any.
QList<CGroupinfo *> cards(AddGroupDlg &dialog)
{
    QList<CGroupinfo *> list;
    for (QObject *child : dialog.ui.AllianceWidget->children())
        if (auto *card = qobject_cast<CGroupinfo *>(child))
            list << card;
    // Layout order is creation order here; the flow layout keeps it.
    return list;
}

// Reads the tool tips and not the label texts: a label may hold a shortened name ending in dots,
// while the tip keeps the whole one.
QStringList cardNames(AddGroupDlg &dialog)
{
    QStringList names;
    for (CGroupinfo *card : cards(dialog))
        names << shownToolTip(card->nameLabel()->toolTip());
    return names;
}

// Goes through the edit field and the button as a user does and returns once things have settled,
// so the cards can be read right after it. The keyword is passed on as it is, which lets a test
// see what the dialog does with blanks.
void search(AddGroupDlg &dialog, const QString &keyword)
{
    dialog.ui.lineEditName->setText(keyword);
    dialog.ui.pushButtonSearch->click();
    settle();
}

// Asks whether the row would show if its page did. The dialog need not be on screen for this, and
// it does not matter which page of the stack is the current one.
bool rowShown(QWidget *row, QWidget *page)
{
    return row->isVisibleTo(page);
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot ending in _data fills the rows for
// the slot of the same name, and init() runs again before each row.
class tst_AddGroupDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void applyEndToEnd();
    void agreementRule_data();
    void agreementRule();
    void searchFailures();
    void refusedApplication_data();
    void refusedApplication();
    void heldApplication_data();
    void heldApplication();
    void deletedAgreementText();
    void failedAgreementsHoldTheApplication_data();
    void failedAgreementsHoldTheApplication();
    void lateAgreementsOfLeftGroupDropped();
    void readOnlyDetails();
    void cardName_data();
    void cardName();
    void cardLogoAndButtons();
    void yellowPageFillsAndKeeps();

private:
    void routeGroups(const QJsonArray &groups, const QJsonArray &agreements);
    QTemporaryDir m_dir;
    // Routes outlive reset(), which drops the recorded requests. A route set in one test therefore
    // stays for the next one unless init() or that test sets it again.
    KXJsonApiFake m_fake;
    // Made once in initTestCase() as a child of the test object. Its texts gather the message
    // boxes in order until they are cleared.
    KXBoxAnswerer *m_boxes = nullptr;
};

void tst_AddGroupDlg::initTestCase()
{
    // QSignalSpy can only record arguments whose type the meta-type system knows, and the
    // groupdetails signal of a card carries a BusinessGroupInfo.
    qRegisterMetaType<BusinessGroupInfo>();
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
    m_boxes = new KXBoxAnswerer(this);
}

void tst_AddGroupDlg::init()
{
    m_boxes->texts.clear();
    // Single tests replace these four routes, so each test gets them back here. The details reply
    // names group 30 whichever group is asked for, so tests about the choice of group check the
    // grpId that was sent.
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(group(30, QStringLiteral("群30")))));
    QVERIFY(m_fake.setRoute(kAccept, KXJsonApiFake::Json, ok()));
    QVERIFY(m_fake.setRoute(kApply, KXJsonApiFake::Json, ok()));
    QVERIFY(m_fake.setRoute(kAgreement, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreement"),
                                            agreement(77, QStringLiteral("卖家协议"), 2,
                                                      QStringLiteral("<p>第一条</p>"))}})));
    // Comes last so that request counts start from 0 in each test; the routes set above stay in
    // force.
    QVERIFY(m_fake.reset());
}

// A failed QVERIFY in here leaves only this helper and not the calling test, though the failure is
// still counted.
void tst_AddGroupDlg::routeGroups(const QJsonArray &groups, const QJsonArray &agreements)
{
    QVERIFY(m_fake.setRoute(kSearch, KXJsonApiFake::Json, found(groups)));
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json, latest(agreements)));
}

// Search, sorted cards, details, role, agreement link, then acceptance and
// application in one job, and back to the list.
void tst_AddGroupDlg::applyEndToEnd()
{
    // Four entries for three groups: id 30 comes twice and the later name must win. The order 30,
    // 10, 30, 20 has to come out as 10, 20, 30, which puts group 30 at index 2.
    routeGroups({group(30, QStringLiteral("旧名30")), group(10, QStringLiteral("群10")),
                 group(30, QStringLiteral("群30")), group(20, QStringLiteral("群20"), 1)},
                {agreement(77, QStringLiteral("卖家协议"), 2)});
    AddGroupDlg dialog;
    int applied = 0;
    dialog.setOnApplied([&applied] { ++applied; });
    // The blanks around the keyword must not reach the server: what is sent is 汽配 alone.
    search(dialog, QStringLiteral("  汽配 "));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kSearch), QList<QVariantMap>({{{"queryKey", "汽配"}}}));
    QCOMPARE(cardNames(dialog), QStringList({"群10", "群20", "群30"}));

    cards(dialog).at(2)->applyButton()->click();
    settle();
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 1);
    // The sent grpId is the proof that the clicked card was used, as the reply would name group 30
    // in any case.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDetail).last().value("grpId").toInt(), 30);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kLatest).last().value("grpId").toInt(), 30);
    QVERIFY(rowShown(dialog.ui.widgetRole, dialog.ui.pageAllianceDetail));
    QVERIFY(rowShown(dialog.ui.buttonWidget, dialog.ui.pageAllianceDetail));
    QVERIFY(!rowShown(dialog.ui.widgetAgreement, dialog.ui.pageAllianceDetail)); // buyer chosen

    // The agreement has type 2, so it concerns sellers only: its link appears with this click,
    // with the agreement's title set in 《》.
    dialog.ui.radioButtonSeller->click();
    QVERIFY(rowShown(dialog.ui.widgetAgreement, dialog.ui.pageAllianceDetail));
    QCOMPARE(dialog.ui.pushButtonAgreement->text(), QStringLiteral("《卖家协议》"));
    dialog.ui.pushButtonAgreement->click();
    settle();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAgreement).last(), QVariantMap({{"grpId", 30}, {"id", 77}}));
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 2);
    QCOMPARE(dialog.ui.labelAgreementTitle->text(), QStringLiteral("卖家协议"));
    QCOMPARE(dialog.ui.frameAgreementContent->toPlainText(), QStringLiteral("第一条"));
    // Back from the agreement text leads to the details, not all the way to the list.
    dialog.ui.pushButtonreturn_2->click();
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 1);

    // Forgets the searches and reads so far, so that the record holds just what the click on the
    // apply button causes: the acceptance first, then the application.
    QVERIFY(m_fake.reset());
    dialog.ui.pushButtonapplygroup->click();
    settle();
    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).path, kAccept);
    QCOMPARE(sent.at(1).path, kApply);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kApply).first(), QVariantMap({{"grpId", 30}, {"type", 2}}));
    QCOMPARE(applied, 1);
    QCOMPARE(m_boxes->texts, QStringList({"申请加生意群成功"}));
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 0);
    // The cards outlast the application, so another group can be opened without a new search.
    QCOMPARE(cards(dialog).size(), 3);

    // Opening another group goes back to buyer member.
    cards(dialog).at(0)->detailsButton()->click();
    settle();
    QVERIFY(dialog.ui.radioButtonBuyer->isChecked());
    // The details button opens the same page as the apply button does, but without the frame for
    // role and agreement and without the row of buttons.
    QVERIFY(!rowShown(dialog.ui.buttonWidget, dialog.ui.pageAllianceDetail));
    QVERIFY(!rowShown(dialog.ui.frameAllianceType, dialog.ui.pageAllianceDetail));
    dialog.ui.pushButtonreturn->click();
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 0);
}

void tst_AddGroupDlg::agreementRule_data()
{
    QTest::addColumn<int>("groupType");
    QTest::addColumn<int>("agreementType");
    QTest::addColumn<bool>("seller");
    QTest::addColumn<bool>("roleRow");
    QTest::addColumn<bool>("accepted"); // agreement row shown, so accepted before applying

    // The same seller agreement has a different effect in each kind of group: with roles it binds
    // only the seller, in a type 1 group it counts for everybody, and in a type 2 group it is
    // passed over.
    QTest::newRow("roles, seller agreement, buyer") << 0 << 2 << false << true << false;
    QTest::newRow("roles, seller agreement, seller") << 0 << 2 << true << true << true;
    QTest::newRow("roles, all-member agreement") << 0 << 0 << false << true << true;
    QTest::newRow("one agreement for all, seller type") << 1 << 2 << false << false << true;
    QTest::newRow("no roles, seller agreement") << 2 << 2 << false << false << false;
}

void tst_AddGroupDlg::agreementRule()
{
    QFETCH(int, groupType);
    QFETCH(int, agreementType);
    QFETCH(bool, seller);
    QFETCH(bool, roleRow);
    QFETCH(bool, accepted);
    routeGroups({group(40, QStringLiteral("群40"), groupType)}, {agreement(88, QStringLiteral("协议"), agreementType)});
    AddGroupDlg dialog;
    search(dialog, QStringLiteral("群"));
    cards(dialog).first()->applyButton()->click();
    settle();
    // Buyer is chosen beforehand, so only the seller rows need a click.
    if (seller)
        dialog.ui.radioButtonSeller->click();
    QCOMPARE(rowShown(dialog.ui.widgetRole, dialog.ui.pageAllianceDetail), roleRow);
    QCOMPARE(rowShown(dialog.ui.widgetAgreement, dialog.ui.pageAllianceDetail), accepted);

    QVERIFY(m_fake.reset());
    dialog.ui.pushButtonapplygroup->click();
    settle();
    // The acceptance follows the row: shown means one acceptance, hidden means none, and the
    // application goes out either way. Its type is 2 for a seller and 1 otherwise, also in groups
    // that have no roles.
    QCOMPARE(m_fake.requests(kAccept).size(), accepted ? 1 : 0);
    const QVariantMap application{{"grpId", 40}, {"type", seller ? 2 : 1}};
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kApply), QList<QVariantMap>({application}));
}

void tst_AddGroupDlg::searchFailures()
{
    routeGroups({group(10, QStringLiteral("群10"))}, {});
    AddGroupDlg dialog;
    // Three blanks trim to nothing, so the dialog asks for a keyword and sends no request.
    search(dialog, QStringLiteral("   "));
    QCOMPARE(m_boxes->texts, QStringList({"请输入查找关键字"}));
    QVERIFY(m_fake.requests(kSearch).isEmpty());

    // A search that works comes first, because its card must survive each of the failed ones
    // below.
    search(dialog, QStringLiteral("群"));
    QCOMPARE(cardNames(dialog), QStringList({"群10"}));
    // Only an empty result is "not found"; a refusal or no answer says so.
    const QList<QPair<QString, QString>> failures{
            {found({}), QStringLiteral("未找到生意群")},
            {KXApiTestTools::reply(QStringLiteral("500")), QStringLiteral("生意群加载失败：失败")},
            {QStringLiteral(R"({"retCode":"500","retMsg":""})"), QStringLiteral("生意群加载失败。")},
            {QStringLiteral("{\"retCode\":"),
             QStringLiteral("生意群加载失败：服务器没有应答，请检查网络。")}};
    // The server's message follows a colon when there is one. An empty retMsg ends the text with a
    // full stop instead, and a reply that breaks off in the middle counts as no answer. The button
    // has to come back each time, or the user could not search again.
    for (const auto &failure : failures) {
        m_boxes->texts.clear();
        QVERIFY(m_fake.setRoute(kSearch, KXJsonApiFake::Json, failure.first));
        search(dialog, QStringLiteral("无"));
        QCOMPARE(m_boxes->texts, QStringList{failure.second});
        QCOMPARE(cardNames(dialog), QStringList({"群10"}));
        QVERIFY(dialog.ui.pushButtonSearch->isEnabled());
    }
}

void tst_AddGroupDlg::refusedApplication_data()
{
    QTest::addColumn<int>("groupType");
    QTest::addColumn<QString>("refused");
    // Number of applications that reach the server: 0 when the acceptance before it is refused, 1
    // when the application itself is.
    QTest::addColumn<int>("applications");
    QTest::addColumn<QStringList>("boxes");

    // With the agreement row shown, a refused acceptance stops the
    // application and says so.
    QTest::newRow("acceptance refused") << 1 << kAccept << 0 << QStringList({"同意成员协议失败，未提交加群申请"});
    // A refused application is told with the server's message; the dialog stays.
    QTest::newRow("application refused") << 2 << kApply << 1 << QStringList({"失败"});
}

void tst_AddGroupDlg::refusedApplication()
{
    QFETCH(int, groupType);
    QFETCH(QString, refused);
    QFETCH(int, applications);
    QFETCH(QStringList, boxes);
    // Both rows get the same agreement. The type 1 group shows it, so an acceptance is sent and
    // can be refused; the type 2 group passes it over, so the application goes out alone.
    routeGroups({group(50, QStringLiteral("群50"), groupType)}, {agreement(5, QStringLiteral("协议"), 0)});
    QVERIFY(m_fake.setRoute(refused, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    AddGroupDlg dialog;
    int applied = 0;
    dialog.setOnApplied([&applied] { ++applied; });
    // Success is told in two ways, by the handler and by this signal. Neither may fire after a
    // refusal.
    QSignalSpy emitted(&dialog, &AddGroupDlg::sgApplyBusinessGroup);
    search(dialog, QStringLiteral("群"));
    cards(dialog).first()->applyButton()->click();
    settle();
    dialog.ui.pushButtonapplygroup->click();
    settle();
    QCOMPARE(m_fake.requests(kApply).size(), applications);
    QTRY_COMPARE(m_boxes->texts, boxes);
    QCOMPARE(applied, 0);
    QCOMPARE(emitted.count(), 0);
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 1);
}

void tst_AddGroupDlg::heldApplication_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("second click while out") << "click";
    QTest::newRow("another group opened before the answer") << "other group";
    QTest::newRow("window closed before the answer") << "escape";
}

// "申请加群" is off while the application is out, so a double click applies
// once. The own groups learn of the application whatever became of the
// details, also when the dialog was closed and deleted, as its opener does;
// only the details still on view say it went through.
void tst_AddGroupDlg::heldApplication()
{
    QFETCH(QString, meanwhile);
    // Groups of type 2 need no acceptance, so the held application is the only request this test
    // has to wait for.
    routeGroups({group(50, QStringLiteral("群50"), 2), group(51, QStringLiteral("群51"), 2)}, {});
    // Held by pointer so that one row can delete the dialog while its request is out. After
    // owned.reset() the reference and the button pointer below are dangling and must not be used.
    auto owned = std::make_unique<AddGroupDlg>();
    AddGroupDlg &dialog = *owned;
    int applied = 0;
    dialog.setOnApplied([&applied] { ++applied; });
    QSignalSpy emitted(&dialog, &AddGroupDlg::sgApplyBusinessGroup);
    dialog.show();
    search(dialog, QStringLiteral("群"));
    cards(dialog).first()->applyButton()->click();
    settle();
    // The answer is kept back until release(kApply). Otherwise it could come in before the clicks
    // and the closing below are tried.
    QVERIFY(m_fake.setRoute(kApply, KXJsonApiFake::Hold, ok(), 20));

    QPushButton *apply = dialog.ui.pushButtonapplygroup;
    apply->click();
    // The button must already be off here: click() on a disabled button does nothing, so one
    // request is all that may be counted.
    apply->click();
    QTRY_COMPARE(m_fake.requests(kApply).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!apply->isEnabled());
    if (meanwhile == QLatin1String("click")) {
        apply->click();
    } else if (meanwhile == QLatin1String("other group")) {
        dialog.ui.pushButtonreturn->click();
        cards(dialog).at(1)->detailsButton()->click();
        // Two agreement reads, the second for group 51, show that the other details are open
        // before the held answer is let go.
        QTRY_COMPARE(m_fake.requests(kLatest).size(), 2);
    } else {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        owned.reset();
    }

    QVERIFY(m_fake.release(kApply));
    settle();
    QCOMPARE(m_fake.requests(kApply).size(), 1);
    // The handler writes to a local variable of this function, so the answer has to be in before
    // the function ends, even in the row where the dialog is gone.
    QTRY_COMPARE(applied, 1);
    // The signal while the dialog lives, whatever it shows; the handler also after.
    QCOMPARE(emitted.count(), owned ? 1 : 0);
    // Only in the click row are the details of group 50 still on view. There the box appears and
    // the list comes back as page 0; with group 51 open, its details stay as page 1 and no box is
    // shown.
    const bool onView = meanwhile == QLatin1String("click");
    QCOMPARE(m_boxes->texts, onView ? QStringList({"申请加生意群成功"}) : QStringList());
    // What follows uses the dialog and its button, which the escape row has deleted.
    if (!owned)
        return;
    QTRY_VERIFY(apply->isEnabled());
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), onView ? 0 : 1);
}

void tst_AddGroupDlg::deletedAgreementText()
{
    // A type 1 group with an agreement shows the link at once, without a choice of role.
    routeGroups({group(60, QStringLiteral("群60"), 1)}, {agreement(6, QStringLiteral("协议"), 0)});
    // Only a read that worked and brought no agreement says it is gone; a
    // refusal says the read failed.
    const QList<QPair<QString, QString>> answers{
            {ok(QJsonObject{{QStringLiteral("grpAgreement"), QJsonObject()}}), QStringLiteral("协议已被删除！")},
            {KXApiTestTools::reply(QStringLiteral("404")), QStringLiteral("成员协议加载失败：失败")}};
    // A new dialog for each answer, so title and page cannot be left over from the round before.
    // The box record is shared and has to be cleared by hand.
    for (const auto &answer : answers) {
        m_boxes->texts.clear();
        QVERIFY(m_fake.setRoute(kAgreement, KXJsonApiFake::Json, answer.first));
        AddGroupDlg dialog;
        search(dialog, QStringLiteral("群"));
        cards(dialog).first()->applyButton()->click();
        settle();
        dialog.ui.pushButtonAgreement->click();
        settle();
        QTRY_COMPARE(m_boxes->texts, QStringList{answer.second});
        QVERIFY(dialog.ui.labelAgreementTitle->text().isEmpty());
        QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 1);
        // The link stays usable after both answers, so the user can try again from the details.
        QVERIFY(dialog.ui.pushButtonAgreement->isEnabled());
    }
}

void tst_AddGroupDlg::failedAgreementsHoldTheApplication_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    const QString failed = QStringLiteral("成员协议加载失败：");
    // A missing and a broken reply end in the same text, as neither brings a message from the
    // server; a refusal brings its own.
    QTest::newRow("no answer") << KXJsonApiFake::Hang << QString()
                               << failed + QStringLiteral("服务器没有应答，请检查网络。");
    QTest::newRow("refused") << KXJsonApiFake::Json << refused(QStringLiteral("系统繁忙"))
                             << failed + QStringLiteral("系统繁忙");
    QTest::newRow("broken reply") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":")
                                  << failed + QStringLiteral("服务器没有应答，请检查网络。");
}

// 申请 accepts the agreement the group offers: while the agreements are
// out it is off, and when they could not be read the details say so and
// nothing is applied for until a read works.
void tst_AddGroupDlg::failedAgreementsHoldTheApplication()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);
    const KXApiTestTools::OneAttempt quick(true);
    routeGroups({group(80, QStringLiteral("群80"), 1)}, {});
    // Replaces the list just set by routeGroups() before anything has asked for it, so the first
    // read of the agreements is the one that fails.
    QVERIFY(m_fake.setRoute(kLatest, behaviour, body, 5));
    AddGroupDlg dialog;
    search(dialog, QStringLiteral("群"));
    cards(dialog).first()->applyButton()->click();
    // Waits for the request to arrive and not for its end, because the button has to be off while
    // the read is still out.
    QTRY_COMPARE(m_fake.requests(kLatest).size(), 1);
    QPushButton *apply = dialog.ui.pushButtonapplygroup;
    QVERIFY(!apply->isEnabled());
    // This click and the one after the failure must come to nothing; the empty records for
    // application and acceptance below prove it for both.
    apply->click();
    // The line is part of the details page, so the failure is told there and the box record stays
    // empty.
    CReadFailedLine *line = dialog.ui.frameAllianceType->findChild<CReadFailedLine *>();
    QVERIFY(line);
    QTRY_VERIFY(line->isVisibleTo(dialog.ui.pageAllianceDetail));
    QCOMPARE(line->text(), text);
    QVERIFY(!apply->isEnabled());
    apply->click();
    settle();
    QVERIFY(m_fake.requests(kApply).isEmpty());
    QVERIFY(m_fake.requests(kAccept).isEmpty());
    QCOMPARE(m_boxes->texts, QStringList());

    // The good reply must be in place before the retry. The retry then offers agreement 81, and
    // one click sends one acceptance and one application.
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json, latest({agreement(81, QStringLiteral("协议"), 0)})));
    line->retryButton()->click();
    QTRY_VERIFY(apply->isEnabled());
    QVERIFY(!line->isVisibleTo(dialog.ui.pageAllianceDetail));
    QVERIFY(rowShown(dialog.ui.widgetAgreement, dialog.ui.pageAllianceDetail));
    apply->click();
    QTRY_COMPARE(m_fake.requests(kApply).size(), 1);
    QCOMPARE(m_fake.requests(kAccept).size(), 1);
}

// The agreements of a group the user has already left arrive after those of
// the group now open; they must not be offered for it.
void tst_AddGroupDlg::lateAgreementsOfLeftGroupDropped()
{
    routeGroups({group(70, QStringLiteral("群70"), 1), group(71, QStringLiteral("群71"), 1)}, {});
    AddGroupDlg dialog;
    search(dialog, QStringLiteral("群"));
    // Set after the search and before the first card is opened, so that the list of group 70 is
    // the one that comes late.
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Hang, latest({agreement(700, QStringLiteral("旧群协议"), 0)}), 1));
    cards(dialog).at(0)->applyButton()->click();
    // The first request must have reached the fake before the route changes, or it would get the
    // new reply and nothing would arrive late.
    QTRY_COMPARE(m_fake.requests(kLatest).size(), 1);
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json, latest({agreement(710, QStringLiteral("新群协议"), 0)})));
    // The list is not the current page at this point, but click() needs a button that is enabled,
    // not one that is visible.
    cards(dialog).at(1)->applyButton()->click();
    settle();
    QCOMPARE(dialog.ui.pushButtonAgreement->text(), QStringLiteral("《新群协议》"));
    dialog.ui.pushButtonAgreement->click();
    settle();
    // Both numbers must belong to the group now open. An id of 700 would mean that the late list
    // had replaced the current one.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAgreement).last(), QVariantMap({{"grpId", 71}, {"id", 710}}));
}

void tst_AddGroupDlg::readOnlyDetails()
{
    AddGroupDlg dialog;
    // Goes straight to the details without a search. The group is read but its agreements are not,
    // as there is nothing to apply for in this view.
    dialog.showGroupDetail(30, QStringLiteral("审核中的群"));
    settle();
    QCOMPARE(dialog.ui.stackedWidgetAddgroup->currentIndex(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDetail).last().value("grpId").toInt(), 30);
    QVERIFY(rowShown(dialog.ui.labelStatus, dialog.ui.pageAllianceDetail));
    for (QWidget *hidden : {static_cast<QWidget *>(dialog.ui.pushButtonreturn), dialog.ui.buttonWidget,
                            static_cast<QWidget *>(dialog.ui.frameAllianceType)})
        QVERIFY(!rowShown(hidden, dialog.ui.pageAllianceDetail));
    // The window title is the name handed in, not the name 群30 from the reply.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text(), QStringLiteral("审核中的群"));
    QVERIFY(m_fake.requests(kLatest).isEmpty());
}

void tst_AddGroupDlg::cardName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // A name has room for 14 columns, with two for a wide character and one for a narrow one; the
    // dots are not counted. Seven wide characters fill the 14 and stay, eight would need 16 and
    // are cut back to seven.
    QTest::newRow("seven wide characters") << "一二三四五六七" << "一二三四五六七";
    QTest::newRow("eight wide characters") << "一二三四五六七八" << "一二三四五六七...";
    QTest::newRow("fourteen narrow") << "abcdefghijklmn" << "abcdefghijklmn";
    // The letter and six wide characters take 1 + 12 = 13 columns. The seventh would make 15, so
    // it is dropped and one column stays free.
    QTest::newRow("a wide one would straddle") << "a一二三四五六七" << "a一二三四五六...";
    // 13 columns are taken before the emoji, which is two UTF-16 units long. It is dropped as a
    // whole, since half a pair is not a valid character.
    QTest::newRow("a pair of surrogates stays whole") << "一二三四五六a\U0001F600" << "一二三四五六a...";
    QTest::newRow("empty") << "" << "";
}

void tst_AddGroupDlg::cardName()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(CGroupinfo::shortName(name), shown);
    BusinessGroupInfo info;
    info.grpName = name;
    CGroupinfo card(nullptr, info);
    // The card has to follow the same rule as shortName() and still keep the full name in its tool
    // tip.
    QCOMPARE(card.nameLabel()->text(), shown);
    QCOMPARE(shownToolTip(card.nameLabel()->toolTip()), name);
}

void tst_AddGroupDlg::cardLogoAndButtons()
{
    const QString stored = CFriendsImpl::instance()->getImgName(TRV_IMG_UNION, QStringLiteral("81"), QString());
    // QImage::save() does not create folders, so the one for the logos is made first.
    QVERIFY(QDir().mkpath(QFileInfo(stored).path()));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Naming the format keeps the save from depending on the suffix of the file name.
    QVERIFY(picture.save(stored, "PNG"));
    // Group 82 has a file that is no picture, group 83 has no file at all. Both must fall back to
    // the default logo.
    const QString broken = CFriendsImpl::instance()->getImgName(TRV_IMG_UNION, QStringLiteral("82"), QString());
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closed before a card looks for it, so the text is in the file and not still in the buffer.
    file.close();

    const QList<QPair<int, QString>> cases{{81, stored},
                                           {82, QString::fromLatin1(CGroupinfo::kDefaultLogo)},
                                           {83, QString::fromLatin1(CGroupinfo::kDefaultLogo)}};
    for (const auto &c : cases) {
        BusinessGroupInfo info;
        info.id = c.first;
        info.grpName = QStringLiteral("群");
        CGroupinfo card(nullptr, info);
        // The signal carries three arguments: whether the user wants to apply, the group, and the
        // path of its logo.
        QSignalSpy spy(&card, &CGroupinfo::groupdetails);
        card.detailsButton()->click();
        card.applyButton()->click();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        for (const QList<QVariant> &emitted : spy) {
            QCOMPARE(emitted.at(1).value<BusinessGroupInfo>().id, c.first);
            QCOMPARE(emitted.at(2).toString(), c.second);
        }
    }
}

void tst_AddGroupDlg::yellowPageFillsAndKeeps()
{
    // Type 3 is what makes labelsaltproducts say 是; group 93 further down has type 0 and gets 否.
    QJsonObject info = group(90, QStringLiteral("调货群"), 3);
    info.insert(QStringLiteral("telephone"), QStringLiteral("400-1"));
    info.insert(QStringLiteral("organName"), QStringLiteral("秘书长企业"));
    info.insert(QStringLiteral("introduction"), QStringLiteral("<p>简介</p>"));
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(info)));
    GroupYellowPage page;
    QSignalSpy finished(&page, &GroupYellowPage::sgInitFinish);
    QCOMPARE(page.getGroupInfo().id, 0);
    page.getGroupYellowPage(90);
    settle();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labelsaltproducts"))->text(), QStringLiteral("是"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labeltelnum"))->text(), QStringLiteral("400-1"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labelunit"))->text(), QStringLiteral("秘书长企业"));
    QCOMPARE(page.introductionView()->toPlainText(), QStringLiteral("简介"));

    // A failure says so below what was shown, which stays; not "not found".
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    // The failed read of 91 leaves group 90 in the labels and in getGroupInfo(), and sgInitFinish
    // is not emitted again.
    page.getGroupYellowPage(91);
    settle();
    QCOMPARE(m_boxes->texts, QStringList());
    QVERIFY(page.readFailedLine()->isVisibleTo(&page));
    QCOMPARE(page.readFailedLine()->text(), QStringLiteral("生意群黄页加载失败：失败"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(page.getGroupInfo().id, 90);
    // A read that worked and named no group is "not found".
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(QJsonObject())));
    // The retry repeats the request that failed, for 91, and not the one for group 90 that is
    // still shown.
    page.readFailedLine()->retryButton()->click();
    settle();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDetail).last().value("grpId").toInt(), 91);
    QCOMPARE(m_boxes->texts, QStringList({"未找到生意群黄页"}));
    QVERIFY(!page.readFailedLine()->isVisibleTo(&page));
    QCOMPARE(page.getGroupInfo().id, 90);

    // The late answer for a group asked for earlier is dropped.
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Hang, detail(group(92, QStringLiteral("旧群"), 0)), 1));
    page.getGroupYellowPage(92);
    // The fourth read after 90, 91 and the retry of 91. It must have reached the fake before the
    // route changes, or 92 would get the reply meant for 93.
    QTRY_COMPARE(m_fake.requests(kDetail).size(), 4);
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(group(93, QStringLiteral("新群"), 0))));
    page.getGroupYellowPage(93);
    settle();
    QCOMPARE(page.getGroupInfo().id, 93);
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labelgroupname"))->text(), QStringLiteral("新群"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labelsaltproducts"))->text(), QStringLiteral("否"));
    // Only 90 and 93 filled the page; the failure, the empty read and the dropped answer emitted
    // nothing.
    QCOMPARE(finished.count(), 2);
}

// Supplies main(), so these tests build as a program of their own. The test class is declared in a
// .cpp, which is why its moc file is included below it.
QTEST_MAIN(tst_AddGroupDlg)
#include "tst_AddGroupDlg.moc"
