/*
 * Tests the chat transcript view with entries of fixed height, so that every expected position can
 * be worked out by adding heights. Entries are added at the bottom or at the top, the view stacks
 * them and sizes the scene, and the tests then send mouse and key events or call the slots
 * directly. Results are read from the entries' rectangles, the clipboard and the list of
 * notifications the test view records. Entries added at the top reach their final place later, so
 * those tests wait for it or force a paint.
 */
#include "ui/CKXChatView.h"

#include "tests/ui/KXTestChatItems.h"
#include "ui/CKXChatViewScene.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Viewport position of a scene point, for mouse events.
QPoint at(const QGraphicsView &view, qreal x, qreal y)
{
    // The result depends on the current scroll position, so it is taken right before the event is
    // sent.
    return view.mapFromScene(QPointF(x, y));
}

// A left-button drag over the viewport (QTest moves no mouse with a button held).
void drag(QGraphicsView &view, const QPoint &from, const QPoint &to)
{
    // A scroll area receives its mouse events through the viewport widget, not through the view
    // itself.
    QWidget *viewport = view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A move has no button of its own; the held left button goes into the separate set of pressed
    // buttons, which is what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, so the move is handled before the release below.
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

class tst_CKXChatView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultsWithoutConfiguration();
    void beforeFirstResize();
    void stackingAndSceneHeight();
    void sceneNeverShorterThanViewport();
    void addAtTop_data();
    void addAtTop();
    void hiddenItemsTakeNoHeight();
    void removeItemRestacks();
    void copy_data();
    void copy();
    void dragInsideOneItemCopiesIt();
    void rubberBandSelects();
    void arrowKeysDoNotScroll();
    void openOnlyForImages();
    void contextSlotsNotify();
    void itemPressNotifies();
    void rightClickOutsideContent();
    void addedAtTopInPlaceWhenPainted();
    void scrollRangeFollowsAddedItems();

private:
    // A shown view of known size. Tests that check widths rely on the layout being exactly as wide
    // as the view.
    struct Fixture
    {
        KXTestChatView view;
        Fixture(int width = 400, int height = 500)
        {
            view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view.resize(width, height);
            view.show();
            // Waits until the window is really shown, so the first resize has set the layout width
            // before entries are added.
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
    };
};

void tst_CKXChatView::initTestCase()
{
    useFallbackFont();
}

void tst_CKXChatView::defaultsWithoutConfiguration()
{
    KXTestChatView view;
    QCOMPARE(int(view.getViewMode()), 0);
    QCOMPARE(view.getTwoSideWidth(), 0);
    QCOMPARE(view.getTitleMode(), 1);
    QVERIFY(!view.getModelAccess());
    QCOMPARE(view.getCount(), 0);
    QVERIFY(!view.getItem(0));
    QVERIFY(!view.hasMore());

    // The configuration replaces all three defaults checked above.
    view.configure(new CKXChatViewConfiguration(CKXChatViewMode(1), 1000, nullptr, 5));
    QCOMPARE(int(view.getViewMode()), 1);
    QCOMPARE(view.getTwoSideWidth(), 1000);
    QCOMPARE(view.getTitleMode(), 5);
}

void tst_CKXChatView::beforeFirstResize()
{
    KXTestChatView view;
    auto *item = new KXTestChatItem(40);
    view.addItem(item, 0);
    // The view was never shown or resized, so its layout width is still 0. The entry is measured
    // anyway and keeps its height of 40.
    QCOMPARE(item->lastLayout.width(), 0);
    QCOMPARE(item->rect(), QRectF(0, 0, 0, 40));
    const int calls = item->calcCount;
    view.updateItems();
    // With the width still 0, updating must not measure the entries again.
    QCOMPARE(item->calcCount, calls);
}

void tst_CKXChatView::stackingAndSceneHeight()
{
    Fixture f(400, 200);
    QList<KXTestChatItem *> items;
    // The tops are the running sums 0, 40, 90 and 120, and the total of 320 exceeds the view's
    // 200, so the scene takes the total.
    for (int height : {40, 50, 30, 200}) {
        items.append(new KXTestChatItem(height));
        f.view.addItem(items.last(), 0);
    }
    QCOMPARE(items.at(0)->rect(), QRectF(0, 0, 400, 40));
    QCOMPARE(items.at(1)->rect(), QRectF(0, 40, 400, 50));
    QCOMPARE(items.at(2)->rect(), QRectF(0, 90, 400, 30));
    QCOMPARE(items.at(3)->rect().top(), 120.0);
    QCOMPARE(f.view.chatScene()->sceneRect(), QRectF(0, 0, 400, 320));

    f.view.resize(300, 200);
    // Only the width follows the resize; the top stays at 120 because these entries have the same
    // height at any width.
    QCOMPARE(items.at(3)->rect(), QRectF(0, 120, 300, 200));
    QCOMPARE(f.view.chatScene()->sceneRect().width(), 300.0);
}

void tst_CKXChatView::sceneNeverShorterThanViewport()
{
    Fixture f(400, 500);
    f.view.addItem(new KXTestChatItem(70), 0);
    f.view.addItem(new KXTestChatItem(50), 0);
    // The entries add up to 120, less than the view, so the scene falls back to a minimum of 492
    // for a view 500 high. An empty view below gives the same.
    QCOMPARE(f.view.chatScene()->sceneRect().height(), 492.0);
    f.view.removeAllItems();
    QCOMPARE(f.view.getCount(), 0);
    QCOMPARE(f.view.chatScene()->sceneRect().height(), 492.0);
}

void tst_CKXChatView::addAtTop_data()
{
    QTest::addColumn<bool>("withMore");
    QTest::newRow("without load-more entry") << false;
    QTest::newRow("behind the load-more entry") << true;
}

void tst_CKXChatView::addAtTop()
{
    QFETCH(bool, withMore);
    Fixture f;
    KXTestChatItem *more = nullptr;
    if (withMore) {
        // The last argument makes isMore() true, which marks this as the load-more entry. It must
        // stay first when others are added at the top.
        more = new KXTestChatItem(20, 7, QString(), true);
        f.view.addItem(more, 0);
    }
    auto *bottom = new KXTestChatItem(40);
    f.view.addItem(bottom, 0);
    auto *older = new KXTestChatItem(60);
    // The second argument picks the end: 0 appends at the bottom, 1 inserts at the top. Each later
    // insertion goes above the earlier one, so the order becomes oldest, older, bottom.
    f.view.addItem(older, 1);
    auto *oldest = new KXTestChatItem(30);
    f.view.addItem(oldest, 1);

    const int offset = withMore ? 20 : 0;
    QCOMPARE(f.view.getItem(withMore ? 1 : 0), oldest);
    QCOMPARE(f.view.getItem(withMore ? 2 : 1), older);
    QCOMPARE(f.view.hasMore(), withMore);
    // Each entry keeps its own height once the shift has run.
    QTRY_COMPARE(bottom->rect().top(), offset + 90.0);
    QCOMPARE(oldest->rect(), QRectF(0, offset, 400, 30));
    QCOMPARE(older->rect(), QRectF(0, offset + 30, 400, 60));
    QCOMPARE(bottom->rect().height(), 40.0);
}

void tst_CKXChatView::hiddenItemsTakeNoHeight()
{
    Fixture f;
    auto *a = new KXTestChatItem(40);
    auto *b = new KXTestChatItem(50);
    auto *c = new KXTestChatItem(30);
    for (auto *item : {a, b, c})
        f.view.addItem(item, 0);
    b->setVisible(false);
    // Hiding an entry does not restack the others by itself here; the update does, and c moves up
    // from 90 to 40.
    f.view.updateItems();
    QCOMPARE(c->rect().top(), 40.0);
    // 40 and 30 without the hidden 50. Unlike the scene, the layout height is not raised to the
    // size of the view.
    QCOMPARE(f.view.layoutSize().height(), 70);
}

void tst_CKXChatView::removeItemRestacks()
{
    Fixture f;
    auto *a = new KXTestChatItem(40);
    auto *b = new KXTestChatItem(50);
    f.view.addItem(a, 0);
    f.view.addItem(b, 0);
    // Makes the entry about to be removed the context item, so that the last call shows no stale
    // pointer is left.
    f.view.setContextItem(a);
    f.view.removeItem(a);
    QCOMPARE(f.view.getCount(), 1);
    QCOMPARE(b->rect().top(), 0.0);
    // Only the pointer value of a serves as a key here; the entry itself is not touched after its
    // removal.
    QVERIFY(!f.view.chatScene()->ItemSelectMap().contains(a));
    f.view.on_copy(); // the context item went with the entry
}

void tst_CKXChatView::copy_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");

    // Selections of text alone go out as plain text, with line breaks kept; an empty html column
    // marks these rows.
    QTest::newRow("one text of two lines") << QList<int>{1} << QStringList{"ab\ncd"} << "ab\ncd" << QString();
    QTest::newRow("two texts") << QList<int>{1, 1} << QStringList{"ab", "cd"} << "ab\ncd" << QString();
    // One image turns the whole copy into HTML: each entry gets its own div and line breaks become
    // br tags.
    QTest::newRow("text and image")
        << QList<int>{1, 4} << QStringList{"ab\ncd", "/tmp/p.png"} << QString()
        << "<html><body><div>ab<br />cd</div><div><img src=\"/tmp/p.png\" /></div></body></html>";
    // The %1 must come out as typed, so text may not pass through a later placeholder
    // substitution. The quotes in the path would otherwise end the src attribute.
    QTest::newRow("markup in text and path is escaped")
        << QList<int>{1, 4} << QStringList{"<b>%1&", "/tmp/a\" onerror=\"x.png"} << QString()
        << "<html><body><div>&lt;b&gt;%1&amp;</div>"
           "<div><img src=\"/tmp/a&quot; onerror=&quot;x.png\" /></div></body></html>";
    QTest::newRow("other types add nothing") << QList<int>{1, 3} << QStringList{"ab", "file"} << "ab" << QString();
    // The image has no path, so it does not count as an image and the copy stays plain text.
    QTest::newRow("empty selections are skipped") << QList<int>{1, 4} << QStringList{"ab", ""} << "ab" << QString();
}

void tst_CKXChatView::copy()
{
    QFETCH(QList<int>, types);
    QFETCH(QStringList, texts);
    QFETCH(QString, plain);
    QFETCH(QString, html);

    Fixture f;
    // Added bottom-up in reverse so that the copy must order by position.
    QList<KXTestChatItem *> items;
    for (int i = 0; i < types.size(); ++i)
        items.append(new KXTestChatItem(40, types.at(i), texts.at(i)));
    f.view.addItem(items.last(), 0);
    // Runs from the second last entry to the first, each placed above the previous, so the final
    // order on screen matches the lists in the data rows.
    for (int i = items.size() - 2; i >= 0; --i)
        f.view.addItem(items.at(i), 1);
    for (auto *item : items)
        item->setSelected(true);

    // A known old text, so a copy that wrote nothing would be noticed.
    QApplication::clipboard()->setText("before");
    f.view.doCopy();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime);
    if (html.isEmpty()) {
        QCOMPARE(mime->text(), plain);
        QVERIFY(!mime->hasHtml());
    } else {
        QCOMPARE(mime->html(), html);
        // HTML goes out without a plain text alternative, just as plain text goes out without
        // HTML.
        QVERIFY(!mime->hasText());
    }
}

void tst_CKXChatView::dragInsideOneItemCopiesIt()
{
    Fixture f;
    auto *first = new KXTestChatItem(60, 1, "first");
    auto *second = new KXTestChatItem(60, 1, "second");
    f.view.addItem(first, 0);
    f.view.addItem(second, 0);
    // The second entry covers y from 60 to 120, so a drag from 70 to 100 never leaves it.
    drag(f.view, at(f.view, 50, 70), at(f.view, 120, 100));
    // The scene counts nothing as selected, yet the copy below takes the entry in which the drag
    // took place.
    QVERIFY(f.view.chatScene()->selectedItems().isEmpty());

    QApplication::clipboard()->clear();
    QTest::keyClick(&f.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("second"));
}

void tst_CKXChatView::rubberBandSelects()
{
    Fixture f;
    auto *first = new KXTestChatItem(60, 1, "first");
    auto *second = new KXTestChatItem(60, 1, "second");
    auto *third = new KXTestChatItem(60, 1, "third");
    for (auto *item : {first, second, third})
        f.view.addItem(item, 0);
    QWidget *viewport = f.view.viewport();
    // Dragged upwards from y 100 in the second entry to y 30 in the first; the third starts at 120
    // and is not touched.
    drag(f.view, at(f.view, 50, 100), at(f.view, 60, 30));
    QVERIFY(first->isSelected());
    QVERIFY(second->isSelected());
    QVERIFY(!third->isSelected());

    f.view.doCopy();
    // The order follows the position on screen, not the direction of the drag.
    QCOMPARE(QApplication::clipboard()->text(), QString("first\nsecond"));

    QTest::mousePress(viewport, Qt::LeftButton, {}, at(f.view, 50, 150));
    // Checked between press and release, since the press alone must clear the selection.
    QVERIFY(f.view.chatScene()->selectedItems().isEmpty());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(f.view, 50, 150));
}

void tst_CKXChatView::arrowKeysDoNotScroll()
{
    Fixture f(200, 100);
    auto *wide = new KXTestChatItem(400);
    f.view.addItem(wide, 0);
    // Makes the entry and the scene 1000 wide in a view of 200, so the horizontal scroll bar has a
    // range even though its policy hides it.
    wide->setRect(0, 0, 1000, 400);
    f.view.chatScene()->setSceneRect(0, 0, 1000, 400);
    QScrollBar *horizontal = f.view.horizontalScrollBar();
    horizontal->setValue(100);
    QTest::keyClick(&f.view, Qt::Key_Right);
    QTest::keyClick(&f.view, Qt::Key_Left);
    QCOMPARE(horizontal->value(), 100);
}

void tst_CKXChatView::openOnlyForImages()
{
    Fixture f;
    auto *text = new KXTestChatItem(40, 1, "t");
    auto *image = new KXTestChatItem(40, 4, "/tmp/x.png");
    f.view.addItem(text, 0);
    f.view.addItem(image, 0);

    f.view.setContextItem(text);
    f.view.on_open();
    QVERIFY(f.view.notifications.isEmpty());
    f.view.setContextItem(image);
    f.view.on_open();
    // Type 4 is an image and gives notification 7; the text entry of type 1 gave none.
    QCOMPARE(f.view.notifications, (QList<QPair<int, CKXChatViewItem *>>{{7, image}}));
}

void tst_CKXChatView::contextSlotsNotify()
{
    Fixture f;
    auto *item = new KXTestChatItem(40);
    f.view.addItem(item, 0);
    f.view.setContextItem(item);
    f.view.on_play();
    f.view.on_collect();
    f.view.on_transmit();
    f.view.on_contact();
    f.view.on_view();
    f.view.on_saveAs();
    f.view.setContextItem(nullptr);
    // Without a context item the slot still notifies, but with a null entry, as checked for index
    // 6.
    f.view.on_play();
    QTest::keyClick(&f.view, Qt::Key_R, Qt::ControlModifier); // collecting is off
    // The first Ctrl+R adds nothing to the list; the second, after this call, adds the 20 at the
    // end.
    f.view.setCanCollect(true);
    QTest::keyClick(&f.view, Qt::Key_R, Qt::ControlModifier);

    QList<int> ids;
    for (const auto &n : qAsConst(f.view.notifications))
        ids.append(n.first);
    QCOMPARE(ids, (QList<int>{8, 12, 13, 14, 16, 17, 8, 20}));
    QVERIFY(!f.view.notifications.at(6).second);
    // The shortcut reports the entry although the context item was set to null before.
    QCOMPARE(f.view.notifications.at(7).second, item);
}

void tst_CKXChatView::itemPressNotifies()
{
    Fixture f;
    auto *item = new KXTestChatItem(80);
    f.view.addItem(item, 0);
    // The three areas overlap on purpose: at x 20 all of them match, at x 80 only the one with id
    // 7.
    CKXChatViewItemEventDef open;
    open.id = 7;
    open.rect = QRectF(0, 0, 100, 80);
    open.enabled = true;
    item->registerEvent(open);
    CKXChatViewItemEventDef disabled;
    disabled.id = 3;
    disabled.rect = QRectF(0, 0, 50, 80);
    disabled.enabled = false;
    item->registerEvent(disabled);
    CKXChatViewItemEventDef avatar;
    avatar.id = 5;
    avatar.rect = QRectF(0, 0, 60, 80);
    avatar.enabled = true;
    item->registerEvent(avatar);

    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, at(f.view, 80, 10)); // only the open area
    // Area 7 is enabled, yet a single click on it reports nothing.
    QVERIFY(f.view.notifications.isEmpty());
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, at(f.view, 20, 10));
    // Of the three areas under x 20 only id 5 is reported: 3 is disabled and 7 does not react to a
    // single click. The click does not select the entry either.
    QCOMPARE(f.view.notifications, (QList<QPair<int, CKXChatViewItem *>>{{5, item}}));
    QVERIFY(!item->isSelected());
}

void tst_CKXChatView::rightClickOutsideContent()
{
    Fixture f;
    f.view.addItem(new KXTestChatItem(80), 0);
    QSignalSpy spy(&f.view, &CKXChatView::sgRightClick);
    // The content rectangle leaves out 10 on each side, so x 50 is inside it and x 5 below is in
    // the margin.
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, at(f.view, 50, 40)); // in the content rect
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, at(f.view, 5, 40));  // the entry's margin
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, at(f.view, 50, 300)); // below the entries
    QCOMPARE(spy.count(), 2);
}

void tst_CKXChatView::addedAtTopInPlaceWhenPainted()
{
    Fixture f;
    auto *bottom = new KXTestChatItem(40);
    f.view.addItem(bottom, 0);
    QList<KXTestChatItem *> older;
    for (int i = 0; i < 5; ++i) {
        // Prepending keeps the list in screen order, top to bottom, as each new entry goes above
        // the others.
        older.prepend(new KXTestChatItem(30));
        f.view.addItem(older.first(), 1);
    }
    // No event loop in between: the paint itself puts them in place first.
    f.view.viewport()->repaint();
    for (int i = 0; i < older.size(); ++i)
        QCOMPARE(older.at(i)->rect().top(), 30.0 * i);
    // Five entries of 30 now lie above it.
    QCOMPARE(bottom->rect().top(), 150.0);
}

void tst_CKXChatView::scrollRangeFollowsAddedItems()
{
    Fixture f(400, 200);
    QList<KXTestChatItem *> items;
    for (int i = 0; i < 10; ++i) {
        items.append(new KXTestChatItem(100));
        f.view.addItem(items.last(), 0);
    }
    QCOMPARE(f.view.chatScene()->sceneRect().height(), 1000.0);
    f.view.scrollToBottom();
    QScrollBar *bar = f.view.verticalScrollBar();
    // Without a real range, value and maximum would both be 0 and the next check would prove
    // nothing.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // The bottom edge at 1000 lies just outside the entry, so the point one above it is used.
    const QPoint lastBottom = f.view.mapFromScene(QPointF(10, items.last()->rect().bottom() - 1));
    QVERIFY(f.view.viewport()->rect().contains(lastBottom));

    // Without being asked, the view takes the scene's size by the next turn
    // of the event loop.
    f.view.addItem(new KXTestChatItem(100), 0);
    QTRY_COMPARE(f.view.sceneRect(), f.view.chatScene()->sceneRect());
    QCOMPARE(f.view.sceneRect().height(), 1100.0);
}

// Widgets need a full QApplication.
QTEST_MAIN(tst_CKXChatView)
#include "tst_CKXChatView.moc"
