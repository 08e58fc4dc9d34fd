/*
 * Drives a CKXList through short text scripts and compares rows, signals and row-widget calls with
 * fixed expectations. run() turns a script into list calls, finding rows by session ID through
 * rowOf(), and describe() renders the outcome as one string, so a table entry can hold input and
 * result side by side. The other tests call the list directly for the count signal, stick
 * callbacks, invalid rows, key events and data ownership. Each test builds its own list, so no
 * state carries over between them.
 */
#include "ui/CKXList.h"

#include "ui/CKXContentWidget.h"
#include "ui/CKXListItem.h"
#include "ui/IListItemWidgetData.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Keeps the stick values in call order, so a test can check both how often and with what value the
// list called its row widget.
class StickRecorder : public CKXContentWidget
{
public:
    QList<bool> calls;
    void setStick(bool stick) override { calls.append(stick); }
};

class CountingData : public IListItemWidgetData
{
public:
    // The counter must outlive this object, because the destructor writes through the pointer.
    explicit CountingData(int *deleted) : m_deleted(deleted) {}
    ~CountingData() override { ++*m_deleted; }
    QString getAvatar(CKXListItem *) override { return {}; }
    QString getTitle(CKXListItem *item) override { return item->getSessionID(); }
    QString getSubTitle(CKXListItem *) override { return {}; }
    QString getLastMessage(CKXListItem *) override { return {}; }
    QString getUnionName(CKXListItem *) override { return {}; }
    QString getTime(CKXListItem *) override { return {}; }
    int getUnreadCount(CKXListItem *) override { return 0; }

private:
    int *m_deleted;
};

// Returns the first row with the given ID, or -1. The cast is unchecked, so the list must hold
// nothing but CKXListItem rows when this is called.
int rowOf(CKXList &list, const QString &id)
{
    for (int i = 0; i < list.count(); ++i) {
        if (static_cast<CKXListItem *>(list.item(i))->getSessionID() == id)
            return i;
    }
    return -1;
}

// Runs "add A; top A; stick A; unstick A; fixed A 3; del A" against the list.
void run(CKXList &list, const QString &script)
{
    // Empty steps are dropped, so a trailing semicolon does no harm. A step needs at least an
    // operation and an ID, and "fixed" also needs a rank.
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString &op = words.at(0);
        const QString &id = words.at(1);
        // Rows move while the script runs, so the row is looked up by ID at the moment of use. An
        // unknown ID passes -1 to the list, and an unknown operation is skipped.
        if (op == QLatin1String("add"))
            list.addListItem(new StickRecorder)->setSessionID(id);
        else if (op == QLatin1String("top"))
            list.setListItemMsgTop(rowOf(list, id));
        else if (op == QLatin1String("stick"))
            list.setListItemStick(rowOf(list, id), true);
        else if (op == QLatin1String("unstick"))
            list.setListItemStick(rowOf(list, id), false);
        else if (op == QLatin1String("fixed"))
            list.setListItemFixedStick(rowOf(list, id), words.at(2).toInt());
        else if (op == QLatin1String("del"))
            list.delListRow(rowOf(list, id));
    }
}

// Gives "id:rank/recency" per row in shown order, for example "A:10/1 B:0/2" for a stuck A above
// an unstuck B.
QString describe(CKXList &list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) {
        auto *row = static_cast<CKXListItem *>(list.item(i));
        rows << QStringLiteral("%1:%2/%3").arg(row->getSessionID()).arg(row->getStickRank()).arg(row->getRecency());
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

class tst_CKXList : public QObject
{
    Q_OBJECT
private slots:
    void ordering_data();
    void ordering();
    void countSignal();
    void stickCallsRowWidget();
    void badRowsChangeNothing();
    void upDownReachParent();
    void themeDefaultsAndOwnership();
};

void tst_CKXList::ordering_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected"); // id:stick rank/recency, in shown order

    QTest::newRow("added in order") << "add A;add B;add C" << "A:0/1 B:0/2 C:0/3";
    // Recency 1 is the topmost place. C moves from 3 to 1, and A and B each slip down by one.
    QTest::newRow("third to top") << "add A;add B;add C;top C" << "C:0/1 A:0/2 B:0/3";
    QTest::newRow("top of the first changes nothing") << "add A;add B;top A" << "A:0/1 B:0/2";
    // A newly stuck row takes rank 10 and pushes the earlier ones up by one, so A goes 10, 11, 12.
    // Recency stays as it was.
    QTest::newRow("stuck most recent first")
        << "add A;add B;add C;add D;stick A;stick B;stick C" << "C:10/3 B:11/2 A:12/1 D:0/4";
    // B returns to rank 0 and to its recency place ahead of D, while A keeps 12 although 11 is now
    // free.
    QTest::newRow("unstick keeps gaps")
        << "add A;add B;add C;add D;stick A;stick B;stick C;unstick B" << "C:10/3 A:12/1 B:0/2 D:0/4";
    QTest::newRow("stick twice is no renumbering") << "add A;add B;stick A;stick A" << "A:10/1 B:0/2";
    QTest::newRow("fixed rank above user ranks")
        << "add A;add B;add C;stick A;fixed C 1" << "C:1/3 A:10/1 B:0/2";
    // The expected fixed ranks follow the C++ remainder by ten: 10 gives 0, which counts as not
    // stuck, 13 gives 3, and -3 stays -3.
    QTest::newRow("fixed rank 10 stores 0") << "add A;add B;fixed B 10" << "A:0/1 B:0/2";
    QTest::newRow("fixed rank -3 sorts above 1")
        << "add A;add B;fixed A 1;fixed B -3" << "B:-3/2 A:1/1";
    QTest::newRow("fixed 13 keeps remainder") << "add A;add B;fixed B 13" << "B:3/2 A:0/1";
    QTest::newRow("unstick a fixed row changes nothing") << "add A;add B;fixed B 2;unstick B" << "B:2/2 A:0/1";
    QTest::newRow("user stick replaces fixed rank") << "add A;add B;fixed B 2;stick B" << "B:10/2 A:0/1";
    QTest::newRow("delete keeps recency dense")
        << "add A;add B;add C;add D;del B" << "A:0/1 C:0/2 D:0/3";
    // Sticking C moves B from 10 to 11. C's recency falls from 3 to 2 because A is gone.
    QTest::newRow("deleted stuck row leaves the stick list")
        << "add A;add B;add C;stick A;stick B;del A;stick C" << "C:10/2 B:11/1";
    // Moving a row to the top lifts it only above the other unstuck rows; C at rank 10 stays
    // first.
    QTest::newRow("moved row after sticking")
        << "add A;add B;add C;stick C;top B" << "C:10/3 B:0/1 A:0/2";
}

void tst_CKXList::ordering()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    CKXList list;
    run(list, script);
    QCOMPARE(describe(list), expected);
}

void tst_CKXList::countSignal()
{
    CKXList list;
    QSignalSpy spy(&list, &CKXList::sg_countchange);
    // Starts at -1, so a slot that never ran cannot be mistaken for a count of 0.
    int countAtSignal = -1;
    connect(&list, &CKXList::sg_countchange, this, [&] { countAtSignal = list.count(); });
    run(list, QStringLiteral("add A"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(countAtSignal, 0); // announced before the row exists
    // The count goes 1, 2, 1 here and never touches zero, so no signal is expected; the next step
    // empties the list and brings the second one.
    run(list, QStringLiteral("add B;del A"));
    QCOMPARE(spy.count(), 1);
    run(list, QStringLiteral("del B"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
}

void tst_CKXList::stickCallsRowWidget()
{
    CKXList list;
    auto *widget = new StickRecorder;
    CKXListItem *row = list.addListItem(widget);
    QCOMPARE(widget->getListItem(), row);
    QCOMPARE(widget->getList(), &list);
    QCOMPARE(row->getWidget(), widget);
    list.setListItemStick(0, true);
    list.setListItemStick(0, false);
    QCOMPARE(widget->calls, (QList<bool>{true, false}));
}

void tst_CKXList::badRowsChangeNothing()
{
    CKXList list;
    run(list, QStringLiteral("add A;add B"));
    list.addListItem(new QWidget); // a plain row, not a CKXListItem
    // Attached after the three rows are in, so its count starts from zero for the calls below.
    QSignalSpy spy(&list, &CKXList::sg_countchange);
    list.setListItemStick(5, true);
    list.setListItemFixedStick(-1, 3);
    // Row 2 exists but holds the plain widget, so this checks the row's type rather than the index
    // range.
    list.setListItemMsgTop(2);
    list.delListRow(2);
    list.delListRow(7);
    QCOMPARE(list.count(), 3);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(static_cast<CKXListItem *>(list.item(0))->getSessionID(), QStringLiteral("A"));
}

void tst_CKXList::upDownReachParent()
{
    QWidget parent;
    auto *list = new CKXList(&parent);
    run(*list, QStringLiteral("add A;add B"));
    list->setCurrentRow(0);
    for (int key : {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_A)}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
        // Accepted beforehand, so the flag can only end up false if the key handling actively
        // ignores the event. The plain parent ignores keys too, which keeps it false for Up and
        // Down. Key A is the counter-check that stays accepted.
        event.setAccepted(true);
        QCoreApplication::sendEvent(list, &event);
        QCOMPARE(event.isAccepted(), key == Qt::Key_A);
        QCOMPARE(list->currentRow(), 0);
    }
}

void tst_CKXList::themeDefaultsAndOwnership()
{
    int deleted = 0;
    {
        CKXList list;
        QCOMPARE(list.getNickFont().pixelSize(), 14);
        QCOMPARE(list.getMsgNumFont().pixelSize(), 12);
        QCOMPARE(list.getDealStatusRequireBkColor(), QColor(QStringLiteral("#37ba56")));
        QCOMPARE(list.getDealStatusTimeoutBkColor(), QColor(QStringLiteral("#e64048")));
        QVERIFY(list.getAllianceImage().isNull());
        list.getNickColor() = Qt::red; // the getters hand out the list's own values
        QCOMPARE(list.getNickColor(), QColor(Qt::red));

        auto *first = new CountingData(&deleted);
        list.setItemData(first);
        // Replacing the data leaves the first object to the caller, hence the explicit delete
        // below. The list deletes the object it holds at the end of the scope, which brings the
        // counter to 2.
        list.setItemData(new CountingData(&deleted)); // the first is not deleted
        QCOMPARE(deleted, 0);
        delete first;
        QCOMPARE(deleted, 1);
    }
    QCOMPARE(deleted, 2);
}

QTEST_MAIN(tst_CKXList)
#include "tst_CKXList.moc"
