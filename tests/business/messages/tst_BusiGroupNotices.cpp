/*
 * Checks how group notices are shown, from the single card through the list grouped by day to the
 * rotating announcement bar. Notices take the real route: they are filed in the platform context,
 * the push receiver passes them on, and living views add them, while a memory store keeps the rows
 * for loading history. The bar gets its data from a fake JSON service whose replies are set by
 * route. Platform, configuration and store are set up once and shared, so notices filed by one
 * test are still stored in the next, and each delivered notice needs a seq of its own.
 */
#include "business/cef3/CPhpDialog.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/Announcement.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/messages/BusiGroupMsgView.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>


namespace {

const QString kBusiness = QStringLiteral("business");
const QString kListPath = QStringLiteral("/trv2/oats001");
const QString kDetailPath = QStringLiteral("/trv2/oats002");
// Asked instead of the general list when a single group is configured.
const QString kGroupListPath = QStringLiteral("/trv2/grpad306");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The text names no time zone, so Qt reads it as local time.
QDateTime at(const QString &text) // a notice's own time, as the service writes it
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Builds a notice whose title, and content unless given, are derived from seq, so that cards can
// be told apart. Type 200 is shown by the view; a test that needs another type changes the field
// afterwards.
PushMessage notice(const QString &seq, const QString &code, const QString &created, const QString &content = {},
                   const QString &distinct = {})
{
    PushMessage notice;
    notice.seq = seq;
    notice.busiType = code;
    notice.busiTypeNo = code.toInt();
    notice.noticeType = 200;
    notice.title = QStringLiteral("标题") + seq;
    notice.content = content.isEmpty() ? QStringLiteral("内容") + seq : content;
    notice.icon = QStringLiteral("UNI_31");
    notice.createTime = at(created);
    notice.params.insert(QStringLiteral("grpId"), 9);
    // The key is left out when empty, so the parameters and the distinct field agree on whether
    // the notice replaces an earlier one.
    if (!distinct.isEmpty())
        notice.params.insert(QStringLiteral("distinct"), distinct);
    notice.distinct = distinct;
    return notice;
}

// Files the notice in the context as the platform does and waits until the
// push receiver has handed it on (to every view that lives).
bool deliver(const PushMessage &record)
{
    // The spy has to exist before the message is filed, or a signal sent at once would be missed.
    QSignalSpy received(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived);
    KXMessage message;
    // The seq becomes the message id, and so the key under which tests look up the stored row.
    message.setID(record.seq);
    message.setType(23);
    message.setTime(quint64(record.createTime.toMSecsSinceEpoch()));
    message.setExtendParam(QStringLiteral("msg_map"), record.toMap(), kBusiness);
    context()->OnAddNotifyMessage(message);
    // The count is tested before waiting because the signal may already have come; wait() would
    // then sit out its ten seconds for a second one. More than one signal counts as a failure.
    return received.count() == 1 || (received.wait(10000) && received.count() == 1);
}

int eventCount(const QSignalSpy &events, uint code)
{
    int count = 0;
    for (const QList<QVariant> &event : events)
        count += event.at(0).toUInt() == code;
    // The comparison adds 1 or 0. The event code is the signal's first argument.
    return count;
}

// Day rows and their cards' notice ids, top to bottom: "今天:b,a|2026-12-17:c".
QString layout(QTreeWidget *tree)
{
    QStringList days;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *day = tree->topLevelItem(i);
        QStringList cards;
        for (int j = 0; j < day->childCount(); ++j) {
            auto *card = qobject_cast<BusiGroupMsgItemWidget *>(tree->itemWidget(day->child(j), 0));
            // A question mark stands for a row without a card, so a lost card shows up in the
            // comparison instead of crashing the test.
            cards.append(card ? card->getNotice().seq : QStringLiteral("?"));
        }
        days.append(day->text(0) + QLatin1Char(':') + cards.join(QLatin1Char(',')));
    }
    return days.join(QLatin1Char('|'));
}

BusiGroupMsgItemWidget *cardOf(QTreeWidget *tree, const QString &seq)
{
    // A closed card stays a child of the tree until its deferred deletion, so hidden ones are
    // skipped. isVisibleTo() also works while the view itself has not been shown.
    for (auto *card : tree->findChildren<BusiGroupMsgItemWidget *>())
        if (card->getNotice().seq == seq && card->isVisibleTo(tree))
            return card;
    return nullptr;
}

QString ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

} // namespace

class tst_BusiGroupNotices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cardLayout_data();
    void cardLayout();
    void cardValuesArePlainText();
    void cardHoverAndDetail();
    void dayRowsFromHistoryAndLive();
    void distinctReplacesAndCloseLasts();
    void expandingGrowsTheRow();
    void barRotates();
    void barHidesOnFailureOrEmpty_data();
    void barHidesOnFailureOrEmpty();
    void barOpensTextWithoutScripts();
    void barFailedTextWarns();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Kept beside the platform's use of it, so that tests can read the rows that were written.
    KXMemoryPersistence *m_store = nullptr;
    // 2026-12-17 16:30 UTC is 00:30 on the 18th in UTC+8.
    QDateTime m_now = QDateTime(QDate(2026, 12, 17), QTime(16, 30), Qt::UTC);
};

// The order matters: the configuration file lies in the temporary folder, which is set first, and
// the service address is stored once the fake has started.
void tst_BusiGroupNotices::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    m_store = new KXMemoryPersistence;
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXStubCodec);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    EventMessageReceiver::instance(); // notices reach the views through the push receiver
}

// Runs before every test and data row. Routes of the previous test are dropped, and the group id
// that barHidesOnFailureOrEmpty sets is cleared, so that the bar asks for the general list again.
void tst_BusiGroupNotices::init()
{
    QVERIFY(m_fake.reset());
    KXConfiger::instance()->setSingleGroup(QString());
}

// elidedTo is a width in pixels. At a font size of 14 pixels a CJK character is about 14 wide, so
// 60 of them need some 840 and exceed both limits, while 5 need about 70 and fit. The detail
// button costs the text 80 pixels, 320 instead of 400.
void tst_BusiGroupNotices::cardLayout_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("length"); // of the content, in CJK characters
    QTest::addColumn<int>("elidedTo"); // 0: shown whole
    QTest::addColumn<QString>("detail"); // empty: no detail button

    QTest::newRow("short, with detail") << "8013" << 5 << 0 << "查看详情>>";
    QTest::newRow("long, with detail") << "8013" << 60 << 320 << "查看详情>>";
    QTest::newRow("long, without detail") << "8099" << 60 << 400 << "";
    QTest::newRow("complaint") << "8015" << 5 << 0 << "查看投诉>>";
}

void tst_BusiGroupNotices::cardLayout()
{
    QFETCH(QString, code);
    QFETCH(int, length);
    QFETCH(int, elidedTo);
    QFETCH(QString, detail);

    const QString content(length, QChar(0x7FA4));
    BusiGroupMsgItemWidget card(notice(QStringLiteral("n1"), code, QStringLiteral("2026-12-18 09:05"), content));
    // Has to match the font the card elides with, or the widths measured below would say nothing
    // about the card.
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    const QString shown = card.contentLabel()->text();
    if (elidedTo == 0) {
        QCOMPARE(shown, content);
    } else {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(font).horizontalAdvance(shown) <= elidedTo);
        // The lower bound catches text that is cut too early. For a limit of 320 the result must
        // be wider than 290, which leaves room for about two characters.
        QVERIFY(QFontMetrics(font).horizontalAdvance(shown) > elidedTo - 30);
    }
    // The card is not shown in this test, so isVisible() would be false throughout; isVisibleTo()
    // tells whether the button would appear with its card.
    QCOMPARE(card.expandButton()->isVisibleTo(&card), elidedTo != 0);
    QCOMPARE(card.detailButton()->isVisibleTo(&card), !detail.isEmpty());
    if (!detail.isEmpty())
        QCOMPARE(card.detailButton()->text(), detail);
    QVERIFY(!card.agreeButton()->isVisibleTo(&card));
    QCOMPARE(card.timeLabel()->text(), QStringLiteral("09:05"));
    QCOMPARE(card.maximumHeight(), 60);

    if (elidedTo) {
        card.expandButton()->click();
        QCOMPARE(card.contentLabel()->text(), content);
        QCOMPARE(card.expandButton()->text(), QStringLiteral("收起<"));
        // The height limit grows from 60 to 200 with the full text. The second click has to
        // restore both the height and the very same elided text.
        QCOMPARE(card.maximumHeight(), 200);
        card.expandButton()->click();
        QCOMPARE(card.contentLabel()->text(), shown);
        QCOMPARE(card.maximumHeight(), 60);
    }
}

void tst_BusiGroupNotices::cardValuesArePlainText()
{
    // Holds a tag and an entity. Both must reach the reader as typed, so the &amp; may not turn
    // into a plain ampersand.
    PushMessage hostile = notice(QStringLiteral("h1"), QStringLiteral("8013"), QStringLiteral("2026-12-18 09:05"),
                                 QStringLiteral("<img src=x onerror=alert(1)>&amp;"));
    hostile.title = QStringLiteral("<b>群</b>");
    BusiGroupMsgItemWidget card(hostile);
    QCOMPARE(card.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(card.titleLabel()->text(), QStringLiteral("<b>群</b>"));
    QCOMPARE(card.contentLabel()->textFormat(), Qt::PlainText);
    // The tool tip is rich text that shows the content as written.
    QTextDocument tip;
    // Parsing the tip decodes it once. It equals the content only if the card escaped it exactly
    // once: unescaped, the tag would vanish, and escaped twice, entities would remain.
    tip.setHtml(card.contentLabel()->toolTip());
    QCOMPARE(tip.toPlainText(), hostile.content);
}

void tst_BusiGroupNotices::cardHoverAndDetail()
{
    BusiGroupMsgItemWidget card(notice(QStringLiteral("d1"), QStringLiteral("8013"), QStringLiteral("2026-12-18 09:05")));
    card.show();
    // The checks below use isVisible(), which needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const QString grey = card.frame()->styleSheet();
    // Sent by hand, so the result does not depend on where the real pointer is. Time label and
    // close button trade places on enter and leave.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&card, &enter);
    QVERIFY(!card.timeLabel()->isVisible());
    QVERIFY(card.closeButton()->isVisible());
    QVERIFY(card.frame()->styleSheet().contains(QStringLiteral("rgb(1, 156, 254)")));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    QVERIFY(card.timeLabel()->isVisible());
    QVERIFY(!card.closeButton()->isVisible());
    QCOMPARE(card.frame()->styleSheet(), grey);

    card.setUnread(true);
    QVERIFY(card.unreadDot()->isVisible());
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    card.detailButton()->click();
    // Opening the detail counts as reading, so the dot goes out, and one script event asks for the
    // page.
    QVERIFY(!card.unreadDot()->isVisible());
    QCOMPARE(eventCount(events, UIEventRunToolsScript), 1);
}

void tst_BusiGroupNotices::dayRowsFromHistoryAndLive()
{
    // Filed before the view exists, so these two can reach it only through loadHistory(). The
    // exact layout below also relies on no earlier test having filed a notice.
    QVERIFY(deliver(notice(QStringLiteral("a"), QStringLiteral("8013"), QStringLiteral("2026-12-17 20:00"))));
    // After midnight in UTC+8 while UTC is still on the 17th.
    QVERIFY(deliver(notice(QStringLiteral("b"), QStringLiteral("8013"), QStringLiteral("2026-12-18 00:10"))));
    BusiGroupMsgView view;
    // Replaces the current time with 00:30 on the 18th in UTC+8. A view that took the UTC date
    // would call the 17th today.
    view.setClock([this] { return m_now; });
    view.loadHistory();
    QCOMPARE(layout(view.tree()), QStringLiteral("今天:b|2026-12-17:a"));

    QVERIFY(deliver(notice(QStringLiteral("c"), QStringLiteral("8006"), QStringLiteral("2026-12-18 00:20"))));
    PushMessage system = notice(QStringLiteral("x"), QStringLiteral("4001"), QStringLiteral("2026-12-18 00:20"));
    // The receiver passes this type on, so deliver() succeeds, but the view leaves it out: "x" is
    // missing from the layout below.
    system.noticeType = 300;
    QVERIFY(deliver(system));
    QVERIFY(deliver(notice(QStringLiteral("d"), QStringLiteral("8013"), QStringLiteral("2026-12-18 00:25"))));
    // Days run newest first, and so do the cards within a day: 00:25, 00:20, 00:10.
    QCOMPARE(layout(view.tree()), QStringLiteral("今天:d,c,b|2026-12-17:a"));
    // A new announcement arrives unread, anything else read.
    QVERIFY(cardOf(view.tree(), QStringLiteral("c"))->unreadDot());
    QVERIFY(cardOf(view.tree(), QStringLiteral("c"))->unreadDot()->isVisibleTo(view.tree()));
    // A card that was never marked unread has no dot at all, so the pointer is null, not merely
    // hidden.
    QVERIFY(!cardOf(view.tree(), QStringLiteral("d"))->unreadDot());
    KXMessage row;
    row.loadMap(m_store->messageRows().value(QStringLiteral("c")));
    // The read flag is stored with the row as well, so it is checked apart from what the card
    // shows.
    QCOMPARE(row.getExtendParam(QStringLiteral("Readed"), kBusiness), QVariant(false));
    row.loadMap(m_store->messageRows().value(QStringLiteral("d")));
    QCOMPARE(row.getExtendParam(QStringLiteral("Readed"), kBusiness), QVariant(true));

    // A day later the row of the 18th is no longer today.
    const QDateTime nextDay = m_now.addDays(1);
    // Setting the clock renames the existing day rows at once, without a new notice arriving.
    view.setClock([nextDay] { return nextDay; });
    QCOMPARE(layout(view.tree()), QStringLiteral("2026-12-18:d,c,b|2026-12-17:a"));
    QVERIFY(deliver(notice(QStringLiteral("e"), QStringLiteral("8013"), QStringLiteral("2026-12-19 08:00"))));
    QCOMPARE(layout(view.tree()), QStringLiteral("今天:e|2026-12-18:d,c,b|2026-12-17:a"));
}

// Notices with the same non-empty distinct key replace one another, and closing a card is
// remembered in the store. The view here starts without loading history, so its layout holds just
// the notices pushed below.
void tst_BusiGroupNotices::distinctReplacesAndCloseLasts()
{
    BusiGroupMsgView view;
    view.setClock([this] { return m_now; });
    const auto push = [](const QString &seq, const QString &created, const QString &distinct) {
        return deliver(notice(seq, QStringLiteral("8013"), created, QString(), distinct));
    };
    QVERIFY(push(QStringLiteral("r1"), QStringLiteral("2026-12-16 10:00"), QStringLiteral("k")));
    QVERIFY(push(QStringLiteral("r2"), QStringLiteral("2026-12-16 11:00"), QString()));
    QVERIFY(push(QStringLiteral("r3"), QStringLiteral("2026-12-16 12:00"), QString()));
    QVERIFY(push(QStringLiteral("r4"), QStringLiteral("2026-12-15 12:00"), QString()));
    QCOMPARE(layout(view.tree()), QStringLiteral("2026-12-16:r3,r2,r1|2026-12-15:r4"));
    // Shares the key "k" with r1, so r1 goes and r5 takes its place by time, at the top. The
    // keyless r2 and r3 do not replace each other.
    QVERIFY(push(QStringLiteral("r5"), QStringLiteral("2026-12-16 13:00"), QStringLiteral("k")));
    QCOMPARE(layout(view.tree()), QStringLiteral("2026-12-16:r5,r3,r2|2026-12-15:r4"));

    QPointer<BusiGroupMsgItemWidget> closed = cardOf(view.tree(), QStringLiteral("r2"));
    closed->closeButton()->click();
    QCOMPARE(layout(view.tree()), QStringLiteral("2026-12-16:r5,r3|2026-12-15:r4"));
    // This was the last card of the 15th, so its day row has to go with it.
    cardOf(view.tree(), QStringLiteral("r4"))->closeButton()->click();
    QCOMPARE(layout(view.tree()), QStringLiteral("2026-12-16:r5,r3"));
    // The row leaves the layout at once, but the card is deleted later, after the click on its own
    // button has been handled.
    QTRY_VERIFY(closed.isNull());

    for (const QString &seq : {QStringLiteral("r2"), QStringLiteral("r4")}) {
        KXMessage row;
        row.loadMap(m_store->messageRows().value(seq));
        // Closing does not erase the row; it stays in the store with a deletion mark.
        QCOMPARE(row.getExtendParam(QStringLiteral("isDeleted"), kBusiness).toInt(), 1);
    }
    // Closed notices do not come back with the history.
    BusiGroupMsgView again;
    again.setClock([this] { return m_now; });
    again.loadHistory();
    // The store also holds notices of other tests, so single ids are looked for instead of
    // comparing the whole layout.
    const QString reloaded = layout(again.tree());
    QVERIFY2(reloaded.contains(QLatin1String("r3")), qPrintable(reloaded));
    QVERIFY2(!reloaded.contains(QLatin1String("r2")) && !reloaded.contains(QLatin1String("r4")), qPrintable(reloaded));
}

void tst_BusiGroupNotices::expandingGrowsTheRow()
{
    BusiGroupMsgView view;
    view.setClock([this] { return m_now; });
    view.show();
    QVERIFY(deliver(notice(QStringLiteral("g1"), QStringLiteral("8013"), QStringLiteral("2026-12-18 00:05"),
                           QString(200, QChar(0x7FA4)))));
    BusiGroupMsgItemWidget *card = cardOf(view.tree(), QStringLiteral("g1"));
    // History is not loaded here, so the first child of the first day is the row of g1.
    QTreeWidgetItem *row = view.tree()->topLevelItem(0)->child(0);
    card->expandButton()->click();
    // The tree takes row heights from the item's size hint, so the hint has to follow the card.
    // Otherwise the expanded text would be cut off, or a gap would stay after collapsing.
    const int expanded = row->sizeHint(0).height();
    QVERIFY2(expanded > 60, qPrintable(QString::number(expanded)));
    card->expandButton()->click();
    QVERIFY(row->sizeHint(0).height() <= 60);
}

void tst_BusiGroupNotices::barRotates()
{
    // The 80 characters of the third title are too many for the label and force it to be elided.
    const QJsonArray list{QJsonObject{{"id", 1}, {"title", "甲"}}, QJsonObject{{"id", 2}, {"title", "乙"}},
                          QJsonObject{{"id", 3}, {"title", QString(80, QChar(0x957F))}}};
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, ok(QJsonObject{{"announcements", list}})));
    Announcement bar;
    // Hidden first, so becoming visible shows that the reply has arrived.
    bar.hide();
    bar.UpdateAnnouncement();
    QTRY_VERIFY(bar.isVisible());
    QVERIFY(bar.rotationTimer().isActive());
    QCOMPARE(bar.rotationTimer().interval(), Announcement::kRotationIntervalMs);
    QCOMPARE(bar.titleLabel()->text(), QStringLiteral("公告：甲"));
    // Called directly to make one rotation step without waiting for the timer.
    bar.UpdateNotice();
    QCOMPARE(bar.titleLabel()->text(), QStringLiteral("公告：乙"));
    bar.UpdateNotice();
    QVERIFY(bar.titleLabel()->text().endsWith(QChar(0x2026)));
    QVERIFY(bar.titleLabel()->fontMetrics().horizontalAdvance(bar.titleLabel()->text()) <= Announcement::kTitleWidth);
    // After the third entry the rotation wraps round to the first.
    bar.UpdateNotice();
    QCOMPARE(bar.titleLabel()->text(), QStringLiteral("公告：甲"));

    // Fetching again starts over at the first entry.
    bar.UpdateNotice();
    // The bar stands on the second entry here, so seeing the first again proves the restart. The
    // step after it must give the second, which shows that the position was reset along with the
    // text.
    bar.UpdateAnnouncement();
    QTRY_COMPARE(bar.titleLabel()->text(), QStringLiteral("公告：甲"));
    bar.UpdateNotice();
    QCOMPARE(bar.titleLabel()->text(), QStringLiteral("公告：乙"));
}

// Covers a failed and an empty reply for both sources. The group id "abc" converts to 0, and 0 is
// what the request is expected to carry as grpId.
void tst_BusiGroupNotices::barHidesOnFailureOrEmpty_data()
{
    QTest::addColumn<QString>("singleGroup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reply");
    QTest::newRow("failed") << QString() << kListPath << KXApiTestTools::reply(QStringLiteral("500"));
    QTest::newRow("empty") << QString() << kListPath << ok(QJsonObject{{"announcements", QJsonArray()}});
    QTest::newRow("group failed, id not a number") << QStringLiteral("abc") << kGroupListPath
                                                   << KXApiTestTools::reply(QStringLiteral("500"));
    QTest::newRow("group empty") << QStringLiteral("9") << kGroupListPath << ok(QJsonObject{{"grpAdList", QJsonArray()}});
}

void tst_BusiGroupNotices::barHidesOnFailureOrEmpty()
{
    QFETCH(QString, singleGroup);
    QFETCH(QString, path);
    QFETCH(QString, reply);
    KXConfiger::instance()->setSingleGroup(singleGroup);
    const QJsonObject first{{"id", 1}, {"title", "甲"}};
    // The two sources name their list differently, announcements and grpAdList, so the filled
    // reply has to fit the configured one.
    const QString filled = singleGroup.isEmpty() ? ok(QJsonObject{{"announcements", QJsonArray{first}}})
                                                 : ok(QJsonObject{{"grpAdList", QJsonArray{first}}});
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, filled));
    Announcement bar;
    bar.UpdateAnnouncement();
    // The bar must be seen first, so that hiding afterwards is the effect of the second reply.
    QTRY_VERIFY(bar.isVisible());

    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, reply));
    bar.UpdateAnnouncement();
    QTRY_VERIFY(!bar.isVisible());
    // A hidden bar must not go on rotating through old entries.
    QVERIFY(!bar.rotationTimer().isActive());
    if (!singleGroup.isEmpty())
        QCOMPARE(KXApiTestTools::sentParams(m_fake, path).last().value("grpId").toInt(), singleGroup.toInt());
}

void tst_BusiGroupNotices::barOpensTextWithoutScripts()
{
    const QJsonArray list{QJsonObject{{"id", 7}, {"title", "甲"}}};
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, ok(QJsonObject{{"announcements", list}})));
    // Mixes plain text with a script, a frame, a local picture and a link. The text has to
    // survive, while the checks below want no trace of picture, link or script.
    const QString html = QStringLiteral("<p>正文</p><script>document.title='x'</script><iframe src='https://x.example'></iframe>"
                                        "<img src='file:///etc/passwd'><a href='https://x.example'>链接</a>");
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json,
                            ok(QJsonObject{{"announcement", QJsonObject{{"id", 7}, {"content", html}}}})));
    Announcement bar;
    bar.UpdateAnnouncement();
    QTRY_VERIFY(bar.isVisible());
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    QTest::mouseClick(bar.titleLabel(), Qt::LeftButton);
    // The click fetches the text first, so the dialog appears only once the reply is in. It is a
    // child of the bar and is found there.
    QTRY_COMPARE(bar.findChildren<CPhpDialog *>().size(), 1);
    CPhpDialog *dialog = bar.findChildren<CPhpDialog *>().first();
    auto *text = qobject_cast<QTextEdit *>(dialog->contentWidget());
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().contains(QStringLiteral("正文")));
    QVERIFY2(!text->toHtml().contains(QStringLiteral("<img")), qPrintable(text->toHtml()));
    QVERIFY(!text->toHtml().contains(QStringLiteral("href")));
    QVERIFY(!text->toPlainText().contains(QStringLiteral("document.title")));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDetailPath).last().value("id").toInt(), 7);
    QCOMPARE(eventCount(events, UIEventHelp), 1);
    // The signal's second argument holds the message; its info string is the id of the
    // announcement that was opened.
    const auto viewed = events.last().at(1).value<KXEventMessage>();
    QCOMPARE(viewed.getOptionEnum(), 3u);
    QCOMPARE(viewed.getInfoString(), QStringLiteral("7"));
    // The text goes straight into the dialog and must not be left as a page beside the program.
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/AnnInfo.html")));
    dialog->close();
}

// The list loads but the request for the text is refused. One message box has to appear, no dialog
// may open, and no viewed event may be sent for a text that was not seen.
void tst_BusiGroupNotices::barFailedTextWarns()
{
    const QJsonArray list{QJsonObject{{"id", 7}, {"title", "甲"}}};
    QVERIFY(m_fake.setRoute(kListPath, KXJsonApiFake::Json, ok(QJsonObject{{"announcements", list}})));
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Refuse));
    Announcement bar;
    bar.UpdateAnnouncement();
    QTRY_VERIFY(bar.isVisible());
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    // Made before the click, so that it is in place when the warning box comes up.
    KXBoxAnswerer boxes;
    QTest::mouseClick(bar.titleLabel(), Qt::LeftButton);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(bar.findChildren<CPhpDialog *>().isEmpty());
    QCOMPARE(eventCount(events, UIEventHelp), 0);
}

QTEST_MAIN(tst_BusiGroupNotices)
#include "tst_BusiGroupNotices.moc"
