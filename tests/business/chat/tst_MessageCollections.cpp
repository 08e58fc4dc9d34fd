/*
 * Drives the message-collecting dialog, its success dialog and the collect page against a fake API
 * server, and checks both what the user sees and what the server was sent. The shared rig is
 * started once and reset before each test. A test sets the fake's answer for a path first, then
 * finds widgets by object name and clicks them. Answers arrive through the event loop, so effects
 * that depend on one are awaited with the QTRY macros, while plain compares check what must
 * already hold. Message boxes and dialogs opened on the way are recorded and answered by a
 * KXBoxAnswerer, which has to exist before the click that opens them.
 */
#include "business/chat/CollectMsgDlg.h"
#include "business/chat/CollectPage.h"
#include "business/chat/CollectSuccessDlg.h"
#include "business/widgets/CReadFailedLine.h"

#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/chat/KXCollectTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

using Rig = KXCollectTestRig;
// These are references, not copies: binding one does not read the string, so the order in which
// static objects of different source files are constructed does not matter.
const QString &kRoom = Rig::kRoom;
const QString &kProjectsPath = Rig::kProjectsPath;
const QString &kNewProjectPath = Rig::kNewProjectPath;
const QString &kCollectPath = Rig::kCollectPath;
const QString &kCancelPath = Rig::kCancelPath;

// Keeps the info text of each UI event as well.
class InfoShell : public KXRecordingShell
{
public:
    // One entry per notifyUIEvent call, in call order; an event without info text still adds an
    // empty string.
    QStringList infos;
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override
    {
        infos << message.getInfoString();
        // The base class must still get the event, or events() of this shell would stay empty.
        KXRecordingShell::notifyUIEvent(code, message);
    }
};

} // namespace

class tst_MessageCollections : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name. initTestCase runs once, init before each test function
    // and again before each of its data rows, and a slot ending in _data fills the table for the
    // slot it is named after, so rename such a pair together.
    void initTestCase();
    void init();
    void pageCount_data();
    void pageCount();
    void rowChoiceAndPaging();
    void lateGroupPageDropped();
    void groupModeRefusals();
    void collectEveryMessage();
    void newGroupThenCollect();
    void failedNewGroupSendsNothing_data();
    void failedNewGroupSendsNothing();
    void failuresReportedAndRetried();
    void failureAfterTheDialogClosedIsTold();
    void confirmationOpensDocuments_data();
    void confirmationOpensDocuments();
    void heldRepliesDoNotHoldTheWindow_data();
    void heldRepliesDoNotHoldTheWindow();

private:
    // Shared by all tests, so routes and recorded requests would run on into the next test if init
    // did not reset it.
    KXCollectTestRig m_rig;
};

void tst_MessageCollections::initTestCase()
{
    // A failure here keeps Qt Test from running any of the test functions.
    QVERIFY(m_rig.start());
}

void tst_MessageCollections::init()
{
    // If the reset fails, the test or data row about to start is not run.
    QVERIFY(m_rig.reset());
}

void tst_MessageCollections::pageCount_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");

    // projects() takes the first group number, the groups on this page and the total. The rows
    // column counts the fixed new-group row too, so 5 groups make 6 rows. Pages round up at five
    // groups a page: 12 groups give 3. No groups, or a failed read, still make 1 page.
    QTest::newRow("no groups") << Rig::projects(1, 0, 0) << 1 << 1;
    QTest::newRow("ten groups") << Rig::projects(1, 5, 10) << 6 << 2;
    QTest::newRow("twelve groups") << Rig::projects(1, 5, 12) << 6 << 3;
    QTest::newRow("failed reply") << Rig::failed() << 1 << 1;
}

void tst_MessageCollections::pageCount()
{
    QFETCH(QString, reply);
    QFETCH(int, rows);
    QFETCH(int, pages);

    // The route comes before the dialog, which asks for its first page without any further call
    // from the test.
    QVERIFY(m_rig.fake.setRoute(kProjectsPath, KXJsonApiFake::Json, reply));
    CollectMsgDlg dialog(nullptr);
    QTRY_COMPARE(dialog.pageCount(), pages);
    QCOMPARE(Rig::tableNumbers(dialog).size(), rows);
    // A failed read keeps the new-group row and says so above the table.
    auto *line = dialog.findChild<CReadFailedLine *>();
    QVERIFY(line);
    // The test never shows the dialog, and a child of an unshown window is not visible. isHidden()
    // asks whether the line itself was hidden, so it works without a window on screen.
    QCOMPARE(!line->isHidden(), reply == Rig::failed());
    if (reply == Rig::failed())
        QCOMPARE(line->text(), QStringLiteral("文件分组加载失败：失败"));
    QCOMPARE(Rig::tableNumbers(dialog).first(), QStringLiteral("新文件分组"));
    // value(0) gives an empty map when nothing was sent, so the compare below fails cleanly
    // instead of reading past the end of the list.
    const QVariantMap asked = KXApiTestTools::sentParams(m_rig.fake, kProjectsPath).value(0);
    QCOMPARE(asked.value(QStringLiteral("queryUserID")).toInt(), 5);

    // A single page is first and last page at once: nothing more is asked.
    Rig::child<QPushButton>(dialog, "pushButtonLastPage")->click();
    Rig::child<QPushButton>(dialog, "pushButtonFirstPage")->click();
    // The two requests may reach the server in either order.
    const auto sorted = [this] {
        // QTRY_COMPARE evaluates this again at each poll, so requests that arrive later are
        // counted. Sorting takes the arrival order out of the compare.
        QList<int> pages = KXApiTestTools::sentPages(m_rig.fake, kProjectsPath);
        std::sort(pages.begin(), pages.end());
        return pages;
    };
    // Opening asks for page 1, the last-page button for page 3 of 3 and the first-page button for
    // page 1 again: {1, 1, 3} once sorted.
    QTRY_COMPARE(sorted(), pages == 1 ? QList<int>{1} : (QList<int>{1, 1, pages}));
}

void tst_MessageCollections::rowChoiceAndPaging()
{
    CollectMsgDlg dialog(nullptr);
    // The rig's own answer, which holds when a test sets no other, gives three pages with group 1
    // first.
    QTRY_COMPARE(dialog.pageCount(), 3);
    auto *table = Rig::child<QTableWidget>(dialog, "tableWidgetProjects");
    auto *toGroup = Rig::child<QRadioButton>(dialog, "radioButtonProject");

    // Row 0 is the new-group row, so on the first page row 2 holds group 2. Picking a row must
    // also switch the dialog to group mode.
    table->setCurrentCell(2, 1);
    QVERIFY(toGroup->isChecked());
    QCOMPARE(dialog.chosenGroup(), 2);
    table->setCurrentCell(0, 1);
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NewGroup));

    // Leaving group mode has to clear the table's current cell as well, otherwise the table would
    // still point at a row that no longer counts.
    Rig::child<QRadioButton>(dialog, "radioButtonBackup")->setChecked(true);
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NoGroup));
    QVERIFY(!table->currentItem());

    // Turning a page forgets the choice, in group mode too.
    table->setCurrentCell(3, 1);
    // The fake gives the route's answer whatever page is asked for, so the reply for page 2,
    // groups 6 to 10, is put in place before the click.
    QVERIFY(m_rig.fake.setRoute(kProjectsPath, KXJsonApiFake::Json, Rig::projects(6, 5, 12)));
    Rig::child<QPushButton>(dialog, "pushButtonPagedown")->click();
    // Compared without waiting: the choice must be gone when click() returns, not only when the
    // new page arrives.
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NoGroup));
    QTRY_COMPARE(Rig::tableNumbers(dialog).value(1), QStringLiteral("P6"));
    QVERIFY(m_rig.fake.setRoute(kProjectsPath, KXJsonApiFake::Json, Rig::projects(11, 2, 12)));
    Rig::child<QPushButton>(dialog, "pushButtonLastPage")->click();
    // Page 3 holds the remaining groups 11 and 12, which with the new-group row makes 3 rows.
    QTRY_COMPARE(Rig::tableNumbers(dialog).size(), 3);
    Rig::child<QPushButton>(dialog, "pushButtonPagedown")->click();
    // Opening, page down and last page asked once each. The page down on page 3 of 3 adds no page
    // 4.
    QCOMPARE(KXApiTestTools::sentPages(m_rig.fake, kProjectsPath), (QList<int>{1, 2, 3}));

    KXBoxAnswerer boxes;
    // The dialog is still in group mode, but turning pages dropped the row, so OK has to refuse
    // rather than collect without a group.
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("请选择文件分组或新建文件分组！")});
    QVERIFY(m_rig.fake.requests(kCollectPath).isEmpty());
}

void tst_MessageCollections::lateGroupPageDropped()
{
    QVERIFY(m_rig.fake.setRoute(kProjectsPath, KXJsonApiFake::Hang, Rig::projects(1, 5, 12), 1));
    CollectMsgDlg dialog(nullptr);
    // The first request must have reached the fake before the route changes, or it would get the
    // second answer and nothing would be late.
    QTRY_COMPARE(m_rig.fake.requests(kProjectsPath).size(), 1);
    QVERIFY(m_rig.fake.setRoute(kProjectsPath, KXJsonApiFake::Json, Rig::projects(40, 2, 2)));
    dialog.loadProjects(1, CollectMsgDlg::kPageSize);
    QTRY_COMPARE(Rig::tableNumbers(dialog).size(), 3);
    // Gives what is left of the first request its chance to arrive before the table is read again.
    Rig::drainReplies();
    QCOMPARE(Rig::tableNumbers(dialog), (QStringList{QStringLiteral("新文件分组"), QStringLiteral("P40"), QStringLiteral("P41")}));
    // The dropped page would have made this 3 pages for 12 groups, and 6 rows above.
    QCOMPARE(dialog.pageCount(), 1);
}

void tst_MessageCollections::groupModeRefusals()
{
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1")});
    QTRY_COMPARE(dialog.pageCount(), 3);
    // Group mode is chosen by the radio button alone, with no row picked, which is the first of
    // the two refusals.
    Rig::child<QRadioButton>(dialog, "radioButtonProject")->setChecked(true);

    KXBoxAnswerer boxes;
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();
    Rig::child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
    // A name of spaces only counts as empty, although spaces around a real name are sent as typed
    // (see newGroupThenCollect).
    Rig::child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral("   "));
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();
    QCOMPARE(boxes.titles, (QStringList{QStringLiteral("收藏"), QStringLiteral("新文件分组")}));
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("请选择文件分组或新建文件分组！"), QStringLiteral("新文件分组名称不能为空！")}));
    QVERIFY(m_rig.fake.requests(kNewProjectPath).isEmpty());
    QVERIFY(m_rig.fake.requests(kCollectPath).isEmpty());
    // A dialog that has not ended has result 0, the same value as Rejected, so this rules out
    // Accepted.
    QCOMPARE(dialog.result(), 0);
}

void tst_MessageCollections::collectEveryMessage()
{
    // No row and no mode is chosen here, so the messages go to the ungrouped files.
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("e1"), QStringLiteral("t2"),
                          QStringLiteral("t3")});
    Rig::child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral(" 备注 "));
    KXBoxAnswerer boxes;
    // Set before OK is clicked, since the success dialog opens on its own once the last answer is
    // in.
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_rig.fake, kCollectPath);
    QCOMPARE(sent.size(), 5);
    QStringList files;
    for (const QVariantMap &params : sent) {
        QCOMPARE(params.value(QStringLiteral("type")).toInt(), 1);
        // Without a group the key must be absent, not sent as 0.
        QVERIFY(!params.contains(QStringLiteral("projectID")));
        const QVariantMap file = params.value(QStringLiteral("projectFile")).toMap();
        QCOMPARE(file.value(QStringLiteral("remarks")).toString(), QStringLiteral(" 备注 "));
        QCOMPARE(file.value(QStringLiteral("fileSource")).toInt(), 2);
        // Packs the fields that differ between messages into one string,
        // organisation|text|name|url|size, so that a single compare covers them all. Each arg()
        // call fills the lowest markers left: %1, then %2 to %4 together, then %5. The size is
        // read as a double and prints as 2048, without decimals.
        files << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(file.value(QStringLiteral("linkOrganID")).toInt())
                         .arg(file.value(QStringLiteral("text")).toString(), file.value(QStringLiteral("fileName")).toString(),
                              file.value(QStringLiteral("fileUrl")).toString())
                         .arg(file.value(QStringLiteral("fileSize")).toDouble());
    }
    // An unknown sender links no organisation.
    QCOMPARE(files, (QStringList{QStringLiteral("7|发货单请查收|||0"), QStringLiteral("7||报价.xlsx|message/201_1.xlsx|2048"),
                                 QStringLiteral("7||||0"), QStringLiteral("0|陌生人|||0"), QStringLiteral("12|好的|||0")}));
}

void tst_MessageCollections::newGroupThenCollect()
{
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1"), QStringLiteral("f1")});
    QTRY_COMPARE(dialog.pageCount(), 3);
    // Row 0 selects the new group. OK then has to make the group first and wait for its id before
    // any message is sent.
    Rig::child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
    Rig::child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral(" 新项目 "));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    // The group's name travels in the remarks field, with its outer spaces kept.
    QCOMPARE(KXApiTestTools::sentParams(m_rig.fake, kNewProjectPath).value(0).value(QStringLiteral("remarks")).toString(),
             QStringLiteral(" 新项目 "));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_rig.fake, kCollectPath);
    QCOMPARE(sent.size(), 2);
    for (const QVariantMap &params : sent) {
        // With a group the type is 2 and projectID is the id from the server's answer, 88, on each
        // message. Without a group, collectEveryMessage expects type 1.
        QCOMPARE(params.value(QStringLiteral("type")).toInt(), 2);
        QCOMPARE(params.value(QStringLiteral("projectID")).toInt(), 88);
    }
    // Two messages still end in one success dialog, not one each.
    QCOMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
}

void tst_MessageCollections::failedNewGroupSendsNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("told");
    // Decides which half of the test runs: after a plain refusal it ends early, otherwise it goes
    // on to choose the group from the reloaded page.
    QTest::addColumn<bool>("made"); // the server made the group

    QTest::newRow("refused") << Rig::failed() << QStringLiteral("新建文件分组失败，消息未收藏！") << false;
    const QString made = QStringLiteral("新文件分组已提交，但未能读取服务器的答复，消息未收藏。已重新加载文件分组，请选择该分组后再收藏。");
    // Both 200 rows say yes without giving a usable projectID: one carries an array where an
    // object is expected, the other an empty object. The dialog may neither collect nor call the
    // creation failed.
    QTest::newRow("yes that does not read") << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1}) << made << true;
    QTest::newRow("yes without the id") << KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{}) << made << true;
}

// No group, no collect. A group the server made without saying which is
// shown on the reloaded page and chosen there: it is not made twice.
void tst_MessageCollections::failedNewGroupSendsNothing()
{
    QFETCH(QString, answer);
    QFETCH(QString, told);
    QFETCH(bool, made);

    QVERIFY(m_rig.fake.setRoute(kNewProjectPath, KXJsonApiFake::Json, answer));
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1")});
    QTRY_COMPARE(dialog.pageCount(), 3);
    auto *table = Rig::child<QTableWidget>(dialog, "tableWidgetProjects");
    table->setCurrentCell(0, 1);
    Rig::child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral("新项目"));
    // Changed only after the first page is in, so groups 84 to 88 can come from the reload alone.
    QVERIFY(m_rig.fake.setRoute(kProjectsPath, KXJsonApiFake::Json, Rig::projects(84, 5, 12)));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.titles, QStringList{QStringLiteral("新文件分组")});
    QCOMPARE(boxes.texts, QStringList{told});
    QCOMPARE(m_rig.fake.requests(kNewProjectPath).size(), 1);
    QVERIFY(m_rig.fake.requests(kCollectPath).isEmpty());
    QVERIFY(boxes.dialogs.isEmpty());
    QCOMPARE(dialog.result(), 0);
    if (!made) {
        // A refusal made no group, so the only page request is the one from opening the dialog.
        QCOMPARE(m_rig.fake.requests(kProjectsPath).size(), 1);
        return;
    }
    // The reloaded page starts at 84 in row 1, so 88 stands in row 5.
    QTRY_COMPARE(Rig::tableNumbers(dialog).value(5), QStringLiteral("P88"));
    // The reload must drop the new-group choice and the typed name. If both stayed, a second OK
    // would make the group again.
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NoGroup));
    QCOMPARE(Rig::child<QLineEdit>(dialog, "lineEditNewGroup")->text(), QString());
    table->setCurrentCell(5, 1);
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();
    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    // This time 88 comes from the chosen row, as the creation answer never gave an id.
    QCOMPARE(KXApiTestTools::sentParams(m_rig.fake, kCollectPath).value(0).value(QStringLiteral("projectID")).toInt(), 88);
    QCOMPARE(m_rig.fake.requests(kNewProjectPath).size(), 1);
}

void tst_MessageCollections::failuresReportedAndRetried()
{
    QVERIFY(m_rig.fake.setRoute(kCollectPath, KXJsonApiFake::Json, Rig::failed()));
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1"), QStringLiteral("gone"), QStringLiteral("f1")});
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("以下消息收藏失败：\n发货单请查收\n未找到的消息\n报价.xlsx")});
    // Three ids but two requests: "gone" is not found in the room, so it is reported without
    // asking the server. The report keeps the order of the ids.
    QCOMPARE(m_rig.fake.requests(kCollectPath).size(), 2);
    QVERIFY(boxes.dialogs.isEmpty()); // no "收藏成功"
    // The dialog stays open, so the same one can be used for another try.
    QCOMPARE(dialog.result(), 0);

    // A second try sends only what the server refused.
    QVERIFY(m_rig.fake.reset());
    QVERIFY(m_rig.fake.setRoute(kCollectPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    Rig::child<QPushButton>(dialog, "pushButtonOk")->click();
    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    QCOMPARE(m_rig.fake.requests(kCollectPath).size(), 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Nothing the server could take: reported, and the dialog ends.
    CollectMsgDlg unknown(nullptr);
    unknown.setSessionId(kRoom);
    unknown.setMessageIds({QStringLiteral("gone")});
    Rig::child<QPushButton>(unknown, "pushButtonOk")->click();
    // One report from the first try and one from this dialog; the successful second try added
    // none.
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), QStringLiteral("以下消息收藏失败：\n未找到的消息"));
    QCOMPARE(unknown.result(), int(QDialog::Rejected));
    // The one success dialog belongs to the second try above.
    QCOMPARE(boxes.dialogs.size(), 1);
}

// The dialog went before the server refused: the user is told all the same,
// once.
void tst_MessageCollections::failureAfterTheDialogClosedIsTold()
{
    QVERIFY(m_rig.fake.setRoute(kCollectPath, KXJsonApiFake::Hold, Rig::failed(), 20));
    KXBoxAnswerer boxes;
    // Held by a pointer so that the test can destroy the dialog at a chosen moment, while the
    // answer is still out.
    auto dialog = std::make_unique<CollectMsgDlg>(nullptr);
    dialog->setSessionId(kRoom);
    dialog->setMessageIds({QStringLiteral("t1")});
    Rig::child<QPushButton>(*dialog, "pushButtonOk")->click();
    // The dialog may go only after the request has reached the server; otherwise there would be no
    // refusal to report.
    QTRY_COMPARE(m_rig.fake.requests(kCollectPath).size(), 1);
    dialog.reset();

    QVERIFY(m_rig.fake.release(kCollectPath));
    // The report names the message, so its text has to outlive the dialog that was showing it.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("以下消息收藏失败：\n发货单请查收")});
    // Leaves time for a second report or a repeated request to turn up before the two counts are
    // taken.
    Rig::drainReplies();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(m_rig.fake.requests(kCollectPath).size(), 1);
}

void tst_MessageCollections::confirmationOpensDocuments_data()
{
    QTest::addColumn<bool>("toGroup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    // Kept as text because the event carries the tab in its info string.
    QTest::addColumn<QString>("tab");

    QTest::newRow("file group") << true << QStringLiteral("收藏至文件分组成功，请到“企业”->“文档管理”->“文件分组”中查看。")
                                << QStringLiteral("查看文件分组") << "2";
    QTest::newRow("ungrouped") << false << QStringLiteral("收藏至未分组文件成功，请到“企业”->“文档管理”->“未分组文件”中查看。")
                               << QStringLiteral("查看未分组文件") << "3";
}

void tst_MessageCollections::confirmationOpensDocuments()
{
    QFETCH(bool, toGroup);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, tab);

    InfoShell shell;
    shell.own = m_rig.chat.shell.own;
    IChatShell::install(&shell);
    // A failed QCOMPARE returns from the function at once, so the guard is what puts the rig's
    // shell back on each way out. Being declared after the shell, it runs before the shell is
    // destroyed, and no pointer to a dead object stays installed.
    const auto restore = qScopeGuard([this] { IChatShell::install(&m_rig.chat.shell); });
    CollectSuccessDlg dialog(nullptr);
    dialog.setProjectMode(toGroup);
    QCOMPARE(Rig::child<QLabel>(dialog, "labelText")->text(), text);
    auto *view = Rig::child<QPushButton>(dialog, "pushButtonView");
    QCOMPARE(view->text(), button);
    view->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shell.events().size(), 1);
    QCOMPARE(shell.events().first().first, unsigned(UIEventDocumentPage));
    QCOMPARE(shell.infos, QStringList{tab});
}

void tst_MessageCollections::heldRepliesDoNotHoldTheWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("held");
    QTest::newRow("collect") << QStringLiteral("collect") << kCollectPath;
    QTest::newRow("collect into a new group") << QStringLiteral("new group") << kNewProjectPath;
    QTest::newRow("cancel a merchant") << QStringLiteral("cancel") << kCancelPath;
}

// The server holds its answer: the click returns, the window's loop turns,
// the control takes no second click, and the effect follows the answer.
void tst_MessageCollections::heldRepliesDoNotHoldTheWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, held);
    // One body serves all three rows. The new-group row needs the projectID in it, because the
    // collect that follows depends on that id.
    QVERIFY(m_rig.fake.setRoute(held, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"),
                                                                            QJsonObject{{QStringLiteral("projectID"), 88}}),
                            20));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    CollectMsgDlg dialog(nullptr);
    CollectPage page(nullptr);
    // Each branch sets these two: the control that must be off while the answer is out, and a
    // check that turns true once the effect has happened.
    QWidget *control = nullptr;
    std::function<bool()> done;
    if (action == QLatin1String("cancel")) {
        page.loadData();
        auto *tree = Rig::child<QTreeWidget>(page, "collectTreeWidget");
        QTRY_COMPARE(tree->topLevelItemCount(), 3);
        control = tree->itemWidget(tree->topLevelItem(1), 0);
        // The text is a marker: a finished cancel empties this field, which done() looks for.
        Rig::child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("x"));
        // The slot is called by name through the meta-object, so a renamed slot fails here at run
        // time and not when compiling.
        QVERIFY(QMetaObject::invokeMethod(control, "on_btnChooseUser_clicked"));
        done = [&page] { return Rig::child<QLineEdit>(page, "lineEdit")->text().isEmpty(); };
    } else {
        dialog.setSessionId(kRoom);
        dialog.setMessageIds({QStringLiteral("t1")});
        QTRY_COMPARE(dialog.pageCount(), 3);
        if (action == QLatin1String("new group")) {
            Rig::child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
            Rig::child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral("新项目"));
        }
        control = Rig::child<QPushButton>(dialog, "pushButtonOk");
        qobject_cast<QPushButton *>(control)->click();
        done = [&boxes] { return !boxes.dialogs.isEmpty(); };
    }
    QTRY_COMPARE(m_rig.fake.requests(held).size(), 1);
    // Both this and the disabled control are checked while the answer is still held; after
    // release() they would prove nothing about waiting.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!control->isEnabled());
    QVERIFY(!done());

    QVERIFY(m_rig.fake.release(held));
    QTRY_VERIFY(done());
    // Still one request for the held path after the answer, so nothing was sent twice.
    QCOMPARE(m_rig.fake.requests(held).size(), 1);
    if (action != QLatin1String("cancel")) {
        // In the new-group row this is the collect that follows the creation; in the plain row it
        // is the held request itself.
        QCOMPARE(m_rig.fake.requests(kCollectPath).size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it or the link fails.
QTEST_MAIN(tst_MessageCollections)
#include "tst_MessageCollections.moc"
