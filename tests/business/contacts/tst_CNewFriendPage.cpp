/*
 * Drives a CNewFriendPage against a fake of the JSON API and checks both what the user sees and
 * what was sent. A typical test routes a canned answer for a path, builds the page, triggers a
 * search or a button, lets the event loop settle and compares rows, message boxes and recorded
 * requests. One fake serves the whole class, so init() restores the search route and resets the
 * fake before each test. Replies that hang or are held back let a test look at the page while a
 * call is still out.
 */
#include "business/contacts/CNewFriendPage.h"

#include "business/api/ApiService.h"
#include "business/contacts/CAddFriendItemWidget.h"
#include "business/contacts/FriendTypePage.h"
#include "business/contacts/KXContactsWindows.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEdit.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXChooserDriver.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "ui/CKXMessageBoxPri.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace KXContactsTestRig;

namespace {

// kFind answers a search, kAdd the adding of a friend, kInvite the invitation link, kRequests the
// friend requests, kGroups the group chooser and kMembers the look-up behind 沟通. Some tests take a
// path as data and branch on it, so the values must stay distinct.
const QString kFind = QStringLiteral("/trv2/ofm030");
const QString kAdd = QStringLiteral("/trv2/ofm038");
const QString kInvite = QStringLiteral("/trv2/ofm015");
const QString kRequests = QStringLiteral("/trv2/ofm005");
const QString kGroups = QStringLiteral("/trv2/ogs008");
const QString kMembers = QStringLiteral("/trv2/sps005");

// Builds one company of a search answer. The id goes into both names, so organ(501, ...) reads
// 企业501 and 简501 in its row. The default status 1 gives a row that offers 添加.
QJsonObject organ(int id, const QString &phone, int status = 1, int strict = 0)
{
    return {{QStringLiteral("organID"), id},
            {QStringLiteral("organName"), QStringLiteral("企业%1").arg(id)},
            {QStringLiteral("abbr"), QStringLiteral("简%1").arg(id)},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("status"), status},
            {QStringLiteral("strictSelection"), strict}};
}

// Numbers the companies from 501: found(2) holds 501 and 502, found(0) an empty list. The add
// tests rely on the first row being company 501.
QString found(int count)
{
    QJsonArray list;
    for (int id = 1; id <= count; ++id)
        list.append(organ(500 + id, QStringLiteral("13912345678")));
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("list"), list}});
}

// Gives the widget set on column 0 of a top-level row, or null when the tree has fewer rows. The
// tree owns it, so ask again after the list is refilled instead of keeping the pointer.
QWidget *row(CNewFriendPage &page, int index)
{
    QTreeWidget *tree = page.resultTree();
    return index < tree->topLevelItemCount() ? tree->itemWidget(tree->topLevelItem(index), 0) : nullptr;
}

// Flattens a row to what a user would read, labels first and then buttons in square brackets. It
// asks isHidden because a page under test need not be shown: isVisible would then be false for all
// its children, while isHidden singles out those hidden themselves.
QStringList rowTexts(QWidget *row)
{
    QStringList texts;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        if (!label->isHidden() && !label->text().isEmpty())
            texts << label->text();
    }
    for (QPushButton *button : row->findChildren<QPushButton *>()) {
        if (!button->isHidden())
            texts << QStringLiteral("[%1]").arg(button->text());
    }
    return texts;
}

// Takes the first push button in the row, hidden or not, so finding one does not prove that the
// row offers an action; rowTexts shows that.
QPushButton *action(QWidget *row)
{
    return row->findChild<QPushButton *>();
}

// The texts of the message boxes shown, also of those closed unanswered
// (a box goes with its parent).
class ShownBoxes : public QObject
{
public:
    // A filter on the application object sees events for every object in its thread, so no box has
    // to be known beforehand. Qt drops the filter when this object is destroyed.
    ShownBoxes() { qApp->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text is read during the Show event, so a box must have its text before it is shown.
        // Returning false below lets the event go on to the box.
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<CKXMessageBoxPri *>(watched))
                texts << box->findChild<QLabel *>(QStringLiteral("msgBox_text"))->text();
        }
        return false;
    }
};

// Calls the slot directly, then settles so that the answer can reach the list before the caller
// compares. A test that needs the reply still outstanding calls the slot itself, as
// staleSearchIsDropped does.
void search(CNewFriendPage &page, const QString &keyword)
{
    page.searchBox()->setText(keyword);
    page.on_pushButtonSearch_clicked();
    settle();
}

} // namespace

class tst_CNewFriendPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void keywordRules_data();
    void keywordRules();
    void resultRows_data();
    void resultRows();
    void rowDetail();
    void friendRequestsListTheRequesters();
    void failedReadSaysSoInTheList_data();
    void failedReadSaysSoInTheList();
    void addThroughChooser();
    void refusedAddIsReported();
    void refusedAddAfterThePageClosedNamesTheCompany();
    void failedChatLookUpIsTold_data();
    void failedChatLookUpIsTold();
    void hintRefusalToldOnceThroughChooser_data();
    void hintRefusalToldOnceThroughChooser();
    void staleSearchIsDropped();
    void copyInvitationLink_data();
    void copyInvitationLink();
    void heldRepliesLeaveWindowLive_data();
    void heldRepliesLeaveWindowLive();

private:
    // Handed to start() once and kept for the whole run, so a route set by one test can still be
    // there in the next. A test should set the routes it depends on; init() restores kFind alone.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_CNewFriendPage::initTestCase()
{
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
}

// Runs before each test and each data row. The one-company answer is what tests get when they set
// no kFind route, so it has to survive the reset. Comparisons such as requests(kAdd).size() being
// 1 need the recorded requests to start from none.
void tst_CNewFriendPage::init()
{
    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Json, found(1)));
    QVERIFY(m_fake.reset());
}

// Digits alone are taken as a phone number and must form a mobile number: 12, 12345 and
// 23912345678 are turned down, 13912345678 goes through. A letter or a blank among the digits
// lifts that rule. A single character is too short, and it alone moves the stack to index 1.
void tst_CNewFriendPage::keywordRules_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("warning"); // empty: searched
    QTest::addColumn<int>("page");

    QTest::newRow("one character") << "顺" << "请输入企业名称或手机号" << 1;
    QTest::newRow("two letters") << "ab" << "" << 0;
    QTest::newRow("two digits") << "12" << "请输入正确的手机号" << 0;
    QTest::newRow("five digits") << "12345" << "请输入正确的手机号" << 0;
    QTest::newRow("eleven digits from 2") << "23912345678" << "请输入正确的手机号" << 0;
    QTest::newRow("mobile number") << "13912345678" << "" << 0;
    QTest::newRow("letters and digits") << "顺达88" << "" << 0;
    QTest::newRow("digits with a blank") << "139 1234" << "" << 0;
}

void tst_CNewFriendPage::keywordRules()
{
    QFETCH(QString, keyword);
    QFETCH(QString, warning);
    QFETCH(int, page);

    KXBoxAnswerer boxes;
    CNewFriendPage newFriends;
    search(newFriends, keyword);
    QCOMPARE(boxes.texts, warning.isEmpty() ? QStringList() : QStringList({warning}));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kFind);
    // A warning means that nothing was sent; no warning means exactly one request, carrying the
    // keyword unchanged.
    QCOMPARE(sent.size(), warning.isEmpty() ? 1 : 0);
    if (!sent.isEmpty())
        QCOMPARE(sent.at(0).value("keyword").toString(), keyword);
    QCOMPARE(newFriends.stack()->currentIndex(), page);
}

// Twelve companies give 11 rows and a line asking for a narrower keyword; ten give ten rows and an
// exact count. With none the stack goes to index 1, and the empty text means that the line is not
// checked.
void tst_CNewFriendPage::resultRows_data()
{
    QTest::addColumn<int>("organs");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("page");

    QTest::newRow("twelve") << 12 << 11 << "当前搜索结果较多，请输入更多关键字来精确查找。" << 0;
    QTest::newRow("ten") << 10 << 10 << "找到了10个企业" << 0;
    QTest::newRow("none") << 0 << 0 << "" << 1;
}

void tst_CNewFriendPage::resultRows()
{
    QFETCH(int, organs);
    QFETCH(int, rows);
    QFETCH(QString, line);
    QFETCH(int, page);

    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Json, found(organs)));
    CNewFriendPage newFriends;
    QVERIFY(newFriends.resultLine()->isHidden());
    search(newFriends, QStringLiteral("企业"));
    QCOMPARE(newFriends.resultTree()->topLevelItemCount(), rows);
    QCOMPARE(newFriends.stack()->currentIndex(), page);
    if (!line.isEmpty()) {
        QCOMPARE(newFriends.resultLine()->text(), line);
        QVERIFY(!newFriends.resultLine()->isHidden());
    }
    newFriends.InitPage(); // showing the page again keeps the results
    QCOMPARE(newFriends.resultTree()->topLevelItemCount(), rows);
}

void tst_CNewFriendPage::rowDetail()
{
    KXRecordingWindows windows;
    // Status 1 offers 添加, 2 says the company is already a friend, 6 offers 沟通, and company 100
    // shows 自己 although its status is 1 too. Phones are masked: 13912345678 becomes 139****5678,
    // 1234567 and 123 both become 123****, and an empty phone leaves empty brackets. A
    // strictSelection of 2 sets the row's strict property, 0 leaves it false.
    const QJsonArray list{organ(601, QStringLiteral("13912345678"), 1, 2), organ(602, QString(), 2),
                          organ(603, QStringLiteral("1234567"), 6), organ(100, QStringLiteral("123"), 1)};
    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("list"), list}})));
    CNewFriendPage newFriends;
    search(newFriends, QStringLiteral("企业"));
    QCOMPARE(rowTexts(row(newFriends, 0)), QStringList({"企业601", "简601(139****5678)", "[添加]"}));
    QCOMPARE(rowTexts(row(newFriends, 1)), QStringList({"企业602", "简602()", "已是生意群好友"}));
    QCOMPARE(rowTexts(row(newFriends, 2)), QStringList({"企业603", "简603(123****)", "[沟通]"}));
    QCOMPARE(rowTexts(row(newFriends, 3)), QStringList({"企业100", "简100(123****)", "自己"}));
    QCOMPARE(row(newFriends, 0)->property("strict").toBool(), true);
    QCOMPARE(row(newFriends, 2)->property("strict").toBool(), false);
}

// What a friend request's notice opens: the requesters, not the last search.
void tst_CNewFriendPage::friendRequestsListTheRequesters()
{
    KXRecordingWindows windows;
    const auto request = [](int organ, const QString &name, const QString &abbr, int status, const QString &type) {
        return QJsonObject{{QStringLiteral("id"), organ + 1},
                           {QStringLiteral("objectID"), organ},
                           {QStringLiteral("objectName"), name},
                           {QStringLiteral("organAbbr"), abbr},
                           {QStringLiteral("status"), status},
                           // 2025-12-19 00:00 UTC, 08:00 in UTC+8
                           {QStringLiteral("createTime"), 1766102400},
                           {QStringLiteral("mark"), QStringLiteral("想长期合作")},
                           {QStringLiteral("type"), type}};
    };
    const QJsonArray requests{request(4410, QStringLiteral("温州瑞丰车配有限公司"), QStringLiteral("温州瑞丰"), 0, "1"),
                              request(31, QStringLiteral("华东配件群"), QStringLiteral("华东配件"), 0, "2"),
                              request(7300, QStringLiteral("广州骏通汽配贸易有限公司"), QStringLiteral("广州骏通"), 1, "1")};
    QVERIFY(m_fake.setRoute(kRequests, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("friendApplys"), requests}})));
    CNewFriendPage newFriends;
    // Fills the list first, so that the 2 rows expected later, and not 3, prove that the requests
    // replaced the search result.
    search(newFriends, QStringLiteral("企业"));
    QCOMPARE(newFriends.resultTree()->topLevelItemCount(), 1);

    newFriends.showFriendRequests();
    // Three requests came in, but the one of type 2 is neither counted nor listed, so the second
    // row is company 7300. Status 0 offers 添加 and status 1 offers 沟通.
    QTRY_COMPARE(newFriends.resultLine()->text(), QStringLiteral("收到2个好友申请"));
    QCOMPARE(newFriends.stack()->currentIndex(), 0);
    QCOMPARE(newFriends.resultTree()->topLevelItemCount(), 2);
    QCOMPARE(rowTexts(row(newFriends, 0)), QStringList({"温州瑞丰车配有限公司", "温州瑞丰(2025-12-19 08:00)", "[添加]"}));
    QCOMPARE(rowTexts(row(newFriends, 1)),
             QStringList({"广州骏通汽配贸易有限公司", "广州骏通(2025-12-19 08:00)", "[沟通]"}));
    QCOMPARE(row(newFriends, 0)->toolTip(), QStringLiteral("想长期合作"));
    QCOMPARE(m_fake.requests(kRequests).size(), 1);
}

void tst_CNewFriendPage::failedReadSaysSoInTheList_data()
{
    QTest::addColumn<QString>("path"); // kRequests: a notice's friend requests; kFind: a search
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // The first half of the text says which list failed. The second is the server's own message if
    // it sent one, and this fixed text if no answer came, whether the call hung or the connection
    // was refused.
    const QString silent = QStringLiteral("服务器没有应答，请检查网络。");
    QTest::newRow("requests, no answer") << kRequests << KXJsonApiFake::Hang << QString()
                                         << QStringLiteral("好友申请加载失败：") + silent;
    QTest::newRow("requests, connection reset") << kRequests << KXJsonApiFake::Refuse << QString()
                                                << QStringLiteral("好友申请加载失败：") + silent;
    QTest::newRow("requests, refused") << kRequests << KXJsonApiFake::Json << refused(QStringLiteral("系统繁忙"))
                                       << QStringLiteral("好友申请加载失败：系统繁忙");
    QTest::newRow("search, no answer") << kFind << KXJsonApiFake::Hang << QString()
                                       << QStringLiteral("搜索结果加载失败：") + silent;
}

// A list whose read failed says so where its rows would be (the friend
// requests say they are being read until then), and no box comes up over
// the user's work; its link reads again, and what the
// server then answers replaces the line.
void tst_CNewFriendPage::failedReadSaysSoInTheList()
{
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXRecordingWindows windows;
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    CNewFriendPage newFriends;
    if (path == kFind) {
        search(newFriends, QStringLiteral("企业"));
    } else {
        newFriends.showFriendRequests();
        // While the read is out (as long as its attempts last) the list says
        // it is on its way rather than stay blank.
        QCOMPARE(newFriends.stack()->currentIndex(), 0);
        QVERIFY(!newFriends.resultLine()->isHidden());
        QCOMPARE(newFriends.resultLine()->text(), QStringLiteral("正在读取好友申请……"));
    }
    settle();
    CReadFailedLine *line = newFriends.readFailedLine();
    // The page is never shown here, so isVisible would stay false; isVisibleTo asks whether the
    // line would show if the page did.
    QTRY_VERIFY(line->isVisibleTo(&newFriends));
    QCOMPARE(line->text(), text);
    QCOMPARE(newFriends.stack()->currentIndex(), 0);
    // The failure line takes the place of the result line, which for friend requests had just said
    // that reading was under way.
    QVERIFY(newFriends.resultLine()->isHidden());
    QCOMPARE(newFriends.resultTree()->topLevelItemCount(), 0);
    QCOMPARE(boxes.texts, QStringList());

    // Counted before the retry because the check is about the difference: one click, one more
    // request. The new route has to be in place before the click, or the retry would meet the
    // failing answer again.
    const int asked = m_fake.requests(path).size();
    const QString answer =
            path == kFind ? found(2)
                          : KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("friendApplys"), QJsonArray()}});
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, answer));
    line->retryButton()->click();
    settle();
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
    if (path == kFind)
        QCOMPARE(KXApiTestTools::sentParams(m_fake, kFind).last().value("keyword").toString(), QStringLiteral("企业"));
    QVERIFY(!line->isVisibleTo(&newFriends));
    QCOMPARE(newFriends.resultLine()->text(),
             path == kFind ? QStringLiteral("找到了2个企业") : QStringLiteral("收到0个好友申请"));
    QCOMPARE(boxes.texts, QStringList());
}

void tst_CNewFriendPage::addThroughChooser()
{
    KXRecordingWindows windows;
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kAdd, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    CNewFriendPage newFriends;
    QSignalSpy added(&newFriends, &CNewFriendPage::sgAddFriend);
    search(newFriends, QStringLiteral("企业"));

    action(row(newFriends, 0))->click(); // cancelled chooser: no call
    QCOMPARE(m_fake.requests(kAdd).size(), 0);
    QCOMPARE(added.count(), 0);

    // With a group chosen, the same button sends the add: 501 comes from the row and 32 from the
    // chooser. The row then offers 沟通 without a new search by the test. The chooser is recorded
    // twice, as the cancelled attempt opened it as well.
    windows.chosenGroup = 32;
    action(row(newFriends, 0))->click();
    QTRY_COMPARE(added.count(), 1);
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kAdd);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value("friendOrganId").toInt(), 501);
    QCOMPARE(sent.at(0).value("groupId").toInt(), 32);
    QCOMPARE(added.count(), 1);
    QCOMPARE(boxes.texts, QStringList({"添加好友成功！"}));
    QCOMPARE(action(row(newFriends, 0))->text(), QStringLiteral("沟通"));
    QCOMPARE(windows.calls, QStringList({"chooseFriendGroup", "chooseFriendGroup"}));
}

void tst_CNewFriendPage::refusedAddIsReported()
{
    KXRecordingWindows windows;
    windows.chosenGroup = 31;
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kAdd, KXJsonApiFake::Json, refused(QStringLiteral("没有添加好友的权限"))));
    CNewFriendPage newFriends;
    QSignalSpy added(&newFriends, &CNewFriendPage::sgAddFriend);
    search(newFriends, QStringLiteral("企业"));
    // Watches the application-wide report, which still goes out once for a refusal. It is created
    // after the search so that the add alone is in view.
    QSignalSpy reported(ApiService::instance(), &ApiService::setReturnMessage);
    action(row(newFriends, 0))->click();
    QTRY_COMPARE(reported.count(), 1);
    settle();
    QCOMPARE(m_fake.requests(kAdd).size(), 1);
    QCOMPARE(added.count(), 0);
    // Told once by the page; the application-wide report leaves it out.
    QTRY_COMPARE(boxes.texts, QStringList({"没有添加好友的权限"}));
    QCOMPARE(action(row(newFriends, 0))->text(), QStringLiteral("添加"));
    QVERIFY(action(row(newFriends, 0))->isEnabled());
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).value<ApiResponseHeader>().getReturnMsg(), QStringLiteral("没有添加好友的权限"));
    QVERIFY(reported.at(0).at(0).value<ApiResponseHeader>().isToldByAction());
}

// Told over whatever window is active by then, the refusal says which
// company it was about.
void tst_CNewFriendPage::refusedAddAfterThePageClosedNamesTheCompany()
{
    KXRecordingWindows windows;
    windows.chosenGroup = 31;
    KXBoxAnswerer boxes;
    auto newFriends = std::make_unique<CNewFriendPage>();
    search(*newFriends, QStringLiteral("企业"));
    QVERIFY(m_fake.setRoute(kAdd, KXJsonApiFake::Hold, refused(QStringLiteral("没有添加好友的权限")), 20));
    action(row(*newFriends, 0))->click();
    // The request must have reached the fake before the page goes, or there would be no held reply
    // to release. The reset then destroys the page, its row and its button in the middle of the
    // call.
    QTRY_COMPARE(m_fake.requests(kAdd).size(), 1);
    newFriends.reset();

    QVERIFY(m_fake.release(kAdd));
    // With the page gone the text puts the company's name before the server's message;
    // refusedAddIsReported expects the bare message while the page is still there.
    QTRY_COMPARE(boxes.texts, QStringList({"企业“企业501”：没有添加好友的权限"}));
    settle();
    QCOMPARE(boxes.texts.size(), 1);
}

// 沟通 asks for the company's members first: a look-up that fails opens
// nothing and says so once, never as if nothing had been pressed.
void tst_CNewFriendPage::failedChatLookUpIsTold_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("told");

    QTest::newRow("refused") << QString(KXJsonApiFake::Json) << refused(QStringLiteral("系统繁忙"))
                             << QStringLiteral("企业成员加载失败：系统繁忙");
    QTest::newRow("no answer") << QString(KXJsonApiFake::Close) << QString()
                               << QStringLiteral("企业成员加载失败：服务器没有应答，请检查网络。");
}

void tst_CNewFriendPage::failedChatLookUpIsTold()
{
    QFETCH(QString, mode);
    QFETCH(QString, reply);
    QFETCH(QString, told);

    // Holds the call to one attempt. Otherwise the closed connection could be tried again, and the
    // count of one member request at the end would not hold.
    const KXApiTestTools::OneAttempt once;
    KXBoxAnswerer boxes;
    const QJsonArray list{organ(603, QStringLiteral("1234567"), 6)};
    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("list"), list}})));
    QVERIFY(m_fake.setRoute(kMembers, mode, reply));
    CNewFriendPage newFriends;
    search(newFriends, QStringLiteral("企业"));
    QCOMPARE(action(row(newFriends, 0))->text(), QStringLiteral("沟通"));
    action(row(newFriends, 0))->click();
    QTRY_COMPARE(boxes.texts, QStringList({told}));
    // QTRY_COMPARE stops at the first match, so the loop is settled once more to give a second box
    // time to appear.
    settle();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(m_fake.requests(kMembers).size(), 1);
}

// Both codes leave a hint in the chooser, but only OMB-100 brings the process button with it.
void tst_CNewFriendPage::hintRefusalToldOnceThroughChooser_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("process"); // the chooser's process button; empty: hidden
    QTest::newRow("OMB-100") << "OMB-100" << QStringLiteral("请先完成企业认证") << QStringLiteral("去认证");
    QTest::newRow("another OMB- code") << "OMB-105" << QStringLiteral("对方拒绝添加") << QString();
}

// A refusal with a hint for the group chooser ("OMB-" codes): the chooser,
// hidden, keeps the hint, and the user reads the server's message once.
void tst_CNewFriendPage::hintRefusalToldOnceThroughChooser()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, process);
    KXContactsWindows windows(IContactsWindows::current());
    IContactsWindows *before = IContactsWindows::current();
    IContactsWindows::install(&windows);
    // Declared after windows, so it runs first and the previous object is back in place before
    // windows is destroyed. It also covers a failing QCOMPARE, which returns early.
    const auto restore = qScopeGuard([before] { IContactsWindows::install(before); });
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            paged(groupsResult({group(31, QStringLiteral("客户"), QStringLiteral("KH"))}), 1)));
    QVERIFY(m_fake.setRoute(kAdd, KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"%1","retMsg":"%2"})").arg(code, message)));
    KXBoxAnswerer boxes;
    ShownBoxes shown;
    CNewFriendPage newFriends;
    newFriends.show();
    search(newFriends, QStringLiteral("企业"));

    // Has to exist before the click, because the chooser is answered while click() is still
    // running, as the check right after it shows. 31 is the group routed above.
    KXChooserDriver chooser(31);
    auto *found = qobject_cast<CAddFriendItemWidget *>(row(newFriends, 0));
    QVERIFY(found);
    QPushButton *add = found->form().pushButton;
    add->click();
    QCOMPARE(chooser.answered, 1);
    QTRY_COMPARE(boxes.texts, QStringList({message}));
    settle();
    QTRY_VERIFY(newFriends.findChildren<FriendTypePage *>().isEmpty());
    QCOMPARE(boxes.texts, QStringList({message}));
    // boxes holds the boxes that were answered, shown also those that closed without an answer.
    // Comparing both with one message rules out a second box that came and went.
    QCOMPARE(shown.texts, QStringList({message}));
    QCOMPARE(m_fake.requests(kAdd).size(), 1);
    QVERIFY(chooser.lastHint.shown);
    QCOMPARE(chooser.lastHint.text, message);
    QCOMPARE(chooser.lastHint.processShown, !process.isEmpty());
    if (!process.isEmpty())
        QCOMPARE(chooser.lastHint.process, process);
    QCOMPARE(add->text(), QStringLiteral("添加"));
    QVERIFY(add->isEnabled());
}

// The first search is left hanging with three companies set as its body, then a second one gets
// one company. The list must end with the second answer alone: 1 row, not 3 or 4.
void tst_CNewFriendPage::staleSearchIsDropped()
{
    CNewFriendPage newFriends;
    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Hang, found(3), 1));
    newFriends.searchBox()->setText(QStringLiteral("企业"));
    newFriends.on_pushButtonSearch_clicked();
    // The first request must be at the fake before the route changes, or it could pick up the
    // second search's answer.
    QTRY_COMPARE(m_fake.requests(kFind).size(), 1);
    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Json, found(1)));
    search(newFriends, QStringLiteral("企业5"));
    QCOMPARE(m_fake.requests(kFind).size(), 2);
    QCOMPARE(newFriends.resultTree()->topLevelItemCount(), 1);
    QCOMPARE(newFriends.resultLine()->text(), QStringLiteral("找到了1个企业"));
}

// A refusal is told in the server's words and silence with the shared no-answer text, while an
// answer that lacks a link or does not read gets the page's own failure text. The clipboard stays
// empty in all four.
void tst_CNewFriendPage::copyInvitationLink_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("told");

    const QString link = QStringLiteral("https://example.invalid/register?code=1");
    QTest::newRow("link") << KXJsonApiFake::Json
                          << KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"url", link}}) << link
                          << QStringList{"已复制邀请注册链接"};
    QTest::newRow("answer without a link") << KXJsonApiFake::Json
                                           << KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"url", ""}})
                                           << QString() << QStringList{"获取邀请注册链接失败"};
    QTest::newRow("server refused") << KXJsonApiFake::Json
                                    << QStringLiteral(R"({"retCode":"403","retMsg":"邀请已关闭","errMsg":""})")
                                    << QString() << QStringList{"邀请已关闭"};
    QTest::newRow("no answer") << KXJsonApiFake::Close << QString() << QString()
                               << QStringList{WriteVerdict::noAnswerText()};
    // Asking for the link changes nothing: a reply that does not read brought
    // no link, and nothing was submitted.
    QTest::newRow("a reply that does not read") << KXJsonApiFake::Json
                                                << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
                                                << QString() << QStringList{"获取邀请注册链接失败"};
}

void tst_CNewFriendPage::copyInvitationLink()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, told);

    KXBoxAnswerer boxes;
    // The clipboard belongs to the whole application, so a link left by an earlier row could hide
    // a failed copy.
    QApplication::clipboard()->clear();
    CNewFriendPage newFriends;
    newFriends.show();
    QVERIFY(m_fake.setRoute(kInvite, behaviour, body));
    newFriends.on_pushButtonCopyLink_clicked();
    QTRY_COMPARE(boxes.texts, told);
    settle();
    QCOMPARE(boxes.texts, told);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(m_fake.requests(kInvite).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kInvite).last().value("invitationType").toInt(), 2);
    // The link can be asked for again after a failure.
    QVERIFY(newFriends.findChild<QPushButton *>(QStringLiteral("pushButtonCopyLink"))->isEnabled());
    newFriends.on_pushButtonCopyLink_clicked();
    QTRY_COMPARE(m_fake.requests(kInvite).size(), 2);
    settle();
}

void tst_CNewFriendPage::heldRepliesLeaveWindowLive_data()
{
    QTest::addColumn<QString>("path"); // kAdd: a friend added through the chooser; kInvite: the link

    QTest::newRow("add friend") << kAdd;
    QTest::newRow("invitation link") << kInvite;
}

void tst_CNewFriendPage::heldRepliesLeaveWindowLive()
{
    QFETCH(QString, path);

    KXRecordingWindows windows;
    windows.chosenGroup = 31;
    KXBoxAnswerer boxes;
    QApplication::clipboard()->clear();
    const QString link = QStringLiteral("https://example.invalid/register?code=2");
    const QString reply = path == kAdd ? KXApiTestTools::reply(QStringLiteral("200"))
                                       : KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"url", link}});
    // Hold keeps the reply at the fake until release(), so the checks in between run while the
    // call is certainly still out. The search below is unaffected, since path is kAdd or kInvite
    // here.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply, 20));
    CNewFriendPage newFriends;
    QSignalSpy added(&newFriends, &CNewFriendPage::sgAddFriend);
    search(newFriends, QStringLiteral("企业"));
    QPushButton *control = path == kAdd ? action(row(newFriends, 0))
                                        : newFriends.findChild<QPushButton *>(QStringLiteral("pushButtonCopyLink"));
    QVERIFY(control);

    control->click();
    // That click() has returned and the loop still turns shows that waiting for the reply does not
    // block the window.
    QVERIFY(KXTestEnv::loopTurns());
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Not yet: nothing shown, and the control waits disabled.
    QVERIFY(!control->isEnabled());
    // Called directly because click() on a disabled button does nothing: the slot itself has to
    // turn the second call away, which the final count of one request confirms.
    if (path == kInvite)
        newFriends.on_pushButtonCopyLink_clicked(); // sends nothing
    QCOMPARE(added.count(), 0);
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(QApplication::clipboard()->text(), QString());

    QVERIFY(m_fake.release(path));
    if (path == kAdd) {
        QTRY_COMPARE(added.count(), 1);
        QCOMPARE(boxes.texts, QStringList({"添加好友成功！"}));
        QCOMPARE(action(row(newFriends, 0))->text(), QStringLiteral("沟通"));
    } else {
        QTRY_COMPARE(QApplication::clipboard()->text(), link);
        QCOMPARE(boxes.texts, QStringList({"已复制邀请注册链接"}));
    }
    settle();
    QCOMPARE(m_fake.requests(path).size(), 1);
    // The pointer was taken before the call, so in the add case the row has to keep its button and
    // enable it again, not build a new one.
    QVERIFY(control->isEnabled());
}

// Supplies a main() with the QApplication that widgets need. The test class is declared in a .cpp,
// so its moc output is included below, once the class is complete.
QTEST_MAIN(tst_CNewFriendPage)
#include "tst_CNewFriendPage.moc"
