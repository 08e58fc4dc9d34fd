/*
 * Draws menu icons and logos in memory and returns each as PNG bytes. png() sets up a painter that
 * works on a 30 by 30 grid whatever the picture's size, with a round pen in the picture's colour
 * and no fill, then picks the drawing by glyph. The drawing functions share nothing but that
 * painter: the icons keep its pen and take the fill of their solid parts from the pen's colour,
 * while a logo drops the pen for a filled disc and, where fonts can be used, a white letter.
 */
#include "sandbox/KXSandboxPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <initializer_list>

namespace {

// The glyphs are drawn on a grid of this many units, scaled to the picture.
constexpr qreal kGrid = 30;
// The font package scripts/setup installs, which has the Chinese initials.
const QString kLetterFont = QStringLiteral("WenQuanYi Micro Hei");

QPolygonF points(std::initializer_list<QPointF> list)
{
    return QPolygonF(QVector<QPointF>(list));
}

void drawMessage(QPainter &painter)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(4, 5, 22, 16), 4, 4);
    QPainterPath tail;
    // The tail's base at y 20 lies inside the bubble, which ends at y 21, so united() gives one
    // outline with no line across the joint.
    tail.addPolygon(points({{9, 20}, {8, 26}, {15, 20}}));
    tail.closeSubpath();
    painter.drawPath(bubble.united(tail));
    // The dots are filled and also stroked: the pen adds 1 to the radius of 1.4, so each is 4.8
    // wide and the spacing of 5 just keeps them apart.
    painter.setBrush(painter.pen().color());
    for (const qreal x : {10.0, 15.0, 20.0})
        painter.drawEllipse(QPointF(x, 13), 1.4, 1.4);
}

// Head and shoulders of a person whose head is centred at the point.
void drawPerson(QPainter &painter, const QPointF &head, qreal scale)
{
    painter.drawEllipse(head, 4.5 * scale, 4.5 * scale);
    const qreal width = 18 * scale;
    // Only the upper half of this ellipse is drawn, so the shoulders end 8 * scale below its top.
    // With the head at (15, 9) and scale 1.1 they span x 5.1 to 24.9 and y 16.15 to 24.95.
    const QRectF shoulders(head.x() - width / 2, head.y() + 6.5 * scale, width, 16 * scale);
    QPainterPath path;
    // Without this move arcTo() would first draw a line from the path's origin. The sweep of -180
    // runs clockwise, from the left end over the top.
    path.arcMoveTo(shoulders, 180);
    path.arcTo(shoulders, 180, -180);
    path.closeSubpath();
    painter.drawPath(path);
}

void drawContacts(QPainter &painter)
{
    drawPerson(painter, QPointF(20, 8), 0.75);
    drawPerson(painter, QPointF(12, 10), 1);
}

void drawTools(QPainter &painter)
{
    painter.drawPolyline(points({{11, 10}, {11, 6}, {19, 6}, {19, 10}}));
    painter.drawRoundedRect(QRectF(4, 10, 22, 15), 2, 2);
    painter.drawLine(QPointF(4, 16), QPointF(26, 16));
    // Set after the case is outlined, so that only the clasp is filled.
    painter.setBrush(painter.pen().color());
    painter.drawRect(QRectF(13, 14.5, 4, 4));
}

void drawOrders(QPainter &painter)
{
    painter.drawPolygon(points({{7, 4}, {19, 4}, {24, 9}, {24, 26}, {7, 26}}));
    painter.drawPolyline(points({{19, 4}, {19, 9}, {24, 9}}));
    for (const qreal y : {14.0, 18.0, 22.0})
        painter.drawLine(QPointF(11, y), QPointF(20, y));
}

void drawPayments(QPainter &painter)
{
    painter.drawEllipse(QPointF(15, 15), 11, 11);
    painter.drawLine(QPointF(10.5, 8.5), QPointF(15, 14));
    painter.drawLine(QPointF(19.5, 8.5), QPointF(15, 14));
    painter.drawLine(QPointF(15, 14), QPointF(15, 22.5));
    painter.drawLine(QPointF(11, 15), QPointF(19, 15));
    painter.drawLine(QPointF(11, 18.5), QPointF(19, 18.5));
}

void drawNews(QPainter &painter)
{
    painter.drawRoundedRect(QRectF(4, 6, 22, 19), 2, 2);
    // These lines start at x 17 to leave room for the filled block, which ends at x 13.5.
    for (const qreal y : {10.5, 14.0})
        painter.drawLine(QPointF(17, y), QPointF(22, y));
    for (const qreal y : {18.0, 21.5})
        painter.drawLine(QPointF(8, y), QPointF(22, y));
    painter.setBrush(painter.pen().color());
    painter.drawRect(QRectF(8, 9.5, 5.5, 5));
}

void drawInquiry(QPainter &painter)
{
    painter.drawEllipse(QPointF(13, 13), 8, 8);
    // The handle starts about 8.5 from the centre of the lens, whose radius is 8; the width of the
    // pen closes the gap.
    painter.drawLine(QPointF(19, 19), QPointF(26, 26));
}

void drawQuote(QPainter &painter)
{
    painter.drawPolygon(points({{4, 15}, {15, 4}, {26, 4}, {26, 15}, {15, 26}}));
    painter.drawEllipse(QPointF(20.5, 9.5), 2, 2);
}

void drawMall(QPainter &painter)
{
    painter.drawRoundedRect(QRectF(5, 11, 20, 15), 2, 2);
    QPainterPath handle;
    // The arc uses the upper half of this box, so its ends come down to y 11, the top edge of the
    // bag.
    const QRectF arc(10.5, 5, 9, 12);
    handle.arcMoveTo(arc, 180);
    handle.arcTo(arc, 180, -180);
    painter.drawPath(handle);
}

void drawLogo(QPainter &painter, const KXSandboxPictures::Picture &picture)
{
    // An outline would add 1 to the disc's radius of 14.5 and be cut off at the picture's edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(picture.colour);
    painter.drawEllipse(QRectF(0.5, 0.5, kGrid - 1, kGrid - 1));
    // Tested before a QFont is made, since Qt's fonts need a QGuiApplication.
    if (picture.initial.isEmpty() || !KXSandboxPictures::canLetter())
        return;
    QFont font(kLetterFont);
    // The size is in grid units: in a picture of 60 pixels the letter is set at 28.
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, picture.initial.left(1));
}

} // namespace

bool KXSandboxPictures::canLetter()
{
    // The cast gives null both for a plain QCoreApplication and when there is no application
    // object yet.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

QByteArray KXSandboxPictures::png(const Picture &picture)
{
    QImage image(picture.size, picture.size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is saved below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // kGrid is a qreal, so the division keeps its fraction: size 45 scales by 1.5 and the pen
        // of 2 becomes 3 pixels wide.
        painter.scale(picture.size / kGrid, picture.size / kGrid);
        painter.setPen(QPen(picture.colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // There is no default: a glyph without a case here would come out as a fully transparent
        // picture.
        switch (picture.glyph) {
        case Glyph::Logo:
            drawLogo(painter, picture);
            break;
        case Glyph::Message:
            drawMessage(painter);
            break;
        case Glyph::Contacts:
            drawContacts(painter);
            break;
        case Glyph::Tools:
            drawTools(painter);
            break;
        case Glyph::Mine:
            drawPerson(painter, QPointF(15, 9), 1.1);
            break;
        case Glyph::Orders:
            drawOrders(painter);
            break;
        case Glyph::Payments:
            drawPayments(painter);
            break;
        case Glyph::News:
            drawNews(painter);
            break;
        case Glyph::Inquiry:
            drawInquiry(painter);
            break;
        case Glyph::Quote:
            drawQuote(painter);
            break;
        case Glyph::Mall:
            drawMall(painter);
            break;
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}
