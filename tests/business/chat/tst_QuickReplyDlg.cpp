/*
 * Drives the quick-reply dialog, its row widget and the chat page's input row through their real
 * widgets, with a fake HTTP server and a chat rig behind them. The reply list and the use counts
 * live in DataContext rather than in a dialog, so a page can count a use that a dialog uploads
 * later, and both are read back from there. Before each test init() puts back the five sample
 * replies and the rig's state. The sync tests set their server routes first, count uses through
 * the page, then click the update button and wait on the event loop for the answers.
 */
#include "business/chat/CChatViewBase.h"
#include "business/chat/QuickReplyDlg.h"
#include "business/chat/QuickReplyItemWidget.h"
#include "business/context/DataContext.h"
#include "business/conversation/TextMessage.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CPageWidget.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "ui/CKXRichEdit.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Both rooms are filed below with the same session type, so what makes the first a service room
// and the second not can only come from the id itself.
const QString kService = QStringLiteral("tev_0_12_7@muc.kx.test");
const QString kRoom = QStringLiteral("tev_1_quick@muc.kx.test");
// One click on the update button calls both paths: this one takes the use counts, the next one
// returns the reply list.
const QString kUploadPath = QStringLiteral("/trv2/cs013");
const QString kListPath = QStringLiteral("/trv2/cs012");

// With lastMonth left at 0 all counts tie, and the order then rests on the codes alone.
QuickReply reply(int id, const QString &code, const QString &content, int lastMonth = 0)
{
    QuickReply quickReply;
    quickReply.id = id;
    quickReply.shortcut = code;
    quickReply.content = content;
    quickReply.useCountLastMonth = lastMonth;
    return quickReply;
}

// Replies whose order needs every key: counts, codes as numbers, codes as text.
QList<QuickReply> sampleReplies()
{
    return {reply(1, QStringLiteral("x"), QStringLiteral("稍等片刻"), 5),
            reply(2, QStringLiteral("12"), QStringLiteral("您好，请问有什么可以帮您"), 9),
            reply(3, QStringLiteral("3"), QStringLiteral("已发货"), 9),
            reply(4, QStringLiteral("b"), QStringLiteral("ORDER SHIPPED"), 0),
            reply(5, QStringLiteral("a"), QStringLiteral("谢谢惠顾"), 0)};
}

// Keeps the order of the replies, so comparing the result checks the sorting as well as the
// selection.
QList<int> ids(const QList<QuickReply> &replies)
{
    QList<int> result;
    for (const QuickReply &quickReply : replies)
        result << quickReply.id;
    return result;
}

// The ids of the rows the dialog's list shows, top down.
QList<int> shownIds(QuickReplyDlg &dialog)
{
    // Reads the rows from the widgets and not from the dialog's data, so it shows what the user
    // sees on the current page only. Every list item has to carry a QuickReplyItemWidget.
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("listWidget"));
    QList<int> result;
    for (int i = 0; i < list->count(); ++i)
        result << qobject_cast<QuickReplyItemWidget *>(list->itemWidget(list->item(i)))->quickReply().id;
    return result;
}

// The code doubles as the content, and no use count is given. Replies from the server therefore
// sort by code, and a keyword from the sample texts matches none of them.
QJsonObject replyJson(int id, const QString &code)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("shortcut"), code}, {QStringLiteral("content"), code}};
}

// value() returns a default-constructed entry for an id that is not there, so this can also be
// asked once a count has been settled.
int useCount(int id)
{
    return DataContext::getQuickReplyFrequency().value(id).count;
}

// Sessions go into the platform's shared context and are added once, before the first test; init()
// does not touch them.
void addSession(const QString &id)
{
    KXSession session;
    session.setID(id);
    session.setType(KXSessionRoom);
    KXPlatform::instance()->getContextService()->OnAddSession(session);
}

} // namespace

// The tests share one rig and one fake server for the whole run. A slot ending in _data fills the
// table of the slot it is named after, which then runs once for each row, with init() before each
// run.
class tst_QuickReplyDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void matching_data();
    void matching();
    void pages();
    void newSearchStartsAtFirstPage();
    void rowToolTip_data();
    void rowToolTip();
    void onlyTheButtonSends();
    void sendingFromTheDialogCountsEachUseOnce();
    void inputRow_data();
    void inputRow();
    void inputRowFillsTheInputAndCounts();
    void syncUploadsUsesOnce();
    void syncFailures_data();
    void syncFailures();
    void syncDoesNotHoldTheWindow();
    void syncSettlesAfterTheDialogClosed();

private:
    // Declared first, hence destroyed last: the rig that was started on this directory is gone
    // before the directory is removed.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

// The rig comes first, then the fake server, because the API address is only known once the server
// listens. A failed check leaves this function at once, and Qt Test then runs none of the tests.
void tst_QuickReplyDlg::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // A static setting, so it holds for every service object in this test program.
    ApiServiceBase::RetryInterval = 0;
    addSession(kService);
    addSession(kRoom);
}

// Undoes what earlier tests leave behind: inputRow() switches the staff flag off, the sync tests
// replace the reply list and the routes, and sending fills the rig's list of messages. The
// expected counts also assume that reply 3 starts each test without uses.
void tst_QuickReplyDlg::init()
{
    QVERIFY(m_fake.reset());
    m_rig.im->active = true;
    m_rig.im->clearSent();
    m_rig.shell.serviceStaff = true;
    DataContext::setQuickReplyList(sampleReplies());
}

// The sample counts are 9 for ids 2 and 3, 5 for id 1 and 0 for ids 4 and 5. Higher counts come
// first, which gives 3, 2, 1, 5, 4 once the ties are settled.
void tst_QuickReplyDlg::matching_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("expected");

    // Equal counts fall back to the codes as numbers (3 before 12), then as
    // text (a before b; both read as 0).
    QTest::newRow("empty keyword, all in order") << QString() << QList<int>{3, 2, 1, 5, 4};
    // Only the code "12" of reply 2 contains a 1, and part of a code is enough for the search.
    QTest::newRow("keyword in a code") << QStringLiteral("1") << QList<int>{2};
    QTest::newRow("keyword in a text") << QStringLiteral("请问") << QList<int>{2};
    QTest::newRow("case-sensitive") << QStringLiteral("shipped") << QList<int>();
    QTest::newRow("upper case as written") << QStringLiteral("SHIP") << QList<int>{4};
    QTest::newRow("nothing matches") << QStringLiteral("退款") << QList<int>();
}

// Checks each keyword twice, once on the static matching function and once through the search
// field and button, so a dialog that filters or sorts in its own way would show up.
void tst_QuickReplyDlg::matching()
{
    QFETCH(QString, keyword);
    QFETCH(QList<int>, expected);

    QCOMPARE(ids(QuickReplyDlg::matchingReplies(sampleReplies(), keyword)), expected);

    QuickReplyDlg dialog(kService, nullptr);
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"))->setText(keyword);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonSearch"))->click();
    QCOMPARE(shownIds(dialog), expected);
    // An empty result has no page at all, not one empty page.
    QCOMPARE(dialog.findChild<CPageWidget *>()->pageCount(), expected.isEmpty() ? 0 : 1);
}

// A page holds ten rows, so 23 replies make pages of 10, 10 and 3. Id and code are the same number
// and all counts are equal; sorted as text, the codes would put 10 right after 1.
void tst_QuickReplyDlg::pages()
{
    QList<QuickReply> many;
    for (int id = 1; id <= 23; ++id)
        many << reply(id, QString::number(id), QStringLiteral("回复%1").arg(id));
    DataContext::setQuickReplyList(many);
    QuickReplyDlg dialog(kService, nullptr);
    auto *pager = dialog.findChild<CPageWidget *>();
    QCOMPARE(pager->pageCount(), 3);
    QCOMPARE(shownIds(dialog), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Page 4 lies past the end and shows an empty list, while 0 and negative numbers show the
    // first page.
    const QList<QPair<int, QList<int>>> cases{{2, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
                                              {3, {21, 22, 23}},
                                              {4, {}},
                                              {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                              {-2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto &page : cases) {
        // Emitting the pager's signal directly hands the dialog page numbers outside the valid
        // range of 1 to 3 as well.
        emit pager->sgJumpToPage(page.first);
        // The message names the page, since a failure inside the loop would not tell which case it
        // was.
        QVERIFY2(shownIds(dialog) == page.second, qPrintable(QString::number(page.first)));
    }
}

// The keyword below occurs in all 23 replies. The result therefore stays the same size, and going
// from 3 rows to 10 can only come from the jump back to page 1.
void tst_QuickReplyDlg::newSearchStartsAtFirstPage()
{
    QList<QuickReply> many;
    for (int id = 1; id <= 23; ++id)
        many << reply(id, QString::number(id), QStringLiteral("回复"));
    DataContext::setQuickReplyList(many);
    QuickReplyDlg dialog(kService, nullptr);
    auto *pager = dialog.findChild<CPageWidget *>();
    pager->nextButton()->click();
    pager->nextButton()->click();
    QCOMPARE(pager->currentPage(), 3);
    QCOMPARE(shownIds(dialog).size(), 3);

    auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"));
    search->setText(QStringLiteral("回复"));
    // The Return key in the field has to start the search too; matching() covers the button.
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(pager->currentPage(), 1);
    QCOMPARE(shownIds(dialog).size(), 10);
}

// The tool tip breaks after every 30 characters: 61 characters give lines of 30, 30 and 1.
void tst_QuickReplyDlg::rowToolTip_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lines");
    QTest::newRow("30 characters, one line") << 30 << 1;
    QTest::newRow("31 characters, 30 and 1") << 31 << 2;
    QTest::newRow("61 characters") << 61 << 3;
}

void tst_QuickReplyDlg::rowToolTip()
{
    QFETCH(int, length);
    QFETCH(int, lines);
    // Each of these characters is a single UTF-16 unit, so QString::size() equals the number of
    // characters here.
    const QString content(length, QChar(0x597D));
    QuickReplyItemWidget row(reply(8, QStringLiteral("7"), content), nullptr);
    auto *text = row.findChild<QLabel *>(QStringLiteral("labelContent"));
    QCOMPARE(text->text(), content);
    const QStringList parts = shownToolTip(text->toolTip()).split(QLatin1Char('\n'));
    QCOMPARE(parts.size(), lines);
    QCOMPARE(parts.first().size(), qMin(30, length));
    // Joining the lines without a separator must give back the content, so wrapping neither drops
    // nor adds a character.
    QCOMPARE(parts.join(QString()), content);
}

// Clicks on the labels and on the bare row must not send; only the button does. The code and the
// content hold markup, which the labels have to show as plain text.
void tst_QuickReplyDlg::onlyTheButtonSends()
{
    QuickReplyItemWidget row(reply(8, QStringLiteral("<b>7</b>"), QStringLiteral("<i>稍等</i>")), nullptr);
    row.resize(400, 30);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy sends(&row, &QuickReplyItemWidget::sgSendQuickReply);
    for (QLabel *label : row.findChildren<QLabel *>()) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // The middle of the row, which was resized to 400 by 30 above.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(200, 15));
    QCOMPARE(sends.count(), 0);
    auto *button = row.findChild<QPushButton *>();
    QCOMPARE(button->text(), QStringLiteral("发送"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(sends.count(), 1);
    // The signal carries the reply's id, 8, and not its code, which is a 7 in markup.
    QCOMPARE(sends.at(0).at(0).toInt(), 8);
}

// The click on the page's button does not return until the modal dialog is closed, so everything
// done inside the dialog has to come from a timer that fires in the dialog's own event loop.
void tst_QuickReplyDlg::sendingFromTheDialogCountsEachUseOnce()
{
    CChatViewBase page(nullptr, kService);
    // The dialog is modal: press the "已发货" row's button twice, then close it.
    bool pressed = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        // Ticks that come before the dialog is up find no modal widget and do nothing; a later one
        // does the work.
        auto *dialog = qobject_cast<QuickReplyDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QuickReplyItemWidget *row : dialog->findChildren<QuickReplyItemWidget *>()) {
            // Looked up by id, because the row's position depends on the sort order.
            if (row->quickReply().id == 3) {
                row->findChild<QPushButton *>()->click();
                row->findChild<QPushButton *>()->click();
                pressed = true;
            }
        }
        QVERIFY(dialog->isVisible()); // sending leaves it open
        dialog->reject();
    });
    driver.start(20);
    page.findChild<QCheckBox *>(QStringLiteral("pushButtonQuickReply"))->click();
    driver.stop();

    // Tells a row that was never found from presses that sent nothing.
    QVERIFY(pressed);
    QCOMPARE(useCount(3), 2);
    const QList<QPair<QString, KXMessage>> sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 2);
    // Both messages go to the room the page was opened for and carry the reply's content, not its
    // code.
    for (const auto &message : sent) {
        QCOMPARE(message.first, kService);
        QCOMPARE(message.second.getType(), 2u);
        QCOMPARE(static_cast<const TextMessage &>(message.second).text(), QStringLiteral("已发货"));
    }
}

// Unlike the search, the input row wants a backslash and then the complete code: "\1" finds
// nothing although "12" contains a 1. The last two rows use a code that exists, so only the staff
// flag or the room can be what hides the row.
void tst_QuickReplyDlg::inputRow_data()
{
    QTest::addColumn<bool>("staff");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownId"); // 0: the row is hidden

    QTest::newRow("code after a backslash") << true << kService << QStringLiteral("\\12") << 2;
    QTest::newRow("code that is text") << true << kService << QStringLiteral("\\x") << 1;
    QTest::newRow("unknown code") << true << kService << QStringLiteral("\\99") << 0;
    QTest::newRow("no backslash") << true << kService << QStringLiteral("12") << 0;
    QTest::newRow("part of a code") << true << kService << QStringLiteral("\\1") << 0;
    QTest::newRow("not staff") << false << kService << QStringLiteral("\\12") << 0;
    QTest::newRow("not a service room") << true << kRoom << QStringLiteral("\\12") << 0;
}

void tst_QuickReplyDlg::inputRow()
{
    QFETCH(bool, staff);
    QFETCH(QString, session);
    QFETCH(QString, text);
    QFETCH(int, shownId);

    m_rig.shell.serviceStaff = staff;
    CChatViewBase page(nullptr, session);
    // isVisible() is false as long as a parent is hidden, so without this the area would read as
    // hidden in each case.
    page.show();
    auto *area = page.findChild<QWidget *>(QStringLiteral("widgetQuickReply"));
    auto *row = area->findChild<QuickReplyItemWidget *>();
    QVERIFY(!area->isVisible());
    page.findChild<CKXRichEdit *>(QStringLiteral("textEditSendMsg"))->setPlainText(text);
    QCOMPARE(area->isVisible(), shownId != 0);
    if (shownId != 0) {
        QCOMPARE(row->quickReply().id, shownId);
        // The same widget serves as a row in the dialog, where its button reads "发送".
        QCOMPARE(row->findChild<QPushButton *>()->text(), QStringLiteral("确认"));
    }
    // Any other text hides it again.
    page.findChild<CKXRichEdit *>(QStringLiteral("textEditSendMsg"))->setPlainText(QStringLiteral("好的"));
    QVERIFY(!area->isVisible());
}

// Confirming the input row replaces the typed code with the reply's content and counts the use at
// that moment, before anything is sent.
void tst_QuickReplyDlg::inputRowFillsTheInputAndCounts()
{
    CChatViewBase page(nullptr, kService);
    page.show();
    auto *edit = page.findChild<CKXRichEdit *>(QStringLiteral("textEditSendMsg"));
    edit->setPlainText(QStringLiteral("\\3"));
    page.findChild<QWidget *>(QStringLiteral("widgetQuickReply"))->findChild<QPushButton *>()->click();
    QCOMPARE(edit->toPlainText(), QStringLiteral("已发货"));
    QCOMPARE(useCount(3), 1);
    QVERIFY(m_rig.im->sent().isEmpty());

    // Sending the filled-in text is an ordinary message: no second use.
    page.on_pushButtonSendMsg_clicked();
    QCOMPARE(m_rig.im->sent().size(), 1);
    QCOMPARE(useCount(3), 1);
}

// Sending a reply and picking one into the input both count as a use: two sends of id 3 and one
// pick of id 5 are uploaded as counts 2 and 1.
void tst_QuickReplyDlg::syncUploadsUsesOnce()
{
    const QJsonObject result{{QStringLiteral("list"), QJsonArray{replyJson(21, QStringLiteral("1")),
                                                                 replyJson(22, QStringLiteral("2"))}}};
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), result)));
    CChatViewBase page(nullptr, kService);
    page.OnSendQuickReply(3);
    page.OnSendQuickReply(3);
    page.OnSelQuickReply(5);

    QuickReplyDlg dialog(kService, nullptr);
    auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"));
    search->setText(QStringLiteral("已发货"));
    auto *sync = dialog.findChild<QCheckBox *>(QStringLiteral("pushButtonUpdate"));
    sync->click();
    // The button is disabled while a sync runs, so being enabled again marks the end of the first
    // one. The second click would have no effect before that.
    QTRY_VERIFY(sync->isEnabled());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kListPath).size(), 1);
    sync->click();
    QTRY_VERIFY(sync->isEnabled());

    const QList<QVariantMap> uploads = KXApiTestTools::sentParams(m_fake, kUploadPath);
    // The second sync still makes its upload call, with an empty list.
    QCOMPARE(uploads.size(), 2);
    const QVariantList first = uploads.at(0).value(QStringLiteral("replyList")).toList();
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0).toMap(), QVariantMap({{QStringLiteral("id"), 3}, {QStringLiteral("count"), 2}}));
    QCOMPARE(first.at(1).toMap(), QVariantMap({{QStringLiteral("id"), 5}, {QStringLiteral("count"), 1}}));
    // What the server has taken is not sent a second time.
    QCOMPARE(uploads.at(1).value(QStringLiteral("replyList")).toList(), QVariantList());

    const QList<QVariantMap> loads = KXApiTestTools::sentParams(m_fake, kListPath);
    QCOMPARE(loads.size(), 2);
    // The list is loaded whole, with an empty keyword, although the search field holds text.
    QCOMPARE(loads.at(0).value(QStringLiteral("keyword")).toString(), QString());
    QCOMPARE(ids(DataContext::getQuickReplyList()), QList<int>({21, 22}));
    // Neither new reply contains the text in the search field, yet both are shown: after a sync
    // the list is not filtered, and the text stays in the field.
    QCOMPARE(shownIds(dialog), QList<int>({21, 22}));
    QCOMPARE(search->text(), QStringLiteral("已发货"));
}

// The two answers act independently. The upload alone decides the count, which is 0 once taken and
// otherwise still 2; the list answer alone decides whether reply 21 replaces the old five.
void tst_QuickReplyDlg::syncFailures_data()
{
    QTest::addColumn<QString>("upload"); // ok, refused, none (no answer in time)
    QTest::addColumn<QString>("list");   // ok, refused, unread (a yes that does not read)
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<QList<int>>("listAfter");
    QTest::addColumn<QString>("told");

    QTest::newRow("upload refused: uses kept") << "refused" << "ok" << 2 << QList<int>{21} << "失败";
    QTest::newRow("list refused: list kept") << "ok" << "refused" << 0 << QList<int>{3, 2, 1, 5, 4} << "失败";
    // The uses went up: they are not sent again, and the user reads so.
    QTest::newRow("list that does not read: uses settled, list kept")
        << "ok" << "unread" << 0 << QList<int>{3, 2, 1, 5, 4} << WriteVerdict::unreadWriteText(false);
    QTest::newRow("upload not answered in time: uses kept")
        << "none" << "ok" << 2 << QList<int>{21} << WriteVerdict::noAnswerText();
}

void tst_QuickReplyDlg::syncFailures()
{
    QFETCH(QString, upload);
    QFETCH(QString, list);
    QFETCH(int, countAfter);
    QFETCH(QList<int>, listAfter);
    QFETCH(QString, told);

    const QJsonObject result{{QStringLiteral("list"), QJsonArray{replyJson(21, QStringLiteral("3"))}}};
    const bool timeOut = upload == QLatin1String("none");
    // For the case without an answer in time the route holds its reply until release() is called
    // further down.
    QVERIFY(m_fake.setRoute(kUploadPath, timeOut ? KXJsonApiFake::Hold : KXJsonApiFake::Json,
                            KXApiTestTools::reply(upload == QLatin1String("ok") ? QStringLiteral("200") : QStringLiteral("500")),
                            20));
    // A named local, so that it lasts until the end of the test and covers the whole sync.
    const KXApiTestTools::OneAttempt oneAttempt(timeOut);
    // Has to exist before the click, so that it catches the box the sync brings up.
    KXBoxAnswerer boxes;
    // The unread case answers with code 200 but puts an array where the other cases have an object
    // with a "list".
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json,
                            list == QLatin1String("unread")
                                    ? KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
                                    : KXApiTestTools::reply(list == QLatin1String("ok") ? QStringLiteral("200")
                                                                                        : QStringLiteral("500"),
                                                            result)));
    CChatViewBase page(nullptr, kService);
    page.OnSendQuickReply(3);
    page.OnSendQuickReply(3);
    QuickReplyDlg dialog(kService, nullptr);
    auto *sync = dialog.findChild<QCheckBox *>(QStringLiteral("pushButtonUpdate"));
    sync->click();
    QTRY_VERIFY(sync->isEnabled());
    // The list is asked for once in every case, even when the upload was refused or not answered.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kListPath).size(), 1);
    QTRY_COMPARE(boxes.texts, QStringList{told});
    // The held answer now arrives after the client has given up. It must not bring a second box,
    // another upload or a changed count, which the checks below confirm.
    if (timeOut)
        QVERIFY(m_fake.release(kUploadPath));
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(m_fake.requests(kUploadPath).size(), 1);

    QCOMPARE(useCount(3), countAfter);
    // DataContext gives the replies unsorted for this purpose, so they are put into the dialog's
    // order before the comparison.
    QCOMPARE(ids(QuickReplyDlg::matchingReplies(DataContext::getQuickReplyList(), QString())), listAfter);
    QCOMPARE(shownIds(dialog), listAfter);
}

// The server holds its answer to the upload: the dialog stays responsive,
// takes no second click, and settles the counts and the list once answered.
void tst_QuickReplyDlg::syncDoesNotHoldTheWindow()
{
    const QJsonObject result{{QStringLiteral("list"), QJsonArray{replyJson(21, QStringLiteral("1"))}}};
    QVERIFY(m_fake.setRoute(kUploadPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), result)));
    CChatViewBase page(nullptr, kService);
    page.OnSendQuickReply(3);
    QuickReplyDlg dialog(kService, nullptr);
    auto *sync = dialog.findChild<QCheckBox *>(QStringLiteral("pushButtonUpdate"));
    sync->click();
    // Waits until the upload has reached the server, so that the checks below really run while it
    // is pending.
    QTRY_COMPARE(m_fake.requests(kUploadPath).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!sync->isEnabled());
    // The button is disabled, so this click must not start a second sync; the request count at the
    // end is still 1.
    sync->click();
    QCOMPARE(useCount(3), 1);
    QCOMPARE(shownIds(dialog), QList<int>({3, 2, 1, 5, 4}));
    // A use counted while the upload runs is not lost.
    page.OnSendQuickReply(3);

    QVERIFY(m_fake.release(kUploadPath));
    QTRY_COMPARE(shownIds(dialog), QList<int>({21}));
    QVERIFY(sync->isEnabled());
    QCOMPARE(m_fake.requests(kUploadPath).size(), 1);
    // Two uses were counted and one was uploaded. The answer takes off just the uploaded one, 2 -
    // 1 = 1, rather than clearing the count.
    QCOMPARE(useCount(3), 1);
}

// The counts are the client's: the server's answer settles them even when
// the dialog was closed before it came.
void tst_QuickReplyDlg::syncSettlesAfterTheDialogClosed()
{
    const QJsonObject result{{QStringLiteral("list"), QJsonArray{replyJson(21, QStringLiteral("1"))}}};
    QVERIFY(m_fake.setRoute(kUploadPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), result)));
    CChatViewBase page(nullptr, kService);
    page.OnSendQuickReply(3);
    QCOMPARE(useCount(3), 1);
    // Held by pointer so that the dialog can be destroyed in the middle of the request.
    auto dialog = std::make_unique<QuickReplyDlg>(kService, nullptr);
    dialog->findChild<QCheckBox *>(QStringLiteral("pushButtonUpdate"))->click();
    // The request must have arrived before the dialog goes, or the test would not cover an answer
    // that comes after closing.
    QTRY_COMPARE(m_fake.requests(kUploadPath).size(), 1);
    dialog.reset();

    QVERIFY(m_fake.release(kUploadPath));
    QTRY_COMPARE(useCount(3), 0);
    // Lets the worker threads finish, then handles the events they posted, so that anything still
    // meant for the destroyed dialog turns up within this test.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    QCOMPARE(m_fake.requests(kUploadPath).size(), 1);
}

// The test class is declared in this source file, so its moc file has to be included after it.
QTEST_MAIN(tst_QuickReplyDlg)
#include "tst_QuickReplyDlg.moc"
