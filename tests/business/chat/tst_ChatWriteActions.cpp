/*
 * Checks how the complaint dialog and the page of collected merchants behave when a write, or a
 * read the write depends on, is refused, goes unanswered or is overtaken by the user. A local fake
 * server takes the requests and holds the answer to a write until the test releases it, which
 * leaves a fixed moment for closing the window or clicking again. KXBoxAnswerer answers the
 * message boxes and collects their texts, so the rows compare exact texts and request counts. The
 * time-out is a process-wide setting, so a test that shortens it has to put it back.
 */
#include "business/chat/CollectPage.h"
#include "business/chat/ComplainDlg.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Full paths with the /trv2 prefix, since the fake is asked for routes and recorded requests by
// them; initTestCase puts the same prefix into the API URL.
const QString kComplainPath = QStringLiteral("/trv2/gcpt001");
const QString kStrictPath = QStringLiteral("/trv2/osss003");
const QString kOrgansPath = QStringLiteral("/trv2/orgcoll002");
const QString kCancelPath = QStringLiteral("/trv2/orgcoll003");

// A reply with two collected merchants. The second one has id 502, collectOrgId 62 and the name
// 商家2, which the closed-window row expects to find in its refusal, so the numbering and that row
// belong together.
QString collected()
{
    QJsonArray list;
    for (int i = 1; i <= 2; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), 500 + i},
                                {QStringLiteral("collectOrgId"), 60 + i},
                                {QStringLiteral("organName"), QStringLiteral("商家%1").arg(i)}});
    QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                      {QStringLiteral("retMsg"), QStringLiteral("成功")},
                      {QStringLiteral("total"), 2},
                      {QStringLiteral("result"), QJsonObject{{QStringLiteral("organCollectList"), list}}}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace

// The write actions of the chat windows answer through one failure path: a
// refusal or no answer is told exactly once (the server's message where it
// sent one), never shown as success, also when the window closed first; a
// control with a request out sends nothing a second time.
class tst_ChatWriteActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void answers_data();
    void answers();
    void failedTargetReadHoldsTheComplaint_data();
    void failedTargetReadHoldsTheComplaint();

private:
    // Declared first and therefore destroyed last: the directory outlives the rig that was started
    // on its path.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_ChatWriteActions::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // One attempt and no pause: the rows expect exactly one request on the path of the write, and
    // a retry after a time-out would count as a second.
    ApiServiceBase::RetryInterval = 0;
    ApiServiceBase::DefaultAttempts = 1;
    KXConfiger::instance()->setSingleGroup(QStringLiteral("15"));
}

// Runs before every data row, and once more in the middle of failedTargetReadHoldsTheComplaint to
// bring the service back. Leftover work is drained before the reset, so that a straggler of the
// previous row is not counted in the next; the routes have to be set after the reset.
void tst_ChatWriteActions::init()
{
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected()));
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
}

// Crosses the two actions with four situations, eight rows in all. An un-collect whose page stays
// open expects the list to be read again even after a refusal or a time-out. The complaint returns
// before that check, so viewAgain has no effect in its rows.
void tst_ChatWriteActions::answers_data()
{
    QTest::addColumn<QString>("action");    // complaint, un-collect
    QTest::addColumn<QString>("answer");    // yes, refused, none
    QTest::addColumn<QString>("meanwhile"); // nothing, closed, second click
    QTest::addColumn<QStringList>("told");  // after the action's own question
    QTest::addColumn<bool>("viewAgain");    // the window shows the server's state again

    const QString none = WriteVerdict::noAnswerText();
    const QString complained = QStringLiteral("投诉成功！您可以在：业务->我发起的投诉，查看投诉进度。");
    for (const QString &action : {QStringLiteral("complaint"), QStringLiteral("un-collect")}) {
        const bool complaint = action == QLatin1String("complaint");
        const QByteArray name = action.toUtf8();
        QTest::newRow(name + ", server refused") << action << "refused" << "nothing" << QStringList{"失败"} << !complaint;
        QTest::newRow(name + ", no answer (time-out)") << action << "none" << "nothing" << QStringList{none} << !complaint;
        // Told once the page is gone, the refusal names the merchant.
        QTest::newRow(name + ", window closed before the answer")
            << action << "refused" << "closed" << QStringList{complaint ? "失败" : "商家“商家2”：失败"} << false;
        QTest::newRow(name + ", second click while out")
            << action << "yes" << "second click" << (complaint ? QStringList{complained} : QStringList()) << true;
    }
}

// Opens the window, sets off the action and waits until the request has reached the fake; only
// then comes the row's close or second click, and after that the answer. Closing or clicking
// before the request is out would test a different case.
void tst_ChatWriteActions::answers()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, told);
    QFETCH(bool, viewAgain);
    const bool complaint = action == QLatin1String("complaint");
    const QString path = complaint ? kComplainPath : kCancelPath;
    const QString body = KXApiTestTools::reply(answer == QLatin1String("yes") ? QStringLiteral("200") : QStringLiteral("500"));
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, body, 20));
    // No answer: the client gives up after a second, and the held answer goes
    // out only afterwards.
    const bool timeOut = answer == QLatin1String("none");
    const int timeout = ApiServiceBase::DefaultTimeout;
    // Set up before the time-out is shortened: a failing QVERIFY leaves the function at once, and
    // the guard restores the old value on that way out too.
    const auto restore = qScopeGuard([timeout] { ApiServiceBase::DefaultTimeout = timeout; });
    if (timeOut)
        ApiServiceBase::DefaultTimeout = 1;

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    std::unique_ptr<ComplainDlg> dialog;
    std::unique_ptr<CollectPage> page;
    // What must be disabled while the request is out: the send button itself, or the merchant's
    // whole row, whose button is then disabled with it.
    QWidget *control = nullptr;
    std::function<void()> ask;
    if (complaint) {
        dialog = std::make_unique<ComplainDlg>(false);
        dialog->setComplaintTarget(5, 12, 34, QString(), QString());
        // The button comes on only after the reads started by setComplaintTarget have succeeded,
        // and click() on a disabled button does nothing.
        QTRY_VERIFY(dialog->pushButtonSend()->isEnabled());
        dialog->show();
        dialog->textEditContent()->setPlainText(QStringLiteral("发货慢"));
        control = dialog->pushButtonSend();
        ask = [&dialog] { dialog->pushButtonSend()->click(); };
    } else {
        page = std::make_unique<CollectPage>(nullptr);
        page->show();
        page->loadData();
        auto *tree = page->findChild<QTreeWidget *>(QStringLiteral("collectTreeWidget"));
        QTRY_COMPARE(tree->topLevelItemCount(), 2);
        control = tree->itemWidget(tree->topLevelItem(1), 0);
        ask = [control] { control->findChild<QPushButton *>(QStringLiteral("btnChooseUser"))->click(); };
        // A search text left in the field, so that the final check can tell whether the page
        // cleared it.
        page->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("x"));
    }
    // The un-collect asks for confirmation before it sends. That question is recorded as well, so
    // it is counted here and skipped when the told texts are compared.
    const int questions = complaint ? 0 : 1;
    // Taken after the first load, so that the comparison at the end measures only a further read.
    const int reads = m_fake.requests(kOrgansPath).size();

    ask();
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    if (meanwhile == QLatin1String("second click")) {
        QVERIFY(!control->isEnabled());
        // If this click got through, the un-collect would show it twice over: as another question
        // and as a second request.
        ask();
        QVERIFY(KXTestEnv::loopTurns());
    } else if (meanwhile == QLatin1String("closed")) {
        // From here on ask and control refer to a destroyed window and must not be used.
        dialog.reset();
        page.reset();
    }
    if (!timeOut)
        QVERIFY(m_fake.release(path));
    // In the un-collect row with a second click nothing is told, so 1 + 0 texts are there already
    // and this holds at once. The draining further down is what gives a surplus box the time to
    // appear.
    QTRY_COMPARE(boxes.texts.size(), questions + told.size());
    // The time-out has been told by now; the late answer is released to show that it adds no
    // second text.
    if (timeOut)
        QVERIFY(m_fake.release(path));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(boxes.texts.mid(questions), told);
    QCOMPARE(m_fake.requests(path).size(), 1);

    if (complaint) {
        if (dialog) {
            // Only a success closes the dialog as accepted. The typed text must survive a refusal
            // or a time-out, or the user would have to write it again.
            QCOMPARE(dialog->result() == QDialog::Accepted, answer == QLatin1String("yes"));
            QCOMPARE(dialog->textEditContent()->toPlainText(), QStringLiteral("发货慢"));
        }
        return;
    }
    // The collection is read again whatever the answer, while the page lives.
    QTRY_COMPARE(m_fake.requests(kOrgansPath).size(), reads + (viewAgain ? 1 : 0));
    if (page)
        QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(), QString());
}

// Either of the two reads, company or groups, is enough to hold the complaint back. JSON that
// breaks off is told like no answer at all, while a refusal is told with the message 失败.
void tst_ChatWriteActions::failedTargetReadHoldsTheComplaint_data()
{
    QTest::addColumn<QString>("path");      // the read that fails
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString groupsPath = QStringLiteral("/trv2/gis006");
    const QString silent = QStringLiteral("投诉对象加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("company, no answer") << kStrictPath << KXJsonApiFake::Hang << QString() << silent;
    QTest::newRow("company, refused") << kStrictPath << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
                                      << QStringLiteral("投诉对象加载失败：失败");
    QTest::newRow("company, broken JSON") << kStrictPath << KXJsonApiFake::Json << QStringLiteral("{\"retCode") << silent;
    QTest::newRow("groups, connection reset") << groupsPath << KXJsonApiFake::Refuse << QString() << silent;
}

// The complaint carries the company's strict-selection flag, which a read
// brings. With the service not answering, 发送 came on all the same and
// the complaint went out without it, and nothing was said; now the dialog
// says in place that the target could not be read, 发送 stays off, and its
// link reads again, after which the complaint may go.
void tst_ChatWriteActions::failedTargetReadHoldsTheComplaint()
{
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    const int timeout = ApiServiceBase::DefaultTimeout;
    const auto restore = qScopeGuard([timeout] { ApiServiceBase::DefaultTimeout = timeout; });
    ApiServiceBase::DefaultTimeout = 1; // the fake's silence is given up on at once
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    ComplainDlg dialog(false);
    dialog.show();
    dialog.setComplaintTarget(5, 12, 34, QString(), QString());
    auto *line = dialog.findChild<CReadFailedLine *>(QStringLiteral("targetReadFailed"));
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), text);
    QVERIFY(!dialog.pushButtonSend()->isEnabled());
    QCOMPARE(boxes.texts, QStringList());

    // The normal time-out returns before the retry, so that the good answers are not cut off after
    // a second; the guard sets the same value again later.
    ApiServiceBase::DefaultTimeout = timeout;
    init(); // the service answers again
    const QJsonObject strict{{QStringLiteral("strictSelectionInfoExt"),
                              QJsonObject{{QStringLiteral("organName"), QStringLiteral("顺达")},
                                          {QStringLiteral("strictSelection"), 2}}}};
    // Has to follow init(), which puts a bare 200 on this path.
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), strict)));
    // Id 5 is the first argument given to setComplaintTarget, so this is the group whose name the
    // dialog must take over.
    const QJsonArray groups{QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("grpName"), QStringLiteral("华东区")}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/gis006"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("grpInfos"), groups}})));
    line->retryButton()->click();
    QTRY_VERIFY(dialog.pushButtonSend()->isEnabled());
    QVERIFY(!line->isVisible());
    QCOMPARE(dialog.labelUser()->text(), QStringLiteral("顺达"));
    QCOMPARE(dialog.groupName(), QStringLiteral("华东区"));
    // The reset in init() dropped the failed read from the record, so the one request is the
    // retry.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStrictPath).size(), 1);
    // The retry only reads; the complaint itself still waits for a click on the send button.
    QVERIFY(m_fake.requests(kComplainPath).isEmpty());
    QCOMPARE(boxes.texts, QStringList());
}

QTEST_MAIN(tst_ChatWriteActions)
#include "tst_ChatWriteActions.moc"
