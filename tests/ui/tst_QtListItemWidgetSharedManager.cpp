/*
 * Checks that the manager serves a long list with a small pool of widgets, handing them from rows
 * that leave the view to rows that enter it. The Fixture joins a list, a manager, a factory that
 * makes labels and a handler that writes a row's data into a label. Its counters tell creating
 * from re-filling, and CountingList tells what a scroll step costs. Widgets are handed out only
 * once the list is shown, so the tests set up their handlers first, then show the list and wait
 * for it to be exposed. The last test repeats the look-ups with the CKXList classes.
 */
#include "ui/QtListItemWidgetSharedManager.h"

#include "ui/CKXContentWidget.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

namespace {

constexpr int kRowHeight = 60;

// Counts the full layouts of its rows.
class CountingList : public QListWidget
{
public:
    void doItemsLayout() override
    {
        ++layouts;
        QListWidget::doItemsLayout();
    }
    int layouts = 0;
};

// A list of rows kRowHeight high with a manager whose factory makes labels.
struct Fixture
{
    // Builds the rows only after both handlers are set. The handlers capture this, so a Fixture
    // must stay where it was constructed and not be copied or moved.
    explicit Fixture(int rows, int listHeight = 300)
    {
        list.setUniformItemSizes(true);
        // Makes scroll bar values pixels, which the tests rely on: row n is at the top at value n
        // * kRowHeight.
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.resize(200, listHeight);
        manager = new QtListItemWidgetSharedManager(&list);
        manager->setItemWidgetFactory([this](QListWidgetItem *) {
            ++made;
            return new QLabel;
        });
        manager->setItemWidgetDataHandler([this](QListWidgetItem *item, QWidget *widget) {
            ++filled;
            // The cast relies on the factory above making nothing but labels; a test that installs
            // another factory has to keep to that or return null.
            static_cast<QLabel *>(widget)->setText(item->data(Qt::UserRole).toString());
        });
        for (int i = 0; i < rows; ++i) {
            auto *item = new QListWidgetItem(&list);
            item->setData(Qt::UserRole, QStringLiteral("row %1").arg(i));
            item->setSizeHint(QSize(100, kRowHeight));
        }
    }

    // Null if the row has no widget at the moment, or one that is not a QLabel.
    QLabel *widgetOf(int row) { return qobject_cast<QLabel *>(manager->itemWidget(list.item(row))); }

    CountingList list;
    QtListItemWidgetSharedManager *manager = nullptr;
    int made = 0;
    int filled = 0;
};

} // namespace

class tst_QtListItemWidgetSharedManager : public QObject
{
    Q_OBJECT
private slots:
    void hiddenListGetsNoWidgets();
    void poolStaysNearVisibleRowsWhileScrolling();
    void scrolledInRowTakesWidgetOfRowOutOfView();
    void partlyVisibleRowKeepsWidget();
    void useSharedHandlerExcludesRows();
    void removedRowFreesItsWidget();
    void nullFactoryLeavesRowWithout();
    void scrollStepLaysRowsOutOnce();
    void widgetPutOnRowByClientStays();
    void widgetsFollowTheirRows();
    void widgetOfRemovedRowIsHidden();
    void listAndRowFindPooledWidget();
};

void tst_QtListItemWidgetSharedManager::hiddenListGetsNoWidgets()
{
    Fixture f(100);
    // Even an explicit refresh makes no widgets while the list is hidden.
    f.manager->refreshWidgets();
    QCOMPARE(f.made, 0);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QVERIFY(f.made > 0);
    QVERIFY(f.widgetOf(0));
    QCOMPARE(f.widgetOf(0)->text(), QStringLiteral("row 0"));
}

void tst_QtListItemWidgetSharedManager::poolStaysNearVisibleRowsWhileScrolling()
{
    Fixture f(10000);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    // The 2 covers rows cut off at the top and the bottom: a viewport 298 high gives 298 / 60 + 2
    // = 4 + 2 = 6.
    const int visibleRows = f.list.viewport()->height() / kRowHeight + 2;
    QScrollBar *bar = f.list.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Each step is 37 * 60 + 13 = 2233 pixels, far more than one view, so no row stays visible
    // from one step to the next. The extra 13 makes the rows start at a different offset each
    // time.
    for (int value = 0; value <= bar->maximum(); value += 37 * kRowHeight + 13)
        bar->setValue(value);
    bar->setValue(bar->maximum());
    bar->setValue(bar->maximum() / 2);
    QVERIFY2(f.made <= visibleRows + 1, qPrintable(QStringLiteral("%1 widgets made").arg(f.made)));
    // No widget was dropped on the way: everything ever made is still in the pool.
    QCOMPARE(f.manager->poolSize(), f.made);
    QVERIFY(f.filled > f.made); // scrolling re-fills pooled widgets

    // Every visible row shows its own data.
    const int top = f.list.row(f.list.itemAt(0, 0));
    QLabel *label = f.widgetOf(top);
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("row %1").arg(top));
    // The look-up from widget to row must agree with the one from row to widget.
    QCOMPARE(f.manager->widgetItem(label), f.list.item(top));
}

void tst_QtListItemWidgetSharedManager::scrolledInRowTakesWidgetOfRowOutOfView()
{
    Fixture f(1000);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    // The QPointer turns null if the label is destroyed, so it can be tested after the scroll.
    QPointer<QLabel> first = f.widgetOf(0);
    QVERIFY(first);
    f.list.verticalScrollBar()->setValue(20 * kRowHeight);
    // Carries out pending deleteLater() calls. Without this, a label merely scheduled for deletion
    // would still look alive in the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first); // never destroyed
    QVERIFY(!f.manager->itemWidget(f.list.item(0)));
    QListWidgetItem *bound = f.manager->widgetItem(first);
    QVERIFY(bound);
    // At this scroll position row 20 is at the top, so the label must now serve row 20 or a later
    // one.
    QVERIFY(f.list.row(bound) >= 20);
    QCOMPARE(first->text(), bound->data(Qt::UserRole).toString());
}

void tst_QtListItemWidgetSharedManager::partlyVisibleRowKeepsWidget()
{
    Fixture f(1000);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QLabel *first = f.widgetOf(0);
    f.list.verticalScrollBar()->setValue(kRowHeight / 2); // row 0 half out of view
    QCOMPARE(f.widgetOf(0), first);
    QCOMPARE(f.manager->widgetItem(first), f.list.item(0));
}

void tst_QtListItemWidgetSharedManager::useSharedHandlerExcludesRows()
{
    Fixture f(20);
    // Set before the list is shown, so it already applies when the first widgets are handed out.
    // Row 1 is refused while its neighbours are served.
    f.manager->setItemUseSharedHandler([](QListWidgetItem *item) { return item->listWidget()->row(item) != 1; });
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QVERIFY(f.widgetOf(0));
    QVERIFY(!f.widgetOf(1));
    QVERIFY(f.widgetOf(2));
}

void tst_QtListItemWidgetSharedManager::removedRowFreesItsWidget()
{
    Fixture f(3);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    // Three rows take 180 of the 300 pixels, so all are in view and each has its own label.
    QCOMPARE(f.made, 3);
    QPointer<QLabel> widget = f.widgetOf(1);
    // takeItem passes ownership to the caller, so the item has to be deleted here.
    delete f.list.takeItem(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget);
    // The label outlives its row but is bound to none, which makes it free for the next one.
    QCOMPARE(f.manager->widgetItem(widget), nullptr);

    auto *item = new QListWidgetItem;
    item->setData(Qt::UserRole, QStringLiteral("new row"));
    item->setSizeHint(QSize(100, kRowHeight));
    // Added only after its data and size are set, as the data handler reads the row when a widget
    // is given to it.
    f.list.addItem(item);
    QTRY_VERIFY(f.manager->itemWidget(item));
    QCOMPARE(f.made, 3); // the freed widget was reused
    QCOMPARE(f.manager->itemWidget(item), widget.data());
    QCOMPARE(widget->text(), QStringLiteral("new row"));
}

void tst_QtListItemWidgetSharedManager::nullFactoryLeavesRowWithout()
{
    Fixture f(2);
    int asked = 0;
    // Replaces the fixture's factory before the first widget is wanted, so no label ever enters
    // the pool.
    f.manager->setItemWidgetFactory([&asked](QListWidgetItem *) -> QWidget * {
        ++asked;
        return nullptr;
    });
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QVERIFY(!f.widgetOf(0));
    const int before = asked;
    f.manager->refreshWidgets();
    // A null answer is not remembered as final for the row.
    QVERIFY(asked > before); // asked again at the next refresh
    QCOMPARE(f.manager->poolSize(), 0);
}

void tst_QtListItemWidgetSharedManager::scrollStepLaysRowsOutOnce()
{
    // An item widget placed on a row makes the list lay out all its rows
    // again. The rows that come into view in one step must cost no layout at
    // all, not one each (nor one per step, which on a long list is most of
    // the scrolling time).
    Fixture f(1000);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    const int filled = f.filled;
    const int layouts = f.list.layouts;
    // 600 pixels are twice the list's height, so every row now in view is a new one.
    f.list.verticalScrollBar()->setValue(10 * kRowHeight);
    // Paints at once, so that work left for the paint is done before the counters are read.
    f.list.viewport()->repaint();
    // Guards the next check: no layouts would prove nothing if no rows had been filled.
    QVERIFY(f.filled - filled >= 3);
    QCOMPARE(f.list.layouts - layouts, 0);
}

void tst_QtListItemWidgetSharedManager::widgetPutOnRowByClientStays()
{
    Fixture f(1000);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QPointer<QLabel> own = new QLabel(QStringLiteral("own"));
    f.list.setItemWidget(f.list.item(0), own); // replaces the pooled widget
    // Moves row 0 out of view, where a pooled widget would be taken for another row. The client's
    // label has to stay on its row.
    f.list.verticalScrollBar()->setValue(20 * kRowHeight);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(own);
    QCOMPARE(f.list.itemWidget(f.list.item(0)), own.data());
    // The manager reports the client's widget too, not just those from its pool.
    QCOMPARE(f.manager->itemWidget(f.list.item(0)), own.data());
    f.list.verticalScrollBar()->setValue(0);
    QTRY_VERIFY(own->isVisible());
    // No pooled widget shows on the client's row.
    const QRect row = f.list.visualItemRect(f.list.item(0));
    for (QLabel *label : f.list.viewport()->findChildren<QLabel *>()) {
        // Hidden labels may keep an old position on this row, so only visible ones are compared.
        if (label != own && label->isVisible())
            QVERIFY(!label->geometry().intersects(row));
    }
}

// Rows move without the manager being asked (sorting, a new row above, a
// hidden row, a new width): every pooled widget stays on its row's rectangle
// by the next paint.
void tst_QtListItemWidgetSharedManager::widgetsFollowTheirRows()
{
    Fixture f(20);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    // True only if the row has a visible label that covers the row's rectangle exactly and shows
    // that row's data. A label that moved without being re-filled fails, and so does one re-filled
    // in the wrong place.
    auto onItsRow = [&f](int row) {
        QListWidgetItem *item = f.list.item(row);
        QLabel *label = f.widgetOf(row);
        return label && label->isVisible() && label->geometry() == f.list.visualItemRect(item)
            && label->text() == item->data(Qt::UserRole).toString();
    };

    auto *top = new QListWidgetItem;
    top->setData(Qt::UserRole, QStringLiteral("row top"));
    top->setSizeHint(QSize(100, kRowHeight));
    f.list.insertItem(0, top);
    QTRY_VERIFY(onItsRow(0));
    // Checked without waiting: once the first row is in place, the others must be as well.
    QVERIFY(onItsRow(1));
    QVERIFY(onItsRow(2));

    // Sorting compares the display text, which these rows lack; their names are only under
    // Qt::UserRole.
    for (int i = 0; i < f.list.count(); ++i)
        f.list.item(i)->setText(f.list.item(i)->data(Qt::UserRole).toString());
    // The order is by characters, not numbers: "row top" comes first since t is above the digits,
    // and "row 9" comes before "row 19".
    f.list.sortItems(Qt::DescendingOrder);
    QCOMPARE(f.list.item(0)->text(), QStringLiteral("row top"));
    QCOMPARE(f.list.item(1)->text(), QStringLiteral("row 9"));
    QTRY_VERIFY(onItsRow(0));
    QVERIFY(onItsRow(1));

    QLabel *second = f.widgetOf(1);
    f.list.item(1)->setHidden(true);
    // A hidden row has no place on screen, so its label must be hidden rather than left over the
    // row that moved up.
    QTRY_VERIFY(second->isHidden());
    f.list.item(1)->setHidden(false);
    QTRY_VERIFY(onItsRow(1));

    // Only the width changes, from 200 to 260; the labels must follow the viewport's new width.
    f.list.resize(260, f.list.height());
    QTRY_VERIFY(onItsRow(0));
    QCOMPARE(f.widgetOf(0)->width(), f.list.viewport()->width());
}

void tst_QtListItemWidgetSharedManager::widgetOfRemovedRowIsHidden()
{
    Fixture f(3);
    f.list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.list));
    QPointer<QLabel> widget = f.widgetOf(2);
    QVERIFY(widget && widget->isVisible());
    delete f.list.takeItem(2);
    QVERIFY(widget);
    // No events run between removing the row and this check, so the label has to be hidden during
    // the removal itself, not at the next paint.
    QVERIFY(widget->isHidden());
    QCOMPARE(f.manager->widgetItem(widget), nullptr);
}

void tst_QtListItemWidgetSharedManager::listAndRowFindPooledWidget()
{
    CKXList list;
    list.resize(200, 300);
    auto *manager = new QtListItemWidgetSharedManager(&list);
    manager->setItemWidgetFactory([](QListWidgetItem *) { return new CKXContentWidget; });
    manager->setItemWidgetDataHandler([](QListWidgetItem *item, QWidget *widget) {
        // Both casts hold because the factory makes only CKXContentWidget and the rows below are
        // all CKXListItem.
        static_cast<CKXContentWidget *>(widget)->setListItem(static_cast<CKXListItem *>(item));
    });
    // The cast gives the null a pointer type. This row has no widget of its own and depends on the
    // pool, while the second row brings one.
    CKXListItem *row = list.addListItem(static_cast<CKXContentWidget *>(nullptr));
    row->setSizeHint(QSize(100, kRowHeight));
    auto *own = new CKXContentWidget;
    CKXListItem *ownRow = list.addListItem(own);
    ownRow->setSizeHint(QSize(100, kRowHeight));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QWidget *pooled = manager->itemWidget(row);
    QVERIFY(pooled);
    QVERIFY(pooled != own);
    // The list, the row and the manager's static look-up must all name the same pooled widget, so
    // callers need not know where a row's widget comes from.
    QCOMPARE(list.itemWidget(row), pooled);
    QCOMPARE(list.getItemWidget(row), pooled);
    QCOMPARE(row->getWidget(), pooled);
    // A row with its own widget keeps it and is not given a pooled one.
    QCOMPARE(list.itemWidget(ownRow), own);
    QCOMPARE(ownRow->getWidget(), own);
    QCOMPARE(QtListItemWidgetSharedManager::rowWidget(&list, row), pooled);
}

QTEST_MAIN(tst_QtListItemWidgetSharedManager)
#include "tst_QtListItemWidgetSharedManager.moc"
