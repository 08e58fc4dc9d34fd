/*
 * Checks the widgets used to find and sort friends: the row for a found organisation, the factory
 * that makes such rows and pages, and the dialog that chooses a friend group. The row tests set a
 * status and read the label, the button and the click reported. The chooser tests give the fake
 * server a reply for the groups, open the dialog and follow its buttons, its OK state and its
 * messages. Replies the dialog must react to beyond its own load are emitted directly on the
 * shared ApiService. There is no reset between tests, so each chooser test sets the groups route
 * itself.
 */
#include "business/api/ApiService.h"
#include "business/contacts/CAddFriendItemWidget.h"
#include "business/contacts/CTagManagePage.h"
#include "business/contacts/FriendTypePage.h"
#include "business/contacts/KXContactsWindows.h"
#include "business/widgets/StrictButton.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Lets a list of groups travel through a test data column, which stores its values as QVariant. It
// has to stand outside the unnamed namespace and ahead of its first use.
Q_DECLARE_METATYPE(OrganGroups)

namespace {

const QString kGroups = QStringLiteral("/trv2/ogs008");
constexpr int kOwnOrgan = 100; // the rig's logged-in organisation

// Only the exact code "200" counts as success, so a header with an OMB- code is a failed one.
ApiResponseHeader header(const QString &code, const QString &message)
{
    ApiResponseHeader h;
    h.setReturnCode(code);
    h.setReturnMsg(message);
    h.setSuccess(code == QLatin1String("200"));
    return h;
}

// Each click a row reports, as (type, organisation id).
using Clicks = QList<QPair<int, int>>;

// The list is captured by reference and must exist for as long as the row can emit. The row is
// also the context object, so the connection ends with it.
void recordClicks(CAddFriendItemWidget &row, Clicks &clicks)
{
    QObject::connect(&row, &CAddFriendItemWidget::sgItemOperator, &row,
                     [&clicks](CAddFriendItemType type, int id) { clicks.append({int(type), id}); });
}

// A page without a button group and a page with nothing checked both give an empty list, so
// callers test the group separately. Returning a list instead of one id would also reveal two
// checked buttons.
QList<int> checkedIds(const FriendTypePage &page)
{
    QList<int> ids;
    if (page.buttonGroup())
        for (QAbstractButton *button : page.buttonGroup()->buttons())
            if (button->isChecked())
                ids << page.buttonGroup()->id(button);
    return ids;
}

} // namespace

class tst_FriendChoosers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rowFollowsStatus_data();
    void rowFollowsStatus();
    void rowStateChangesAndOwnOrganisation();
    void rowNameTypeAndBadge();
    void contactsWindowsMakeRowsAndTagPage();
    void chooserPreselectsCounterpart_data();
    void chooserPreselectsCounterpart();
    void chooserClickEnablesOk();
    void chooserSaysGroupsFailed_data();
    void chooserSaysGroupsFailed();
    void chooserShowsServerHints();
    void chooserStaysForTheFollowUpsReply();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_FriendChoosers::initTestCase()
{
    KXContactsTestRig::start(m_dir, m_fake);
    KXContactsTestRig::setLogin(QStringLiteral("4"), 1, QString());
}

void tst_FriendChoosers::rowFollowsStatus_data()
{
    // Each status gives either a state text or a button, never both. Statuses 4, 5, 7 and -1 act
    // like 1 and offer 添加, and only 6 offers 沟通. An emitted value of -1 is a placeholder for rows
    // without a button.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("state"); // empty: no state text
    QTest::addColumn<QString>("action"); // empty: no button
    QTest::addColumn<int>("emitted");    // the type a click reports

    QTest::newRow("sent") << 0 << "已发送" << "" << -1;
    QTest::newRow("can add") << 1 << "" << "添加" << 0;
    QTest::newRow("friends") << 2 << "已是生意群好友" << "" << -1;
    QTest::newRow("other trade") << 3 << "行业不同" << "" << -1;
    QTest::newRow("4 adds") << 4 << "" << "添加" << 0;
    QTest::newRow("5 adds") << 5 << "" << "添加" << 0;
    QTest::newRow("communicate") << 6 << "" << "沟通" << 1;
    QTest::newRow("7 adds") << 7 << "" << "添加" << 0;
    QTest::newRow("-1 adds") << -1 << "" << "添加" << 0;
}

void tst_FriendChoosers::rowFollowsStatus()
{
    QFETCH(int, status);
    QFETCH(QString, state);
    QFETCH(QString, action);
    QFETCH(int, emitted);

    CAddFriendItemWidget row(501, QStringLiteral("顺达汽配"), 0, false, QStringLiteral("顺达(138****0000)"), status);
    Clicks clicks;
    recordClicks(row, clicks);
    // isHidden() is used because the row itself is never shown: isVisible() would be false for
    // every child and would prove nothing.
    QCOMPARE(row.form().labelSelf->isHidden(), state.isEmpty());
    if (!state.isEmpty())
        QCOMPARE(row.form().labelSelf->text(), state);
    QCOMPARE(row.form().pushButton->isHidden(), action.isEmpty());
    if (action.isEmpty())
        return;
    QCOMPARE(row.form().pushButton->text(), action);
    row.form().pushButton->click();
    // Compares the whole list, so the click must be reported exactly once, with the row's own id
    // 501.
    QCOMPARE(clicks, (Clicks{{emitted, 501}}));
}

void tst_FriendChoosers::rowStateChangesAndOwnOrganisation()
{
    CAddFriendItemWidget row(501, QStringLiteral("顺达汽配"), 0, false, QString(), 1);
    Clicks clicks;
    recordClicks(row, clicks);
    // The row starts with status 1 and its button. Status 0 has to take the button away and show
    // the state text in its place.
    row.setOperatorType(0);
    QVERIFY(row.form().pushButton->isHidden());
    QCOMPARE(row.form().labelSelf->text(), QStringLiteral("已发送"));
    // From 0 to 6 the button comes back with another meaning. The click must report the
    // communicate type, not the add type the row was built with.
    row.setOperatorType(6);
    QVERIFY(row.form().labelSelf->isHidden());
    row.form().pushButton->click();
    QCOMPARE(clicks, (Clicks{{int(AddFriendItemCommunicate), 501}}));

    // The own organisation offers nothing, whatever the status says now or later.
    for (int status : {1, 6}) {
        CAddFriendItemWidget own(kOwnOrgan, QStringLiteral("本公司"), 0, false, QString(), status);
        QCOMPARE(own.form().labelSelf->text(), QStringLiteral("自己"));
        QVERIFY(!own.form().labelSelf->isHidden());
        QVERIFY(own.form().pushButton->isHidden());
        // For another organisation this status would bring up 沟通. The own one must keep its label
        // and stay without a button.
        own.setOperatorType(6);
        QCOMPARE(own.form().labelSelf->text(), QStringLiteral("自己"));
        QVERIFY(own.form().pushButton->isHidden());
    }
}

void tst_FriendChoosers::rowNameTypeAndBadge()
{
    // The expected width is measured with the same 14 pixel font the label is expected to use, so
    // the check holds whatever font the machine has.
    QFont font;
    font.setPixelSize(14);
    const QString shortName = QStringLiteral("顺达");
    CAddFriendItemWidget small(501, shortName, 0, true, QString(), 1);
    // A name that fits gets its text width plus 8 pixels and is shown in full.
    QCOMPARE(small.form().labelName->width(), QFontMetrics(font).horizontalAdvance(shortName) + 8);
    QCOMPARE(small.form().labelName->text(), shortName);
    QCOMPARE(small.form().labelType->text(), QStringLiteral("企业"));
    QVERIFY(!small.form().pushButtonSelection->isHidden());
    QVERIFY(small.form().pushButtonSelection->infoWindow());

    const QString longName = QStringLiteral("湖北省武汉市洪山区顺达汽车配件贸易有限责任公司第一分公司");
    // Makes sure the name really is too long with this machine's font. If it fitted into 200
    // pixels, the checks below would say nothing about shortening.
    QVERIFY(QFontMetrics(font).horizontalAdvance(longName) + 8 > 200);
    // Covers the other cases in one row: the width stops at 200, type 2 reads 个人 like type 1
    // below, and organisation id 0 leaves the badge without an info window.
    CAddFriendItemWidget wide(0, longName, 2, true, QString(), 1);
    QCOMPARE(wide.form().labelName->width(), 200);
    QVERIFY(wide.form().labelName->text() != longName);
    // The shortened label must still give the full name in its tooltip. The text is compared as
    // shown, not as the raw tooltip string.
    QCOMPARE(shownToolTip(wide.form().labelName->toolTip()), longName);
    QCOMPARE(wide.form().labelType->text(), QStringLiteral("个人"));
    // Shown, but with no organisation to tell about.
    QVERIFY(!wide.form().pushButtonSelection->isHidden());
    QVERIFY(!wide.form().pushButtonSelection->infoWindow());

    CAddFriendItemWidget plain(502, shortName, 1, false, QString(), 1);
    QVERIFY(plain.form().pushButtonSelection->isHidden());
    QCOMPARE(plain.form().labelType->text(), QStringLiteral("个人"));
}

void tst_FriendChoosers::contactsWindowsMakeRowsAndTagPage()
{
    // The object is built around the current contacts windows. The tests call it directly, so they
    // exercise this implementation and not what is installed.
    KXContactsWindows windows(IContactsWindows::current());
    QList<QPair<int, int>> clicks;
    QWidget *made = windows.createFoundOrganRow(501, QStringLiteral("顺达"), 0, false, QString(), 1,
                                                [&clicks](QWidget *, int type, int id) { clicks.append({type, id}); });
    // No parent is passed, so the test owns the row and deletes it through this pointer.
    std::unique_ptr<QWidget> row(made);
    auto *found = qobject_cast<CAddFriendItemWidget *>(made);
    QVERIFY(found);
    found->form().pushButton->click();
    // The state is changed through the factory's own interface, using only the QWidget pointer.
    // The two clicks then report 0 for adding and 1 for communicating.
    windows.setFoundOrganRowState(made, 6);
    found->form().pushButton->click();
    QCOMPARE(clicks, (QList<QPair<int, int>>{{0, 501}, {1, 501}}));

    std::unique_ptr<QWidget> tags(windows.createPage(IContactsWindows::Page::Tags));
    QVERIFY(qobject_cast<CTagManagePage *>(tags.get()));
}

void tst_FriendChoosers::chooserPreselectsCounterpart_data()
{
    using namespace KXContactsTestRig;
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("given");
    QTest::addColumn<QList<OrganGroups>>("groups");
    QTest::addColumn<int>("chosen"); // 0: nothing preselected

    // The codes KH and GYS mark the two groups that are each other's counterpart: with mode 1,
    // given 31 expects 32 and given 32 expects 31. Group 33 has neither code and stays as it is.
    const QList<OrganGroups> usual {group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                    group(32, QStringLiteral("供应商"), QStringLiteral("GYS")),
                                    group(33, QStringLiteral("同行"), QStringLiteral("TH"))};
    QTest::newRow("new friend") << 0 << 0 << usual << 0;
    QTest::newRow("customer moves to suppliers") << 1 << 31 << usual << 32;
    QTest::newRow("supplier moves to customers") << 1 << 32 << usual << 31;
    QTest::newRow("other group stays") << 1 << 33 << usual << 33;
    // Id 99 is not in the list, so the choice falls to the group whose code is empty, 34. The +
    // builds a new list and leaves usual unchanged for the next row.
    QTest::newRow("unknown id finds the uncoded group")
            << 1 << 99 << (usual + QList<OrganGroups>{group(34, QStringLiteral("未分组"), QString())}) << 34;
    QTest::newRow("no groups") << 0 << 0 << QList<OrganGroups>() << 0;
}

void tst_FriendChoosers::chooserPreselectsCounterpart()
{
    QFETCH(int, mode);
    QFETCH(int, given);
    QFETCH(QList<OrganGroups>, groups);
    QFETCH(int, chosen);

    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            KXContactsTestRig::paged(KXContactsTestRig::groupsResult(groups), groups.size())));
    FriendTypePage page(mode, given, nullptr);
    // Checked before the event loop runs again, so no reply can have arrived yet. OK must be off
    // from the start and not only after the groups are in.
    QVERIFY(!page.form().pushButtonOk->isEnabled());
    KXContactsTestRig::settle();

    // An empty but successful reply still creates the button group, with 0 buttons. This tells "no
    // groups" apart from a failed load, where buttonGroup() is null.
    QCOMPARE(page.buttonGroup()->buttons().size(), groups.size());
    QCOMPARE(checkedIds(page), chosen ? QList<int>{chosen} : QList<int>());
    // OK follows the preselection: it is enabled exactly when a group is already chosen. A chosen
    // value of 0 stands for none, also in currentGroupId().
    QCOMPARE(page.form().pushButtonOk->isEnabled(), chosen != 0);
    QCOMPARE(page.currentGroupId(), chosen);
    QVERIFY(page.form().labelLoadError->isHidden());
    QCOMPARE(page.form().labelQuestion->text(),
             mode == 0 ? QStringLiteral("该好友是我的：") : QStringLiteral("移动好友至："));
}

void tst_FriendChoosers::chooserClickEnablesOk()
{
    using namespace KXContactsTestRig;
    const QList<OrganGroups> groups {group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                     group(32, QStringLiteral("供应商"), QStringLiteral("GYS"))};
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json, paged(groupsResult(groups), 2)));
    FriendTypePage page(0, 0, nullptr);
    settle();
    // Mode 0 preselects nothing, so this click makes the first choice. The buttons are registered
    // under their group ids, so 32 is an id and not a position.
    page.buttonGroup()->button(32)->click();
    QVERIFY(page.form().pushButtonOk->isEnabled());
    QCOMPARE(page.currentGroupId(), 32);
    page.form().pushButtonOk->click();
    QCOMPARE(page.result(), int(QDialog::Accepted));
}

void tst_FriendChoosers::chooserSaysGroupsFailed_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("said");
    // A reset connection and a time-out bring no message from the server, so both read the same. A
    // refusal does bring one, and the dialog puts it after the colon.
    const QString noAnswer = QStringLiteral("好友分组加载失败，请稍后重试");
    QTest::newRow("refused") << KXJsonApiFake::Json << KXContactsTestRig::refused(QStringLiteral("无权查看分组"))
                             << QStringLiteral("好友分组加载失败：无权查看分组");
    QTest::newRow("connection reset") << KXJsonApiFake::Refuse << QString() << noAnswer;
    QTest::newRow("no answer (time-out)") << KXJsonApiFake::Hold << QString() << noAnswer;
}

// Groups that could not be loaded leave nothing to choose: the dialog says
// so, and OK stays off.
void tst_FriendChoosers::chooserSaysGroupsFailed()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(QString, said);
    const int timeout = ApiServiceBase::DefaultTimeout;
    const int attempts = ApiServiceBase::DefaultAttempts;
    // Only this test needs a short limit and a single attempt, so that the held row fails quickly.
    // Both values are shared by the whole process and must be restored.
    ApiServiceBase::DefaultTimeout = 1;
    ApiServiceBase::DefaultAttempts = 1;
    // Declared before the page, so it runs after the page is destroyed: a reply still held is let
    // go only when no dialog is left to receive it. The result of release() is ignored because
    // only the time-out row holds anything.
    const auto restore = qScopeGuard([this, timeout, attempts] {
        ApiServiceBase::DefaultTimeout = timeout;
        ApiServiceBase::DefaultAttempts = attempts;
        m_fake.release(kGroups);
    });
    QVERIFY(m_fake.setRoute(kGroups, behaviour, reply, 60));
    KXBoxAnswerer boxes;
    QObject listener;
    QList<bool> toldByTheDialog;
    // ApiService outlives this test, so the connection is tied to the local listener. It ends with
    // the function and can't write into a list that is gone.
    connect(ApiService::instance(), &ApiService::setReturnMessage, &listener,
            [&toldByTheDialog](const ApiResponseHeader &header) { toldByTheDialog << header.isToldByAction(); });
    FriendTypePage page(0, 0, nullptr);
    page.show();
    // Nothing may be reported while the load is still running, as the time-out row would otherwise
    // show an error too early.
    QVERIFY(page.form().labelLoadError->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!page.form().labelLoadError->isHidden(), 20000);
    QVERIFY(page.form().labelLoadError->isVisible());
    QCOMPARE(page.form().labelLoadError->text(), said);
    // No group object exists after a failed load, so code using the page has to check
    // buttonGroup() for null before reading it.
    QVERIFY(!page.buttonGroup());
    QVERIFY(!page.form().pushButtonOk->isEnabled());
    // The dialog is the one place that says it: no box of its own, and the
    // application's report leaves a reply the dialog tells alone.
    QVERIFY(boxes.texts.isEmpty());
    // Every header announced during the load must be marked as told by the dialog. One without the
    // mark would let the general report tell the same failure again.
    QVERIFY(!toldByTheDialog.contains(false));
}

void tst_FriendChoosers::chooserShowsServerHints()
{
    // The groups are refused on purpose: the dialog must show hints from later replies even when
    // it has nothing to choose from.
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json, KXContactsTestRig::refused(QStringLiteral("拒绝"))));
    KXBoxAnswerer boxes;
    FriendTypePage page(0, 0, nullptr);
    KXContactsTestRig::settle();
    QVERIFY(!page.buttonGroup());
    QVERIFY(!page.form().pushButtonOk->isEnabled());

    // The boxes value is a running total over all steps, not the number a single step adds.
    struct Step
    {
        QString code;
        QString hint; // empty: row still hidden
        QString process;
        bool processShown;
        int boxes;
    };
    // The order matters, because the hint row doesn't hide again: the steps that expect it hidden
    // come first. The prefix is matched with its case, so omb-100 is ignored. OMB-102 offers a
    // process button, the bare OMB- is unknown and opens a box, and OMB-100 shows its hint without
    // a visible button or another box.
    const QList<Step> steps {
        {QStringLiteral("200"), QString(), QString(), true, 0},
        {QStringLiteral("omb-100"), QString(), QString(), true, 0},
        {QStringLiteral("OMB-102"), QStringLiteral("请先处理"), QStringLiteral("去处理"), true, 0},
        {QStringLiteral("OMB-"), QStringLiteral("未知"), QStringLiteral("去处理"), false, 1},
        {QStringLiteral("OMB-100"), QStringLiteral("请先认证"), QStringLiteral("去认证"), false, 1},
    };
    for (const Step &step : steps) {
        // Steps without a hint still send a text, "x". The row must stay hidden because of the
        // code and not because the message is empty.
        emit ApiService::instance()->setReturnMessage(header(step.code, step.hint.isEmpty() ? QStringLiteral("x")
                                                                                            : step.hint));
        QCOMPARE(page.form().widgetHint->isHidden(), step.hint.isEmpty());
        if (step.hint.isEmpty())
            continue;
        QCOMPARE(page.form().labelHint->text(), step.hint);
        QCOMPARE(page.form().pushButtonProcess->text(), step.process);
        QCOMPARE(page.form().pushButtonProcess->isHidden(), !step.processShown);
        QCOMPARE(boxes.texts.size(), step.boxes);
    }
    // One box over all five steps, and it belongs to the code the dialog has no handling for.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("未知")});
}

// A follow-up that asks the server in the background: the chooser, closed,
// still shows that reply's hints, and goes once the follow-up is done.
void tst_FriendChoosers::chooserStaysForTheFollowUpsReply()
{
    using namespace KXContactsTestRig;
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            paged(groupsResult({group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                                group(32, QStringLiteral("供应商"), QStringLiteral("GYS"))}),
                                  2)));
    KXBoxAnswerer boxes;
    KXContactsWindows windows(IContactsWindows::current());
    QWidget parent;
    // The chooser, once its groups are in, takes group 32 or is cancelled.
    bool take = true;
    QObject scope;
    // chooseFriendGroupThen() returns only after the modal chooser has closed, so a timer running
    // in the dialog's event loop has to press its buttons.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, &scope, [&answer, &take] {
        auto *chooser = qobject_cast<FriendTypePage *>(QApplication::activeModalWidget());
        // A chooser may be open before its groups have arrived. Until then buttonGroup() is null
        // and the next tick tries again.
        if (!chooser || !chooser->buttonGroup())
            return;
        answer.stop();
        // Group 32 is clicked in both cases, so the cancelled run has a valid choice that must
        // still not be passed on.
        chooser->buttonGroup()->button(32)->click();
        (take ? chooser->form().pushButtonOk : chooser->form().pushButtonCancel)->click();
    });

    int chosen = 0;
    std::function<void()> finish;
    // Stores done instead of calling it, like a follow-up whose request is still out. The test
    // decides when that request is finished. The lambda writes to locals by reference and is only
    // used inside this function.
    const auto followUp = [&chosen, &finish](int groupId, const std::function<void()> &done) {
        chosen = groupId;
        finish = done;
    };
    answer.start();
    // True means a group was taken and the follow-up was started, and it must have run before this
    // call returns.
    QVERIFY(windows.chooseFriendGroupThen(&parent, followUp));
    QCOMPARE(chosen, 32);
    QVERIFY(finish);
    // Stands for the server's reply to the follow-up, after the chooser was accepted. OMB-7 is a
    // code without handling of its own, so its text comes up in a box, which proves that the
    // closed dialog still listens.
    emit ApiService::instance()->setReturnMessage(header(QStringLiteral("OMB-7"), QStringLiteral("对方拒绝添加")));
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("对方拒绝添加")});
    // The chooser is a child of the parent given and has to stay until done is called. If it went
    // on closing, the reply above would reach nobody.
    QCOMPARE(parent.findChildren<FriendTypePage *>().size(), 1);
    finish();
    // Waits, because the dialog may be deleted by a later event and not inside the call to
    // finish().
    QTRY_VERIFY(parent.findChildren<FriendTypePage *>().isEmpty());

    // The timer's lambda reads this flag by reference, so the second run presses cancel. chosen is
    // cleared as well, so that a follow-up wrongly started would show.
    take = false;
    chosen = 0;
    answer.start();
    // After a cancel there is no reply to wait for, so the chooser must be gone as soon as the
    // call returns, without waiting.
    QVERIFY(!windows.chooseFriendGroupThen(&parent, followUp));
    QCOMPARE(chosen, 0);
    QVERIFY(parent.findChildren<FriendTypePage *>().isEmpty());
}

// Defines a main() of its own, so this test is built as a separate program and can't be linked
// together with another one that does the same.
QTEST_MAIN(tst_FriendChoosers)
#include "tst_FriendChoosers.moc"
