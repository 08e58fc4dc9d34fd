/*
 * Drives the message popups (announcement, phone number, strict-selection badge, friend prompt,
 * help windows, service card, shadow frame) as real widgets and checks their texts, sizes and
 * dialog results. Popups that fetch talk to a local fake HTTP API: a test sets the route's reply,
 * triggers the fetch, then waits with the QTRY macros, since the reply arrives through the event
 * loop. The rest need no route and are checked directly. The test object holds one fake and one
 * temporary directory for the whole run. Routes and recorded requests are wiped before each test,
 * so a test must set its own routes and can count requests from zero.
 */
#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/messages/AnnouncementInfoDlg.h"
#include "business/messages/CExplainWhatthisWnd.h"
#include "business/messages/CShadowFrame.h"
#include "business/messages/CWhatThisWnd.h"
#include "business/messages/PhoneDlg.h"
#include "business/messages/ServicePhoneWnd.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CPromptDialog.h"
#include "business/widgets/StrictButton.h"
#include "business/widgets/StrictSelectInfoWnd.h"
#include "platform/core/ApiResponseHeader.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QLabel>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// These constants serve both to set a route and to look up what was sent to it. They carry the
// same /trv2 prefix that initTestCase puts into the API address, so the two must change together.
const QString kAnnouncementPath = QStringLiteral("/trv2/oats002");
const QString kPhonePath = QStringLiteral("/trv2/oum117");
const QString kStrictPath = QStringLiteral("/trv2/osss003");

// Builds a successful strict-selection reply. Only the three texts vary, so that a test can tell
// from the labels which of two replies the window is showing.
QString strictReply(const QString &name, const QString &deposit, const QString &scope)
{
    return KXApiTestTools::reply(
            QStringLiteral("200"),
            QJsonObject{{QStringLiteral("strictSelectionInfoExt"),
                         QJsonObject{{QStringLiteral("organName"), name},
                                     {QStringLiteral("strictSelection"), 1},
                                     {QStringLiteral("baseDeposit"), deposit},
                                     {QStringLiteral("scope"), scope}}}});
}

} // namespace

class tst_MessagePopups : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in declaration order, except that initTestCase comes first
    // and init runs before each test function, and again before each row of a data-driven one. A
    // slot ending in _data fills the table for the slot of the same name without the suffix.
    void initTestCase();
    void init();
    void announcementShownAsRichText();
    void failedFetchesSaySo_data();
    void failedFetchesSaySo();
    void tradePartyPhone();
    void strictBadge();
    void promptDialogTexts_data();
    void promptDialogTexts();
    void promptDialogResults();
    void whatThisVariants_data();
    void whatThisVariants();
    void serviceHours_data();
    void serviceHours();
    void explanationTips();
    void shadowFrameInnerArea();

private:
    // Declared before the fake, so it is destroyed after it; the directory is deleted with this
    // object.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

// The order matters: the application directory is set before the platform starts, and the fake
// must be listening before its address can be handed to the configuration.
void tst_MessagePopups::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // No pause between attempts, so a row whose connection is closed reaches its failure text
    // without waiting.
    ApiServiceBase::RetryInterval = 0;
}

// The request counts depend on this reset: tradePartyPhone expects exactly 3 requests on a path
// that failedFetchesSaySo has used before it.
void tst_MessagePopups::init()
{
    QVERIFY(m_fake.reset());
}

void tst_MessagePopups::announcementShownAsRichText()
{
    const QJsonObject detail{{QStringLiteral("announcement"),
                              QJsonObject{{QStringLiteral("id"), 5},
                                          {QStringLiteral("content"),
                                           QStringLiteral("<h1>停机通知</h1><p>周六维护</p><img src='file:///etc/passwd'>"
                                                          "<a href='https://x.example'>链接</a>")}}}};
    QVERIFY(m_fake.setRoute(kAnnouncementPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), detail)));
    AnnouncementInfoDlg dialog;
    QVERIFY(dialog.textEdit()->isReadOnly());
    AnnouncementInfo info;
    info.id = 5;
    dialog.setAnnouncementInfo(info);
    QTRY_VERIFY(dialog.textEdit()->toPlainText().contains(QStringLiteral("停机通知")));
    // A tag visible in the plain text would mean the content was inserted as text and not read as
    // HTML.
    QVERIFY(!dialog.textEdit()->toPlainText().contains(QStringLiteral("<h1>")));
    // Cleaned like every text from the server: no picture (no file read), no link.
    QVERIFY2(!dialog.textEdit()->toHtml().contains(QStringLiteral("<img")), qPrintable(dialog.textEdit()->toHtml()));
    QVERIFY(!dialog.textEdit()->toHtml().contains(QStringLiteral("href")));
    // Looks at the first request the fake received, which shows that the id given to the dialog is
    // the one asked for.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAnnouncementPath).value(0).value(QStringLiteral("id")).toInt(), 5);

}

// A failed fetch says so where the text would be, once: not an empty
// announcement or number, and no second word from the application's report.
void tst_MessagePopups::failedFetchesSaySo_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("announcement");
    QTest::addColumn<QString>("phone");

    // Both popups hit the same kind of failure in each row. When the refusal has words, both show
    // those words in place of their own.
    QTest::newRow("server refused") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500")) << "失败"
                                    << "失败";
    // With an empty retMsg there is nothing to quote, so each popup falls back to its own
    // sentence; that is why the two expected texts differ only here.
    QTest::newRow("refused without a word") << KXJsonApiFake::Json << R"({"retCode":"500","retMsg":""})"
                                            << "公告内容获取失败，请稍后再试。" << "获取手机号失败";
    // The connection is closed without a reply, and both popups show the shared no-answer text.
    QTest::newRow("no answer") << KXJsonApiFake::Close << QString() << WriteVerdict::noAnswerText()
                               << WriteVerdict::noAnswerText();
}

void tst_MessagePopups::failedFetchesSaySo()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, reply);
    QFETCH(QString, announcement);
    QFETCH(QString, phone);
    // QSignalSpy stores signal arguments as QVariant, so the type has to be known to the
    // meta-object system before the spy is built.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    // Connected before either popup starts its fetch, so that no report is missed.
    QSignalSpy reported(ApiService::instance(), &ApiService::setReturnMessage);
    QVERIFY(m_fake.setRoute(kAnnouncementPath, behaviour, reply));
    QVERIFY(m_fake.setRoute(kPhonePath, behaviour, reply));
    AnnouncementInfoDlg dialog;
    AnnouncementInfo info;
    info.id = 5;
    dialog.setAnnouncementInfo(info);
    PhoneDlg phoneDialog;
    phoneDialog.setUserInfo(QStringLiteral("买家手机号："), QStringLiteral("77"));
    QTRY_COMPARE(dialog.textEdit()->toPlainText(), announcement);
    QTRY_COMPARE(phoneDialog.labelPhone()->text(), phone);
    // Reports may be emitted, but each must be marked as already told by the action that failed;
    // an unmarked one would be shown to the user a second time.
    for (const QList<QVariant> &report : qAsConst(reported))
        QVERIFY(report.at(0).value<ApiResponseHeader>().isToldByAction());
}

void tst_MessagePopups::tradePartyPhone()
{
    QVERIFY(m_fake.setRoute(kPhonePath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("telephone"), QStringLiteral("13900000002")}})));
    {
        PhoneDlg dialog;
        QCOMPARE(dialog.size(), QSize(280, 120));
        dialog.setUserInfo(QStringLiteral("买家手机号："), QStringLiteral("77"));
        QCOMPARE(dialog.labelRole()->text(), QStringLiteral("买家手机号："));
        // Compared without waiting: the placeholder has to be set inside setUserInfo itself,
        // before the event loop can deliver a reply.
        QCOMPARE(dialog.labelPhone()->text(), QStringLiteral("正在获取手机号..."));
        QTRY_COMPARE(dialog.labelPhone()->text(), QStringLiteral("13900000002"));
        QCOMPARE(KXApiTestTools::sentParams(m_fake, kPhonePath).value(0).value(QStringLiteral("uid")).toString(),
                 QStringLiteral("77"));
    }
    // Replaces the route for the two dialogs that follow. Each dialog has its own scope, so no
    // number from an earlier one can be left in the label.
    QVERIFY(m_fake.setRoute(kPhonePath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    {
        PhoneDlg dialog;
        dialog.setUserInfo(QStringLiteral("卖家手机号："), QStringLiteral("78"));
        QTRY_COMPARE(dialog.labelPhone()->text(), QStringLiteral("失败"));
        // A failure replaces the number only; the role text stays.
        QCOMPARE(dialog.labelRole()->text(), QStringLiteral("卖家手机号："));
    }
    // Closed before the reply: the reply finds no dialog and is dropped.
    {
        PhoneDlg dialog;
        dialog.setUserInfo(QStringLiteral("买家手机号："), QStringLiteral("79"));
    }
    // One request for each of the three dialogs: closing the last one does not take its request
    // back. The wait also turns the event loop, where a late reply would be delivered.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kPhonePath).size(), 3);
}

void tst_MessagePopups::strictBadge()
{
    // A badge that was never given an organisation id has no info window. Entering and leaving it
    // must cope with that and must not create one.
    StrictButton bare(QStringLiteral("严选"));
    QCOMPARE(bare.size(), QSize(32, 20));
    // sendEvent delivers at once and does not take ownership, so these two stack events are reused
    // for the hover checks further down.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bare, &enter);
    QCoreApplication::sendEvent(&bare, &leave);
    QVERIFY(!bare.infoWindow());

    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, strictReply(QStringLiteral("甲公司"), "5000", "全车件")));
    // Made on the heap because the test deletes it while its window is showing. Placing it at y
    // 400 leaves room for the window 150 pixels higher.
    auto *badge = new StrictButton(QStringLiteral("严选"));
    badge->move(300, 400);
    badge->show();
    badge->setOrganId(31);
    // QPointer turns null when the window is destroyed, which the last check of this test relies
    // on.
    QPointer<StrictSelectInfoWnd> window = badge->infoWindow();
    QVERIFY(window);
    QTRY_COMPARE(window->labelOrganName()->text(), QStringLiteral("甲公司"));
    // One reply fills all three labels, so once the name has arrived the other two need no
    // waiting.
    QCOMPARE(window->labelBaseDeposit()->text(), QStringLiteral("5000"));
    QCOMPARE(window->labelScope()->text(), QStringLiteral("全车件"));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStrictPath).value(0).value(QStringLiteral("organIds")).toInt(), 31);

    // A second id: the same window, one more request, its texts.
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, strictReply(QStringLiteral("乙公司"), "8000", "底盘件")));
    badge->setOrganId(32);
    QCOMPARE(badge->infoWindow(), window.data());
    QTRY_COMPARE(window->labelOrganName()->text(), QStringLiteral("乙公司"));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStrictPath).size(), 2);

    // A failed fetch keeps what the window showed.
    QVERIFY(m_fake.setRoute(kStrictPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    badge->setOrganId(33);
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kStrictPath).size(), 3);
    // The count above rises when the fake gets the request, which is before the client has dealt
    // with the reply. Pool work is finished first, then what it queued is delivered; otherwise the
    // label could be compared too early and pass without the failure having been handled.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(window->labelOrganName()->text(), QStringLiteral("乙公司"));

    // Hovering shows the window right above the badge, leaving hides it.
    QCoreApplication::sendEvent(badge, &enter);
    QVERIFY(window->isVisible());
    // With the badge's top left at global (300, 400), the window's top left is (300, 250).
    QCOMPARE(window->pos(), badge->mapToGlobal(QPoint(0, -150)));
    QCoreApplication::sendEvent(badge, &leave);
    QVERIFY(!window->isVisible());
    QCoreApplication::sendEvent(badge, &enter);
    delete badge; // the window goes with its badge, also while shown
    QVERIFY(!window);
}

// Type 0 leaves the name out of the first label, while types 1 and 2 give the same accepted
// sentence with the name in bold. An empty name keeps its empty bold pair.
void tst_MessagePopups::promptDialogTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("boldName");
    QTest::newRow("sent") << "顺达服务站" << 0 << "您的好友请求已经发送成功" << "<b>顺达服务站</b>";
    QTest::newRow("accepted") << "顺达服务站" << 1 << "已经同意<b>顺达服务站</b>的好友申请" << "<b>顺达服务站</b>";
    QTest::newRow("empty name") << "" << 0 << "您的好友请求已经发送成功" << "<b></b>";
    // Another company's name shows as written and adds no markup.
    QTest::newRow("markup in name") << "<a href='x'>A&B</a>" << 2
                                    << "已经同意<b>&lt;a href='x'&gt;A&amp;B&lt;/a&gt;</b>的好友申请"
                                    << "<b>&lt;a href='x'&gt;A&amp;B&lt;/a&gt;</b>";
}

void tst_MessagePopups::promptDialogTexts()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, typeText);
    QFETCH(QString, boldName);
    CPromptDialog dialog(name, type);
    QCOMPARE(dialog.labelType()->text(), typeText);
    // Only the start of this label is fixed, up to the words after the name; the rest may change
    // without breaking the test.
    QVERIFY(dialog.label1()->text().startsWith(boldName + QStringLiteral(" 是您的服务站好友")));
    QCOMPARE(dialog.label2()->text(), QStringLiteral("对方同意您的好友请求之后，就生效"));
    QCOMPARE(dialog.getParent()->size(), QSize(400, 210));
}

void tst_MessagePopups::promptDialogResults()
{
    // Closing from the title bar counts as a refusal, the same result as the No button. The
    // buttons are found by object name, so renaming one means changing this table.
    const QList<QPair<QString, int>> presses = {
        {QStringLiteral("pushButtonYes"), QDialog::Accepted},
        {QStringLiteral("pushButtonNo"), QDialog::Rejected},
        {QStringLiteral("dialogbase_btnClose"), QDialog::Rejected},
    };
    for (const auto &press : presses) {
        CPromptDialog dialog(QStringLiteral("站"), 0);
        // exec blocks in its own event loop, so the click is queued beforehand and fires once that
        // loop runs. The dialog is the timer's context, which drops the click if the dialog is
        // gone.
        QTimer::singleShot(0, &dialog, [&dialog, &press] { dialog.findChild<QPushButton *>(press.first)->click(); });
        QCOMPARE(dialog.exec(), press.second);
    }
}

void tst_MessagePopups::whatThisVariants_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<QString>("firstWords");
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("recruited") << 0 << "什么是我发展的的会员" << 340 << "每一个企业用户注册后" << 4;
    QTest::newRow("shared") << 1 << "什么是我共享的好友" << 200 << "您可以将您的企业好友标记为共享好友。" << 2;
    QTest::newRow("competitors") << 2 << "什么是我的竞争对手" << 200 << "您可以把与您有竞争关系的企业" << 1;
    // An unknown kind shows the text of kind 0 but no title. The height of -1 means that the size
    // is not checked for this row.
    QTest::newRow("other kind") << 7 << "" << -1 << "每一个企业用户注册后" << 4;
}

void tst_MessagePopups::whatThisVariants()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, minimumHeight);
    QFETCH(QString, firstWords);
    QFETCH(int, paragraphs);
    CWhatThisWnd window(kind);
    auto *titleLabel = window.findChild<QLabel *>(QStringLiteral("dialogbase_titleText"));
    QVERIFY(titleLabel);
    QCOMPARE(titleLabel->text(), title);
    if (minimumHeight > 0)
        QCOMPARE(window.minimumSize(), QSize(430, minimumHeight));
    const QString text = window.labelText()->text();
    // Paragraphs are counted by the bare opening tag, so a tag with attributes would not be
    // counted.
    QCOMPARE(text.count(QStringLiteral("<p>")), paragraphs);
    QVERIFY(text.contains(QStringLiteral("<p>") + firstWords));

    QTimer::singleShot(0, &window, [&window] { window.pushButton()->click(); });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
}

// The first entry is the phone number, the second the hours, split at the dollar sign into two
// lines. Fewer than two parts leave the form's default hours; parts after the second are dropped,
// so a$b$c shows a and b. An empty part still counts, so a$ blanks the second line.
void tst_MessagePopups::serviceHours_data()
{
    QTest::addColumn<QStringList>("info");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    const QString formFirst = QStringLiteral("周一至周五 09:00-19:00");
    const QString formSecond = QStringLiteral("周六、周日 09:00-16:00");
    QTest::newRow("two parts") << QStringList{"400-800", "工作日 8:00-18:00$周末 休息"} << "400-800"
                               << "工作日 8:00-18:00" << "周末 休息";
    QTest::newRow("no dollar") << QStringList{"400-800", "全天"} << "400-800" << formFirst << formSecond;
    QTest::newRow("three parts") << QStringList{"400-800", "a$b$c"} << "400-800" << "a" << "b";
    QTest::newRow("empty second part") << QStringList{"", "a$"} << "" << "a" << "";
    // A list with a single entry is not used at all: even the number stays empty.
    QTest::newRow("one entry") << QStringList{"400-800"} << "" << formFirst << formSecond;
}

void tst_MessagePopups::serviceHours()
{
    QFETCH(QStringList, info);
    // Both shared values are emptied before the card is made, so that no row sees a number or
    // hours left by an earlier one.
    DataContext::getServicePhone().clear();
    DataContext::getServiceWorkTime().clear();
    ServicePhoneWnd card;
    card.setServiceInfo(info);
    // QTEST fetches the expected value from the named column itself, which is why only the input
    // is fetched above.
    QTEST(card.labelTel()->text(), "tel");
    QTEST(card.labelWorkTime()->text(), "first");
    QTEST(card.labelWorkTime2()->text(), "second");
    QCOMPARE(card.size(), QSize(215, 80));
}

void tst_MessagePopups::explanationTips()
{
    CExplainWhatthisWnd window;
    // The labels do not exist until the first setTips, and even an empty list creates them.
    QVERIFY(!window.tipLabel());
    window.setTips({});
    QLabel *tip = window.tipLabel();
    QVERIFY(tip);
    QCOMPARE(tip->text(), QStringLiteral("<html><head/><body></body></html>"));
    // The 10 pixels are the 9 of the arrow above the text plus 1 below it.
    QCOMPARE(window.size(), QSize(tip->sizeHint().width(), tip->sizeHint().height() + 10));

    // Two tips of different length: the window takes its width from the label's size hint, and the
    // tips keep the order of the list.
    window.setTips({{QStringLiteral("共享好友"), QStringLiteral("一句说明")},
                    {QStringLiteral("竞争对手"), QStringLiteral("一句更长更长更长更长更长更长的说明")}});
    QCOMPARE(window.tipLabel(), tip); // the labels are made once
    QVERIFY(tip->text().indexOf(QStringLiteral("共享好友")) < tip->text().indexOf(QStringLiteral("竞争对手")));
    QCOMPARE(tip->text().count(QStringLiteral("<p>")), 2);
    const int w = tip->sizeHint().width();
    QCOMPARE(tip->geometry(), QRect(QPoint(0, 9), tip->sizeHint()));
    // The arrow is 12 wide, 9 high and centred over the text: a width of 200 puts it at x 94, and
    // 201 does too, as the division rounds down.
    QCOMPARE(window.arrowLabel()->geometry(), QRect((w - 12) / 2, 0, 12, 9));
    QCOMPARE(window.size(), QSize(w, tip->sizeHint().height() + 10));
}

void tst_MessagePopups::shadowFrameInnerArea()
{
    CShadowFrame frame;
    // For this size the inner area is 200 - 16 = 184 wide and 120 - 10 - 26 = 84 high.
    frame.resize(200, 120);
    frame.show();
    // The geometry is read only after the window is exposed, when the layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Borders 8 left and right; 5 top plus the 5 px margin; 11 bottom plus 15.
    QCOMPARE(frame.innerArea()->geometry(), QRect(8, 10, 184, 120 - 10 - 11 - 15));
}

// Supplies main with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_MessagePopups)
#include "tst_MessagePopups.moc"
