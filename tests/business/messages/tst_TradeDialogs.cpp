/*
 * Drives the complaint dialog, the payment account dialog and the delete button cell against a
 * local fake of the JSON API, checking both what they show and what they send. The fake starts
 * once for the whole run and is reset before each test. A test gives a path its reply with
 * setRoute, acts on the widgets, waits with a QTRY macro for the effect, then reads the requests
 * the fake recorded. A route has to be in place before the click or load that needs it, because
 * that action sends the request. Message boxes are answered and recorded by a KXBoxAnswerer, so
 * their texts can be compared afterwards.
 */
#include "business/messages/CButtonWidget.h"
#include "business/chat/ComplainDlg.h"
#include "business/messages/PayAccountDlg.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThreadPool>
#include <QtTest>

namespace {

// A reply travels through the pool, the local fake and back: far longer than
// QTRY's five seconds in a sanitizer build on a busy machine.
constexpr int kReplyWaitMs = 60000;

// The same constant sets a path's reply and looks up its requests, so a test can't answer one path
// and count another.
const QString kStrictPath = QStringLiteral("/trv2/osss003");
const QString kGroupsPath = QStringLiteral("/trv2/gis006");
const QString kComplainPath = QStringLiteral("/trv2/gcpt001");
const QString kListPath = QStringLiteral("/oc2/bpfs014");
const QString kCreatePath = QStringLiteral("/oc2/bpfs011");
const QString kDeletePath = QStringLiteral("/oc2/bpfs013");
const QString kBankPath = QStringLiteral("/kxp/kxpapi.do");

// Wraps a result in a reply with code "200", which the tests use for success, against "500" for a
// refusal. The default is an undefined value, which Qt keeps apart from JSON null, for calls whose
// result doesn't matter.
QString ok(const QJsonValue &result = QJsonValue(QJsonValue::Undefined))
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// One account as the list and create replies carry it. Mind the keys: accountInfo holds the number
// and accountNo the bank's name. account(1, "6222001", "张三", "工商银行") is expected in the table as
// "6222001|张三|工商银行|1".
QJsonObject account(int id, const QString &number, const QString &name, const QString &bank)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("accountInfo"), number},
            {QStringLiteral("accountName"), name},
            {QStringLiteral("accountNo"), bank}};
}

// The bank lookup has its own reply shape, with a lower-case retcode of "0000" and the name at the
// top level, so ok() can't build it.
QString bankReply(const QString &bankname)
{
    const QJsonObject body{{QStringLiteral("retcode"), QStringLiteral("0000")}, {QStringLiteral("bankname"), bankname}};
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject strictOrgan()
{
    return {{QStringLiteral("strictSelectionInfoExt"),
             QJsonObject{{QStringLiteral("organName"), QStringLiteral("乙公司")}, {QStringLiteral("strictSelection"), 1}}}};
}

// Flattens a table into one string per row, so a whole table can be compared at once: three text
// cells, then the id held by the button widget in column 3. A missing item or widget gives "?"
// instead of a null access, and the failed comparison then shows which cell was absent.
QStringList rowTexts(QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 3; ++column)
            cells.append(table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("?"));
        // The cast gives null both for an empty cell and for a widget of another class.
        auto *cell = qobject_cast<CButtonWidget *>(table->cellWidget(row, 3));
        cells.append(cell ? cell->getId() : QStringLiteral("?"));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace

// Qt Test runs the slots in the order declared here, on one object, with init() and cleanup()
// around each data row as well as each plain function.
class tst_TradeDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void complaintTargetAndRefusal();
    void complaintSent_data();
    void complaintSent();
    void accountsListedAddedAndDeleted();
    void addRefusedLocally();
    void bankLookupFillsItsOwnPage();
    void accountReadFailureSaysSoInPlace_data();
    void accountReadFailureSaysSoInPlace();
    void heldReplyKeepsTheWindowTurning_data();
    void heldReplyKeepsTheWindowTurning();

private:
    // Declared before m_fake and so destroyed after it: the directory with the settings file lasts
    // as long as the fake does.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

// The order counts. The application directory is set before the settings file inside it is opened,
// the configuration is ready before the platform starts, and the fake is running before its
// addresses are asked for.
void tst_TradeDialogs::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    const QString ini = m_dir.filePath(QStringLiteral("config/kx.ini"));
    KXConfiger::instance()->init(ini);
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // The bank lookup's address goes into the settings file itself, through a second QSettings on
    // the same path. It ends in /kxp/, the folder of kBankPath. sync() writes it out now instead
    // of at some later turn of the event loop.
    QSettings settings(ini, QSettings::IniFormat);
    settings.setValue(QStringLiteral("KxpUrl"), m_fake.url(QStringLiteral("/kxp/")));
    settings.sync();
    // A static member, so it holds for the whole run: repeated attempts follow at once and don't
    // use up the waits below.
    ApiServiceBase::RetryInterval = 0;
}

// The configuration is a singleton that outlives a test. Without the second line, the "77" set by
// the last row of complaintSent would still be there in the tests after it.
void tst_TradeDialogs::init()
{
    QVERIFY(m_fake.reset());
    KXConfiger::instance()->setSingleGroup(QString());
}

// A closed dialog's calls are over before the next function counts requests.
void tst_TradeDialogs::cleanup()
{
    // The dialogs are locals of the test functions, so they are already destroyed here, also when
    // a check failed and the function returned early.
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

// Follows the target read through success, refusal and retry, with Send as the sign of its state:
// disabled until the target is known, enabled afterwards. The second dialog then goes on to the
// check of the text.
void tst_TradeDialogs::complaintTargetAndRefusal()
{
    const QJsonObject strict{{QStringLiteral("strictSelectionInfoExt"),
                              QJsonObject{{QStringLiteral("organName"), QStringLiteral("乙公司")},
                                          {QStringLiteral("strictSelection"), 1}}}};
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, ok(strict)));
    // Two groups, with the wanted one second: a dialog that simply took the first would show 华东群
    // instead of 华南群.
    const QJsonArray groups{QJsonObject{{QStringLiteral("id"), 3}, {QStringLiteral("grpName"), QStringLiteral("华东群")}},
                            QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("grpName"), QStringLiteral("华南群")}}};
    QVERIFY(m_fake.setRoute(kGroupsPath, KXJsonApiFake::Json, ok(QJsonObject{{QStringLiteral("grpInfos"), groups}})));

    ComplainDlg fromCard(true);
    // The arguments are the group (5), the complaining company (12), the company complained about
    // (34), the order number and the return number. complaintSent checks that they go out in these
    // roles.
    fromCard.setComplaintTarget(5, 12, 34, QStringLiteral("SO-1"), QString());
    // The labels below are compared without a further wait, so they have to be filled by the time
    // Send is enabled. That holds for the group name too, although it comes from another path.
    QTRY_VERIFY_WITH_TIMEOUT(fromCard.pushButtonSend()->isEnabled(), kReplyWaitMs);
    QCOMPARE(fromCard.labelUser()->text(), QStringLiteral("乙公司"));
    QCOMPARE(fromCard.groupName(), QStringLiteral("华南群"));
    QCOMPARE(fromCard.labelOrderNo()->text(), QStringLiteral("SO-1"));
    QVERIFY(!fromCard.labelOrderNo()->isHidden());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStrictPath).value(0).value(QStringLiteral("organIds")).toInt(), 34);

    // A refused target read holds 发送 (a complaint without the target's
    // strict-selection flag would be filed wrongly) and says so; read again
    // once the server answers, the complaint can go.
    ComplainDlg fromChat(false);
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    // Group 9 is in neither entry of the group reply, and both numbers are empty: this gives the
    // empty group name and the two hidden labels checked further down.
    fromChat.setComplaintTarget(9, 12, 34, QString(), QString());
    auto *targetFailed = fromChat.findChild<CReadFailedLine *>(QStringLiteral("targetReadFailed"));
    QVERIFY(targetFailed);
    QTRY_VERIFY_WITH_TIMEOUT(!targetFailed->isHidden(), kReplyWaitMs);
    QCOMPARE(targetFailed->text(), QStringLiteral("投诉对象加载失败：失败"));
    QVERIFY(!fromChat.pushButtonSend()->isEnabled());
    // A successful reply without strictSelectionInfoExt. It still counts as an answer, so Send
    // opens, while the company's name stays empty.
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, ok(QJsonObject{})));
    targetFailed->retryButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(fromChat.pushButtonSend()->isEnabled(), kReplyWaitMs);
    QVERIFY(targetFailed->isHidden());
    QVERIFY(fromChat.labelOrderNo()->isHidden());
    QVERIFY(fromChat.labelRefundNo()->isHidden());
    QCOMPARE(fromChat.labelUser()->text(), QString());
    QCOMPARE(fromChat.groupName(), QString()); // not among the user's groups

    // Blank text is refused here and nothing is sent.
    KXBoxAnswerer boxes;
    fromChat.textEditContent()->setPlainText(QStringLiteral("  \n\t "));
    fromChat.pushButtonSend()->click();
    // Compared straight after the click, with no wait: the refusal happens inside the click,
    // before any request could be made.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("投诉内容不能为空")});
    QVERIFY(m_fake.requests(kComplainPath).isEmpty());
}

// The normal message names the group, so it depends on group 5 being called 华南群 in the reply that
// complaintSent sets. With a single group configured, the message gives another way to the list
// and no group name.
void tst_TradeDialogs::complaintSent_data()
{
    QTest::addColumn<QString>("singleGroup");
    QTest::addColumn<QString>("message");
    QTest::newRow("normal") << "" << "投诉成功！您可以在：通讯录->我加入的群->华南群->我发起的投诉，查看投诉进度。";
    QTest::newRow("single group") << "77" << "投诉成功！您可以在：业务->我发起的投诉，查看投诉进度。";
}

// Sends the same complaint twice from one dialog, first refused and then accepted. This shows that
// a refusal leaves the dialog usable and that the second request carries the full content.
void tst_TradeDialogs::complaintSent()
{
    QFETCH(QString, singleGroup);
    QFETCH(QString, message);
    const QJsonObject strict{{QStringLiteral("strictSelectionInfoExt"),
                              QJsonObject{{QStringLiteral("organName"), QStringLiteral("乙公司")},
                                          {QStringLiteral("strictSelection"), 1}}}};
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, ok(strict)));
    const QJsonArray groups{QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("grpName"), QStringLiteral("华南群")}}};
    QVERIFY(m_fake.setRoute(kGroupsPath, KXJsonApiFake::Json, ok(QJsonObject{{QStringLiteral("grpInfos"), groups}})));
    // Set before the dialog is built, so the mode is in force for its whole life.
    KXConfiger::instance()->setSingleGroup(singleGroup);

    ComplainDlg dialog(true);
    dialog.setComplaintTarget(5, 12, 34, QStringLiteral("SO-1"), QStringLiteral("RT-9"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.pushButtonSend()->isEnabled(), kReplyWaitMs);
    KXBoxAnswerer boxes;
    // A refused complaint is told in the server's words and keeps the dialog
    // and its text.
    QVERIFY(m_fake.setRoute(kComplainPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    // Blanks around the text show two rules at once: the request carries the trimmed "发货慢", while
    // the editor keeps what was typed.
    dialog.textEditContent()->setPlainText(QStringLiteral("  发货慢 \n"));
    dialog.pushButtonSend()->click();
    // Send is disabled while the call runs, so its coming back marks the end of the call. Without
    // that, this wait would pass at once and the request count below could still be 0.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.pushButtonSend()->isEnabled(), kReplyWaitMs);
    QCOMPARE(m_fake.requests(kComplainPath).size(), 1);
    // Rejected is 0, which is also the result of a dialog that hasn't finished, so this says that
    // the dialog was not accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Waits, because the box may appear after Send is enabled again. The list is then cleared, so
    // that the later comparison sees the success message alone.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("失败")});
    boxes.texts.clear();
    QCOMPARE(dialog.textEditContent()->toPlainText(), QStringLiteral("  发货慢 \n"));

    QVERIFY(m_fake.setRoute(kComplainPath, KXJsonApiFake::Json, ok()));
    dialog.pushButtonSend()->click();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), kReplyWaitMs);
    // No wait here: the message has to be shown before the dialog is accepted.
    QCOMPARE(boxes.texts, QStringList{message});
    // Index 0 is the refused request and index 1 the accepted one. value() gives an empty map if
    // the request is absent, so the comparisons fail instead of reading past the end.
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kComplainPath).value(1);
    QCOMPARE(sent.value(QStringLiteral("grpId")).toInt(), 5);
    QCOMPARE(sent.value(QStringLiteral("fromOrganId")).toInt(), 12);
    QCOMPARE(sent.value(QStringLiteral("toOrganId")).toInt(), 34);
    QCOMPARE(sent.value(QStringLiteral("content")).toString(), QStringLiteral("发货慢"));
    QCOMPARE(sent.value(QStringLiteral("orderSN")).toString(), QStringLiteral("SO-1"));
    QCOMPARE(sent.value(QStringLiteral("returnGoodsSN")).toString(), QStringLiteral("RT-9"));
    QCOMPARE(sent.value(QStringLiteral("busiType")).toInt(), 0);
    QCOMPARE(sent.value(QStringLiteral("isNew")).toInt(), 1);
    // This 1 isn't typed or passed in: it is the strictSelection of the target's reply, which is
    // why Send has to wait for that reply.
    QCOMPARE(sent.value(QStringLiteral("strictSelect")).toInt(), 1);
}

// One list request fills both pages: pinfo goes to page 0, the payment accounts, and rinfo to page
// 1, the collection accounts. The number of list requests then serves as the measure of reloads: 1
// after loading, 2 after adding, 3 after deleting.
void tst_TradeDialogs::accountsListedAddedAndDeleted()
{
    const QJsonObject lists{{QStringLiteral("pinfo"), QJsonArray{account(1, "6222001", "张三", "工商银行")}},
                            {QStringLiteral("rinfo"), QJsonArray{account(2, "6228002", "李四", "农业银行"),
                                                                 account(3, "6217003", "王五", "")}}};
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, ok(lists)));
    PayAccountDlg dialog;
    QCOMPARE(dialog.stackedWidget()->currentIndex(), 0);
    // 41 is the company whose accounts are shown. It comes back from currentOrganId() and goes out
    // as toOrganID when an account is added.
    dialog.initTable(41);
    // Just the first table is waited for. The second is compared at once, so both must be filled
    // from the reply in the same turn of the loop.
    QTRY_COMPARE_WITH_TIMEOUT(rowTexts(dialog.page(0).table), QStringList{QStringLiteral("6222001|张三|工商银行|1")},
                              kReplyWaitMs);
    QCOMPARE(rowTexts(dialog.page(1).table),
             (QStringList{QStringLiteral("6228002|李四|农业银行|2"), QStringLiteral("6217003|王五||3")}));
    QCOMPARE(shownToolTip(dialog.page(0).table->item(0, 1)->toolTip()), QStringLiteral("张三"));
    QCOMPARE(PayAccountDlg::currentOrganId(), 41);

    // Adding a collection account: trimmed texts, type 0, then both lists reload.
    dialog.gatherPushButton()->click();
    const PayAccountDlg::Page &page = dialog.page(1);
    page.account->setText(QStringLiteral(" 6228009 "));
    page.name->setText(QStringLiteral("  "));
    QVERIFY(m_fake.setRoute(kCreatePath, KXJsonApiFake::Json, ok(account(9, "6228009", "", ""))));
    page.ok->click();
    // The first list request came from initTable(), so the second one proves the reload. It
    // follows the create call, whose request can therefore be read without a further wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_fake.requests(kListPath).size(), 2, kReplyWaitMs);
    const QVariantMap added = KXApiTestTools::sentParams(m_fake, kCreatePath).value(0);
    QCOMPARE(added.value(QStringLiteral("toOrganID")).toInt(), 41);
    QCOMPARE(added.value(QStringLiteral("accountInfo")).toString(), QStringLiteral("6228009"));
    QCOMPARE(added.value(QStringLiteral("accountName")).toString(), QString());
    QCOMPARE(added.value(QStringLiteral("accountNo")).toString(), QString());
    QCOMPARE(added.value(QStringLiteral("type")).toInt(), 0);
    QCOMPARE(added.value(QStringLiteral("ctype")).toString(), QStringLiteral("1"));
    QCOMPARE(page.account->text(), QString());
    // The reloaded lists replace the table's rows once their replies are in.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    // Results that workers queue for the main thread arrive as posted events. Delivering them here
    // lets the reload finish before a cell is fetched; otherwise the pointer below could belong to
    // a row about to be replaced.
    QCoreApplication::sendPostedEvents();

    // Deleting asks first; "取消" keeps the account, "确定" deletes and reloads.
    auto *cell = qobject_cast<CButtonWidget *>(page.table->cellWidget(0, 3));
    QVERIFY(cell);
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    cell->button()->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("您确定要删除该账户吗？")});
    QVERIFY(m_fake.requests(kDeletePath).isEmpty());
    boxes.setAnswer(QStringLiteral("msgBox_btnOk"));
    QVERIFY(m_fake.setRoute(kDeletePath, KXJsonApiFake::Json, ok()));
    cell->button()->click();
    // The third list request follows the delete call, so by now the delete request has been
    // recorded.
    QTRY_COMPARE_WITH_TIMEOUT(m_fake.requests(kListPath).size(), 3, kReplyWaitMs);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDeletePath).value(0).value(QStringLiteral("id")).toInt(), 2);
}

// Three clicks give three refusals, in this order: a blank account on page 0, an empty account on
// page 1, and an account without a name on page 1. The second click finds both fields empty yet
// gives one message, so the account is checked before the name.
void tst_TradeDialogs::addRefusedLocally()
{
    PayAccountDlg dialog;
    KXBoxAnswerer boxes;
    dialog.page(0).account->setText(QStringLiteral("   "));
    dialog.page(0).ok->click();
    dialog.gatherPushButton()->click();
    dialog.page(1).ok->click();
    dialog.page(1).account->setText(QStringLiteral("6228"));
    dialog.page(1).ok->click();
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("新增失败！\n付款账号为必填字段."),
                                       QStringLiteral("新增失败！\n收款账号为必填字段."),
                                       QStringLiteral("新增失败！\n账户名称为必填字段.")}));
    QVERIFY(m_fake.requests(kCreatePath).isEmpty());
    // No ideographs, at most 30 characters.
    QLineEdit *number = dialog.page(0).account;
    // validate() takes both arguments by non-const reference, so they have to be variables and not
    // literals.
    int position = 0;
    QString text = QStringLiteral("62中");
    // Invalid, and not Intermediate, matters here: a line edit refuses the keystroke outright
    // instead of letting the text stand until editing ends.
    QCOMPARE(number->validator()->validate(text, position), QValidator::Invalid);
    // One character over the limit of 30.
    text = QString(31, QLatin1Char('1'));
    QCOMPARE(number->validator()->validate(text, position), QValidator::Invalid);
    text = QStringLiteral("AB-12_x");
    QCOMPARE(number->validator()->validate(text, position), QValidator::Acceptable);
}

// Each page runs its own lookup, and the answer has to land on the page that asked, whichever page
// is showing by then. A recognised bank locks the field; an unrecognised one leaves it open for
// typing.
void tst_TradeDialogs::bankLookupFillsItsOwnPage()
{
    PayAccountDlg dialog;
    QVERIFY(m_fake.setRoute(kBankPath, KXJsonApiFake::Json, bankReply(QStringLiteral("招商银行"))));
    const PayAccountDlg::Page &pay = dialog.page(0);
    pay.account->setText(QStringLiteral("6225880"));
    // setText() doesn't emit editingFinished, so the test emits it by hand to stand for the user
    // leaving the field.
    emit pay.account->editingFinished();
    // The user moves to the other page before the answer comes.
    dialog.gatherPushButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(pay.bank->text(), QStringLiteral("招商银行"), kReplyWaitMs);
    QVERIFY(!pay.bank->isEnabled());
    // The page now showing stays untouched, which rules out a dialog that writes the answer to its
    // current page.
    QCOMPARE(dialog.page(1).bank->text(), QString());
    QVERIFY(dialog.page(1).bank->isEnabled());

    // No name found: the field opens for typing and the tip shows.
    QVERIFY(m_fake.setRoute(kBankPath, KXJsonApiFake::Json, bankReply(QString())));
    const PayAccountDlg::Page &gather = dialog.page(1);
    gather.account->setText(QStringLiteral("9999"));
    emit gather.account->editingFinished();
    QTRY_COMPARE_WITH_TIMEOUT(gather.tip->text(), PayAccountDlg::identifyTipText(), kReplyWaitMs);
    QVERIFY(gather.bank->isEnabled());
    QCOMPARE(gather.bank->placeholderText(), QStringLiteral("请输入所属银行"));

    // An empty account number starts no lookup.
    const int asked = m_fake.requests(kBankPath).size();
    gather.account->clear();
    emit gather.account->editingFinished();
    QCOMPARE(m_fake.requests(kBankPath).size(), asked);
    // "重置" opens the recognised field again.
    dialog.payPushButton()->click();
    pay.cancel->click();
    QVERIFY(pay.bank->isEnabled());
    QCOMPARE(pay.bank->text(), QString());
}

// A hanging server, a closed connection and a reply that isn't valid JSON share one text, since
// none of them brings words from the server. A readable refusal shows its own retMsg instead. The
// prefix names what was being read: 企业账户 for the list, 所属银行 for the bank, which also adds the
// request to type it in.
void tst_TradeDialogs::accountReadFailureSaysSoInPlace_data()
{
    QTest::addColumn<QString>("path"); // kListPath: the accounts; kBankPath: a number's bank
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString silent = QStringLiteral("加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("accounts, no answer") << kListPath << KXJsonApiFake::Hang << QString()
                                         << QStringLiteral("企业账户") + silent;
    QTest::newRow("accounts, refused") << kListPath << KXJsonApiFake::Json
                                       << QStringLiteral(R"({"retCode":"500","retMsg":"账户服务维护中"})")
                                       << QStringLiteral("企业账户加载失败：账户服务维护中");
    // The body breaks off after the colon, so it can't be parsed, although the server did answer.
    QTest::newRow("accounts, broken reply") << kListPath << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":")
                                            << QStringLiteral("企业账户") + silent;
    QTest::newRow("bank, no answer") << kBankPath << KXJsonApiFake::Close << QString()
                                     << QStringLiteral("所属银行") + silent + QStringLiteral("请手动输入");
}

// Accounts that could not be read are not an empty table, and a bank that
// could not be looked up is not "no bank found": each says so where its
// result would be, without a box; the list reads again through its link.
void tst_TradeDialogs::accountReadFailureSaysSoInPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    // A named local, so it stays in force until the function returns, through the second,
    // successful read as well. Its argument is true just for the row whose server hangs.
    const KXApiTestTools::OneAttempt quick(behaviour == QLatin1String(KXJsonApiFake::Hang)); // a silence is given up on at once
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    PayAccountDlg dialog;
    dialog.show();
    const PayAccountDlg::Page &pay = dialog.page(0);
    // The bank row has no list to load. It runs its own failure and recovery here and returns
    // before the list checks.
    if (path == kBankPath) {
        pay.account->setText(QStringLiteral("6225880"));
        emit pay.account->editingFinished();
        QTRY_COMPARE_WITH_TIMEOUT(pay.tip->text(), text, 20000);
        QVERIFY(pay.bank->isEnabled());
        QCOMPARE(pay.bank->placeholderText(), QStringLiteral("请输入所属银行"));
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(m_fake.setRoute(kBankPath, KXJsonApiFake::Json, bankReply(QStringLiteral("招商银行"))));
        // The number is unchanged, yet it has to be looked up again: a failed lookup must not be
        // taken as the answer for that number.
        emit pay.account->editingFinished();
        QTRY_COMPARE_WITH_TIMEOUT(pay.bank->text(), QStringLiteral("招商银行"), kReplyWaitMs);
        QVERIFY(pay.tip->text().isEmpty());
        return;
    }
    dialog.initTable(41);
    // isVisibleTo() also takes the parents below the dialog into account, which suits page 0, the
    // current page. Page 1 is hidden by the stacked widget, so further down its line is asked with
    // isHidden(), which looks at the line's own state.
    QTRY_VERIFY_WITH_TIMEOUT(pay.readFailed->isVisibleTo(&dialog), 20000);
    QCOMPARE(pay.readFailed->text(), text);
    // Both pages depend on the same request, so both have to report its failure.
    QCOMPARE(dialog.page(1).readFailed->text(), text);
    QCOMPARE(pay.table->rowCount(), 0);
    QCOMPARE(boxes.texts, QStringList());

    // The collection list is empty on purpose: page 1 must lose its failure line although it gets
    // no rows, because an empty list is a successful read.
    const QJsonObject lists{{QStringLiteral("pinfo"), QJsonArray{account(1, "6222001", "张三", "工商银行")}},
                            {QStringLiteral("rinfo"), QJsonArray{}}};
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, ok(lists)));
    pay.readFailed->retryButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(pay.table->rowCount(), 1, kReplyWaitMs);
    QVERIFY(!pay.readFailed->isVisibleTo(&dialog));
    QVERIFY(dialog.page(1).readFailed->isHidden());
    QCOMPARE(boxes.texts, QStringList());
}

void tst_TradeDialogs::heldReplyKeepsTheWindowTurning_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("complaint target") << kStrictPath;
    QTest::newRow("complaint sent") << kComplainPath;
    QTest::newRow("account deleted") << kDeletePath;
    QTest::newRow("account added") << kCreatePath;
}

// The server holds its answer: the click returns at once, the window's loop
// turns, a second click sends nothing, and the effect follows the answer.
void tst_TradeDialogs::heldReplyKeepsTheWindowTurning()
{
    QFETCH(QString, path);
    // Answered normally at first, so that the rows for other paths can load the complaint's target
    // before their own path is held.
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, ok(strictOrgan())));
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnOk"));
    ComplainDlg complaint(true);
    // Stands alone, without a table. What it does after a delete is seen through its updateTable
    // signal, and the spy has to be connected before the click.
    CButtonWidget cell(QStringLiteral("6"));
    QSignalSpy reloads(&cell, &CButtonWidget::updateTable);
    PayAccountDlg accounts;
    const PayAccountDlg::Page &accountPage = accounts.page(0);
    // Also done for the account rows, because the closing checks expect Send to be enabled
    // whichever path was held.
    if (path != kStrictPath) {
        complaint.setComplaintTarget(5, 12, 34, QStringLiteral("SO-1"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(complaint.pushButtonSend()->isEnabled(), kReplyWaitMs);
    }
    // Set after the target is loaded. In the complaint target row it replaces the normal reply
    // given above, so there the first read is the one held.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, ok(strictOrgan()), 30));

    // The row's visible effect as a test: it must be false while the answer is held and true after
    // the release.
    std::function<bool()> done;
    if (path == kStrictPath) {
        complaint.setComplaintTarget(5, 12, 34, QStringLiteral("SO-1"), QString());
        done = [&complaint] { return complaint.labelUser()->text() == QStringLiteral("乙公司"); };
        QVERIFY(!complaint.pushButtonSend()->isEnabled()); // the complaint needs the target's answer
    } else if (path == kComplainPath) {
        complaint.textEditContent()->setPlainText(QStringLiteral("发货慢"));
        complaint.pushButtonSend()->click();
        // click() does nothing on a disabled button, so once the first click disables Send, this
        // one can't start a second request.
        complaint.pushButtonSend()->click();
        done = [&complaint] { return complaint.result() == QDialog::Accepted; };
    } else if (path == kCreatePath) {
        accountPage.account->setText(QStringLiteral("6222009"));
        accountPage.name->setText(QStringLiteral("赵六"));
        accountPage.ok->click();
        QVERIFY(!accountPage.ok->isEnabled());
        accountPage.ok->click();
        // initTable() isn't called on this dialog, so a single list request can come just from the
        // reload after adding. The emptied field shows that the add itself was finished.
        done = [this, &accountPage] {
            return m_fake.requests(kListPath).size() == 1 && accountPage.account->text().isEmpty();
        };
    } else {
        cell.button()->click();
        cell.button()->click();
        done = [&reloads] { return reloads.count() == 1; };
    }
    // The request has to reach the server before the next checks mean anything: until then the
    // effect would be missing simply because nothing had been asked.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!done());

    QVERIFY(m_fake.release(path));
    QTRY_VERIFY_WITH_TIMEOUT(done(), kReplyWaitMs);
    // Counted again after the answer, in case the second click had been put off until the first
    // call was over.
    QCOMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(complaint.pushButtonSend()->isEnabled());
    QVERIFY(cell.button()->isEnabled());
    QVERIFY(accountPage.ok->isEnabled());
}

// Provides a main() with the application object that widgets need. The moc output is included
// below it because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_TradeDialogs)
#include "tst_TradeDialogs.moc"
