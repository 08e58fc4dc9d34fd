/*
 * Runs four notice views against a real context, receiver and local store, and compares the rows,
 * day labels and cards they end up with. A notice takes one of two paths: it is stored and then
 * read by loadHistory(), or it is stored and announced through PushMessageReceiver to the views
 * that exist at that moment. The context, the store and the function that tells the views today's
 * date are shared by the whole run, so init() empties the first two and puts the date back before
 * each test. The platform has to be set up once before that, because init() already reaches into
 * its store.
 */
#include "business/messages/DAKMsgView.h"
#include "business/context/DataContext.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/DealMsgView.h"
#include "business/messages/NoticeFoldCard.h"
#include "business/messages/SystemMsgView.h"
#include "business/messages/ZIBMsgView.h"
#include "business/stores/DefaultPersistenceService.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXSecretBox.h"
#include "tests/fixtures/KXTestEnv.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QLabel>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Scope under which msg_map is written and isDeleted is read back; both sides have to use the same
// one.
const QString kBusiness = QStringLiteral("business");
// Session whose messages init() clears from the local store between tests.
const QString kNoticeSession = QStringLiteral("kx_sys_msg");
// A fixed date lets the tests spell out day labels: one day before it is always "2026-03-09".
const QDate kToday(2026, 3, 10);

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Counts days back from kToday, so at(1, 23, 59) is 23:59 on 2026-03-09 and at(0, 0, 1) is two
// minutes later, on the next date.
QDateTime at(int daysBefore, int hour, int minute = 0)
{
    return QDateTime(kToday.addDays(-daysBefore), QTime(hour, minute));
}

// Input for one test notice. The noticeType decides which view takes it: in these tests 100 goes
// to the trade list, 300 to SystemMsgView, 500 to DAKMsgView and 600 to ZIBMsgView.
struct Notice
{
    Notice(const QString &seq, int noticeType, const QDateTime &created, const QString &distinct = QString(),
           const QString &busiType = QStringLiteral("9001"), const QVariantMap &params = {})
        : seq(seq), noticeType(noticeType), created(created), distinct(distinct), busiType(busiType), params(params)
    {
    }
    QString seq;
    int noticeType;
    QDateTime created;
    QString distinct;
    QString busiType;
    QVariantMap params;
};

QVariantMap noticeMap(const Notice &n)
{
    QVariantMap params = n.params;
    // The key is left out altogether when empty, so a notice without one carries no "distinct"
    // entry that could match another notice.
    if (!n.distinct.isEmpty())
        params.insert(QStringLiteral("distinct"), n.distinct);
    return {{"seq", n.seq}, {"busiType", n.busiType}, {"noticeType", n.noticeType},
            {"title", QStringLiteral("标题 ") + n.seq}, {"content", QStringLiteral("内容 ") + n.seq},
            {"params", params}, {"createTime", n.created}};
}

// A notice filed in the context and the local store, as the platform files
// an arriving notice (the id is the notice's seq).
PushMessage store(const Notice &n)
{
    KXMessage message;
    message.setID(n.seq);
    message.setType(23);
    // The record's time and the map's createTime come from the same value, so both give the same
    // order and the same date.
    message.setTime(quint64(n.created.toMSecsSinceEpoch()));
    message.setExtendParam(QStringLiteral("msg_map"), noticeMap(n), kBusiness);
    context()->OnAddNotifyMessage(message);
    PushMessage push;
    push.loadMap(noticeMap(n));
    // Looked up after the add, so the link goes to the record the context holds under this id and
    // not to the local message, which ends with this function.
    push.sourceMessage = context()->GetNotifyMessage(n.seq);
    return push;
}

// Stored, then announced as the receiver announces a live notice.
void arrive(const Notice &n)
{
    // Filing comes first, so the record is already in the context when a view handles the
    // announcement.
    PushMessageReceiver::instance()->notifyPushMessage(store(n));
}

QStringList dayLabels(NoticeTreeView &view)
{
    // Day rows are the top-level items of the tree and notices are their children, so the walk
    // reads column 0 of the top level alone.
    QStringList labels;
    for (int i = 0; i < view.tree()->topLevelItemCount(); ++i)
        labels << view.tree()->topLevelItem(i)->text(0);
    return labels;
}

// Reads the view's notices from top to bottom. It does not go through the card widgets, so it also
// works before any card has been made.
QStringList cardSeqs(NoticeTreeView &view)
{
    QStringList seqs;
    for (const PushMessage &notice : view.notices())
        seqs << notice.seq;
    return seqs;
}

// Shows the view tall enough for every card and lets it make them.
bool showCards(NoticeTreeView &view)
{
    view.resize(view.width(), 1000);
    view.show();
    // Which rows are in view depends on the window's real geometry, so the cards are asked for
    // after it is exposed.
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    view.createVisibleCards();
    // Equal counts prove that the height was enough. With a row out of view its card would be
    // missing, and the indexes used by card() could no longer be relied on.
    return view.cards().size() == view.notices().size();
}

// The index counts cards from the top, across day rows. Past the end value() gives null, so
// callers run showCards() first and use the result directly.
NoticeCardBase *card(NoticeTreeView &view, int index)
{
    return static_cast<NoticeCardBase *>(view.cards().value(index));
}

// What a trade card shows, to compare a pooled card with a fresh one.
QString shown(DealMsgItemWidget *card)
{
    QStringList parts{card->labelTime()->text(), card->labelTitle()->text(), card->labelContent()->text(),
                      card->pushButtonDetail()->text()};
    // Uses isHidden() and not isVisible(): the fresh card is never shown on screen, so isVisible()
    // would be false for all its parts, while isHidden() still tells which ones the card switched
    // off.
    for (QWidget *widget : QList<QWidget *>{card->pushButtonDetail(), card->pushButtonBuyer(), card->pushButtonSeller(),
                                            card->pushButtonMsgRecord(), card->pushButtonJoin(),
                                            card->pushButtonComplain(), card->line()})
        parts << (widget->isHidden() ? QStringLiteral("-") : widget->objectName());
    return parts.join(QLatin1Char('|'));
}

} // namespace

class tst_NoticeViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void historyAndLiveNoticesUnderDayRows();
    void daysRelabelledWhenTheDateChanges();
    void distinctNoticeReplacesShownOnes();
    void closedCardStaysClosedAfterRestart();
    void replacingNoticeIsMarkedThroughItsOwnRecord();
    void cardResizeMovesItsRowButPaymentCardsNeverResize();
    void tradeHistoryKeepsTheNewest();
    void pooledTradeCardsShowOnlyTheirRow();

private:
    // Kept out of the slots so that Qt Test does not run it as a test of its own.
    void restartStore();

    // Holds the configuration and the key file. It lives as long as the test object, so
    // restartStore() finds the same key file that the first store was opened with.
    QTemporaryDir m_dir;
};

void tst_NoticeViews::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    KXUser *self = context()->GetMySelf();
    self->setID(QStringLiteral("u10231"));
    self->setOrgId(QStringLiteral("5120"));
    UserInfo me;
    me.id = 10231;
    me.buID = QStringLiteral("u10231");
    DataContext::setMyself(me);
    // Installs a DefaultPersistenceService, the type that init() later casts the platform's store
    // to.
    KXPlatform::instance()->init(nullptr,
                                 new DefaultPersistenceService(context(), KXSecretBox(m_dir.filePath("secret.key"))),
                                 new KXCodecImpl);
    NoticeTreeView::setToday([] { return kToday; });
}

void tst_NoticeViews::init()
{
    // Set again before each test because daysRelabelledWhenTheDateChanges() leaves the date one
    // day ahead.
    NoticeTreeView::setToday([] { return kToday; });
    for (KXMessage *notice : context()->GetAllNotifyMessage())
        context()->OnDelNotifyMessage(notice);
    // Emptying the context does not empty the store: restartStore() relies on the records
    // surviving that. Without this second step the notices of earlier tests would come back when a
    // test restarts the store. The cast holds because initTestCase() and restartStore() both
    // install this type.
    auto *store = static_cast<DefaultPersistenceService *>(KXPlatform::instance()->getDataPersistence());
    store->clearMessages(kNoticeSession);
}

void tst_NoticeViews::cleanupTestCase()
{
    KXPlatform::instance()->uninit();
}

// Closes the local store and opens it again from its file, and reloads the
// context's notices from it, as a new start of the client does.
void tst_NoticeViews::restartStore()
{
    KXPlatform *platform = KXPlatform::instance();
    // Kept aside because init() replaces the platform's pointer. The old service is deleted after
    // that, so the platform does not point to a deleted object in between.
    IDataPersitenceService *previous = platform->getDataPersistence();
    // Empties memory first, so whatever the reload brings back can have come from the store alone.
    for (KXMessage *notice : context()->GetAllNotifyMessage())
        context()->OnDelNotifyMessage(notice);
    platform->init(nullptr, new DefaultPersistenceService(context(), KXSecretBox(m_dir.filePath("secret.key"))),
                   platform->getCodecImpl());
    delete previous;
    // Has to follow init(), since the reload must read through the newly opened service.
    context()->OnBatchNotifyMessage();
}

void tst_NoticeViews::historyAndLiveNoticesUnderDayRows()
{
    // Filed oldest first and before the views exist, so they can learn of these notices through
    // loadHistory() alone, which has to turn the order round.
    store({"h-old", 300, at(3, 9)});
    store({"h-y", 300, at(1, 23, 59)});
    store({"h-t1", 300, at(0, 0, 1)});
    store({"h-t2", 300, at(0, 8)});
    store({"h-pay", 500, at(0, 9)});
    SystemMsgView system;
    DAKMsgView payments;
    ZIBMsgView zib;
    DealMsgView trades;
    system.loadHistory();
    payments.loadHistory();
    zib.loadHistory();
    trades.loadHistory();

    // h-y at 23:59 and h-t1 at 00:01 are two minutes apart but belong to different day rows;
    // h-old, three days back, gives 2026-03-07.
    QCOMPARE(dayLabels(system), (QStringList{"今天", "2026-03-09", "2026-03-07"}));
    QCOMPARE(cardSeqs(system), (QStringList{"h-t2", "h-t1", "h-y", "h-old"}));
    QCOMPARE(cardSeqs(payments), QStringList{"h-pay"});

    // Live: a new card goes on top of its date; a date row is made once, in
    // date order; each view keeps only its own notice type.
    arrive({"l-t", 300, at(0, 10)});
    arrive({"l-5", 300, at(5, 10)});
    arrive({"l-y", 300, at(1, 1)});
    QCOMPARE(dayLabels(system), (QStringList{"今天", "2026-03-09", "2026-03-07", "2026-03-05"}));
    // Within a date a live card goes by arrival, not by time: l-y of 01:00 stands above h-y of
    // 23:59. The date row itself is placed by date, so l-5 ends up last although it came before
    // l-y.
    QCOMPARE(cardSeqs(system), (QStringList{"l-t", "h-t2", "h-t1", "l-y", "h-y", "h-old", "l-5"}));
    QCOMPARE(system.dayLabel("l-t"), QStringLiteral("今天"));
    QCOMPARE(cardSeqs(payments), QStringList{"h-pay"});
    QVERIFY(cardSeqs(zib).isEmpty());
    QCOMPARE(trades.listWidget()->count(), 0);

    // Cards are made for the rows in view, each with its own notice.
    QVERIFY(system.cards().isEmpty());
    QVERIFY(showCards(system));
    QCOMPARE(card(system, 0)->getPushMessage().seq, QStringLiteral("l-t"));
    QCOMPARE(card(system, 6)->getPushMessage().seq, QStringLiteral("l-5"));

    // Closing the only card of a date takes the date row; one of two keeps it.
    QPointer<NoticeCardBase> lonely = card(system, 6);
    lonely->pushButtonClose()->click();
    QVERIFY(lonely->isHidden());
    QCOMPARE(dayLabels(system), (QStringList{"今天", "2026-03-09", "2026-03-07"}));
    // With l-5 gone, index 3 is l-y. Its neighbour h-y stays and keeps the 2026-03-09 row alive.
    card(system, 3)->pushButtonClose()->click();
    QCOMPARE(cardSeqs(system), (QStringList{"l-t", "h-t2", "h-t1", "h-y", "h-old"}));
    QCOMPARE(dayLabels(system).size(), 3);
}

void tst_NoticeViews::daysRelabelledWhenTheDateChanges()
{
    store({"d-y", 300, at(1, 12)});
    store({"d-t", 300, at(0, 12)});
    SystemMsgView view;
    view.loadHistory();
    QCOMPARE(dayLabels(view), (QStringList{"今天", "2026-03-09"}));

    // Past midnight the row of the 10th is no longer today's, even before a
    // notice arrives; the next day's notices get a "今天" row of their own.
    NoticeTreeView::setToday([] { return kToday.addDays(1); });
    view.relabelDays();
    // No "今天" row yet: nothing has arrived for the 11th, and a day without notices gets no row.
    QCOMPARE(dayLabels(view), (QStringList{"2026-03-10", "2026-03-09"}));
    arrive({"d-n", 300, QDateTime(kToday.addDays(1), QTime(0, 5))});
    QCOMPARE(dayLabels(view), (QStringList{"今天", "2026-03-10", "2026-03-09"}));
    QCOMPARE(view.dayLabel("d-n"), QStringLiteral("今天"));
    QCOMPARE(view.dayLabel("d-t"), QStringLiteral("2026-03-10"));

    // A notice of the 10th that comes late joins its date, not today's row.
    arrive({"d-late", 300, at(0, 23)});
    // d-late comes after d-n but belongs to the 10th, so it lands at the top of that date, above
    // d-t.
    QCOMPARE(cardSeqs(view), (QStringList{"d-n", "d-late", "d-t", "d-y"}));
}

void tst_NoticeViews::distinctNoticeReplacesShownOnes()
{
    // r-1 and r-2 share a key but not a date. Dropping r-1 leaves the 8th without a notice, so no
    // row for that day may appear.
    store({"r-1", 300, at(2, 9), "order-7"});
    store({"r-2", 300, at(1, 9), "order-7"});
    store({"r-3", 300, at(1, 10)});
    SystemMsgView view;
    view.loadHistory();
    // Of stored notices with one key only the newest keeps a card.
    QCOMPARE(cardSeqs(view), (QStringList{"r-3", "r-2"}));
    // The loser is marked in its record too, not merely left out of the view.
    QCOMPARE(context()->GetNotifyMessage("r-1")->getExtendParam("isDeleted", kBusiness).toInt(), 1);

    arrive({"r-4", 300, at(0, 9), "order-7"});
    QCOMPARE(cardSeqs(view), (QStringList{"r-4", "r-3"}));
    // r-4 replaces r-2 across dates. The 2026-03-09 row survives because r-3 is still under it.
    QCOMPARE(dayLabels(view), (QStringList{"今天", "2026-03-09"}));
    QCOMPARE(context()->GetNotifyMessage("r-2")->getExtendParam("isDeleted", kBusiness).toInt(), 1);

    // Without a key nothing is replaced; other views never replace.
    arrive({"r-5", 300, at(0, 10)});
    QCOMPARE(cardSeqs(view), (QStringList{"r-5", "r-4", "r-3"}));
    ZIBMsgView zib;
    arrive({"z-1", 600, at(0, 9), "k"});
    arrive({"z-2", 600, at(0, 10), "k"});
    QCOMPARE(cardSeqs(zib), (QStringList{"z-2", "z-1"}));
}

void tst_NoticeViews::closedCardStaysClosedAfterRestart()
{
    store({"c-sys", 300, at(0, 9)});
    store({"c-sys2", 300, at(0, 10)});
    store({"c-pay", 500, at(0, 9)});
    store({"c-deal", 100, at(0, 9)});
    {
        // The block destroys these views before the restart, so the second set starts from what
        // was stored.
        SystemMsgView system;
        DAKMsgView payments;
        DealMsgView trades;
        system.loadHistory();
        payments.loadHistory();
        trades.loadHistory();
        trades.resize(604, 494);
        trades.show();
        QVERIFY(QTest::qWaitForWindowExposed(&trades));
        QVERIFY(showCards(system));
        QVERIFY(showCards(payments));

        // c-sys2 is newer and sits at index 0, so index 1 closes c-sys.
        card(system, 1)->pushButtonClose()->click();
        card(payments, 0)->pushButtonClose()->click();
        // A row has a widget only while a pooled card is attached to it, hence the window is shown
        // first and the result checked.
        auto *deal = qobject_cast<DealMsgItemWidget *>(
                trades.sharedManager()->itemWidget(trades.listWidget()->item(0)));
        QVERIFY(deal);
        emit deal->sgClose(deal); // the close button shows only while the pointer is over the card
        QCOMPARE(trades.listWidget()->count(), 0);
        QCOMPARE(cardSeqs(system), QStringList{"c-sys2"});
        QVERIFY(payments.cards().isEmpty());
        // A card the view does not know still marks its notice.
        system.on_ItemClose(nullptr, QStringLiteral("c-sys2"));
        QCOMPARE(cardSeqs(system), QStringList{"c-sys2"});
    }

    restartStore();
    SystemMsgView system;
    DAKMsgView payments;
    DealMsgView trades;
    system.loadHistory();
    payments.loadHistory();
    trades.loadHistory();
    // Covers both ways of closing: c-sys by its button, c-sys2 by seq alone.
    QVERIFY(cardSeqs(system).isEmpty());
    QVERIFY(payments.cards().isEmpty());
    // A closed trade reminder comes back: its view never marks the store.
    QCOMPARE(trades.listWidget()->count(), 1);
    QCOMPARE(trades.rowMessage(trades.listWidget()->item(0))->seq, QStringLiteral("c-deal"));
}

void tst_NoticeViews::replacingNoticeIsMarkedThroughItsOwnRecord()
{
    // A notice that replaced an older one is filed under its own id with the
    // older one's data, seq included.
    const Notice older("older-1", 300, at(0, 9));
    // Built by hand because store() uses the seq as the id as well. Here the id is "newer-1" while
    // the map says "older-1".
    KXMessage replacing;
    replacing.setID(QStringLiteral("newer-1"));
    replacing.setType(23);
    replacing.setTime(quint64(older.created.toMSecsSinceEpoch()));
    replacing.setExtendParam(QStringLiteral("msg_map"), noticeMap(older), kBusiness);
    context()->OnAddNotifyMessage(replacing);
    SystemMsgView view;
    view.loadHistory();
    QCOMPARE(cardSeqs(view), QStringList{"older-1"});
    QVERIFY(showCards(view));
    card(view, 0)->pushButtonClose()->click();
    QVERIFY(cardSeqs(view).isEmpty());
    // The context holds no record with the id "older-1", so a mark looked up by the shown seq
    // would find nothing. It has to go through the record the notice was loaded from.
    QCOMPARE(context()->GetNotifyMessage("newer-1")->getExtendParam("isDeleted", kBusiness).toInt(), 1);
}

void tst_NoticeViews::cardResizeMovesItsRowButPaymentCardsNeverResize()
{
    const QString longText = QString(120, QChar(0x4E2D));
    Notice system{"s-long", 300, at(0, 9)};
    SystemMsgView view;
    PushMessage notice = store(system);
    // Changed on the loaded notice after storing, then handed straight to the view, so the long
    // text does not pass through the stored map.
    notice.content = longText;
    view.on_PushMessage(notice);
    QVERIFY(showCards(view));
    auto *folding = qobject_cast<NoticeFoldCard *>(view.cards().first());
    QVERIFY(folding);
    QTreeWidgetItem *row = view.tree()->topLevelItem(0)->child(0);
    QCOMPARE(row->sizeHint(0).height(), NoticeTreeView::kCardRowHeight);
    QSignalSpy resized(folding, SIGNAL(sgResize(QWidget *)));
    folding->pushButtonMore()->click();
    QCOMPARE(resized.count(), 1);
    // The row must take the card's new height. The next check rules out a pass in which neither of
    // them had grown.
    QCOMPARE(row->sizeHint(0).height(), folding->height());
    QVERIFY(folding->height() > NoticeTreeView::kCardRowHeight);

    DAKMsgView payments;
    PushMessage payment = store({"p-long", 500, at(0, 9)});
    payment.content = longText;
    payments.on_PushMessage(payment);
    QVERIFY(showCards(payments));
    QWidget *paymentCard = payments.cards().first();
    // The payment card does not declare the signal at all, so its view has nothing to follow;
    // equal minimum and maximum heights then pin it at 60.
    QCOMPARE(paymentCard->metaObject()->indexOfSignal("sgResize(QWidget*)"), -1);
    QCOMPARE(paymentCard->minimumHeight(), 60);
    QCOMPARE(paymentCard->maximumHeight(), 60);
}

void tst_NoticeViews::tradeHistoryKeepsTheNewest()
{
    // One notice a minute, from t-000 at 00:00 to t-299 at 04:59. The zero padding keeps the names
    // at three digits.
    for (int i = 0; i < 300; ++i)
        store({QStringLiteral("t-%1").arg(i, 3, 10, QLatin1Char('0')), 100, at(0, 0).addSecs(i * 60)});
    DealMsgView view;
    view.loadHistory();
    QListWidget *list = view.listWidget();
    // History is cut to the newest 201 of the 300, t-299 down to t-099.
    QCOMPARE(list->count(), 201);
    QCOMPARE(view.rowMessage(list->item(0))->seq, QStringLiteral("t-299"));
    QCOMPARE(view.rowMessage(list->item(200))->seq, QStringLiteral("t-099"));

    arrive({"t-live", 100, at(0, 23)});
    arrive({"s-live", 300, at(0, 23)});
    // The limit applies to loading, not to arrival: t-live makes 202 rows and t-099 stays at the
    // end. s-live has type 300 and adds nothing here.
    QCOMPARE(list->count(), 202);
    QCOMPARE(view.rowMessage(list->item(0))->seq, QStringLiteral("t-live"));
    QCOMPARE(view.rowMessage(list->item(201))->seq, QStringLiteral("t-099"));
}

void tst_NoticeViews::pooledTradeCardsShowOnlyTheirRow()
{
    // Reminders that differ in every part a card shows.
    const QList<Notice> kinds{
            {"", 100, {}, {}, "ORD_S_004", {{"roomId", "room-1"}, {"orderSn", "SO-1"}}},
            {"", 100, {}, {}, "REP_S_001", {}},
            {"", 100, {}, {}, "INQ_S_001", {{"roomId", "room-2"}}},
            {"", 100, {}, {}, "1019", {{"grpId", 5}}},
            {"", 100, {}, {}, "1020", {}},
    };
    DealMsgView view;
    for (int i = 0; i < 40; ++i) {
        // Cycling through five kinds makes neighbouring rows differ, so a card that kept a button
        // or text from its previous row would be noticed.
        Notice n = kinds.at(i % kinds.size());
        n.seq = QStringLiteral("p-%1").arg(i);
        n.created = at(0, 0).addSecs(i * 60);
        store(n);
    }
    view.loadHistory();
    view.resize(604, 494);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QListWidget *list = view.listWidget();

    // Returns an empty string on success and otherwise names the first row that differs, so a
    // failed QCOMPARE prints both card descriptions.
    const auto checkVisibleRows = [&] {
        int checked = 0;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            auto *card = qobject_cast<DealMsgItemWidget *>(view.sharedManager()->itemWidget(item));
            if (!card)
                continue;
            // Has never held another notice, so it shows what the row should look like with
            // nothing left over.
            DealMsgItemWidget fresh;
            fresh.setPushMessage(*view.rowMessage(item));
            if (shown(card) != shown(&fresh))
                return QStringLiteral("row %1: %2 != %3").arg(row).arg(shown(card), shown(&fresh));
            ++checked;
        }
        // Finding no card at all counts as a failure; otherwise the check would pass without
        // comparing anything.
        return checked > 0 ? QString() : QStringLiteral("no row has a card");
    };
    QCOMPARE(checkVisibleRows(), QString());
    // Read while the first rows are on screen. Fewer than 10 cards for 40 rows means that cards
    // are shared and not made one per row.
    const int pool = view.sharedManager()->poolSize();
    for (int step = 0; step < 4; ++step) {
        // Stops at a quarter, half, three quarters and the end. Multiplying before dividing keeps
        // the last step exactly at the maximum.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() * (step + 1) / 4);
        // Lets pending scroll and layout work run, so the cards are attached to their new rows
        // before they are compared.
        QCoreApplication::processEvents();
        QCOMPARE(checkVisibleRows(), QString());
    }
    QVERIFY2(pool < 10, qPrintable(QString::number(pool)));
}

QTEST_MAIN(tst_NoticeViews)
#include "tst_NoticeViews.moc"
