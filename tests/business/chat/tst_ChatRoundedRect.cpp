/*
 * Checks that ChatRoundedRect paints exactly the pixels Qt's own drawRoundedRect paints, and that
 * it takes its tile path in the expected cases. Each data row is a Setup; the helper paints it on
 * a fresh image by one route or the other, and the test compares the two images. The rows marked
 * false are shapes the code hands back to Qt, and they must match as well. A last test checks that
 * drawing leaves the painter's pen, brush and transform as they were.
 */
#include "business/chat/transcript/ChatRoundedRect.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const QColor kBackground(0xf5, 0xf6, 0xf7);

struct Setup
{
    QPen pen;
    QBrush brush;
    QRectF rect;
    qreal radius = 2;
    QPoint offset;             // a whole-pixel translation of the painter
    bool antialiased = false;
};

// Both routes share this one function so that background, render hint, offset, pen and brush can't
// differ between the compared images. When fromTiles is given, the question is put to the fully
// set up painter before anything is drawn, because the answer depends on that state.
QImage drawn(const Setup &setup, bool byQt, bool *fromTiles = nullptr)
{
    QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, setup.antialiased);
    painter.translate(setup.offset);
    painter.setPen(setup.pen);
    painter.setBrush(setup.brush);
    if (fromTiles)
        *fromTiles = ChatRoundedRect::drawsFromTiles(&painter, setup.rect, setup.radius);
    if (byQt)
        painter.drawRoundedRect(setup.rect, setup.radius, setup.radius);
    else
        ChatRoundedRect::draw(&painter, setup.rect, setup.radius);
    return image;
}

} // namespace

// Needed for Setup to travel through the test table's QVariant. It stands outside the unnamed
// namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Setup)

class tst_ChatRoundedRect : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
    void painterStateKept();
};

void tst_ChatRoundedRect::sameAsQt_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("fromTiles");

    const QColor border(0xd3, 0xdc, 0xe6);
    const QColor blue(0x4a, 0xbd, 0xff);
    auto setup = [](const QPen &pen, const QBrush &brush, const QRectF &rect, qreal radius) {
        Setup s;
        s.pen = pen;
        s.brush = brush;
        s.rect = rect;
        s.radius = radius;
        return s;
    };

    QTest::newRow("bubble") << setup(QPen(border), QBrush(Qt::white), QRectF(10, 10, 60, 29), 2) << true;
    QTest::newRow("own bubble, border as fill") << setup(QPen(blue), QBrush(blue), QRectF(5, 8, 71, 40), 2) << true;
    QTest::newRow("card, larger corners") << setup(QPen(border), QBrush(Qt::white), QRectF(3, 3, 80, 58), 3) << true;
    const QBrush noticeGrey(QColor(0xe1, 0xe2, 0xe3));
    QTest::newRow("notice, no pen") << setup(QPen(Qt::NoPen), noticeGrey, QRectF(12, 20, 50, 22), 2) << true;
    QTest::newRow("outline only") << setup(QPen(Qt::black), QBrush(Qt::NoBrush), QRectF(10, 10, 40, 30), 3) << true;
    QTest::newRow("wide pen") << setup(QPen(QBrush(blue), 2), QBrush(Qt::white), QRectF(10, 10, 40, 30), 3) << true;
    // An invalid colour is not the same as Qt::NoPen: the pen keeps its solid style and width, so
    // Qt still draws a border.
    QTest::newRow("pen without a colour") << setup(QPen(QColor()), QBrush(Qt::white), QRectF(10, 10, 40, 30), 3)
                                          << true;
    // A fractional radius may come from tiles, while a fractional position, as in the row "between
    // pixels", may not.
    QTest::newRow("half-pixel radius") << setup(QPen(border), QBrush(Qt::white), QRectF(10, 10, 40, 30), 2.5) << true;
    QTest::newRow("plain rectangle") << setup(QPen(border), QBrush(blue), QRectF(10, 10, 40, 30), 0) << true;
    QTest::newRow("thin plain rectangle, border as fill") << setup(QPen(blue), QBrush(blue), QRectF(11, 20, 58, 3), 0)
                                                          << true;
    // With this pen and a radius of 2, 11 by 11 is still drawn from tiles; the row "too small for
    // its corners" is 10 wide and is not.
    QTest::newRow("smallest from tiles") << setup(QPen(border), QBrush(Qt::white), QRectF(10, 10, 11, 11), 2) << true;
    // Spans x from -20 to 40 and y from 50 to 90 on a 90 by 70 image, so the left and bottom parts
    // are clipped.
    QTest::newRow("partly outside the image") << setup(QPen(border), QBrush(Qt::white), QRectF(-20, 50, 60, 40), 2)
                                              << true;

    // The rectangle's own top of -500 plus the offset of 520 puts it at y 20, and x at 7, so it is
    // visible only if the painter's translation is honoured.
    Setup moved = setup(QPen(border), QBrush(Qt::white), QRectF(0, -500, 60, 29), 2);
    moved.offset = QPoint(7, 520);
    QTest::newRow("painter moved by whole pixels") << moved << true;

    // Left to Qt.
    QTest::newRow("too small for its corners") << setup(QPen(border), QBrush(Qt::white), QRectF(10, 10, 10, 30), 2)
                                               << false;
    QTest::newRow("between pixels") << setup(QPen(border), QBrush(Qt::white), QRectF(10.5, 10, 40, 30), 2) << false;
    QTest::newRow("see-through fill") << setup(QPen(border), QBrush(QColor(0, 0, 255, 128)), QRectF(10, 10, 40, 30), 2)
                                      << false;
    QTest::newRow("dashed pen") << setup(QPen(Qt::black, 1, Qt::DashLine), QBrush(Qt::white), QRectF(10, 10, 40, 30), 2)
                                << false;
    // Same shape and colours as the row "bubble", so the render hint alone turns the answer to
    // false.
    Setup smooth = setup(QPen(border), QBrush(Qt::white), QRectF(10, 10, 60, 29), 2);
    smooth.antialiased = true;
    QTest::newRow("anti-aliased") << smooth << false;
}

void tst_ChatRoundedRect::sameAsQt()
{
    QFETCH(Setup, setup);
    QFETCH(bool, fromTiles);

    // Starts as the opposite of the expected answer, so the comparison fails if the helper never
    // writes to it.
    bool tiles = !fromTiles;
    const QImage ours = drawn(setup, false, &tiles);
    QCOMPARE(tiles, fromTiles);
    QCOMPARE(ours, drawn(setup, true));
}

void tst_ChatRoundedRect::painterStateKept()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QPen pen(QColor(0x12, 0x34, 0x56));
    const QBrush brush(QColor(0x65, 0x43, 0x21));
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.translate(3, 4);
    // Makes sure the tile path is the one under test; if this rectangle were left to Qt, the
    // checks below would say nothing about tiles.
    QVERIFY(ChatRoundedRect::drawsFromTiles(&painter, QRectF(2, 2, 30, 30), 2));
    ChatRoundedRect::draw(&painter, QRectF(2, 2, 30, 30), 2);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 4));
}

QTEST_MAIN(tst_ChatRoundedRect)
#include "tst_ChatRoundedRect.moc"
