/*
 * Checks how a chat view item reacts to the pointer, measures and wraps text, tints a selected
 * image and fills the clipboard. The hover tests build event areas with area(), register them on
 * an item in a scene and push hover events straight at that item with hover(), so no real pointer
 * is involved. The measuring tests put the item in a view, which supplies the font, and compare
 * the answers with widths that QFontMetrics gives for the same font. The clipboard and tint tests
 * need neither a scene nor a view.
 */
#include "ui/CKXChatViewItem.h"

#include "tests/fixtures/KXShownToolTip.h"
#include "tests/ui/KXTestChatItems.h"
#include "ui/CKXChatViewScene.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGraphicsSceneHoverEvent>
#include <QTemporaryDir>
#include <QtTest>

class tst_CKXChatViewItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hoverAreas_data();
    void hoverAreas();
    void hoverLeavesArea();
    void textMeasure_data();
    void textMeasure();
    void textMeasureFollowsFont();
    void selectedImageTint();
    void copyToClipboard();
};

namespace {

CKXChatViewItemEventDef area(unsigned int id, const QRectF &rect, bool enabled = true)
{
    CKXChatViewItemEventDef def;
    def.id = id;
    def.rect = rect;
    def.enabled = enabled;
    return def;
}

void hover(QGraphicsScene &scene, QGraphicsItem *item, QEvent::Type type, const QPointF &pos)
{
    // One point serves as both item and scene position, which only holds for an item whose origin
    // is the scene's origin; the callers add theirs with 0, 0.
    QGraphicsSceneHoverEvent event(type);
    event.setPos(pos);
    event.setScenePos(pos);
    scene.sendEvent(item, &event);
}

} // namespace

void tst_CKXChatViewItem::initTestCase()
{
    // Qt Test runs this slot once before the others, data slots included, so the font set-up is
    // done before textMeasure_data() takes its metrics.
    useFallbackFont();
}

void tst_CKXChatViewItem::hoverAreas_data()
{
    QTest::addColumn<QList<CKXChatViewItemEventDef>>("areas");
    QTest::addColumn<int>("hoverId");
    QTest::addColumn<QString>("toolTip");

    const QRectF all(0, 0, 100, 100);
    // Area 12 is registered first and 5 is still expected, so the id decides and not the order of
    // registration.
    QTest::newRow("smaller id wins") << QList<CKXChatViewItemEventDef>{area(12, all), area(5, all)} << 5 << "";
    // Id 9 brings up the tooltip but does not claim the pointer: the search goes on and 12 becomes
    // the hover id.
    QTest::newRow("tooltip area goes on") << QList<CKXChatViewItemEventDef>{area(9, all), area(12, all)} << 12
                                          << "tip";
    QTest::newRow("disabled area is ignored")
        << QList<CKXChatViewItemEventDef>{area(5, all, false), area(12, all)} << 12 << "";
    // The pointer is sent to (10, 10), outside this rectangle, and 0 stands for no area hit.
    QTest::newRow("area elsewhere") << QList<CKXChatViewItemEventDef>{area(5, QRectF(50, 50, 10, 10))} << 0 << "";
}

void tst_CKXChatViewItem::hoverAreas()
{
    QFETCH(QList<CKXChatViewItemEventDef>, areas);
    QFETCH(int, hoverId);
    QFETCH(QString, toolTip);

    CKXChatViewScene scene;
    auto *item = new KXTestChatItem(100);
    item->setRect(0, 0, 100, 100);
    // Each row gives the item a tooltip text, so an empty expected value means it was held back,
    // not that there was none.
    item->setToolTipText("tip");
    scene.addItem(item, 0, 0);
    for (CKXChatViewItemEventDef def : areas)
        item->registerEvent(def);

    hover(scene, item, QEvent::GraphicsSceneHoverEnter, QPointF(10, 10));
    QCOMPARE(item->hoverEventId(), hoverId);
    QCOMPARE(shownToolTip(item->toolTipText()), toolTip);
    QCOMPARE(item->cursor().shape(), hoverId ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void tst_CKXChatViewItem::hoverLeavesArea()
{
    CKXChatViewScene scene;
    auto *item = new KXTestChatItem(100);
    item->setRect(0, 0, 100, 100);
    scene.addItem(item, 0, 0);
    CKXChatViewItemEventDef def = area(5, QRectF(0, 0, 20, 20));
    item->registerEvent(def);

    hover(scene, item, QEvent::GraphicsSceneHoverMove, QPointF(10, 10));
    QCOMPARE(item->hoverEventId(), 5);
    hover(scene, item, QEvent::GraphicsSceneHoverMove, QPointF(50, 50));
    QCOMPARE(item->hoverEventId(), 0);
    QCOMPARE(item->cursor().shape(), Qt::ArrowCursor);

    // Cancelling 5 takes the area away, and cancelling 77, which was never registered, must do no
    // harm. The pointer then goes back to where the area was and has to find nothing.
    item->cancelEvent(5);
    item->cancelEvent(77);
    hover(scene, item, QEvent::GraphicsSceneHoverMove, QPointF(10, 10));
    QCOMPARE(item->hoverEventId(), 0);
}

void tst_CKXChatViewItem::textMeasure_data()
{
    const QFontMetrics metrics{QFont()};
    const int w = metrics.horizontalAdvance(QLatin1Char('a'));
    // A line is at least 20 high: a font 14 high still gives 20, one 26 high gives 26.
    const int line = qMax(metrics.height(), 20);
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const int ideograph = metrics.horizontalAdvance(QChar(0x4e2d));
    QVERIFY(blank < w);

    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("textAfter");

    // When not even one letter fits, the answer is the limit as width and a height of 0, and the
    // text gets no breaks.
    QTest::newRow("narrower than a letter") << "aaa" << w - 1 << QSize(w - 1, 0) << "aaa";
    QTest::newRow("fits on one line") << "aaa" << 10 * w << QSize(3 * w, line) << "aaa";
    // Breaks added by wrapping are written into the text as \r. Once a text wraps, its width is
    // the full limit even if each line is shorter, as in the next row, where "aa " and "aaa" both
    // stay below 3 * w + blank.
    QTest::newRow("wraps once") << "aaaa" << 3 * w << QSize(3 * w, 2 * line) << "aaa\ra";
    QTest::newRow("words wrap at the blank") << "aa aaa" << 3 * w + blank << QSize(3 * w + blank, 2 * line)
                                             << "aa \raaa";
    QTest::newRow("a blank that does not fit opens the next line") << "aaa a" << 3 * w << QSize(3 * w, 2 * line)
                                                                   << "aaa\r a";
    // One more letter would fit after "a ", since 2 * w + blank is less than 3 * w, but the word
    // starts on a new line first and is then cut into 3 and 2 letters.
    QTest::newRow("a word wider than the line breaks inside") << "a aaaaa" << 3 * w << QSize(3 * w, 3 * line)
                                                              << "a \raaa\raa";
    QTest::newRow("hyphenated words break after the hyphen") << "aa-aaa" << 4 * w << QSize(4 * w, 2 * line)
                                                             << "aa-\raaa";
    QTest::newRow("ideographs break anywhere") << QStringLiteral("中文中文") << 3 * ideograph
                                               << QSize(3 * ideograph, 2 * line) << QStringLiteral("中文中\r文");
    // Nothing wraps here, so the width is that of the longest line, 3 * w, and not the limit of 10
    // * w. The text's own \n stays as it is.
    QTest::newRow("line feeds end lines") << "aa\naaa" << 10 * w << QSize(3 * w, 2 * line) << "aa\naaa";
    // The height is a plain 20 and not line, so a taller font makes no difference to empty text.
    QTest::newRow("empty text") << "" << 100 << QSize(-1, 20) << "";
}

void tst_CKXChatViewItem::textMeasure()
{
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    QFETCH(QSize, size);
    QFETCH(QString, textAfter);

    KXTestChatView view;
    auto *item = new KXTestChatItem(10);
    // This must be the font the data slot measured with, or the expected sizes would not apply.
    view.setTextFontForTest(QFont());
    view.addItem(item, 0);
    QCOMPARE(item->getTextMeasureSize(maxWidth, text), size);
    QCOMPARE(text, textAfter);
}

void tst_CKXChatViewItem::selectedImageTint()
{
    // This format keeps colours unmultiplied by alpha, so the alpha of 77 causes no rounding in
    // the expected values.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 160, 77));
    image.setPixel(1, 0, qRgba(10, 255, 150, 255));
    const QImage copy = CKXChatViewItem::selectedImage(image);
    // Each colour channel drops by 150 and stops at 0, so 200 becomes 50 and 100 becomes 0, while
    // alpha stays. The checks read image itself because the call changes its argument as well as
    // returning the result.
    QCOMPARE(image.pixel(0, 0), qRgba(50, 0, 10, 77));
    QCOMPARE(image.pixel(1, 0), qRgba(0, 105, 0, 255));
    QCOMPARE(copy, image);
}

void tst_CKXChatViewItem::copyToClipboard()
{
    QClipboard *clipboard = QApplication::clipboard();
    // A known text shows that an item without content leaves the clipboard alone instead of
    // clearing it.
    clipboard->setText("before");
    KXTestChatItem empty(10, 1, QString());
    empty.copyToClipboard();
    QCOMPARE(clipboard->text(), QString("before"));

    KXTestChatItem text(10, 1, "hello");
    text.copyToClipboard();
    QCOMPARE(clipboard->text(), QString("hello"));

    QTemporaryDir dir;
    const QString path = dir.filePath("picture.data"); // the format comes from the content
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path, "PNG"));
    // With 4 as the second argument the text is the path of a picture, and the pixels go to the
    // clipboard, not the path.
    KXTestChatItem image(10, 4, path);
    image.copyToClipboard();
    QCOMPARE(clipboard->image().size(), QSize(4, 3));
}

void tst_CKXChatViewItem::textMeasureFollowsFont()
{
    // Measured widths are remembered per font: a changed text font measures
    // with its own widths, and going back gives the first answer again.
    QFont large;
    large.setPixelSize(40);
    const int small = QFontMetrics(QFont()).horizontalAdvance(QLatin1Char('a'));
    const int big = QFontMetrics(large).horizontalAdvance(QLatin1Char('a'));
    // With equal widths the loop below could not tell one font's answers from the other's.
    QVERIFY(big > small);

    KXTestChatView view;
    auto *item = new KXTestChatItem(10);
    view.addItem(item, 0);
    for (const QFont &font : {QFont(), large, QFont()}) {
        view.setTextFontForTest(font);
        QString text = QStringLiteral("aaa");
        const QFontMetrics metrics(font);
        // The limit of 1000 has to hold three letters of the large font; if the text wrapped, the
        // width would be the limit and say nothing about the font.
        QCOMPARE(item->getTextMeasureSize(1000, text).width(), 3 * metrics.horizontalAdvance(QLatin1Char('a')));
    }
}

QTEST_MAIN(tst_CKXChatViewItem)
#include "tst_CKXChatViewItem.moc"
