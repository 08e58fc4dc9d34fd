/*
 * Runs the write actions of the organisation windows (friend request, removing, moving, joining a
 * group, pinning) against a fake back end that refuses, drops the connection or holds its answer.
 * writeActions takes its rows from a table and checks the boxes shown, what the client kept and
 * the number of requests. The two tests after it cover coded refusals shown in the real group
 * chooser and a refused pin. Replies are set before the click that asks for them, and init() gives
 * each row fresh default routes.
 */
#include "business/api/ApiService.h"
#include "business/contacts/FriendTypePage.h"
#include "business/organisations/AddGroupDlg.h"
#include "business/organisations/CGroupinfo.h"
#include "business/organisations/COrganizationPage.h"
#include "business/shell/KXClientMainWindowParts.h"
#include "platform/core/ApiResponseHeader.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXChooserDriver.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace KXContactsTestRig;

namespace {

// The paths are keys for setRoute, and those of the write actions also for reading the request
// log, so both sides have to use the same constant.
const QString kOrgan = QStringLiteral("/trv2/oum202");
const QString kRequest = QStringLiteral("/trv2/ofm004");
const QString kStick = QStringLiteral("/trv2/ofm028");
const QString kRemove = QStringLiteral("/trv2/ofm010");
const QString kMove = QStringLiteral("/trv2/ogs011");
const QString kGroups = QStringLiteral("/trv2/ogs008");
const QString kSearch = QStringLiteral("/trv2/gis007");
const QString kDetail = QStringLiteral("/trv2/gis001");
const QString kLatest = QStringLiteral("/trv2/grpagree006");
const QString kApply = QStringLiteral("/trv2/gis008");

QString ok(const QJsonValue &result = QJsonObject())
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// The organisation is already a friend, also for the rows that click pushButtonAdd. That works
// because click() acts on a hidden button too and is ignored just for a disabled one.
QString organReply()
{
    const QJsonObject organ{{"id", 501}, {"organName", QStringLiteral("顺达汽配")}, {"isCertified", 2}};
    return ok(QJsonObject{{"organ", organ}, {"isOrganFriends", 1}, {"friendsLabel", QJsonArray()}});
}

// The group chooser as the real one behaves: it stays after its choice, for
// the hints of the request's reply, until the page lets it go.
class KeptChooser : public KXRecordingWindows
{
public:
    int letGo = 0;
    // Calls followUp at once with chosenGroup and returns true for a choice made. The callback
    // handed over is the page's way to end the chooser; here it just counts in letGo, so a chooser
    // that is never released, or released twice, shows up.
    bool chooseFriendGroupThen(QWidget *, const PendingFollowUp &followUp) override
    {
        followUp(chosenGroup, [this] { ++letGo; });
        return true;
    }
};

} // namespace

// The write actions of the organisation windows, for each way the answer
// can go wrong: what the client keeps, what the user is told (once), and
// that the server was asked once.
class tst_OrganisationWriteActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writeActions_data();
    void writeActions();
    void hintRefusalsToldOnceThroughTheChooser_data();
    void hintRefusalsToldOnceThroughTheChooser();
    void pinRefusedIsToldAfterTheRequestWentOut();

private:
    // Declared before m_fake and therefore destroyed after it, so the directory is still there
    // while the fake goes down.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_OrganisationWriteActions::initTestCase()
{
    // Signal spies and queued connections can only carry a header whose type is registered.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    start(m_dir, m_fake);
    // Logged in as a main account once for the whole run; init() does not repeat it, so a test
    // that changed the login would have to put it back.
    setLogin(QStringLiteral("4"), 1, QString());
    // One attempt: a lost connection is not asked again.
    ApiServiceBase::DefaultAttempts = 1;
}

// The rows replace routes with refusals or held answers, so the defaults are set anew each time.
// reset() comes last and must leave these routes standing, while the request counts of 1 rely on a
// log that starts empty.
void tst_OrganisationWriteActions::init()
{
    QVERIFY(m_fake.setRoute(kOrgan, KXJsonApiFake::Json, organReply()));
    // A single group, so the search yields a single card; its id 50 is the one the detail reply
    // below describes.
    QVERIFY(m_fake.setRoute(kSearch, KXJsonApiFake::Json,
                            ok(QJsonObject{{"grpInfos", QJsonArray{QJsonObject{
                                                                {"id", 50}, {"grpName", QStringLiteral("群50")}, {"type", 2}}}}})));
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json, ok(QJsonObject{{"grpAgreements", QJsonArray()}})));
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json,
                            ok(QJsonObject{{"grpInfo", QJsonObject{{"id", 50}, {"grpName", QStringLiteral("群50")}}}})));
    QVERIFY(m_fake.reset());
}

// Runs after a failed row too. Replies and background work still under way are finished here, so
// they cannot reach the next row's windows or its log.
void tst_OrganisationWriteActions::cleanup()
{
    settle();
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

void tst_OrganisationWriteActions::writeActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer"); // refused, none, closed, twice
    QTest::addColumn<QStringList>("told");
    // What the client kept: the own groups reloaded after a join, the chooser
    // let go after a friend request, the group list reloaded by the page.
    QTest::addColumn<int>("kept");

    // writeActions() spells the same text out again for its refused route; the two have to be
    // changed together.
    const QString refusal = QStringLiteral("对方拒绝了此操作");
    struct Action
    {
        const char *name;
        QString path;
        QString success;        // the box of a yes
        QList<int> kept;        // refused, no answer, closed, second click
    };
    // The four numbers follow the order refused, no answer, closed, second click. Removing has {0,
    // 0, 0, 1}: only a yes that reaches a living page emits the update, while a page closed before
    // the answer gives 0.
    const QList<Action> actions{
            {"friend request", kRequest, "您的好友申请已发送，请等待对方回应", {1, 1, 1, 1}},
            {"remove friend", kRemove, "已删除该机构好友", {0, 0, 0, 1}},
            // The group list is reloaded whatever the answer says.
            {"move to group", kMove, QString(), {1, 1, 0, 1}},
            // The own groups learn of a yes also after the dialog was deleted.
            {"join group", kApply, "申请加生意群成功", {0, 0, 1, 1}},
    };
    for (const Action &action : actions) {
        // Moving has no success text, so its list is empty and a move that worked must bring up no
        // box beyond the question.
        const QStringList yes = action.success.isEmpty() ? QStringList() : QStringList{action.success};
        KXApiTestTools::addWriteActionRows(action.name, action.path, refusal, {}, yes, action.kept);
    }
}

// Opens the window that owns the action, clicks its button once, plays the row's answer and then
// compares three things: the boxes, the kept count and the number of requests.
void tst_OrganisationWriteActions::writeActions()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QFETCH(QStringList, told);
    QFETCH(int, kept);

    // Declared before window and so destroyed after it: the callback given to the page points into
    // this object and may still be called after the page has been closed.
    KeptChooser windows;
    windows.chosenGroup = 5;
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    COrganizationPage::installDialogs({[](QWidget *, int, const COrganizationPage::Dialogs::FollowUp &followUp) {
                                           followUp(33, [] {});
                                           return true;
                                       },
                                       {}});
    // Removing and moving ask before they send. The box helper records these questions as well, so
    // they come first in the expected texts.
    const QStringList questions = action == QLatin1String("remove friend")
            ? QStringList{QStringLiteral("确定删除该好友, 且以后不再接收该好友的消息。")}
            : action == QLatin1String("move to group")
            ? QStringList{QStringLiteral("移动分组将会清空该好友的所有标签，是否继续？")}
            : QStringList();

    // The window that asks, and what the client keeps of a yes.
    std::unique_ptr<QWidget> window;
    QPushButton *button = nullptr;
    int groupReloads = 0;
    std::unique_ptr<QSignalSpy> updates;
    if (action == QLatin1String("join group")) {
        auto dialog = std::make_unique<AddGroupDlg>();
        // Stands for the reload of the own groups. It refers to a local counter, so the callback
        // stays usable when the dialog has been deleted before the answer.
        dialog->setOnApplied([&groupReloads] { ++groupReloads; });
        dialog->show();
        dialog->ui.lineEditName->setText(QStringLiteral("群"));
        dialog->ui.pushButtonSearch->click();
        settle();
        const QList<CGroupinfo *> cards = dialog->ui.AllianceWidget->findChildren<CGroupinfo *>();
        // Also guards the first() below, which needs a list that is not empty.
        QCOMPARE(cards.size(), 1);
        cards.first()->applyButton()->click();
        settle();
        button = dialog->ui.pushButtonapplygroup;
        // Moving the unique_ptr hands over ownership but leaves the dialog where it is, so button
        // stays valid.
        window = std::move(dialog);
    } else {
        auto page = std::make_unique<COrganizationPage>();
        // Attached before the load, so the rows that expect 0 also show that loading emits no
        // update.
        updates = std::make_unique<QSignalSpy>(page.get(), &COrganizationPage::sgUpdateGroupMember);
        page->show();
        page->loadOrganInfo(31, 501);
        settle();
        button = action == QLatin1String("friend request") ? page->form().pushButtonAdd
                : action == QLatin1String("remove friend") ? page->form().pushButtonDel
                                                           : page->form().pushButtonMove;
        window = std::move(page);
    }
    // Reads the counter that fits the action at the moment of the call. After a close the spy is
    // gone, which gives 0 for removing and moving.
    const auto keptNow = [&] {
        if (action == QLatin1String("join group"))
            return groupReloads;
        if (action == QLatin1String("friend request"))
            return windows.letGo;
        return updates ? updates->count() : 0;
    };

    // The friend request needs isDialog 0 in its yes; with 1 the page would go on to ask about
    // pinning.
    const QString yes = ok(action == QLatin1String("friend request") ? QJsonObject{{"isDialog", 0}} : QJsonObject());
    // For "closed" and "twice" the answer is held back, so the test can act while the request is
    // still under way; it goes out with release() below.
    if (answer == QLatin1String("refused"))
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, refused(QStringLiteral("对方拒绝了此操作"))));
    else if (answer == QLatin1String("none"))
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Close));
    else
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, yes, 30));
    // Turns null when the window is deleted, so the check of the button at the end is skipped for
    // "closed" and no dangling pointer is read.
    const QPointer<QPushButton> guarded(button);
    button->click();
    // The request must have arrived before the window is closed or clicked again, otherwise the
    // row would not test an action under way.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    if (answer == QLatin1String("twice")) {
        QVERIFY(KXTestEnv::loopTurns());
        // The button has to be disabled while the request runs: that is what makes the second
        // click do nothing and keeps the count at 1.
        QVERIFY(!button->isEnabled());
        button->click();
    } else if (answer == QLatin1String("closed")) {
        window.reset(); // as the opener's KXModalDialog does
        updates.reset();
    }
    if (answer == QLatin1String("closed") || answer == QLatin1String("twice"))
        QVERIFY(m_fake.release(path));
    settle();

    // Questions first, then the outcome, each once. A refused removal, for example, gives the
    // question and then the refusal.
    QTRY_COMPARE(boxes.texts, questions + told);
    QCOMPARE(keptNow(), kept);
    if (guarded)
        QVERIFY(guarded->isEnabled());
    QCOMPARE(m_fake.requests(path).size(), 1);
    COrganizationPage::installDialogs({});
}

void tst_OrganisationWriteActions::hintRefusalsToldOnceThroughTheChooser_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("process"); // the chooser's process button; empty: hidden
    // Two actions with three codes each give six rows. Codes 100 and 102 come with a process
    // button, 105 without one.
    for (const char *action : {"friend request", "move to group"}) {
        QTest::addRow("%s, OMB-100", action) << action << "OMB-100" << QStringLiteral("去认证");
        QTest::addRow("%s, OMB-102", action) << action << "OMB-102" << QStringLiteral("去处理");
        QTest::addRow("%s, OMB-105", action) << action << "OMB-105" << QString();
    }
}

// A refusal coded "OMB-…" is told once, with the server's message, whatever
// the code; the real group chooser the user answered, kept hidden until the
// answer, shows it as its hint.
void tst_OrganisationWriteActions::hintRefusalsToldOnceThroughTheChooser()
{
    QFETCH(QString, action);
    QFETCH(QString, code);
    QFETCH(QString, process);
    KXClientMainWindowParts::installWindows();
    // A scope guard because a failing check returns early, and the installed windows and dialogs
    // are static and would carry over into the next test.
    const auto restore = qScopeGuard([] {
        IContactsWindows::install(nullptr);
        COrganizationPage::installDialogs({});
    });
    // The chooser loads its groups from here. Group 33 must be among them for the driver to pick
    // it; 31 is the group the page is opened with.
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            paged(groupsResult({group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                                group(33, QStringLiteral("同行"), QStringLiteral("TH"))}),
                                  2)));
    const bool request = action == QLatin1String("friend request");
    const QString path = request ? kRequest : kMove;
    const QString message = QStringLiteral("服务器提示") + code;
    // The two-argument arg() fills both places in one pass, so a % inside the message could not be
    // taken for a placeholder.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"%1","retMsg":"%2","errMsg":""})").arg(code, message)));
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    KXChooserDriver chooser(33);
    COrganizationPage page;
    page.show();
    page.loadOrganInfo(31, 501);
    settle();

    QPushButton *button = request ? page.form().pushButtonAdd : page.form().pushButtonMove;
    button->click();
    // Checked right after the click without waiting: the chooser is opened and answered inside
    // click().
    QCOMPARE(chooser.answered, 1);
    const QStringList told = request ? QStringList{message}
                                     : QStringList{QStringLiteral("移动分组将会清空该好友的所有标签，是否继续？"), message};
    QTRY_COMPARE(boxes.texts, told);
    // The chooser stays a child of the page until the reply has been handled, then must be gone.
    // After another settle() the boxes are compared again, to catch a second telling that comes
    // late.
    QTRY_VERIFY(page.findChildren<FriendTypePage *>().isEmpty());
    settle();
    QCOMPARE(boxes.texts, told);
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, path);
    QCOMPARE(sent.size(), 1);
    // The same choice, 33, travels under a different name in each action: tradeRelation for a
    // request, newGroupID for a move.
    QCOMPARE(sent.first().value(request ? "tradeRelation" : "newGroupID").toInt(), 33);
    // The chooser itself has been deleted by now, so its hint is read from what the driver noted
    // down.
    QVERIFY(chooser.lastHint.shown);
    QCOMPARE(chooser.lastHint.text, message);
    QCOMPARE(chooser.lastHint.processShown, !process.isEmpty());
    if (!process.isEmpty())
        QCOMPARE(chooser.lastHint.process, process);
    QVERIFY(button->isEnabled());
}

// The pin of a service station that the user agreed to follows the sent
// request; its refusal is told after the request's own box.
void tst_OrganisationWriteActions::pinRefusedIsToldAfterTheRequestWentOut()
{
    KeptChooser windows;
    // Any choice will do here; without one the chooser would count as cancelled and no request
    // would go out.
    windows.chosenGroup = 5;
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonYes"));
    COrganizationPage page;
    page.show();
    page.loadOrganInfo(0, 501);
    settle();
    // isDialog 1 makes the page ask about pinning, and the prompt answered with yes sends the
    // second request, which the next route refuses.
    QVERIFY(m_fake.setRoute(kRequest, KXJsonApiFake::Json, ok(QJsonObject{{"isDialog", 1}})));
    QVERIFY(m_fake.setRoute(kStick, KXJsonApiFake::Json, refused(QStringLiteral("置顶失败"))));
    page.form().pushButtonAdd->click();
    QTRY_COMPARE(boxes.dialogs, QStringList({"CPromptDialog"}));
    // The pin's answer may come while the request's box is still up.
    QTRY_COMPARE(boxes.texts.size(), 2);
    // The two texts can come in either order, so both lists are sorted before they are compared.
    QStringList told = boxes.texts;
    told.sort();
    QStringList expected{QStringLiteral("您的好友申请已发送，请等待对方回应"), QStringLiteral("置顶失败")};
    expected.sort();
    QCOMPARE(told, expected);
    // A refused pin is not sent again.
    QCOMPARE(m_fake.requests(kStick).size(), 1);
}

// Defines main(), so this file builds into a test program separate from the page actions, which
// have a main() of their own.
QTEST_MAIN(tst_OrganisationWriteActions)
#include "tst_OrganisationWriteActions.moc"
