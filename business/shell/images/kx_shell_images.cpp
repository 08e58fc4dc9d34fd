// Build-time tool: draws the client's message-box pictures (the close button,
// the check-box indicators and the message-type icons) and the window
// pictures (title-bar buttons, the about logo and the empty pages' faint
// one, the pop-up menu's edges) as
// plain shapes into a folder, with the resource collection file that lists them under
// ":/Resources", which rcc then compiles into kx_business.
//
// Usage: kx_shell_images <output folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

// The palette shared by the pictures; changing a colour here changes each picture whose row or
// paint function names it.
const QColor kBlue(0x20, 0x87, 0xd3);
const QColor kLightBlue(0x4a, 0xb0, 0xfb);
const QColor kBorderGrey(0xb4, 0xbc, 0xc6);
const QColor kMarkGrey(0x81, 0x81, 0x81);
const QColor kRed(0xe6, 0x40, 0x48);
const QColor kGreen(0x37, 0xba, 0x56);

using Paint = std::function<void(QPainter &, const QRectF &)>;

// Strokes the two diagonals of the box. The round caps reach half the pen width past the corners,
// so the box needs that much room around it.
void drawCross(QPainter &p, const QRectF &box, const QColor &color, qreal width)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

// Strokes a tick from the middle of the left side down to the bottom at 0.4 of the width, then up
// to the top right corner. In a box from (4, 5) to (12, 11) the points are (4, 8), (7.2, 11) and
// (12, 5).
void drawTick(QPainter &p, const QRectF &box, const QColor &color, qreal width)
{
    QPainterPath tick;
    tick.moveTo(box.left(), box.center().y());
    tick.lineTo(box.left() + box.width() * 0.4, box.bottom());
    tick.lineTo(box.right(), box.top());
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Callers have just filled a box or disc, and drawPath would fill the tick's open shape with
    // that brush if it stayed set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// The close button: a grey cross, or a white one on red while hovered.
Paint closeButton(bool hovered)
{
    return [hovered](QPainter &p, const QRectF &r) {
        if (hovered)
            p.fillRect(r, kRed);
        // A fixed 10-pixel cross around the centre, whatever the picture's size: in 36 by 26 it
        // spans 13 to 23 across and 8 to 18 down.
        const QRectF cross(r.center().x() - 5, r.center().y() - 5, 10, 10);
        drawCross(p, cross, hovered ? Qt::white : kMarkGrey, 1.5);
    };
}

// A check-box indicator: a filled box with a tick when set, an empty framed
// box otherwise; hovering lightens the fill or colours the frame.
Paint indicator(bool checked, bool hovered)
{
    return [checked, hovered](QPainter &p, const QRectF &r) {
        // Half a pixel inwards puts the middle of the 1-pixel frame on pixel centres, so
        // antialiasing neither blurs it over two pixels nor lets it be cut off at the picture's
        // edge.
        const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
        if (checked) {
            // The checked box is fill alone; without this the painter's default black pen would
            // outline it.
            p.setPen(Qt::NoPen);
            p.setBrush(hovered ? kLightBlue : kBlue);
            p.drawRoundedRect(box, 2, 2);
            drawTick(p, r.adjusted(4, 5, -4, -5), Qt::white, 1.6);
        } else {
            p.setPen(QPen(hovered ? kBlue : kBorderGrey, 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(box, 2, 2);
        }
    };
}

// A message-type icon: a coloured disc with a white sign.
Paint icon(const QColor &color, const std::function<void(QPainter &, const QRectF &)> &sign)
{
    // Colour and sign are captured by value, because the arguments are often temporaries that are
    // gone by the time the picture is painted.
    return [color, sign](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        // The sign gets the middle 0.4 of each side: in a 35-pixel icon that is 10.5 to 24.5, a
        // box of 14 pixels. It is drawn after the disc so that it lies on top.
        sign(p, r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3));
    };
}

// The sign of information boxes: a dot over a bar.
void drawInformationSign(QPainter &p, const QRectF &box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A quarter of the box is the unit for both parts. In a 14-pixel box the dot is 3.5 high, a
    // gap of 1.75 follows, and the bar fills the remaining 8.75.
    const qreal w = box.width() / 4;
    p.drawEllipse(QRectF(box.center().x() - w / 2, box.top(), w, w));
    p.drawRoundedRect(QRectF(box.center().x() - w / 2, box.top() + w * 1.5, w, box.height() - w * 1.5), 1, 1);
}

// The sign of question boxes: a hook over a dot.
void drawQuestionSign(QPainter &p, const QRectF &box)
{
    const qreal w = box.width() / 4;
    QPainterPath hook;
    // Moves to the arc's start first; arcTo joins the current point to the arc with a line, which
    // would otherwise run in from the picture's origin.
    hook.arcMoveTo(QRectF(box.left(), box.top(), box.width(), box.height() * 0.6), 160);
    // Angles count counter-clockwise from three o'clock, so 160 is at the left, a little above the
    // middle, and -250 sweeps clockwise over the top to -90, the lowest point of the ellipse. The
    // stem can therefore go straight down from there.
    hook.arcTo(QRectF(box.left(), box.top(), box.width(), box.height() * 0.6), 160, -250);
    hook.lineTo(box.center().x(), box.top() + box.height() * 0.7);
    p.setPen(QPen(Qt::white, w * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(box.center().x() - w / 2, box.bottom() - w, w, w));
}

// A title-bar glyph, drawn in a 14-pixel box.
enum class Glyph { Minimise, Maximise, Restore, Close, SmartLayout, Collapse };

// Returns a painter for one glyph in the given colour. The strokes are scaled for a 14-pixel box;
// larger buttons go through onBackground(), which supplies such a box.
Paint glyph(Glyph kind, const QColor &color)
{
    return [kind, color](QPainter &p, const QRectF &r) {
        // In the 14-pixel box this leaves 2.5 to 11.5, which puts straight edges on pixel centres
        // and keeps the stroke clear of the border.
        const QRectF box = r.adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        switch (kind) {
        case Glyph::Minimise:
            p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
            break;
        case Glyph::Maximise:
            p.drawRect(box);
            break;
        case Glyph::Restore:
            // Two overlapping windows. The front one is a full frame at the lower left, 2.5 to 8.5
            // across and 5.5 to 11.5 down.
            p.drawRect(box.adjusted(0, 3, -3, 0));
            // The back window is an open line from (5.5, 5.5) round by the top right to (8.5,
            // 8.5). Both ends meet the front frame, which is not filled, so the hidden corner has
            // to be left out here.
            p.drawPolyline(QPolygonF({QPointF(box.left() + 3, box.top() + 3), QPointF(box.left() + 3, box.top()),
                                      box.topRight(), QPointF(box.right(), box.bottom() - 3),
                                      QPointF(box.right() - 3, box.bottom() - 3)}));
            break;
        case Glyph::Close:
            // drawCross() sets its own pen, so the width of 1.2 is repeated to match the other
            // glyphs.
            drawCross(p, box, color, 1.2);
            break;
        case Glyph::SmartLayout:
            p.drawRect(box);
            p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
            break;
        case Glyph::Collapse:
            // Two chevrons pointing right, each half the box wide; the second starts at the centre
            // line where the first has its tip.
            p.drawPolyline(QPolygonF({QPointF(box.left(), box.top()), QPointF(box.center().x(), box.center().y()),
                                      QPointF(box.left(), box.bottom())}));
            p.drawPolyline(QPolygonF({QPointF(box.center().x(), box.top()), QPointF(box.right(), box.center().y()),
                                      QPointF(box.center().x(), box.bottom())}));
            break;
        }
    };
}

// A handset: a grey rounded bar bent at both ends.
Paint handset(const QColor &color)
{
    return [color](QPainter &p, const QRectF &r) {
        QPainterPath path;
        const QRectF box = r.adjusted(2, 2, -2, -2);
        path.moveTo(box.left(), box.top() + box.height() * 0.35);
        // The control point lies above the box, but the curve rises just halfway to it: in a
        // 16-pixel picture the ends are at 6.2, the control point at 1 and the top of the arch at
        // 3.6.
        path.quadTo(box.center().x(), box.top() - 1, box.right(), box.top() + box.height() * 0.35);
        p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // Ear and mouth pieces hang under the two ends of the arch, each 0.3 of the box wide, and
        // are filled without an outline.
        p.drawRoundedRect(QRectF(box.left(), box.center().y(), box.width() * 0.3, box.height() * 0.35), 1, 1);
        p.drawRoundedRect(QRectF(box.right() - box.width() * 0.3, box.center().y(), box.width() * 0.3,
                                 box.height() * 0.35), 1, 1);
    };
}

// The about logo: a rounded square (blue unless told) with a white chat bubble.
Paint logo(const QColor &colour = kLightBlue)
{
    return [colour](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(r, r.width() * 0.2, r.height() * 0.2);
        p.setBrush(Qt::white);
        // The margin below is larger than above to leave room for the tail. In a 200-pixel logo
        // the bubble spans 44 to 156 across and 50 to 130 down, and the tail reaches 154.
        const QRectF bubble = r.adjusted(r.width() * 0.22, r.height() * 0.25, -r.width() * 0.22, -r.height() * 0.35);
        p.drawRoundedRect(bubble, bubble.height() * 0.3, bubble.height() * 0.3);
        // The tail starts one pixel inside the bubble so that antialiased edges leave no seam
        // between the two white shapes.
        p.drawPolygon(QPolygonF({QPointF(bubble.left() + bubble.width() * 0.2, bubble.bottom() - 1),
                                 QPointF(bubble.left() + bubble.width() * 0.2, bubble.bottom() + r.height() * 0.12),
                                 QPointF(bubble.left() + bubble.width() * 0.45, bubble.bottom() - 1)}));
    };
}

// An edge of the pop-up menu: a soft shadow fading away from the menu.
Paint edge(Qt::Orientation orientation, bool fadeForward)
{
    return [orientation, fadeForward](QPainter &p, const QRectF &r) {
        // The gradient runs along one axis and is even along the other; position 0 is the left or
        // top side, 1 the right or bottom.
        QLinearGradient fade(r.topLeft(), orientation == Qt::Horizontal ? r.topRight() : r.bottomLeft());
        // The dark end, black at an alpha of 40 out of 255, belongs on the side touching the menu.
        // Right and bottom edges therefore pass true, left and top edges false.
        fade.setColorAt(fadeForward ? 0 : 1, QColor(0, 0, 0, 40));
        fade.setColorAt(fadeForward ? 1 : 0, QColor(0, 0, 0, 0));
        p.fillRect(r, fade);
    };
}

// The settings button of the menu column: three bars, light on the dark
// column and white while hovered.
Paint menuBars(const QColor &color)
{
    return [color](QPainter &p, const QRectF &r) {
        p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        // Positions are taken from the size alone, which relies on the rectangle starting at (0,
        // 0), as write() passes it. In 20 pixels the bars run from 4 to 16 at heights 6, 10 and
        // 14.
        const qreal left = r.width() * 0.2;
        const qreal right = r.width() * 0.8;
        for (qreal y : {0.3, 0.5, 0.7})
            p.drawLine(QPointF(left, r.height() * y), QPointF(right, r.height() * y));
    };
}

// Logging out: a door frame with an arrow leaving it.
Paint leave(const QColor &color)
{
    return [color](QPainter &p, const QRectF &r) {
        // The width serves for both axes, so the picture has to be square and start at (0, 0).
        const qreal w = r.width();
        p.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The frame stays open at the right for the arrow. In 16 pixels it spans 2.4 to 8.8
        // across, while the arrow's shaft runs from 6.4 to 14.4 through the opening.
        p.drawPolyline(QPolygonF({QPointF(w * 0.55, w * 0.2), QPointF(w * 0.15, w * 0.2), QPointF(w * 0.15, w * 0.8),
                                  QPointF(w * 0.55, w * 0.8)}));
        p.drawLine(QPointF(w * 0.4, w * 0.5), QPointF(w * 0.9, w * 0.5));
        p.drawPolyline(QPolygonF({QPointF(w * 0.72, w * 0.32), QPointF(w * 0.9, w * 0.5), QPointF(w * 0.72, w * 0.68)}));
    };
}

// The back of the unread count: a red pill.
Paint countBack()
{
    return [](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        // The radius is half the full height, so the ends are completely round; at 18 by 18 the
        // result is a disc.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
    };
}

// A small close button: a grey cross, red while hovered, dark red pressed.
Paint smallClose(const QColor &color)
{
    return [color](QPainter &p, const QRectF &r) {
        // A margin of 0.3 on each side puts the cross at 4.8 to 11.2 in 16 pixels. The rest stays
        // transparent, and the state shows in the colour alone.
        drawCross(p, r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3), color, 1.5);
    };
}

// A title-bar glyph centred in a larger button, with a hover or press background.
Paint onBackground(const QColor &background, const Paint &paint)
{
    return [background, paint](QPainter &p, const QRectF &r) {
        // A default-made QColor() is invalid and means no background, as for the minimise button
        // at rest.
        if (background.isValid())
            p.fillRect(r, background);
        // Comes after the fill, because r is in the coordinates from before the shift. In a 36 by
        // 26 button the origin moves to (11, 6). The shift is not undone: the painter serves one
        // picture and ends with it.
        p.translate(r.center().x() - 7, r.center().y() - 7);
        paint(p, QRectF(0, 0, 14, 14));
    };
}

// One row of the table in main(): where the picture goes, its size in pixels and what draws it.
struct Picture
{
    // UTF-8, as some names are Chinese; it may contain folders, which write() creates.
    const char *path; // below ":/Resources"
    int width;
    int height;
    Paint paint;
};

// Paints one picture and saves it as PNG under the folder, replacing an older file. False when the
// folder cannot be made or the file cannot be saved.
bool write(const QString &folder, const Picture &picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this, garbage would show wherever the shapes do
    // not cover.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so that painting is finished
        // by then.
        QPainter painter(&image);
        // Needed for the fractional coordinates and round shapes the paint functions use.
        painter.setRenderHint(QPainter::Antialiasing);
        picture.paint(painter, QRectF(image.rect()));
    }
    const QString file = folder + QLatin1Char('/') + QString::fromUtf8(picture.path);
    // mkpath also succeeds when the folder exists already. When it fails, saving is not tried.
    return QDir().mkpath(QFileInfo(file).path()) && image.save(file, "PNG");
}

} // namespace

// Exit codes: 0 when done, 1 when a file cannot be written, 2 for wrong usage, so a build step can
// stop on failure. No application object is made: drawing shapes into a QImage works without one,
// whereas drawing text would need it.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kx_shell_images <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The one list behind both the PNG files and the collection file, so a new picture needs just
    // a row here. A path may appear once; a second row with it would overwrite the first picture
    // and list it twice.
    const Picture pictures[] = {
        {"login/X1.png", 36, 26, closeButton(false)},
        {"login/X2.png", 36, 26, closeButton(true)},
        {"login/opt_set.png", 16, 16, indicator(true, false)},
        {"login/opt_set_hover.png", 16, 16, indicator(true, true)},
        {"login/opt_nor.png", 16, 16, indicator(false, false)},
        {"login/opt_nor_hover.png", 16, 16, indicator(false, true)},
        {"information.png", 35, 35, icon(kLightBlue, drawInformationSign)},
        {"question.png", 35, 35, icon(kLightBlue, drawQuestionSign)},
        {"error.png", 35, 35, icon(kRed, [](QPainter &p, const QRectF &box) { drawCross(p, box, Qt::white, 3); })},
        {"success.png", 35, 35, icon(kGreen, [](QPainter &p, const QRectF &box) { drawTick(p, box, Qt::white, 3); })},
        {"mainmenu/sysMenu/webMenu/最小化.png", 14, 14, glyph(Glyph::Minimise, Qt::white)},
        {"mainmenu/sysMenu/webMenu/最大化.png", 14, 14, glyph(Glyph::Maximise, Qt::white)},
        {"mainmenu/sysMenu/webMenu/还原.png", 14, 14, glyph(Glyph::Restore, Qt::white)},
        {"mainmenu/sysMenu/webMenu/关闭.png", 14, 14, glyph(Glyph::Close, Qt::white)},
        {"mainmenu/sysMenu/webMenu/智能布局.png", 14, 14, glyph(Glyph::SmartLayout, Qt::white)},
        {"mainmenu/sysMenu/webMenu/收起.png", 14, 14, glyph(Glyph::Collapse, Qt::white)},
        {"mainmenu/sysMenu/min.png", 14, 14, glyph(Glyph::Minimise, kMarkGrey)},
        {"mainmenu/sysMenu/close.png", 14, 14, glyph(Glyph::Close, kMarkGrey)},
        {"mainmenu/sysMenu/help_nor.png", 14, 14, icon(kBlue, drawQuestionSign)},
        {"mainmenu/sysMenu/help_hov.png", 14, 14, icon(kLightBlue, drawQuestionSign)},
        {"mainmenu/sysMenu/help_pre.png", 14, 14, icon(kBlue, drawQuestionSign)},
        {"mainmenu/sysMenu/hotNumber.png", 14, 14, handset(kMarkGrey)},
        {"mainmenu/phone.png", 16, 16, handset(kMarkGrey)},
        {"mainmenu/aboutlogo.png", 52, 52, logo()},
        // The tools window's title-bar logo, darker on the light blue bar.
        {"mainmenu/phplogo.png", 20, 20, logo(kBlue)},
        // The faint logo of an empty page.
        {"back_logo.png", 200, 200, logo(QColor(0xe5, 0xe9, 0xf2))},
        {"mainmenu/top.png", 104, 10, edge(Qt::Vertical, false)},
        {"mainmenu/bottom.png", 104, 10, edge(Qt::Vertical, true)},
        {"mainmenu/right.png", 10, 64, edge(Qt::Horizontal, true)},
        {"mainmenu/about.png", 16, 16, icon(kLightBlue, drawInformationSign)},
        {"mainmenu/logout.png", 16, 16, leave(kMarkGrey)},
        {"mainmenu/menu.png", 20, 20, menuBars(QColor(0xc0, 0xcc, 0xda))},
        {"mainmenu/menu_hover.png", 20, 20, menuBars(Qt::white)},
        {"login/X3.png", 36, 26, onBackground(kRed.darker(115), glyph(Glyph::Close, Qt::white))},
        {"login/min1.png", 36, 26, onBackground(QColor(), glyph(Glyph::Minimise, kMarkGrey))},
        {"login/min2.png", 36, 26, onBackground(QColor(0, 0, 0, 20), glyph(Glyph::Minimise, kMarkGrey))},
        {"login/min3.png", 36, 26, onBackground(QColor(0, 0, 0, 40), glyph(Glyph::Minimise, kMarkGrey))},
        {"login/logo.png", 64, 64, logo()},
        {"login/loginerror.png", 16, 16, icon(kRed, [](QPainter &p, const QRectF &box) { drawCross(p, box, Qt::white, 1.5); })},
        {"login/loginsuccess.png", 16, 16, icon(kGreen, [](QPainter &p, const QRectF &box) { drawTick(p, box, Qt::white, 1.5); })},
        {"login/reg_success.png", 80, 80, icon(kGreen, [](QPainter &p, const QRectF &box) { drawTick(p, box, Qt::white, 5); })},
        {"msgtip.png", 18, 18, countBack()},
        {"关闭.png", 16, 16, smallClose(kMarkGrey)},
        {"sysbtn1.png", 16, 16, smallClose(kMarkGrey)},
        {"sysbtn2.png", 16, 16, smallClose(kRed)},
        {"sysbtn3.png", 16, 16, smallClose(kRed.darker(130))},
        // The shadow around pop-up cards.
        {"friendpage/left.png", 8, 64, edge(Qt::Horizontal, false)},
        {"friendpage/right.png", 8, 64, edge(Qt::Horizontal, true)},
        {"friendpage/top.png", 104, 5, edge(Qt::Vertical, false)},
        {"friendpage/bottom.png", 104, 11, edge(Qt::Vertical, true)},
    };

    QStringList entries;
    for (const Picture &picture : pictures) {
        // The first failure ends the run before the collection file is touched, so a new list is
        // not written for an incomplete set.
        if (!write(folder, picture)) {
            std::fprintf(stderr, "kx_shell_images: cannot write %s\n", picture.path);
            return 1;
        }
        // The path goes into the XML unescaped, so picture names must do without characters such
        // as & and <.
        entries << QStringLiteral("    <file>%1</file>").arg(QString::fromUtf8(picture.path));
    }
    // rcc looks up the listed files relative to the collection file, which is why it lies in the
    // same folder as the pictures.
    QFile collection(folder + QStringLiteral("/kx_shell_images.qrc"));
    if (!collection.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    // The prefix is put before each listed path: login/X1.png becomes ":/Resources/login/X1.png"
    // in the program.
    collection.write("<RCC>\n  <qresource prefix=\"/Resources\">\n");
    collection.write(entries.join(QLatin1Char('\n')).toUtf8());
    collection.write("\n  </qresource>\n</RCC>\n");
    return collection.error() == QFile::NoError ? 0 : 1;
}
