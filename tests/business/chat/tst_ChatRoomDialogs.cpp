/*
 * Drives the dialogs for joining, naming, creating and forwarding to a chat room the way a user or
 * a web page would. Modal dialogs are answered by a zero timer that is started before the blocking
 * call and fires inside its event loop. The user chooser hosts a web page, which a recording
 * browser runtime stands in for, so tests send the page's JSON messages themselves. The room
 * creation dialog loads organisations and their employees from a fake HTTP server, and its tests
 * wait for rows or request counts. Own user and organisation are set once and shared by the tests.
 */
#include "business/chat/ApplyJoinChatDlg.h"
#include "business/chat/ChatThemeDlg.h"
#include "business/chat/CreateChatRoomDlg.h"
#include "business/chat/SelectUsersDlg.h"

#include "business/context/DataContext.h"
#include "business/widgets/CListItemWidget.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds the message text a page sends to its dialog. For "closewindow" without parameters this is
// {"params":{},"type":"closewindow"}.
QString command(const QString &type, const QVariantMap &params = QVariantMap())
{
    const QVariantMap map{{QStringLiteral("type"), type}, {QStringLiteral("params"), params}};
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// One entry of an employee list reply. The numeric userId is taken from the text id, so "9" also
// gives 9; a buId that is not a number would give 0.
QJsonObject employee(const QString &buId, const QString &nick)
{
    return QJsonObject{{"buId", buId}, {"nickName", nick}, {"userId", buId.toInt()}, {"isOnline", 1}};
}

// The rows of a picker tree as "id name".
QStringList rowsOf(QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<CListItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        rows << row->id() + ' ' + row->name();
    }
    return rows;
}

// Gives null when no row has the id. The tests use the result at once, so they first wait for or
// compare the tree's rows.
CListItemWidget *rowWithId(QTreeWidget *tree, const QString &id)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<CListItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        if (row && row->id() == id)
            return row;
    }
    return nullptr;
}

// The ids of the rows whose check button is on.
QStringList checkedIn(QTreeWidget *tree)
{
    QStringList ids;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<CListItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        const auto buttons = row->findChildren<QPushButton *>();
        // A row may hold several push buttons; the one that selects it is told apart by being
        // checkable.
        if (std::any_of(buttons.cbegin(), buttons.cend(),
                        [](QPushButton *button) { return button->isCheckable() && button->isChecked(); }))
            ids << row->id();
    }
    return ids;
}

} // namespace

class tst_ChatRoomDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void applyJoin_data();
    void applyJoin();
    void selectionTitleRule_data();
    void selectionTitleRule();
    void themeValidator_data();
    void themeValidator();
    void themeDialog();
    void createRoomPages_data();
    void createRoomPages();
    void createRoomPicks();
    void createRoomAsksOncePerChoice();
    void createRoomDropsOvertakenPage();
    void createRoomTheme();
    void forwardChooser();
    void forwardChooserParentGoneWhileWaiting();

private:
    KXRecordingBrowserView *createdView();
    // A negative total leaves the field out of the reply, and a positive delay makes the answer
    // late.
    void servePage(int total, const QJsonArray &organs, int delaySecs = 0);

    // First of the members, so it goes last and outlives the rig and the fake that use the
    // directory.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    // Supplies the web views of the chooser dialogs; createdView takes the latest one from it. It
    // is built in initTestCase, before the first dialog, and released in cleanupTestCase.
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};

void tst_ChatRoomDialogs::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();

    // The room creation dialog depends on these values: user 100 is left out of the employees
    // offered, and organisation 12 heads the organisation list.
    UserInfo self;
    self.buID = QStringLiteral("100");
    self.organID = 12;
    DataContext::setMyself(self);
    OrganInfo organ;
    organ.id = 12;
    organ.organName = QStringLiteral("东方汽配");
    organ.organAbbr = QStringLiteral("东方");
    DataContext::setMyOrganInfo(organ);
    // The own organisation is also filed in the context service, under the same id as in
    // DataContext but written as text.
    KXOrganize own;
    own.setID(QStringLiteral("12"));
    own.setName(organ.organName);
    KXPlatform::instance()->getContextService()->OnAddOrg(own);
}

void tst_ChatRoomDialogs::init()
{
    QVERIFY(m_fake.reset());
}

void tst_ChatRoomDialogs::cleanupTestCase()
{
    m_runtime.reset();
}

// Waits until the newest view has really been created and returns null if there is none or it
// takes too long. Call it after the dialog under test was shown, otherwise the newest view may
// belong to an earlier one.
KXRecordingBrowserView *tst_ChatRoomDialogs::createdView()
{
    KXRecordingBrowserView *view = m_runtime->lastView();
    if (!view || !QTest::qWaitFor([view] { return view->isCreated(); }))
        return nullptr;
    return view;
}

void tst_ChatRoomDialogs::applyJoin_data()
{
    QTest::addColumn<int>("applied"); // -1: never set
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    // A dialog that was never told about an application shows no question, yet its button already
    // carries the text for a first one.
    QTest::newRow("not set") << -1 << QString() << QStringLiteral("申请加入");
    QTest::newRow("first application") << 0 << QStringLiteral("您当前未参与该会话，是否申请加入？")
                                       << QStringLiteral("申请加入");
    QTest::newRow("waiting application")
        << 1 << QStringLiteral("您已申请过加入会话，正在等待会话中成员同意，是否再次申请？")
        << QStringLiteral("再次申请");
}

void tst_ChatRoomDialogs::applyJoin()
{
    QFETCH(int, applied);
    QFETCH(QString, text);
    QFETCH(QString, button);
    // A dialog ends with its first answer, so accepting and closing each need a fresh one.
    for (const bool apply : {true, false}) {
        ApplyJoinChatDlg dialog;
        if (applied >= 0)
            dialog.setAlreadyApplied(applied == 1);
        QCOMPARE(dialog.textLabel()->text(), text);
        QCOMPARE(dialog.applyButton()->text(), button);
        // Queued ahead of exec, which blocks until the dialog is answered; the click therefore
        // runs inside the dialog's own loop.
        QTimer::singleShot(0, &dialog, [&dialog, apply] {
            (apply ? dialog.applyButton() : dialog.closeButton())->click();
        });
        QCOMPARE(dialog.exec(), apply ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
}

void tst_ChatRoomDialogs::selectionTitleRule_data()
{
    // A non-empty default title tells the dialog to insist on a title. The other columns are the
    // page's message and what the dialog should make of it.
    QTest::addColumn<QString>("defaultTitle");
    QTest::addColumn<QString>("message"); // the page's message
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<int>("targets");

    // Two users, one with grpId 0 and one with 15. Both count as targets, and both have a buId
    // that shows up in the user ids.
    const QVariantList users{QVariantMap{{"grpId", 0}, {"buId", "201"}}, QVariantMap{{"grpId", 15}, {"buId", "202"}}};
    // A room has no buId, so it adds a target but no user id.
    const QVariantList rooms{QVariantMap{{"roomId", "tev_1_a@muc.kx.test"}}};
    QTest::newRow("no title asked, none given")
        << QString() << command("onGetSelectedUsers", {{"users", users}}) << true << QString()
        << QStringList{"201", "202"} << 2;
    // Three spaces count as no title: the dialog stays open and keeps none of the users it was
    // sent.
    QTest::newRow("title asked, blank given")
        << QStringLiteral("甲-乙") << command("onGetSelectedUsers", {{"users", users}, {"title", "   "}}) << false
        << QString() << QStringList() << 0;
    // The blanks around the title are trimmed before it is kept.
    QTest::newRow("title asked, given")
        << QStringLiteral("甲-乙") << command("onGetSelectedUsers", {{"users", users}, {"title", " 刹车片 "}}) << true
        << QStringLiteral("刹车片") << QStringList{"201", "202"} << 2;
    // Closing from the page is accepted with an empty selection, so a caller cannot tell from the
    // result alone that something was chosen.
    QTest::newRow("page closes, no title asked") << QString() << command("closewindow") << true << QString()
                                                 << QStringList() << 0;
    // The title rule also holds for a page that just closes.
    QTest::newRow("page closes, title asked") << QStringLiteral("甲-乙") << command("closewindow") << false
                                              << QString() << QStringList() << 0;
    QTest::newRow("rooms only") << QString() << command("onGetSelectedUsers", {{"users", rooms}}) << true
                                << QString() << QStringList() << 1;
}

void tst_ChatRoomDialogs::selectionTitleRule()
{
    QFETCH(QString, defaultTitle);
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    QFETCH(QString, title);
    QFETCH(QStringList, users);
    QFETCH(int, targets);
    SelectUsersDlg dialog;
    dialog.loadPage(11, 15, defaultTitle);
    dialog.show();
    KXRecordingBrowserView *view = createdView();
    QVERIFY(view);
    QTRY_COMPARE(view->loads().size(), 1);
    // The first argument of loadPage ends up as the type in the address the view loads.
    QVERIFY(view->loads().first().toString().contains(QLatin1String("type=11")));
    // Has to exist before the message is sent, because the refusal opens a message box that waits
    // for an answer.
    KXBoxAnswerer answerer;
    view->sendMessage(message);
    QTRY_COMPARE(dialog.isVisible(), !accepted);
    // A refused message leaves the result at 0, its value before any decision.
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : 0);
    QCOMPARE(answerer.texts, accepted ? QStringList() : QStringList{QStringLiteral("聊天主题不能空！")});
    QCOMPARE(dialog.title(), title);
    QCOMPARE(dialog.selectedUserIds(), users);
    QCOMPARE(dialog.selectedTargets().size(), targets);
}

void tst_ChatRoomDialogs::themeValidator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // Thirty times one Chinese character, the greatest length the validator lets through. It
    // counts characters, not bytes.
    const QString thirty = QString(30, QChar(0x4E2D));
    QTest::newRow("empty") << QString() << int(QValidator::Intermediate);
    // Letters, digits, hyphen, dot, underscore and Chinese may be mixed. Anything under thirty
    // characters is merely Intermediate, which a line edit still lets the user type.
    QTest::newRow("mixed short") << QStringLiteral("Polo-2.0_款") << int(QValidator::Intermediate);
    QTest::newRow("thirty Chinese") << thirty << int(QValidator::Acceptable);
    // One character more turns Acceptable into Invalid, and a line edit refuses input that is
    // Invalid.
    QTest::newRow("thirty-one") << thirty + 'a' << int(QValidator::Invalid);
    QTest::newRow("space") << QStringLiteral("polo 1") << int(QValidator::Invalid);
    QTest::newRow("outside the range") << QStringLiteral("polo！") << int(QValidator::Invalid);
}

void tst_ChatRoomDialogs::themeValidator()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    // Made without a parent, so the test owns the validator and has to delete it.
    std::unique_ptr<QValidator> validator(ChatThemeDlg::makeThemeValidator(nullptr));
    int position = 0;
    QCOMPARE(int(validator->validate(text, position)), state);
}

void tst_ChatRoomDialogs::themeDialog()
{
    {
        // A preset is shown and returned as it is.
        ChatThemeDlg dialog;
        // Blanks and an exclamation mark are characters a user could not type here. A theme that
        // already exists is still kept whole, without trimming or filtering.
        const QString preset = QStringLiteral(" 旧 主题! ");
        dialog.setTheme(preset);
        dialog.setOkButtonText(QStringLiteral("确定"));
        QCOMPARE(dialog.themeEdit()->text(), preset);
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.okButton()->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.theme(), preset);
    }
    {
        ChatThemeDlg dialog;
        dialog.show();
        // Typed one character at a time, as a Chinese input method sends them.
        for (int i = 0; i < 31; ++i)
            QTest::sendKeyEvent(QTest::Click, dialog.themeEdit(), Qt::Key_unknown, QString(QChar(0x4E2D)),
                                Qt::NoModifier);
        // 31 characters were sent; the last would have made the text Invalid, so the edit dropped
        // it.
        QCOMPARE(dialog.themeEdit()->text().size(), 30);
        dialog.themeEdit()->clear();
        KXBoxAnswerer answerer;
        dialog.okButton()->click();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("聊天主题不能为空！")});
        // The warning does not end the dialog, so the user can still enter a theme or cancel, as
        // happens next.
        QVERIFY(dialog.isVisible());
        dialog.cancelButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.theme().isEmpty());
    }
}

// Sets the answer for the organisation list. The total is written both beside the result and
// inside it, and left out of both when negative. Calling it again replaces the route for requests
// that follow.
void tst_ChatRoomDialogs::servePage(int total, const QJsonArray &organs, int delaySecs)
{
    QJsonObject result{{"organs", organs}};
    if (total >= 0)
        result.insert(QStringLiteral("total"), total);
    QJsonObject reply{{"retCode", "200"}, {"retMsg", ""}, {"result", result}};
    if (total >= 0)
        reply.insert(QStringLiteral("total"), total);
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sps002"), delaySecs > 0 ? KXJsonApiFake::Hang : KXJsonApiFake::Json,
                            QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)), delaySecs));
}

void tst_ChatRoomDialogs::createRoomPages_data()
{
    // The dialog asks for nine organisations at a time and rounds the page count up: 25 gives 9 +
    // 9 + 7, so three pages, and 20 gives 9 + 9 + 2, also three. Exactly nine fit on one page, and
    // a missing total counts as one page too.
    QTest::addColumn<int>("total"); // -1: the reply has none
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("forward"); // Next and End enabled after page 1
    QTest::newRow("25") << 25 << 3 << true;
    QTest::newRow("20") << 20 << 3 << true;
    QTest::newRow("9") << 9 << 1 << false;
    QTest::newRow("no total") << -1 << 1 << false;
}

void tst_ChatRoomDialogs::createRoomPages()
{
    QFETCH(int, total);
    QFETCH(int, pages);
    QFETCH(bool, forward);
    servePage(total, QJsonArray{QJsonObject{{"id", 7}, {"organName", "Beta配件"}, {"organAbbr", "Beta"}}});
    // Loading a page of organisations also leads to a request for employees, so that route needs
    // an answer even though the test looks at the pages.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sps001"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"employeeList", QJsonArray()}})));
    CreateChatRoomDlg dialog;
    dialog.requestOrganPage(1);
    auto *organs = dialog.findChild<QTreeWidget *>(QStringLiteral("organTreeWidget"));
    // The reply holds Beta配件 alone; the dialog itself puts the own organisation in front.
    QTRY_COMPARE(rowsOf(organs), (QStringList{"12 东方汽配", "7 Beta配件"}));
    QCOMPARE(dialog.pageCount(), pages);
    // On page 1 there is nothing to go back to, whatever the total. Whether going forward is
    // possible depends on the page count.
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pushButtonFirPage"))->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pushButtonPreviousPage"))->isEnabled());
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("pushButtonNextPage"))->isEnabled(), forward);
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("pushButtonEndPage"))->isEnabled(), forward);
    const QList<KXJsonApiFake::Request> requests = m_fake.requests(QStringLiteral("/trv2/sps002"));
    QCOMPARE(requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests.first().body.toUtf8()).object();
    QCOMPARE(body.value(QStringLiteral("pagesize")).toVariant().toInt(), 9);
}

void tst_ChatRoomDialogs::createRoomPicks()
{
    servePage(1, QJsonArray{QJsonObject{{"id", 7}, {"organName", "Beta配件"}, {"organAbbr", "Beta"}}});
    // Four employees, of whom two may be offered: 100 is the own user and 11 is excluded below.
    const QJsonArray colleagues{employee("100", "阿明"), employee("9", "小九"), employee("10", "小十"),
                                employee("11", "排除")};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sps001"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"employeeList", colleagues}})));
    CreateChatRoomDlg dialog;
    // Set before the page is requested, so the excluded user is known when the employees arrive.
    dialog.setExcludedUsers({"11"});
    dialog.requestOrganPage(1);
    auto *employees = dialog.findChild<QTreeWidget *>(QStringLiteral("employeeTreeWidget"));
    auto *picked = dialog.findChild<QTreeWidget *>(QStringLiteral("selectTreeWidget"));
    auto *count = dialog.findChild<QLabel *>(QStringLiteral("label_3"));
    // Oneself and the excluded user are never offered.
    QTRY_COMPARE(rowsOf(employees), (QStringList{"9 小九", "10 小十"}));
    QCOMPARE(count->text(), QStringLiteral("已选员工（0）"));

    // A real click both flips the check button and calls the slot. Here the two are done by hand,
    // in that order.
    rowWithId(employees, "9")->setChecked(true);
    rowWithId(employees, "9")->onSelClicked();
    rowWithId(employees, "10")->setChecked(true);
    rowWithId(employees, "10")->onSelClicked();
    // Picked rows are in the order of picking and carry the organisation's name, as employees of
    // several organisations can end up side by side.
    QCOMPARE(rowsOf(picked), (QStringList{"9 东方汽配-小九", "10 东方汽配-小十"}));
    // The parentheses are ASCII once the dialog has counted, unlike the full-width ones of the
    // initial label, so the two texts must not be unified in the test alone.
    QCOMPARE(count->text(), QStringLiteral("已选员工(2)"));
    // The ids come back in text order, not in the order of picking: "10" sorts before "9".
    QCOMPARE(dialog.selectedUsers(), (QStringList{"10", "9"}));

    // Deleting a picked entry clears its check mark.
    rowWithId(picked, "9")->onDelClicked();
    QCOMPARE(rowsOf(picked), QStringList{"10 东方汽配-小十"});
    QCOMPARE(count->text(), QStringLiteral("已选员工(1)"));
    // The employee list and the picked list have to agree, or the same person could look chosen in
    // one and be missing from the other.
    QCOMPARE(checkedIn(employees), QStringList{"10"});
    QCOMPARE(dialog.selectedUsers(), QStringList{"10"});
}

void tst_ChatRoomDialogs::createRoomAsksOncePerChoice()
{
    // No organisation in the reply leaves the own one as the single row, and its employees are
    // asked for without a click.
    servePage(1, QJsonArray());
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sps001"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("500"))));
    CreateChatRoomDlg dialog;
    dialog.requestOrganPage(1);
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/sps001")).size(), 1);
    // The failed reply shows an empty list and does not ask again by
    // itself; choosing the organisation again asks once more.
    auto *organs = dialog.findChild<QTreeWidget *>(QStringLiteral("organTreeWidget"));
    // Stands for a click on the row; the dialog listens to this signal of the tree.
    emit organs->itemClicked(organs->topLevelItem(0), 0);
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/sps001")).size(), 2);
    // Loading the page anew chooses an organisation again and so asks for employees once more: one
    // request from the first page, one from the click, one from here.
    dialog.requestOrganPage(1);
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/sps002")).size(), 2);
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/sps001")).size(), 3);
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/sps001")).size(), 3);
}

void tst_ChatRoomDialogs::createRoomDropsOvertakenPage()
{
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/sps001"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"employeeList", QJsonArray()}})));
    CreateChatRoomDlg dialog;
    auto *organs = dialog.findChild<QTreeWidget *>(QStringLiteral("organTreeWidget"));
    // The answer for page 2 is slow; page 1, asked for afterwards, overtakes it.
    servePage(25, QJsonArray{QJsonObject{{"id", 8}, {"organName", "Gamma"}}}, 1);
    dialog.requestOrganPage(2);
    // The slow request must be at the fake before the route is replaced. Otherwise it would get
    // the quick answer for page 1, and nothing would be overtaken.
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/sps002")).size(), 1);
    servePage(25, QJsonArray{QJsonObject{{"id", 7}, {"organName", "Beta配件"}}});
    dialog.requestOrganPage(1);
    QTRY_COMPARE(rowsOf(organs), (QStringList{"12 东方汽配", "7 Beta配件"}));
    // Waits for the late answer for page 2 and delivers it, so the second comparison shows it was
    // dropped and not just still on its way.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rowsOf(organs), (QStringList{"12 东方汽配", "7 Beta配件"}));
    // Still disabled, so the dialog also counts page 1 as the current one, not just its rows.
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pushButtonPreviousPage"))->isEnabled());
}

void tst_ChatRoomDialogs::createRoomTheme()
{
    for (const bool themeShown : {false, true}) {
        CreateChatRoomDlg dialog;
        // An empty preset with the theme shown means that the user has to enter one.
        dialog.setThemeVisible(themeShown, QString());
        KXBoxAnswerer answerer;
        dialog.findChild<QPushButton *>(QStringLiteral("pushButtonChatRoom"))->click();
        // Without a theme to fill in, the dialog accepts at once, even with nobody picked. With an
        // empty one it warns and stays undecided at 0.
        QCOMPARE(dialog.result(), themeShown ? 0 : int(QDialog::Accepted));
        QCOMPARE(answerer.texts, themeShown ? QStringList{QStringLiteral("聊天主题不能空！")} : QStringList());
        QVERIFY(dialog.theme().isEmpty());
        QVERIFY(dialog.selectedUsers().isEmpty());
    }
}

void tst_ChatRoomDialogs::forwardChooser()
{
    QWidget page;
    QString title;
    // Started before the chooser opens, since chooseForwardTargets does not return until its
    // dialog is closed.
    QTimer::singleShot(0, [&title] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("dialogbase_titleText")))
            title = label->text();
        dialog->close();
    });
    QList<ForwardTarget> targets;
    // Closing the dialog counts as no choice, so the call reports false.
    QVERIFY(!SelectUsersDlg::chooseForwardTargets(&page, QString(), targets));
    // The title was read by the timer while the dialog was up; it stays empty if no modal dialog
    // or no title label was found.
    QCOMPARE(title, QStringLiteral("选择转发对象"));
}

void tst_ChatRoomDialogs::forwardChooserParentGoneWhileWaiting()
{
    // A row the dialog belongs to is deleted by a reload while the dialog waits.
    QPointer<QWidget> row = new QWidget;
    bool shown = false;
    // The timer captures the QPointer by value and the flag by reference; both are still valid
    // because the chooser call below blocks this function.
    QTimer::singleShot(0, [row, &shown] {
        // Recorded before the deletion. Without it a chooser that failed to open would also return
        // false and pass.
        shown = qobject_cast<SelectUsersDlg *>(QApplication::activeModalWidget()) != nullptr;
        // Deleting the parent takes its child dialog along while the dialog's event loop is still
        // running. The call has to come back from that loop without using the dialog again.
        delete row.data();
    });
    QList<ForwardTarget> targets;
    QVERIFY(!SelectUsersDlg::chooseForwardTargets(row.data(), QString(), targets));
    QVERIFY(shown);
    QVERIFY(row.isNull());
    // A dialog that vanished has made no choice, so the caller's list has to stay as it was.
    QVERIFY(targets.isEmpty());
}

// Builds a main function with a QApplication, which the widgets need. The include after it brings
// in the meta-object code for the Q_OBJECT class defined in this source.
QTEST_MAIN(tst_ChatRoomDialogs)
#include "tst_ChatRoomDialogs.moc"
