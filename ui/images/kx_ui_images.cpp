// Build-time tool: draws the widget library's pictures (plain shapes and
// colours) into a folder and writes the resource collection file that lists
// them, which rcc then compiles into kx_ui.
//
// Usage: kx_ui_images <output folder>
// Built with KX_CLIENT_PICTURES it draws the client widgets' pictures
// instead, into kx_widgets_images.qrc; with KX_IMAGING_PICTURES the picture
// viewer's and the screen capture's, into kx_imaging_images.qrc.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// These colours are shared by the still pictures and by the palettes of the GIF animations.
// Changing kBlue, kLightBlue or kGrey therefore changes the animations too, and the palette
// entries stay equal to the colours the frames are drawn with.
const QColor kBlue(0x20, 0xa0, 0xff);
const QColor kLightBlue(0xa0, 0xd4, 0xff);
const QColor kGrey(0xc0, 0xc4, 0xcc);
const QColor kDarkGrey(0x8a, 0x90, 0x99);
const QColor kRed(0xe6, 0x40, 0x48);
const QColor kGreen(0x37, 0xba, 0x56);
const QColor kOrange(0xf8, 0x9d, 0x08);

using Painter = std::function<void(QPainter &, const QRect &)>;

// Runs one painter function on a fresh transparent canvas. The rectangle passed on starts at (0,
// 0), which is why many of the painters use plain width and height as coordinates. Each picture
// gets its own QPainter, so a function may leave a translation, a clip or a pen behind without
// disturbing the next picture.
QImage draw(int width, int height, const Painter &paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; without the fill the parts that no shape covers would
    // show leftover memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, image.rect());
    return image;
}

// Like the other factories here, it returns a closure that holds copies of its arguments, so the
// result can be stored in a table and run later. The one-pixel inset leaves room for the smoothed
// edge: a 10 pixel picture gets a disc 8 pixels wide.
Painter disc(const QColor &color)
{
    return [color](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    };
}

// A sticker: a round face whose eyes, mouth and extras say its name, drawn
// on a grid of 100 × 100 units.
enum class Eyes { Dots, Happy, Wide, Up, Angry, Lines, Worried };
// The switch in stickerMouth() names these values without a default branch, so a compiler can warn
// when a value is added here and not drawn there. The same holds for Eyes and stickerEyes().
enum class Mouth { Wavy, Grin, Smile, Frown, Open, Aside, Flat };
// Bit flags, so one face can carry several extras: Sweat | Blush is 1 | 4 = 5. The enum is
// unscoped so that such a combination converts to the plain int in StickerLook. A further extra
// needs the next unused power of two, 4096.
enum StickerExtra {
    NoExtra = 0, Sweat = 1, Tears = 2, Blush = 4, Question = 8, Wave = 16, Thumb = 32, Coin = 64,
    Vein = 128, Exclaim = 256, Clock = 512, Sparkle = 1024, Hands = 2048
};

// Everything that tells one sticker from another. The outline has no field of its own, since
// sticker() derives it from the fill; extras holds StickerExtra bits.
struct StickerLook
{
    QColor fill;
    Eyes eyes;
    Mouth mouth;
    int extras;
};

const QColor kInk(0x40, 0x30, 0x20);
const QColor kSunny(0xff, 0xcc, 0x33);
const QColor kWater(0x4d, 0xa6, 0xff);

// Draws both eyes in one loop, at x = 36 and x = 64, which lie 14 units to either side of the
// face's middle at 50. Coordinates are in the 100-unit grid that sticker() sets up, so this must
// run inside its scaling.
void stickerEyes(QPainter &p, Eyes eyes)
{
    const QPen line(kInk, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const qreal x : {36.0, 64.0}) {
        const bool left = x < 50;
        // Set again for the second eye, because several branches change the pen or the brush while
        // drawing the first.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        switch (eyes) {
        case Eyes::Dots:
            p.drawEllipse(QPointF(x, 40), 4.5, 6);
            break;
        case Eyes::Happy:
            p.setPen(line);
            p.setBrush(Qt::NoBrush);
            // drawArc() counts in sixteenths of a degree, counter-clockwise from the right. From
            // 20° over a span of 140° it covers the top of the ellipse up to 160°, which makes an
            // eye arched upwards.
            p.drawArc(QRectF(x - 8, 35, 16, 12), 20 * 16, 140 * 16);
            break;
        case Eyes::Wide:
            p.setPen(QPen(kInk, 2.5));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x, 38), 9, 10);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // The pupil sits one unit below the centre of the white, at y = 39 against 38.
            p.drawEllipse(QPointF(x, 39), 3, 3);
            break;
        case Eyes::Up:
            p.drawEllipse(QPointF(x + 3, 36), 4, 5);
            break;
        case Eyes::Angry:
            p.drawEllipse(QPointF(x, 43), 4, 4.5);
            p.setPen(line);
            // The brow falls towards the nose: for the left eye it runs from (27, 30) to (42, 36),
            // for the right one from (73, 30) to (58, 36). The two conditions mirror the line,
            // since adding the same offsets on both sides would slant both brows the same way.
            p.drawLine(QPointF(left ? x - 9 : x + 9, 30), QPointF(left ? x + 6 : x - 6, 36));
            break;
        case Eyes::Lines:
            p.setPen(line);
            p.drawLine(QPointF(x - 7, 41), QPointF(x + 7, 41));
            break;
        case Eyes::Worried:
            p.drawEllipse(QPointF(x, 42), 4, 5);
            p.setPen(line);
            // Here the inner end is the higher one, (28, 33) to (41, 29) on the left, which is the
            // reverse of the angry brow.
            p.drawLine(QPointF(left ? x - 8 : x + 8, 33), QPointF(left ? x + 5 : x - 5, 29));
            break;
        }
    }
}

// Draws the mouth below the eyes, centred near x = 50 apart from the one set aside. The outline
// pen is common to the shapes; the brush starts empty and is filled in just for the mouths that
// are open.
void stickerMouth(QPainter &p, Mouth mouth)
{
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (mouth) {
    case Mouth::Wavy: {
        // Two curves that meet at (50, 68). The control points next to the joint, (44, 74) and
        // (56, 62), lie on one straight line through it, so the wave has no kink there.
        QPainterPath wave(QPointF(34, 68));
        wave.cubicTo(QPointF(40, 62), QPointF(44, 74), QPointF(50, 68));
        wave.cubicTo(QPointF(56, 62), QPointF(60, 74), QPointF(66, 68));
        p.drawPath(wave);
        break;
    }
    case Mouth::Grin: {
        QPainterPath grin(QPointF(30, 60));
        grin.lineTo(70, 60);
        // The rectangle's centre is (50, 60), so the arc begins at (70, 60), exactly where the
        // line ended. The sweep of -180 runs through the bottom back to (30, 60) and closes a half
        // disc with a flat top. Path arcs take whole degrees, unlike drawArc().
        grin.arcTo(QRectF(30, 42, 40, 36), 0, -180);
        p.setBrush(QColor(0xb0, 0x30, 0x30));
        p.drawPath(grin);
        break;
    }
    case Mouth::Smile:
        // Negative angles run clockwise, so this covers the lower part of the ellipse, from 20°
        // below the right end to 20° below the left end. The frown uses the same numbers with a
        // positive sign and gets the upper part.
        p.drawArc(QRectF(33, 48, 34, 22), -20 * 16, -140 * 16);
        break;
    case Mouth::Frown:
        p.drawArc(QRectF(35, 64, 30, 18), 20 * 16, 140 * 16);
        break;
    case Mouth::Open:
        p.setBrush(QColor(0xb0, 0x30, 0x30));
        p.drawEllipse(QPointF(50, 70), 8, 11);
        break;
    case Mouth::Aside:
        p.drawLine(QPointF(52, 68), QPointF(66, 64));
        break;
    case Mouth::Flat:
        p.drawLine(QPointF(38, 68), QPointF(62, 68));
        break;
    }
}

// Adds the signs whose bits are set. They are tested one after the other and not as alternatives,
// so the order of the tests is the painting order: a later extra covers an earlier one where they
// meet. Each block sets the pen and the brush it needs, because it cannot know which blocks ran
// before it.
void stickerExtras(QPainter &p, int extras)
{
    if (extras & Blush) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0x80, 0x90, 150));
        p.drawEllipse(QPointF(26, 56), 7, 4);
        p.drawEllipse(QPointF(74, 56), 7, 4);
    }
    if (extras & Sweat) {
        QPainterPath drop(QPointF(82, 14));
        // The outline starts at the tip (82, 14), rounds the bottom at (82, 33) and comes back to
        // the tip, so the path is closed and can be filled.
        drop.cubicTo(QPointF(76, 24), QPointF(74, 32), QPointF(82, 33));
        drop.cubicTo(QPointF(90, 32), QPointF(88, 24), QPointF(82, 14));
        p.setPen(QPen(kWater.darker(130), 2));
        p.setBrush(kWater);
        p.drawPath(drop);
    }
    if (extras & Tears) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWater);
        // The streams are 8 units wide from x = 32 and x = 60, so their middles are 36 and 64, the
        // positions stickerEyes() uses. Moving the eyes means moving these too.
        p.drawRoundedRect(QRectF(32, 48, 8, 34), 4, 4);
        p.drawRoundedRect(QRectF(60, 48, 8, 34), 4, 4);
    }
    if (extras & Question) {
        p.setPen(QPen(kBlue, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook(QPointF(76, 12));
        hook.cubicTo(QPointF(76, 2), QPointF(94, 2), QPointF(94, 12));
        hook.cubicTo(QPointF(94, 20), QPointF(85, 20), QPointF(85, 28));
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // The hook ends at (85, 28) and its round cap reaches down to 31; the dot starts at 33.5,
        // so a gap of 2.5 units keeps the two apart.
        p.drawEllipse(QPointF(85, 37), 3.5, 3.5);
    }
    if (extras & Wave) {
        p.setPen(QPen(kInk, 2.5));
        p.setBrush(kSunny.lighter(110));
        p.drawEllipse(QPointF(86, 58), 11, 13);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        // A start of 0 and a span of 90° give the upper right quarter of a circle, so both arcs
        // bend away from the hand.
        p.drawArc(QRectF(80, 34, 14, 14), 0, 90 * 16);
        p.drawArc(QRectF(76, 28, 22, 22), 0, 90 * 16);
    }
    if (extras & Thumb) {
        p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kSunny.lighter(110));
        p.drawRoundedRect(QRectF(70, 66, 24, 26), 6, 6);
        // The second rectangle reaches down to y = 72 while the first starts at 66. The overlap
        // joins the thumb to the hand, and drawing it second keeps its outline in front.
        p.drawRoundedRect(QRectF(74, 46, 10, 26), 5, 5);
    }
    if (extras & Coin) {
        p.setPen(QPen(QColor(0xc0, 0x80, 0x00), 3));
        p.setBrush(QColor(0xff, 0xd7, 0x40));
        p.drawEllipse(QPointF(84, 18), 14, 14);
        p.setPen(QPen(QColor(0xc0, 0x80, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(78, 10), QPointF(84, 18));
        p.drawLine(QPointF(90, 10), QPointF(84, 18));
        p.drawLine(QPointF(84, 18), QPointF(84, 28));
        p.drawLine(QPointF(78, 20), QPointF(90, 20));
    }
    if (extras & Vein) {
        p.setPen(QPen(kRed.darker(140), 4, Qt::SolidLine, Qt::RoundCap));
        // The strokes run inwards from four corners around (82, 18) and stop 2 units short of it
        // both across and down, which leaves the middle open.
        for (const QLineF &stroke : {QLineF(74, 8, 80, 16), QLineF(90, 8, 84, 16), QLineF(74, 28, 80, 20),
                                     QLineF(90, 28, 84, 20)})
            p.drawLine(stroke);
    }
    if (extras & Exclaim) {
        p.setPen(QPen(kRed, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(88, 6), QPointF(88, 24));
        // A point takes the shape of the pen: with the width of 6 and the round cap it becomes a
        // dot 6 units across.
        p.drawPoint(QPointF(88, 33));
        p.drawLine(QPointF(12, 6), QPointF(12, 24));
        p.drawPoint(QPointF(12, 33));
    }
    if (extras & Clock) {
        p.setPen(QPen(kInk, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(84, 80), 13, 13);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(84, 80), QPointF(84, 71));
        p.drawLine(QPointF(84, 80), QPointF(91, 83));
    }
    if (extras & Sparkle) {
        p.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap));
        // Each star is two crossing strokes of 14 units through its centre; the subtraction and
        // the addition give the two ends.
        for (const QPointF &at : {QPointF(12, 14), QPointF(88, 14)}) {
            p.drawLine(at - QPointF(7, 0), at + QPointF(7, 0));
            p.drawLine(at - QPointF(0, 7), at + QPointF(0, 7));
        }
    }
    if (extras & Hands) {
        p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kSunny.lighter(110));
        // Two triangles that share the edge from (50, 74) to (50, 92) and mirror each other about
        // x = 50.
        p.drawPolygon(QPolygonF({QPointF(50, 74), QPointF(38, 96), QPointF(50, 92)}));
        p.drawPolygon(QPolygonF({QPointF(50, 74), QPointF(62, 96), QPointF(50, 92)}));
    }
}

// Puts a whole sticker together. The rectangle is mapped to 100 × 100 units, so the part functions
// can use fixed numbers at any picture size. At 96 pixels the scale is 0.96: the face of 84 units
// becomes about 81 pixels wide, and pen widths shrink with it. The parts go on after the face,
// since its filled disc would hide them otherwise.
Painter sticker(const StickerLook &look)
{
    return [look](QPainter &p, const QRect &r) {
        p.save();
        p.translate(r.topLeft());
        p.scale(r.width() / 100.0, r.height() / 100.0);
        p.setPen(QPen(look.fill.darker(130), 2.5));
        p.setBrush(look.fill);
        p.drawEllipse(QRectF(8, 8, 84, 84));
        stickerEyes(p, look.eyes);
        stickerMouth(p, look.mouth);
        stickerExtras(p, look.extras);
        p.restore();
    };
}

Painter roundedBox(const QColor &fill, const QColor &mark)
{
    return [fill, mark](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
        p.setBrush(mark);
        // The mark's side comes from the width alone: 8 pixels in a 32 pixel box, 60 in one of 240
        // × 90. A box must therefore be at least a quarter as high as it is wide for the mark to
        // fit.
        const int s = r.width() / 4;
        p.drawRect(QRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s));
    };
}

// A sheet of paper with a folded corner and a coloured band.
Painter document(const QColor &band)
{
    return [band](QPainter &p, const QRect &r) {
        // For a 40 × 40 picture the page is 30 × 38 pixels with its corner at (5, 1). The fold is
        // 10, so the outline leaves the top edge at x = 24 and reaches the right edge at y = 11.
        const QRect page = r.adjusted(r.width() / 8, 1, -r.width() / 8, -1);
        const int fold = page.width() / 3;
        QPolygon outline;
        outline << page.topLeft() << QPoint(page.right() - fold, page.top())
                << QPoint(page.right(), page.top() + fold) << page.bottomRight() << page.bottomLeft();
        p.setPen(QPen(kDarkGrey, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(outline);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        // The band takes the lower third: with a page height of 38 it is 12 pixels high and starts
        // at y = 26. It is drawn after the page, whose white fill would cover it.
        p.drawRect(QRect(page.left() + 1, page.bottom() - page.height() / 3, page.width() - 1, page.height() / 3));
    };
}

// The default avatar: an opaque disc with a head and shoulders. Its alpha is
// the shape that chat bubbles give every avatar.
void avatar(QPainter &p, const QRect &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    p.drawEllipse(r);
    // The shoulders are a full circle that reaches below the picture, so the clip cuts them to the
    // disc. It is set after the grey disc is drawn and stays on for the head and the shoulders.
    QPainterPath clip;
    clip.addEllipse(r);
    p.setClipPath(clip);
    p.setBrush(Qt::white);
    const int w = r.width();
    // Fourteenths of the width, multiplied before dividing so that integer rounding stays small:
    // at 40 pixels, 40 * 5 / 14 is 14, while 40 / 14 * 5 would be 10. The width serves for both
    // directions, so the picture has to be square.
    p.drawEllipse(QRect(w * 5 / 14, w * 3 / 14, w * 4 / 14, w * 4 / 14));
    p.drawEllipse(QRect(w * 3 / 14, w * 8 / 14, w * 8 / 14, w * 8 / 14));
}

// Spinner frame: twelve dots, the one at `step` highlighted.
Painter spinner(int step, const QColor &on, const QColor &off)
{
    return [step, on, off](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        // The floating-point centre is the true middle, 12 for a picture of 24 pixels.
        // QRect::center() would round to 11 and the ring would sit off centre.
        p.translate(QRectF(r).center());
        const qreal radius = r.width() / 2.0;
        // At 24 pixels the radius is 12, the dot's radius is 2.4 and the dots lie 9.6 from the
        // centre, so they just reach the edge. Below a radius of 7.5 the minimum of 1.5 takes over
        // and keeps the dots visible.
        const qreal dot = qMax<qreal>(1.5, radius / 5);
        for (int i = 0; i < 12; ++i) {
            p.setBrush(i == step ? on : off);
            p.drawEllipse(QPointF(0, -(radius - dot)), dot, dot);
            // Twelve turns of 30° make the full circle. The first dot is at the top and the turns
            // go clockwise, so frames drawn with a growing step show the light running clockwise.
            p.rotate(30);
        }
    };
}

// Voice-message frame: a speaker and `waves` arcs, facing left or right.
Painter audio(int waves, bool facingRight, const QColor &color)
{
    return [waves, facingRight, color](QPainter &p, const QRect &r) {
        if (!facingRight) {
            // Moving the origin to the right edge and flipping the axis maps x to width - x, so
            // the drawing below is written once, for the direction facing right.
            p.translate(r.width(), 0);
            p.scale(-1, 1);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const int h = r.height();
        p.drawEllipse(QRect(1, h / 2 - 2, 4, 4));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 1.6));
        for (int i = 1; i <= waves; ++i) {
            // The sizes are 6, 14 and 22, and each rectangle is centred on x = 3, the middle of
            // the dot. The third arc has a radius of 11 and reaches x = 14, which still fits the
            // 16 pixel pictures; a fourth would not. The arc spans 50° above and below the
            // horizontal.
            const int s = i * 8 - 2;
            p.drawArc(QRect(3 - s / 2, h / 2 - s / 2, s, s), -50 * 16, 100 * 16);
        }
    };
}

// GIF89a writer for the loading animation (Qt reads GIF but cannot write
// it). Frames are reduced to a four-colour palette, index 0 transparent;
// pixels go out as literal LZW codes of 9 bits with a clear code often
// enough that the code width never grows.
class GifWriter
{
public:
    // The header declares a table of 256 colours, so the palette is padded to that length; a
    // shorter one would make a reader take image data for colours. At least four colours have to
    // be passed in, since nearest() chooses among entries 1 to 3.
    explicit GifWriter(const QVector<QRgb> &palette) : m_palette(palette) { m_palette.resize(256); }

    // Assembles the file in memory and returns it. The list must not be empty, because the size
    // comes from its first frame, and the other frames must have that same size, since it is
    // written into every frame's header. The delay is in hundredths of a second: 8 with twelve
    // frames gives a turn of 0.96 seconds.
    QByteArray write(const QList<QImage> &frames, int delayCentiseconds)
    {
        const QSize size = frames.first().size();
        // Assigning, not appending, starts the output afresh, so a second call does not add to the
        // first file.
        m_out = "GIF89a";
        word(size.width());
        word(size.height());
        m_out.append(char(0xf7)); // global table of 256 colours
        // Background colour index 0, followed by an aspect ratio of 0, which means that none is
        // given.
        m_out.append(char(0));
        m_out.append(char(0));
        for (QRgb rgb : qAsConst(m_palette)) {
            m_out.append(char(qRed(rgb)));
            m_out.append(char(qGreen(rgb)));
            m_out.append(char(qBlue(rgb)));
        }
        // The length is given because the block contains zero bytes, where a plain C string would
        // end: 3 bytes of introduction, 11 of name and 5 of loop data make 19.
        m_out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
        for (const QImage &frame : frames) {
            // The last byte, 9, is 8 for restoring the background after the frame plus 1 for
            // having a transparent colour. Without the restoring, transparent pixels would leave
            // the previous frame visible beneath.
            m_out.append("\x21\xf9\x04\x09", 4); // restore to background, transparent index
            word(delayCentiseconds);
            // The transparent index, which nearest() reserves for clear pixels, and then the byte
            // that ends the block.
            m_out.append(char(0));
            m_out.append(char(0));
            m_out.append(char(0x2c));
            // The frame starts at (0, 0) and covers the whole picture.
            word(0);
            word(0);
            word(size.width());
            word(size.height());
            // No colour table of its own and no interlacing: the frame uses the global table, and
            // its rows go out from top to bottom.
            m_out.append(char(0));
            m_out.append(char(8)); // minimum code size
            blocks(pixels(frame));
        }
        m_out.append(char(0x3b));
        return m_out;
    }

private:
    // GIF stores 16-bit numbers with the low byte first: 24 is written as 0x18, 0x00.
    void word(int value)
    {
        m_out.append(char(value & 0xff));
        m_out.append(char((value >> 8) & 0xff));
    }

    // Finds the palette entry for a pixel. A pixel less than half opaque becomes the transparent
    // entry 0, so the smoothed edges of a shape turn into hard ones. The others get the closest of
    // entries 1 to 3 by squared distance, which needs no root and stays far within an int (at most
    // 3 * 255 * 255 = 195075). On a tie the lower entry wins.
    int nearest(QRgb rgb) const
    {
        if (qAlpha(rgb) < 128)
            return 0;
        int best = 1;
        int bestDistance = INT_MAX;
        for (int i = 1; i < 4; ++i) {
            const int dr = qRed(rgb) - qRed(m_palette[i]);
            const int dg = qGreen(rgb) - qGreen(m_palette[i]);
            const int db = qBlue(rgb) - qBlue(m_palette[i]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    }

    // Turns a frame into a stream of 9-bit codes. A pixel's code is simply its palette index, so
    // nothing is compressed. A 24 × 24 frame has 576 pixels, three clear codes and an end code,
    // 580 codes or 5220 bits, which come to 653 bytes.
    QByteArray pixels(const QImage &frame) const
    {
        // The frames are drawn premultiplied. In this format a half-transparent edge pixel carries
        // its full colour, which is what nearest() has to compare with the palette.
        const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
        // With a minimum code size of 8, codes 0 to 255 stand for colours, 256 clears the
        // decoder's table and 257 ends the data. These values and the size byte in write() belong
        // together.
        constexpr int kClear = 256;
        constexpr int kEnd = 257;
        // A decoder adds a table entry for each code after the first since a clear, starting at
        // 258. 250 codes bring it to 506, still below 512, where codes would become 10 bits wide
        // and the fixed 9 bits would be misread.
        constexpr int kCodesPerClear = 250;
        QByteArray data;
        quint32 buffer = 0;
        int bits = 0;
        auto put = [&](int code) {
            // Codes are packed from the low bit up. The first code, 256, emits the byte 0x00 and
            // leaves one bit, a 1; a following 1 is shifted by one place, which makes 3, so the
            // next byte is 0x03 and two bits remain. At most 7 bits wait between calls, so 16 bits
            // of the buffer are in use at most.
            buffer |= quint32(code) << bits;
            bits += 9;
            while (bits >= 8) {
                data.append(char(buffer & 0xff));
                buffer >>= 8;
                bits -= 8;
            }
        };
        // Starting with a full count makes the first pixel put out a clear code, so the stream
        // begins with an empty table.
        int sinceClear = kCodesPerClear;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (sinceClear == kCodesPerClear) {
                    put(kClear);
                    sinceClear = 0;
                }
                put(nearest(image.pixel(x, y)));
                ++sinceClear;
            }
        }
        put(kEnd);
        // The last bits rarely fill a byte; they go out with zeros above them. In the 24 × 24
        // example 4 bits are left over here.
        if (bits > 0)
            data.append(char(buffer & 0xff));
        return data;
    }

    // GIF data travels in blocks whose length fits in one byte, hence the steps of 255. 653 bytes
    // become blocks of 255, 255 and 143, and a block of length 0 ends the series.
    void blocks(const QByteArray &data)
    {
        for (int i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            m_out.append(char(block.size()));
            m_out.append(block);
        }
        m_out.append(char(0));
    }

    QVector<QRgb> m_palette;
    QByteArray m_out;
};

// Writes files below the root folder and remembers an entry for each one that was saved. The
// entries reach the disk in writeCollection(), so that call has to come after the last picture.
// The collection file lies in the root folder, so the relative names in its entries lead to the
// files.
class Bundle
{
public:
    explicit Bundle(const QString &root) : m_root(root) {}

    // Saves a picture and lists it under the same relative name. The format is given outright, so
    // the spelling of the extension plays no part. The entry is added after the save, which keeps
    // a failed picture out of the collection. The name goes into the XML unescaped, so it must not
    // contain characters such as & or <.
    bool add(const QString &name, const QImage &image)
    {
        if (!prepare(name))
            return false;
        if (!image.save(m_root + QLatin1Char('/') + name, "PNG"))
            return fail(name);
        m_entries << QStringLiteral("    <file>%1</file>").arg(name);
        return true;
    }

    bool addData(const QString &name, const QByteArray &data)
    {
        if (!prepare(name))
            return false;
        QFile file(m_root + QLatin1Char('/') + name);
        // Comparing the count with the size also catches a write that stored just part of the
        // data.
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return fail(name);
        m_entries << QStringLiteral("    <file>%1</file>").arg(name);
        return true;
    }

    // Makes a file that was added under one name reachable under a second one. Nothing is written
    // to disk here, so the name must belong to a picture that add() or addData() saves, or rcc
    // will not find it.
    void alias(const QString &alias, const QString &name)
    {
        m_entries << QStringLiteral("    <file alias=\"%1\">%2</file>").arg(alias, name);
    }

    // Writes the list of what was stored so far. Pictures that failed are missing from it, so the
    // file can be complete in form and still lack entries; the callers' combined result tells of
    // that.
    bool writeCollection(const QString &fileName)
    {
        QFile file(m_root + QLatin1Char('/') + fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return fail(fileName);
        const QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n")
                             + m_entries.join(QLatin1Char('\n'))
                             + QStringLiteral("\n  </qresource>\n</RCC>\n");
        return file.write(text.toUtf8()) > 0;
    }

private:
    // Creates the folders in a name such as msgpage/chatSendMenu/face_nor.png. mkpath() also
    // succeeds when the folder exists, so it can run before each file.
    bool prepare(const QString &name)
    {
        const QString dir = QFileInfo(m_root + QLatin1Char('/') + name).absolutePath();
        return QDir().mkpath(dir) || fail(name);
    }

    // Reports the name and returns false, so that callers can write the message and the result in
    // one return statement.
    bool fail(const QString &name)
    {
        std::fprintf(stderr, "kx_ui_images: cannot write %s\n", qPrintable(name));
        return false;
    }

    QString m_root;
    QStringList m_entries;
};

// Draws the pictures that both chat themes need; the caller's folder prefix keeps the equal names
// apart, and the list holds the names that differ between the themes.
bool addChatTheme(Bundle &bundle, const QString &dir, const QStringList &pictures)
{
    // Results are gathered with &=, which evaluates its right side even when ok is already false,
    // unlike &&. One failure therefore does not stop the run, and a single build reports every
    // file that could not be written.
    bool ok = true;
    for (const QString &name : pictures)
        ok &= bundle.add(dir + name, draw(32, 32, roundedBox(kBlue, Qt::white)));
    ok &= bundle.add(dir + QStringLiteral("file.PNG"), draw(40, 40, document(kBlue)));
    ok &= bundle.add(dir + QStringLiteral("split_graph.png"), draw(120, 90, roundedBox(kGrey, Qt::white)));
    // The direction stands beside the name and is not derived from it, so a new voice picture has
    // to set it.
    const struct
    {
        const char *name;
        bool right;
        QColor color;
    } voices[] = {{"AudioONLeft", false, kDarkGrey}, {"AudioONLeftSelf", false, kBlue}, {"AudioONRight", true, Qt::white}};
    // File numbers start at 0 and arcs at 1: AudioONLeft0.png has one arc and AudioONLeft2.png has
    // three, so shown in turn the arcs grow outwards.
    for (const auto &voice : voices) {
        for (int i = 0; i < 3; ++i)
            ok &= bundle.add(dir + QString::fromLatin1(voice.name) + QString::number(i) + QStringLiteral(".png"),
                             draw(16, 16, audio(i + 1, voice.right, voice.color)));
    }
    QList<QImage> frames;
    for (int i = 0; i < 12; ++i)
        frames << draw(24, 24, spinner(i, kBlue, kLightBlue));
    // Entry 0 is the transparent one, so its white just fills the place. The other entries are the
    // two spinner colours and a grey; blended edge pixels get whichever of the three is closest.
    GifWriter gif({qRgb(255, 255, 255), kBlue.rgb(), kLightBlue.rgb(), kGrey.rgb()});
    ok &= bundle.addData(dir + QStringLiteral("blue-loading.gif"), gif.write(frames, 8));
    return ok;
}

// An arrow head pointing left or right.
Painter arrow(bool right, const QColor &color)
{
    return [right, color](QPainter &p, const QRect &r) {
        // The stroke grows with the picture, 6.75 pixels at a width of 54, but keeps at least 1.5,
        // the value it has at a width of 12.
        p.setPen(QPen(color, qMax(1.5, r.width() / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal w = r.width(), h = r.height();
        // The tip lies at 70% of the width when pointing right, and tip and tail change places
        // when pointing left. At 12 pixels the right arrow runs from (3.6, 1.8) through (8.4, 6)
        // to (3.6, 10.2).
        const qreal tip = right ? w * 0.7 : w * 0.3;
        const qreal tail = right ? w * 0.3 : w * 0.7;
        p.drawPolyline(QPolygonF({QPointF(tail, h * 0.15), QPointF(tip, h / 2), QPointF(tail, h * 0.85)}));
    };
}

// A square box, ticked or not; round for radio marks.
Painter mark(bool round, bool ticked)
{
    return [round, ticked](QPainter &p, const QRect &r) {
        const QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
        p.setPen(QPen(ticked ? kBlue : kGrey, 1));
        // A ticked square is filled blue and gets a white tick on top, while a ticked radio mark
        // stays white inside so that the blue dot can be seen.
        p.setBrush(ticked && !round ? kBlue : Qt::white);
        if (round)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, 2, 2);
        if (!ticked)
            return;
        if (round) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            // Half the diameter of the ring: in a 16 pixel picture the box is 14 wide and the dot
            // 7.
            p.drawEllipse(box.center(), box.width() / 4, box.height() / 4);
        } else {
            p.setPen(QPen(Qt::white, 1.6));
            const qreal w = box.width();
            // The tick is placed in fractions of the box, so it scales with it: at 16 pixels it
            // goes from (3.8, 8) down to about (6.9, 11.1) and up to (12.2, 4.9).
            p.drawPolyline(QPolygonF({box.topLeft() + QPointF(w * 0.2, w * 0.5), box.topLeft() + QPointF(w * 0.42, w * 0.72),
                                      box.topLeft() + QPointF(w * 0.8, w * 0.28)}));
        }
    };
}

// A plus or minus sign in a circle.
Painter plusMinus(bool plus, const QColor &color)
{
    return [plus, color](QPainter &p, const QRect &r) {
        const QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
        p.setPen(QPen(color, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        const QPointF c = box.center();
        // The arms reach a quarter of the box to each side. In a 16 pixel picture that is 3.5, so
        // the sign is 7 pixels across in a circle of 14.
        const qreal a = box.width() / 4;
        p.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a, c.y()));
        if (plus)
            p.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a));
    };
}

// A cross, as on close and delete buttons.
Painter cross(const QColor &color, const QColor &background)
{
    return [color, background](QPainter &p, const QRect &r) {
        // A default-constructed QColor is invalid; callers pass one to leave the picture
        // transparent around the cross.
        if (background.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(background);
            p.drawRect(r);
        }
        p.setPen(QPen(color, 1.5));
        // Insets of 35% leave the middle 30% for the strokes: 4.8 pixels in a picture of 16, 10.8
        // in one of 36.
        const QRectF box = QRectF(r).adjusted(r.width() * 0.35, r.height() * 0.35, -r.width() * 0.35, -r.height() * 0.35);
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
    };
}

// A window-command glyph (minimise, maximise, restore) on a background.
Painter windowGlyph(char kind, const QColor &color, const QColor &background)
{
    // The kind 'n' gives a single line and 'x' a square; any other value ends in the last branch
    // with two overlapping squares, for which the caller passes 'r'. An invalid background is left
    // out, as in cross().
    return [kind, color, background](QPainter &p, const QRect &r) {
        if (background.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(background);
            p.drawRect(r);
        }
        p.setPen(QPen(color, 1.2));
        p.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(r).adjusted(r.width() * 0.33, r.height() * 0.33, -r.width() * 0.33, -r.height() * 0.33);
        if (kind == 'n') {
            p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        } else if (kind == 'x') {
            p.drawRect(box);
        } else {
            // The front square is moved down by 3 and narrowed by 3. The polyline then draws just
            // the part of the rear square that shows behind it, since the front one has no fill
            // that could hide the rest.
            p.drawRect(box.adjusted(0, 3, -3, 0));
            p.drawPolyline(QPolygonF({QPointF(box.left() + 3, box.top() + 3), QPointF(box.left() + 3, box.top()),
                                      box.topRight(), QPointF(box.right(), box.bottom() - 3),
                                      QPointF(box.right() - 3, box.bottom() - 3)}));
        }
    };
}

// An opaque rounded square: its alpha is the shape of rounded avatars.
Painter maskShape(qreal radius)
{
    // The colour does not matter, since just the alpha of the picture gives the shape; the radius
    // is in pixels and does not scale with the size.
    return [radius](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(r, radius, radius);
    };
}

// A tab face: a rounded top over the tab's width.
Painter tabFace(const QColor &fill)
{
    return [fill](QPainter &p, const QRect &r) {
        p.setPen(QPen(kGrey, 1));
        p.setBrush(fill);
        // The bottom lies 4 pixels below the picture, so the lower corners fall outside and the
        // sides run straight to the edge. At a height of 28 the box ends at 32 and its curve
        // starts at 28. The half-pixel inset puts the thin outline on whole pixels.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, 4), 4, 4);
    };
}

// A magnifying glass.
Painter magnifier(const QColor &color)
{
    return [color](QPainter &p, const QRect &r) {
        p.setPen(QPen(color, 1.5));
        p.setBrush(Qt::NoBrush);
        const qreal w = r.width();
        // The circle's centre is at 0.4 and its radius is 0.25 of the width, so its lower right
        // point lies at about 0.577 on both axes. The handle starts at 0.58 and so touches the
        // rim.
        p.drawEllipse(QRectF(w * 0.15, w * 0.15, w * 0.5, w * 0.5));
        p.drawLine(QPointF(w * 0.58, w * 0.58), QPointF(w * 0.85, w * 0.85));
    };
}

// A downward chevron, as on drop-down buttons.
Painter chevronDown(const QColor &color)
{
    return [color](QPainter &p, const QRect &r) {
        p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal w = r.width(), h = r.height();
        // Width and height scale separately, so the chevron also fits narrow pictures: at 6 × 24
        // it runs from (1.8, 10.1) through (3, 13.9) to (4.2, 10.1).
        p.drawPolyline(QPolygonF({QPointF(w * 0.3, h * 0.42), QPointF(w * 0.5, h * 0.58), QPointF(w * 0.7, h * 0.42)}));
    };
}

// Line glyphs for tool buttons, menus and badges, drawn on a 24-unit grid
// that is scaled to the picture.
enum class Glyph {
    Smile, Scissors, Picture, Folder, Phone, Reply, Pin, Clock, Bell, Pencil, Plus, People, Person, Building,
    Cart, Coin, Swap, Flag, HangUp, Calendar, Printer, Sync, Lock, Eye, EyeOff, Tick, Star, Box, Search,
    Question, Document, First, Previous, Next, Last, Chevron,
    // The capture tools and the picture viewer's tool bar.
    Rectangle, Ellipse, ArrowTool, Brush, Mosaic, Text, Undo, Download, OpenOut, ZoomIn, ZoomOut, ActualSize,
    Rotate, Expand, Shrink
};

// Draws one glyph and nothing around it. glyph() has to set up the 24-unit grid, the pen and the
// empty brush first; with a filled brush the closed shapes would turn solid. Single points show as
// dots because that pen has round caps. A value added to Glyph needs a case here, or its picture
// stays empty.
void strokeGlyph(QPainter &p, Glyph kind)
{
    switch (kind) {
    case Glyph::Smile:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPoint(QPointF(9, 10));
        p.drawPoint(QPointF(15, 10));
        // The lower part of the ellipse, clockwise from 20° below the right end, as in the
        // sticker's smile.
        p.drawArc(QRectF(7.5, 8, 9, 8), -20 * 16, -140 * 16);
        break;
    case Glyph::Scissors:
        p.drawEllipse(QRectF(3, 15, 6, 6));
        p.drawEllipse(QRectF(15, 15, 6, 6));
        p.drawLine(QPointF(8, 15.5), QPointF(17, 3));
        p.drawLine(QPointF(16, 15.5), QPointF(7, 3));
        break;
    case Glyph::Picture:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(4, 17), QPointF(10, 11), QPointF(14, 15), QPointF(16, 13), QPointF(20, 17)}));
        p.drawEllipse(QRectF(14, 7.5, 3, 3));
        break;
    case Glyph::Folder:
        p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(9, 6), QPointF(11, 8), QPointF(21, 8), QPointF(21, 19),
                                 QPointF(3, 19)}));
        p.drawLine(QPointF(3, 11), QPointF(21, 11));
        break;
    case Glyph::Phone:
        p.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(9, 4), QPointF(10.5, 8.5), QPointF(8.5, 10.5),
                                 QPointF(13.5, 15.5), QPointF(15.5, 13.5), QPointF(20, 15), QPointF(20, 19),
                                 QPointF(18, 20.5), QPointF(11, 18), QPointF(6, 13), QPointF(3.5, 6)}));
        break;
    case Glyph::Reply:
        p.drawRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(7, 21), QPointF(11, 17)}));
        p.drawLine(QPointF(7, 9), QPointF(17, 9));
        p.drawLine(QPointF(7, 12.5), QPointF(14, 12.5));
        break;
    case Glyph::Pin:
        p.drawPolygon(QPolygonF({QPointF(9, 3), QPointF(15, 3), QPointF(14, 10), QPointF(18, 14), QPointF(6, 14),
                                 QPointF(10, 10)}));
        p.drawLine(QPointF(12, 14), QPointF(12, 21));
        break;
    case Glyph::Clock:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(16, 14)}));
        break;
    case Glyph::Bell:
        p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(17, 7), QPointF(17.5, 15), QPointF(20, 18),
                                 QPointF(4, 18), QPointF(6.5, 15), QPointF(7, 7)}));
        // From 180° over another 180° is the lower half of the circle, which hangs below the
        // bell's rim at y = 18.
        p.drawArc(QRectF(10, 17, 4, 4), 180 * 16, 180 * 16);
        break;
    case Glyph::Pencil:
        p.drawPolygon(QPolygonF({QPointF(16, 3.5), QPointF(20.5, 8), QPointF(9, 19.5), QPointF(4, 20),
                                 QPointF(4.5, 15)}));
        p.drawLine(QPointF(13.5, 6), QPointF(18, 10.5));
        break;
    case Glyph::Plus:
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case Glyph::People:
        p.drawEllipse(QRectF(5, 4, 7, 7));
        // The upper half of an ellipse gives the shoulders; its centre is at y = 19, so the curve
        // ends there, still within the grid. Glyph::Person uses the same construction with a wider
        // ellipse.
        p.drawArc(QRectF(2, 13, 13, 12), 0, 180 * 16);
        p.drawEllipse(QRectF(14, 6, 5.5, 5.5));
        p.drawArc(QRectF(14, 14, 8.5, 9), 0, 180 * 16);
        break;
    case Glyph::Person:
        p.drawEllipse(QRectF(8, 3, 8, 8));
        p.drawArc(QRectF(4, 13, 16, 15), 0, 180 * 16);
        break;
    case Glyph::Building:
        p.drawRect(QRectF(5, 4, 10, 16));
        p.drawRect(QRectF(15, 10, 5, 10));
        for (qreal y : {7.5, 11.0, 14.5}) {
            p.drawLine(QPointF(8, y), QPointF(9, y));
            p.drawLine(QPointF(11, y), QPointF(12, y));
        }
        break;
    case Glyph::Cart:
        p.drawPolyline(QPolygonF({QPointF(3, 5), QPointF(6, 5), QPointF(8, 15), QPointF(18, 15), QPointF(20, 8),
                                  QPointF(7, 8)}));
        p.drawEllipse(QRectF(8, 17.5, 2.5, 2.5));
        p.drawEllipse(QRectF(15.5, 17.5, 2.5, 2.5));
        break;
    case Glyph::Coin:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF({QPointF(8.5, 7), QPointF(12, 11.5), QPointF(15.5, 7)}));
        p.drawLine(QPointF(12, 11.5), QPointF(12, 18));
        p.drawLine(QPointF(8.5, 12.5), QPointF(15.5, 12.5));
        p.drawLine(QPointF(8.5, 15.5), QPointF(15.5, 15.5));
        break;
    case Glyph::Swap:
        p.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(20, 9), QPointF(16, 5)}));
        p.drawPolyline(QPolygonF({QPointF(20, 15), QPointF(4, 15), QPointF(8, 19)}));
        break;
    case Glyph::Flag:
        p.drawLine(QPointF(6, 3), QPointF(6, 21));
        p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(19, 4), QPointF(16, 8.5), QPointF(19, 13), QPointF(6, 13)}));
        break;
    case Glyph::HangUp:
        p.drawPolygon(QPolygonF({QPointF(3, 14), QPointF(3, 11), QPointF(8, 8.5), QPointF(16, 8.5),
                                 QPointF(21, 11), QPointF(21, 14), QPointF(17, 15), QPointF(16, 12),
                                 QPointF(8, 12), QPointF(7, 15)}));
        break;
    case Glyph::Calendar:
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        p.drawPoint(QPointF(8, 14.5));
        p.drawPoint(QPointF(12, 14.5));
        p.drawPoint(QPointF(16, 14.5));
        break;
    case Glyph::Printer:
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Glyph::Sync:
        // Two arcs of 150° leave gaps of 30° at the right and at the left. The arrow heads have
        // their corners near 30° and 210°, where the arcs begin.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({QPointF(16, 4), QPointF(19.5, 7.5), QPointF(15.5, 9)}));
        p.drawPolyline(QPolygonF({QPointF(8, 20), QPointF(4.5, 16.5), QPointF(8.5, 15)}));
        break;
    case Glyph::Lock:
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        // The half ellipse ends at y = 10 and the body begins at 11; the two short lines below
        // bridge that unit.
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        p.drawLine(QPointF(8, 10), QPointF(8, 11));
        p.drawLine(QPointF(16, 10), QPointF(16, 11));
        p.drawLine(QPointF(12, 15), QPointF(12, 17));
        break;
    case Glyph::Eye:
    case Glyph::EyeOff: {
        QPainterPath eye;
        eye.moveTo(3, 12);
        // The curve passes halfway between its end points and the control point, so the upper lid
        // peaks at y = 7.5, not at 3. The lower lid mirrors it and reaches 16.5.
        eye.quadTo(12, 3, 21, 12);
        eye.quadTo(12, 21, 3, 12);
        p.drawPath(eye);
        p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
        if (kind == Glyph::EyeOff)
            p.drawLine(QPointF(5, 19), QPointF(19, 5));
        break;
    }
    case Glyph::Tick:
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
        break;
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even corners lie 9 units from the centre and odd ones 4, with 36° between
            // neighbours. Subtracting 90° puts the first corner straight up, at (12, 3.5), because
            // y grows downwards. The next one comes to about (14.4, 9.3).
            const qreal radius = i % 2 ? 4 : 9;
            const qreal angle = (i * 36 - 90) * 3.14159265 / 180;
            star << QPointF(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        }
        p.drawPolygon(star);
        break;
    }
    case Glyph::Box:
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(20, 7), QPointF(20, 17), QPointF(12, 21), QPointF(4, 17),
                                 QPointF(4, 7)}));
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(12, 11), QPointF(20, 7)}));
        p.drawLine(QPointF(12, 11), QPointF(12, 21));
        break;
    case Glyph::Search:
        p.drawEllipse(QRectF(4, 4, 12, 12));
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case Glyph::Question:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        // From 160° clockwise over 250° the arc ends at -90°, the bottom of its circle, which is
        // (12, 13). The stem starts at that point.
        p.drawArc(QRectF(9, 7, 6, 6), 160 * 16, -250 * 16);
        p.drawLine(QPointF(12, 13), QPointF(12, 14.5));
        p.drawPoint(QPointF(12, 17.5));
        break;
    case Glyph::Document:
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(15, 3), QPointF(19, 7), QPointF(19, 21), QPointF(5, 21)}));
        p.drawLine(QPointF(8, 11), QPointF(16, 11));
        p.drawLine(QPointF(8, 15), QPointF(16, 15));
        break;
    case Glyph::First:
        p.drawLine(QPointF(7, 6), QPointF(7, 18));
        p.drawPolyline(QPolygonF({QPointF(16, 6), QPointF(10, 12), QPointF(16, 18)}));
        break;
    case Glyph::Previous:
        p.drawPolyline(QPolygonF({QPointF(15, 6), QPointF(9, 12), QPointF(15, 18)}));
        break;
    case Glyph::Next:
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(15, 12), QPointF(9, 18)}));
        break;
    case Glyph::Last:
        p.drawLine(QPointF(17, 6), QPointF(17, 18));
        p.drawPolyline(QPolygonF({QPointF(8, 6), QPointF(14, 12), QPointF(8, 18)}));
        break;
    case Glyph::Chevron:
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
        break;
    case Glyph::Rectangle:
        p.drawRoundedRect(QRectF(3.5, 6, 17, 12), 1.5, 1.5);
        break;
    case Glyph::Ellipse:
        p.drawEllipse(QRectF(3, 5.5, 18, 13));
        break;
    case Glyph::ArrowTool:
        p.drawLine(QPointF(5, 19), QPointF(18.5, 5.5));
        p.drawPolyline(QPolygonF({QPointF(10.5, 5.5), QPointF(18.5, 5.5), QPointF(18.5, 13.5)}));
        break;
    case Glyph::Brush: {
        // A brush on its handle, tip down to the left, with the stroke it left.
        p.drawLine(QPointF(20.5, 3.5), QPointF(13, 11));
        QPainterPath tip;
        tip.moveTo(12, 9.5);
        tip.lineTo(14.5, 12);
        tip.cubicTo(14, 15.5, 11, 17, 7.5, 16.5);
        // The outline returns to its starting point (12, 9.5), which closes the tip around the end
        // of the handle.
        tip.cubicTo(9.5, 15, 9, 11.5, 12, 9.5);
        p.drawPath(tip);
        QPainterPath stroke;
        stroke.moveTo(3.5, 20.5);
        stroke.cubicTo(6, 19, 9, 21.5, 12, 20);
        p.drawPath(stroke);
        break;
    }
    case Glyph::Mosaic: {
        // A chequer of tiles: a frame round it read as a filled square.
        const QColor ink = p.pen().color();
        for (int row = 0; row < 4; ++row) {
            // Starting at row % 2 shifts every other row by one tile: row 0 fills columns 0 and 2,
            // row 1 fills columns 1 and 3. The eight tiles of 4 units span the grid from 4 to 20.
            for (int column = row % 2; column < 4; column += 2)
                p.fillRect(QRectF(4 + column * 4, 4 + row * 4, 4, 4), ink);
        }
        break;
    }
    case Glyph::Text:
        p.drawLine(QPointF(5, 5), QPointF(19, 5));
        p.drawLine(QPointF(5, 5), QPointF(5, 7.5));
        p.drawLine(QPointF(19, 5), QPointF(19, 7.5));
        p.drawLine(QPointF(12, 5), QPointF(12, 19.5));
        p.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
        break;
    case Glyph::Undo: {
        QPainterPath back;
        back.moveTo(5, 10);
        back.lineTo(14.5, 10);
        back.cubicTo(17.5, 10, 20, 12.5, 20, 15);
        back.cubicTo(20, 17.5, 17.5, 20, 14.5, 20);
        back.lineTo(9, 20);
        p.drawPath(back);
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(5, 10), QPointF(9, 14)}));
        break;
    }
    case Glyph::Download:
        p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5)}));
        p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
        break;
    case Glyph::OpenOut:
        p.drawPolyline(QPolygonF({QPointF(10, 5), QPointF(4, 5), QPointF(4, 20), QPointF(19, 20), QPointF(19, 14)}));
        p.drawLine(QPointF(11, 13), QPointF(20, 4));
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(20, 4), QPointF(20, 10)}));
        break;
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        // The glass is centred on (10, 10), and so are the bars inside it. Both glyphs share the
        // drawing, and zooming in adds the upright bar that makes a plus.
        p.drawEllipse(QRectF(3.5, 3.5, 13, 13));
        p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        if (kind == Glyph::ZoomIn)
            p.drawLine(QPointF(10, 7), QPointF(10, 13));
        break;
    case Glyph::ActualSize:
        // "1:1" inside a frame.
        p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(7.5, 8.5), QPointF(7.5, 15.5)}));
        p.drawPolyline(QPolygonF({QPointF(15, 9.5), QPointF(16.5, 8.5), QPointF(16.5, 15.5)}));
        p.drawPoint(QPointF(12, 10));
        p.drawPoint(QPointF(12, 14));
        break;
    case Glyph::Rotate:
        // Clockwise: an open circle with its head at the top right.
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(15, 3), QPointF(16.5, 6.5), QPointF(13, 8)}));
        break;
    case Glyph::Expand:
    case Glyph::Shrink: {
        // Four corners pointing out (full screen) or in (back to a window).
        const bool out = kind == Glyph::Expand;
        // a is the coordinate of the corner and b that of its arm ends. With 4 and 9 the first
        // corner is (4, 4) and its arms reach inwards; swapped, the corner is (9, 9) and the arms
        // reach outwards. Subtracting from 24 mirrors the shape into the other three corners.
        const qreal a = out ? 4 : 9;
        const qreal b = out ? 9 : 4;
        p.drawPolyline(QPolygonF({QPointF(a, b), QPointF(a, a), QPointF(b, a)}));
        p.drawPolyline(QPolygonF({QPointF(24 - b, a), QPointF(24 - a, a), QPointF(24 - a, b)}));
        p.drawPolyline(QPolygonF({QPointF(a, 24 - b), QPointF(a, 24 - a), QPointF(b, 24 - a)}));
        p.drawPolyline(QPolygonF({QPointF(24 - b, 24 - a), QPointF(24 - a, 24 - a), QPointF(24 - a, 24 - b)}));
        break;
    }
    }
}

// A glyph in the colour's strokes, centred in the picture.
Painter glyph(Glyph kind, const QColor &color)
{
    // Draws from the painter's current origin and takes just the size from the rectangle. A caller
    // that wants the glyph elsewhere must translate first and pass a rectangle at (0, 0). The
    // translation and the scale stay in force afterwards, so a caller that goes on drawing has to
    // save and restore the painter.
    return [kind, color](QPainter &p, const QRect &r) {
        const qreal side = qMin(r.width(), r.height());
        p.translate((r.width() - side) / 2.0, (r.height() - side) / 2.0);
        p.scale(side / 24.0, side / 24.0);
        // The width is in grid units and shrinks with the picture: 1.6 units are 1.6 pixels at a
        // size of 24, but would be about 1.1 at 16. The wider pen gives small glyphs about 1.3
        // pixels and keeps them readable.
        p.setPen(QPen(color, side >= 20 ? 1.6 : 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        strokeGlyph(p, kind);
    };
}

// A coloured rounded square (or disc) with the glyph in white: the avatars of
// notice sessions and the marks of list rows.
Painter badge(Glyph kind, const QColor &fill, bool round = false)
{
    return [kind, fill, round](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        if (round)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, r.width() * 0.2, r.height() * 0.2);
        // A fifth of the width on each side: a picture of 40 pixels leaves 24 for the glyph, one
        // of 16 leaves 10.
        const int inset = r.width() / 5;
        const QRect inner = r.adjusted(inset, inset, -inset, -inset);
        p.save();
        p.translate(inner.topLeft());
        // The origin already stands at the inner corner, so the rectangle starts at (0, 0);
        // passing inner itself would suggest an offset that glyph() ignores.
        glyph(kind, Qt::white)(p, QRect(QPoint(0, 0), inner.size()));
        p.restore();
    };
}

// A default logo: the glyph in the ink colour on a soft rounded square, for a
// company or group that has no picture of its own.
Painter defaultLogo(Glyph kind, const QColor &soft, const QColor &ink)
{
    return [kind, soft, ink](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(soft);
        p.drawRoundedRect(QRectF(r), r.width() * 0.12, r.height() * 0.12);
        // A sixth on each side, rounded down: a logo of 40 pixels has a glyph of 28 and one of 100
        // has a glyph of 68. The corners scale as well, so both sizes look alike.
        const int inset = r.width() / 6;
        p.save();
        p.translate(inset, inset);
        glyph(kind, ink)(p, r.adjusted(0, 0, -2 * inset, -2 * inset).translated(-r.topLeft()));
        p.restore();
    };
}

// A role tag: a coloured pill with a white glyph at its left.
Painter pill(Glyph kind, const QColor &fill)
{
    return [kind, fill](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2.0, r.height() / 2.0);
        // In a pill of 40 × 18 the glyph is 14 pixels square and starts at (7, 2), just inside the
        // rounded end. Nothing is drawn after it, so the painter needs no restoring.
        const int side = r.height() - 4;
        p.translate(r.height() / 2.0 - 2, 2);
        glyph(kind, Qt::white)(p, QRect(0, 0, side, side));
    };
}

// A badge with words: the glyph and the words in the ink colour on white,
// in a thin frame of the same colour.
Painter wordBadge(Glyph kind, const QColor &ink, const QString &words)
{
    return [kind, ink, words](QPainter &p, const QRect &r) {
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        // At 70 × 18 the glyph is 12 pixels square at (4, 3), the words are 11 pixels high, and
        // they are centred in the space from x = 18 to 3 pixels before the right edge.
        const int side = r.height() - 6;
        p.save();
        p.translate(4, 3);
        glyph(kind, ink)(p, QRect(0, 0, side, side));
        // Without this the words would be drawn in the glyph's scaled grid, at the wrong size and
        // place.
        p.restore();
        // Where this font is missing, Qt picks a substitute, so the words can look a little
        // different from one build machine to another.
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(r.height() - 7);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(r.adjusted(side + 6, 0, -3, 0), Qt::AlignCenter, words);
    };
}

// One frame of the three-dot loading row, dot `step` lit.
Painter loadingDots(int step)
{
    return [step](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        const qreal dot = r.height() / 6.0;
        for (int i = 0; i < 3; ++i) {
            p.setBrush(i == step ? kBlue : kLightBlue);
            // The centres divide the width into quarters: in a picture of 44 × 36 they are at 11,
            // 22 and 33, on the middle line at 18. An unlit dot stays in the light colour, so the
            // row keeps its shape from frame to frame.
            p.drawEllipse(QPointF(r.width() * (i + 1) / 4.0, r.height() / 2.0), dot, dot);
        }
    };
}

// The pointer of a pop-up pointing up: a white triangle with a grey edge.
void upTriangle(QPainter &p, const QRect &r)
{
    p.setPen(QPen(kGrey, 1));
    p.setBrush(Qt::white);
    // The half-pixel offsets keep the thin edge inside the picture: at 16 × 8 the corners are
    // (0.5, 7.5), (8, 0.5) and (15.5, 7.5). The bottom edge is outlined too.
    p.drawPolygon(QPolygonF({QPointF(0.5, r.height() - 0.5), QPointF(r.width() / 2.0, 0.5),
                             QPointF(r.width() - 0.5, r.height() - 0.5)}));
}

// The client's pictures of buttons, badges and list marks.
bool addClientGlyphs(Bundle &bundle, const QString &res)
{
    // Pictures are listed in tables where a pattern repeats and singly where it does not. The
    // names are resource paths, so a changed spelling in a table moves the picture to another
    // path.
    bool ok = true;
    // The chat input's tool buttons, grey and blue while hovered.
    const struct
    {
        const char *name;
        Glyph kind;
    } sendTools[] = {{"face", Glyph::Smile}, {"cap", Glyph::Scissors},     {"pic", Glyph::Picture},
                     {"file", Glyph::Folder}, {"phone", Glyph::Phone},     {"quickReply", Glyph::Reply},
                     {"applystick", Glyph::Pin}, {"msgRecord", Glyph::Clock}};
    for (const auto &tool : sendTools) {
        // The table holds the stem and the code adds the state's ending, so both states come from
        // the same glyph and differ in colour alone.
        const QString stem = res + QStringLiteral("msgpage/chatSendMenu/") + QLatin1String(tool.name);
        ok &= bundle.add(stem + QStringLiteral("_nor.png"), draw(24, 24, glyph(tool.kind, kDarkGrey)));
        ok &= bundle.add(stem + QStringLiteral("_hover.png"), draw(24, 24, glyph(tool.kind, kBlue)));
    }
    ok &= bundle.add(res + QStringLiteral("msgpage/chatSendMenu/screenshotset_nor.png"), draw(6, 24, chevronDown(kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("msgpage/chatSendMenu/screenshotset_hover.png"), draw(6, 24, chevronDown(kBlue)));

    // The chat header's buttons, named after their text.
    const struct
    {
        const char *name;
        Glyph kind;
    } titleTools[] = {{"主题", Glyph::Pencil}, {"置顶", Glyph::Pin},      {"取消置顶", Glyph::Pin},
                      {"代购", Glyph::Cart},   {"报价", Glyph::Coin},     {"转单", Glyph::Swap},
                      {"群聊", Glyph::People}, {"企业", Glyph::Building}, {"成员", Glyph::Person},
                      {"投诉", Glyph::Flag},   {"挂断", Glyph::HangUp}};
    for (const auto &tool : titleTools) {
        // These names are not ASCII and must be read as UTF-8; the Latin-1 conversion used for
        // other tables would garble the paths.
        const QString stem = res + QStringLiteral("msgpage/chatTitleMenu/") + QString::fromUtf8(tool.name);
        ok &= bundle.add(stem + QStringLiteral("-默认.png"), draw(24, 24, glyph(tool.kind, kDarkGrey)));
        ok &= bundle.add(stem + QStringLiteral("-选中.png"), draw(24, 24, glyph(tool.kind, kBlue)));
    }

    // Notice sessions' avatars and the pinned rows' pictures.
    const struct
    {
        const char *path;
        int size;
        Glyph kind;
        QColor fill;
    } badges[] = {
        {"msgpage/systemmsg.png", 40, Glyph::Bell, kBlue},
        {"msgpage/dealMsg.png", 40, Glyph::Cart, kOrange},
        {"msgpage/unionmsg.png", 40, Glyph::People, kGreen},
        {"msgpage/zibmsg.png", 40, Glyph::Star, QColor(0x8e, 0x6c, 0xef)},
        {"msgpage/dakmsg.png", 40, Glyph::Coin, kRed},
        {"msgpage/head.png", 40, Glyph::Building, kBlue},
        {"msgpage/serviceHead.png", 40, Glyph::Phone, kLightBlue.darker(115)},
        {"msgpage/alliance.png", 16, Glyph::People, kGreen},
        {"msgpage/group.png", 16, Glyph::People, kBlue},
        {"msgpage/synergy.png", 16, Glyph::Swap, kOrange},
        {"msgpage/quibel_mark.png", 16, Glyph::Tick, kOrange},
        {"msgpage/vipkreen.png", 16, Glyph::Star, kOrange},
        // Trade cards draw their icon 34 pixels square.
        {"msgpage/msgIcon/商品.png", 34, Glyph::Box, kOrange},
        {"msgpage/msgIcon/报价单.png", 34, Glyph::Coin, kGreen},
        {"msgpage/msgIcon/订单.png", 34, Glyph::Document, kBlue},
        {"msgpage/msgIcon/询价单.png", 34, Glyph::Search, kLightBlue.darker(115)},
        {"msgpage/loadedfalied.png", 110, Glyph::Question, kGrey},
        {"msgpage/back_tev.png", 80, Glyph::People, kLightBlue},
        {"carmodel_smalldefaultavaterBK.png", 40, Glyph::Box, kGrey},
        {"mine/vipexplain.png", 16, Glyph::Question, kOrange},
        {"mainmenu/icon_me_on.png", 30, Glyph::Person, kBlue},
    };
    for (const auto &picture : badges)
        ok &= bundle.add(res + QString::fromUtf8(picture.path),
                         draw(picture.size, picture.size, badge(picture.kind, picture.fill, picture.size <= 16)));
    ok &= bundle.add(res + QStringLiteral("msgpage/purchasingagent.png"), draw(40, 18, pill(Glyph::Cart, kBlue)));
    ok &= bundle.add(res + QStringLiteral("friendpage/maintainer.png"), draw(40, 18, pill(Glyph::Person, kGreen)));
    // The certified tag fills its label (a border image): at the label's size.
    // The company page shows this picture as its verified mark, with no text
    // of its own: the picture carries the words the other windows write.
    ok &= bundle.add(res + QStringLiteral("friendpage/certificed.png"),
                     draw(70, 18, wordBadge(Glyph::Tick, QColor(0x20, 0x87, 0xd3), QStringLiteral("实名认证"))));
    ok &= bundle.add(res + QStringLiteral("friendpage/selection_1.png"), draw(40, 18, pill(Glyph::Star, kOrange)));
    ok &= bundle.add(res + QStringLiteral("friendpage/selection_2.png"), draw(40, 18, pill(Glyph::Star, kRed)));

    // Plain glyph buttons: normal, then hovered or set.
    const struct
    {
        // A null second name marks a button that has one state and therefore one picture; the loop
        // below tests for it before converting the name.
        const char *normal;
        const char *active;
        int size;
        Glyph kind;
    } buttons[] = {
        {"msgpage/servicePhone.png", nullptr, 20, Glyph::Phone},
        {"msgpage/printer_nor.png", "msgpage/printer_hover.png", 30, Glyph::Printer},
        {"msgpage/sync_nor.png", "msgpage/sync_hover.png", 20, Glyph::Sync},
        {"Historyrecord/calendar.png", "Historyrecord/calendar2.png", 16, Glyph::Calendar},
        {"Historyrecord/search_nor.png", "Historyrecord/search_hover.png", 16, Glyph::Search},
        {"friendpage/editLabel.png", nullptr, 16, Glyph::Pencil},
        {"friendpage/edit_tag.png", "friendpage/edit_tag_hover.png", 16, Glyph::Pencil},
        {"login/lock_normal.png", nullptr, 16, Glyph::Lock},
        {"login/password-off.png", nullptr, 16, Glyph::EyeOff},
        {"mine/icon_phone.png", nullptr, 16, Glyph::Phone},
    };
    for (const auto &button : buttons) {
        ok &= bundle.add(res + QLatin1String(button.normal), draw(button.size, button.size, glyph(button.kind, kDarkGrey)));
        if (button.active)
            ok &= bundle.add(res + QLatin1String(button.active), draw(button.size, button.size, glyph(button.kind, kBlue)));
    }
    ok &= bundle.add(res + QStringLiteral("Historyrecord/search_press.png"), draw(16, 16, glyph(Glyph::Search, kBlue.darker(120))));
    // Shown while the password is readable.
    ok &= bundle.add(res + QStringLiteral("login/password-on.png"), draw(16, 16, glyph(Glyph::Eye, kBlue)));
    // The menu column is dark: its fallback icon is light, white when hovered.
    ok &= bundle.add(res + QStringLiteral("mainmenu/goods.png"), draw(30, 30, glyph(Glyph::Box, kGrey)));
    ok &= bundle.add(res + QStringLiteral("mainmenu/goods_on.png"), draw(30, 30, glyph(Glyph::Box, Qt::white)));

    // The room dialog's pager: 1 first, 2 previous, 3 next, 4 last; 0 disabled,
    // 1 normal, 2 hovered, 3 pressed.
    const Glyph pager[] = {Glyph::First, Glyph::Previous, Glyph::Next, Glyph::Last};
    const QColor pagerLooks[] = {kGrey, kDarkGrey, kBlue, kBlue.darker(120)};
    for (int i = 0; i < 4; ++i) {
        for (int look = 0; look < 4; ++look)
            ok &= bundle.add(res + QStringLiteral("Historyrecord/%1-%2.png").arg(i + 1).arg(look),
                             draw(30, 30, glyph(pager[i], pagerLooks[look])));
    }

    // The category rows' buttons: add, expand and delete.
    const struct
    {
        const char *stem;
        Painter normal;
        Painter hover;
    } categories[] = {{"add", glyph(Glyph::Plus, kDarkGrey), glyph(Glyph::Plus, kBlue)},
                      {"expand", glyph(Glyph::Chevron, kDarkGrey), glyph(Glyph::Chevron, kBlue)},
                      {"del", cross(kDarkGrey, QColor()), cross(kRed, QColor())}};
    for (const auto &category : categories) {
        const QString stem = res + QStringLiteral("login/") + QLatin1String(category.stem);
        ok &= bundle.add(stem + QStringLiteral("-normal.png"), draw(16, 16, category.normal));
        ok &= bundle.add(stem + QStringLiteral("-hover.png"), draw(16, 16, category.hover));
        // The pressed state is drawn with the hover painter, so the two files look the same; both
        // exist because each state has its own path.
        ok &= bundle.add(stem + QStringLiteral("-press.png"), draw(16, 16, category.hover));
    }
    ok &= bundle.add(res + QStringLiteral("friendpage/del_tag.png"), draw(16, 16, cross(kDarkGrey, QColor())));
    ok &= bundle.add(res + QStringLiteral("friendpage/del_tag_hover.png"), draw(16, 16, cross(kRed, QColor())));
    ok &= bundle.add(res + QStringLiteral("friendpage/add_tag.png"), draw(16, 16, plusMinus(true, kBlue)));
    ok &= bundle.add(res + QStringLiteral("friendpage/operator/add1.png"), draw(20, 20, plusMinus(true, kBlue)));
    ok &= bundle.add(res + QStringLiteral("friendpage/operator/add2.png"), draw(20, 20, plusMinus(true, kLightBlue)));
    ok &= bundle.add(res + QStringLiteral("msgpage/msgtransfer/close.png"), draw(16, 16, cross(Qt::white, kGrey)));
    ok &= bundle.add(res + QStringLiteral("msgpage/msgtransfer/sel_checked.png"), draw(16, 16, mark(true, true)));
    ok &= bundle.add(res + QStringLiteral("msgpage/msgtransfer/sel_normal.png"), draw(16, 16, mark(true, false)));
    // The selection bar's forward, collect and save buttons.
    const struct {
        const char *stem;
        Glyph kind;
    } barButtons[] = {{"transfer", Glyph::OpenOut}, {"collect", Glyph::Star}, {"save", Glyph::Download}};
    for (const auto &button : barButtons) {
        const QString stem = res + QStringLiteral("msgpage/msgtransfer/") + QLatin1String(button.stem);
        ok &= bundle.add(stem + QStringLiteral("_normal.png"), draw(20, 20, glyph(button.kind, kDarkGrey)));
        ok &= bundle.add(stem + QStringLiteral("_hover.png"), draw(20, 20, glyph(button.kind, kBlue)));
    }
    ok &= bundle.add(res + QStringLiteral("mine/radio_checked.png"), draw(16, 16, mark(true, true)));
    ok &= bundle.add(res + QStringLiteral("mine/radio_unchecked.png"), draw(16, 16, mark(true, false)));
    ok &= bundle.add(res + QStringLiteral("login/small_check.png"), draw(16, 16, mark(false, true)));
    ok &= bundle.add(res + QStringLiteral("mine/triangle_top.png"), draw(16, 8, upTriangle));
    for (int i = 0; i < 3; ++i)
        ok &= bundle.add(res + QStringLiteral("msgpage/%1.png").arg(i + 1), draw(44, 36, loadingDots(i)));

    // The same twelve steps as the chat themes' animation, drawn at 32 pixels: the dots have a
    // radius of 3.2 there. The frames share one size, as GifWriter requires.
    QList<QImage> frames;
    for (int i = 0; i < 12; ++i)
        frames << draw(32, 32, spinner(i, kBlue, kLightBlue));
    GifWriter gif({qRgb(255, 255, 255), kBlue.rgb(), kLightBlue.rgb(), kGrey.rgb()});
    ok &= bundle.addData(res + QStringLiteral("friendpage/loader.gif"), gif.write(frames, 8));
    return ok;
}

// The client's own pictures, compiled into the client library.
bool addClientPictures(Bundle &bundle)
{
    // Collects the results of the whole client set, starting with the glyph pictures. Both
    // functions fill the same bundle, so its collection can be written just once and after both.
    bool ok = true;
    const QString res = QStringLiteral("Resources/");
    ok &= addClientGlyphs(bundle, res);
    const struct
    {
        const char *name;
        // The letter is the kind that windowGlyph() tests; 'r' matches neither of its named kinds
        // and gives the restore sign.
        char kind;
    } glyphs[] = {{"min", 'n'}, {"max", 'x'}, {"restore", 'r'}};
    const struct
    {
        const char *suffix;
        // The backgrounds are translucent, so the surface behind the button shows through:
        // hovering lightens it with white at 60 of 255, about 24%, and pressing darkens it with
        // black at 40, about 16%.
        QColor background;
    } states[] = {{"nor", QColor()}, {"hover", QColor(255, 255, 255, 60)}, {"press", QColor(0, 0, 0, 40)}};
    for (const auto &state : states) {
        for (const auto &glyph : glyphs)
            ok &= bundle.add(res + QStringLiteral("mine/%1_%2.png").arg(QLatin1String(glyph.name), QLatin1String(state.suffix)),
                             draw(36, 36, windowGlyph(glyph.kind, Qt::white, state.background)));
        ok &= bundle.add(res + QStringLiteral("mine/close_%1.png").arg(QLatin1String(state.suffix)),
                         draw(36, 36, cross(Qt::white, state.suffix[0] == 'n' ? QColor() : kRed)));
    }
    ok &= bundle.add(res + QStringLiteral("mine/close_nor_org.png"), draw(36, 36, cross(kDarkGrey, QColor())));

    ok &= bundle.add(res + QStringLiteral("friendpage/tag_empty.png"), draw(80, 80, roundedBox(kGrey, Qt::white)));
    ok &= bundle.add(res + QStringLiteral("friendpage/tagmember_empty.png"), draw(80, 80, avatar));
    ok &= bundle.add(res + QStringLiteral("friendpage/org_tag_empth.png"), draw(70, 70, roundedBox(kLightBlue, Qt::white)));
    ok &= bundle.add(res + QStringLiteral("friendpage/del_nor.png"), draw(20, 20, cross(kDarkGrey, QColor())));
    ok &= bundle.add(res + QStringLiteral("friendpage/del_hover.png"), draw(20, 20, cross(kRed, QColor())));
    ok &= bundle.add(res + QStringLiteral("friendpage/bossunits.png"), draw(32, 16, roundedBox(kOrange, Qt::white)));
    // The contacts menu's entries, each with the sign of what it lists, and
    // the member rows' chat button.
    const struct
    {
        const char *name;
        Glyph kind;
        QColor fill;
    } menuPictures[] = {{"group_newfriend.png", Glyph::Plus, kOrange},
                        {"group_tagmanager.png", Glyph::Flag, kBlue},
                        {"group_manageralliance.png", Glyph::People, kGreen},
                        {"group_joinalliance.png", Glyph::People, kLightBlue},
                        {"collect.png", Glyph::Star, kRed},
                        {"group_gongyingshang.png", Glyph::Box, kGreen},
                        {"group_kehu.png", Glyph::Cart, kBlue},
                        {"group_tonghang.png", Glyph::Building, kOrange},
                        {"group_huoban.png", Glyph::Swap, kLightBlue},
                        {"group_jinrong.png", Glyph::Coin, kRed},
                        {"group_qita.png", Glyph::Person, kGrey},
                        {"newfriends.png", Glyph::Plus, kDarkGrey}};
    for (const auto &picture : menuPictures)
        ok &= bundle.add(res + QStringLiteral("friendpage/") + QLatin1String(picture.name),
                         draw(26, 26, badge(picture.kind, picture.fill)));
    ok &= bundle.add(res + QStringLiteral("friendpage/operator/sendmsg1.png"),
                     draw(20, 20, badge(Glyph::Reply, kBlue, true)));
    ok &= bundle.add(res + QStringLiteral("friendpage/operator/sendmsg2.png"),
                     draw(20, 20, badge(Glyph::Reply, kLightBlue, true)));
    ok &= bundle.add(res + QStringLiteral("msgpage/listnoitem.png"), draw(80, 80, document(kGrey)));
    ok &= bundle.add(res + QStringLiteral("msgpage/dataempty.png"), draw(110, 110, document(kLightBlue)));

    for (const char *name : {"previous", "next"}) {
        // The first letter decides the direction: "next" points right and "previous" left.
        const bool right = name[0] == 'n';
        ok &= bundle.add(res + QStringLiteral("Historyrecord/%1.png").arg(QLatin1String(name)), draw(12, 12, arrow(right, kDarkGrey)));
        ok &= bundle.add(res + QStringLiteral("Historyrecord/%1_disenable.png").arg(QLatin1String(name)),
                         draw(12, 12, arrow(right, kGrey)));
    }

    ok &= bundle.add(res + QStringLiteral("login/opt_nor1.png"), draw(16, 16, mark(false, false)));
    // The picker row's check button.
    for (const char *state : {"opt_nor", "opt_nor_hover", "opt_set", "opt_set_hover"})
        ok &= bundle.add(res + QStringLiteral("login/%1.png").arg(QLatin1String(state)),
                         draw(16, 16, mark(false, QByteArray(state).startsWith("opt_set"))));
    ok &= bundle.add(res + QStringLiteral("mine/table_uncheck.png"), draw(16, 16, mark(true, false)));
    ok &= bundle.add(res + QStringLiteral("mine/table_check.png"), draw(16, 16, mark(true, true)));
    ok &= bundle.add(res + QStringLiteral("mine/bossaccount.png"), draw(32, 16, roundedBox(kOrange, Qt::white)));
    ok &= bundle.add(res + QStringLiteral("mine/freezeaccount.png"), draw(32, 16, roundedBox(kGrey, kBlue)));
    ok &= bundle.add(res + QStringLiteral("mine/additem.png"), draw(16, 16, plusMinus(true, kBlue)));
    ok &= bundle.add(res + QStringLiteral("mine/subitem.png"), draw(16, 16, plusMinus(false, kBlue)));
    ok &= bundle.add(res + QStringLiteral("mainmenu/online_leave.png"), draw(10, 10, disc(kOrange)));

    ok &= bundle.add(res + QStringLiteral("person_smalldefaultavater.png"), draw(40, 40, avatar));
    const QColor softBlue(0xdd, 0xee, 0xff);
    const QColor softGreen(0xdc, 0xf3, 0xe2);
    for (const char *size : {"small", "big"}) {
        // The first letter selects the size: 40 pixels for "small" and 100 for "big". The word
        // itself also goes into the file name.
        const int side = size[0] == 's' ? 40 : 100;
        ok &= bundle.add(res + QStringLiteral("organization_%1defaultavater.png").arg(QLatin1String(size)),
                         draw(side, side, defaultLogo(Glyph::Building, softBlue, kBlue)));
        ok &= bundle.add(res + QStringLiteral("alliance_%1defaultavater.png").arg(QLatin1String(size)),
                         draw(side, side, defaultLogo(Glyph::People, softGreen, kGreen)));
    }
    // The radius is given in pixels per picture, 4 at a size of 30 and 6 at 50, which keeps the
    // corners in roughly the same proportion.
    ok &= bundle.add(res + QStringLiteral("mask30.png"), draw(30, 30, maskShape(4)));
    ok &= bundle.add(res + QStringLiteral("mask50.png"), draw(50, 50, maskShape(6)));

    // Line edits, drop-downs, tiles and the presence button.
    ok &= bundle.add(res + QStringLiteral("msgpage/search.png"), draw(16, 16, magnifier(kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("msgpage/delete.png"), draw(16, 16, cross(Qt::white, kGrey)));
    ok &= bundle.add(res + QStringLiteral("msgpage/delete_on.png"), draw(16, 16, cross(Qt::white, kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("delete.png"), draw(16, 16, cross(Qt::white, kGrey)));
    ok &= bundle.add(res + QStringLiteral("delete_on.png"), draw(16, 16, cross(Qt::white, kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("msgpage/sysbtn1.png"), draw(14, 14, cross(kGrey, QColor())));
    ok &= bundle.add(res + QStringLiteral("msgpage/sysbtn2.png"), draw(14, 14, cross(kDarkGrey, QColor())));
    ok &= bundle.add(res + QStringLiteral("msgpage/sysbtn3.png"), draw(14, 14, cross(kRed, QColor())));
    ok &= bundle.add(res + QStringLiteral("login/phone_normal.png"), draw(24, 24, roundedBox(kGrey, Qt::white)));
    for (const char *state : {"nor", "hover", "press"}) {
        // Hovered and pressed share the blue, so the normal state is the one that stands apart.
        const QColor color = state[0] == 'n' ? kDarkGrey : kBlue;
        ok &= bundle.add(res + QStringLiteral("login/drop-down_%1.png").arg(QLatin1String(state)), draw(24, 24, chevronDown(color)));
    }
    ok &= bundle.add(res + QStringLiteral("login/icon_delete_nor.png"), draw(16, 16, cross(Qt::white, kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("login/icon_delete_press.png"), draw(16, 16, cross(Qt::white, kRed)));
    ok &= bundle.add(res + QStringLiteral("friendpage/select.png"), draw(22, 22, mark(false, true)));
    ok &= bundle.add(res + QStringLiteral("friendpage/excel.png"), draw(40, 40, document(kGreen)));
    ok &= bundle.add(res + QStringLiteral("friendpage/del.png"), draw(20, 20, cross(Qt::white, kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("friendpage/org_tag_del.png"), draw(16, 16, cross(Qt::white, kGrey)));
    ok &= bundle.add(res + QStringLiteral("mainmenu/choose.png"), draw(10, 20, chevronDown(kDarkGrey)));
    ok &= bundle.add(res + QStringLiteral("mainmenu/offline.png"), draw(10, 10, disc(kGrey)));
    ok &= bundle.add(res + QStringLiteral("mainmenu/online_empty.png"), draw(10, 10, disc(kGreen)));

    // Tab faces and the tab bar's scroll arrows.
    ok &= bundle.add(res + QStringLiteral("msgpage/tabbar_first_hover.png"), draw(88, 28, tabFace(Qt::white)));
    ok &= bundle.add(res + QStringLiteral("msgpage/tabbar_first_selected.png"), draw(88, 28, tabFace(kLightBlue)));
    ok &= bundle.add(res + QStringLiteral("msgpage/tabbar_middle_hover.png"), draw(94, 28, tabFace(Qt::white)));
    ok &= bundle.add(res + QStringLiteral("msgpage/tabbar_middle_selected.png"), draw(94, 28, tabFace(kLightBlue)));
    const struct
    {
        const char *name;
        // The direction is stated here because the names do not both tell it: "font" is the one
        // that points left.
        bool right;
    } scrollArrows[] = {{"next", true}, {"font", false}};
    for (const auto &arrowKind : scrollArrows) {
        const struct
        {
            const char *suffix;
            QColor color;
        } looks[] = {{"nor", kDarkGrey}, {"hover", kBlue}, {"disable", kGrey}};
        for (const auto &look : looks)
            ok &= bundle.add(res + QStringLiteral("msgpage/%1_%2.png").arg(QLatin1String(arrowKind.name), QLatin1String(look.suffix)),
                             draw(12, 12, arrow(arrowKind.right, look.color)));
    }
    for (const char *state : {"nor", "hover", "press"})
        ok &= bundle.add(res + QStringLiteral("msgpage/del_%1.png").arg(QLatin1String(state)),
                         draw(8, 8, cross(state[0] == 'n' ? kDarkGrey : kRed, QColor())));

    // List rows (their check marks come with the message-box pictures).
    ok &= bundle.add(res + QStringLiteral("friendpage/operator/del1.png"), draw(20, 20, cross(kDarkGrey, QColor())));
    ok &= bundle.add(res + QStringLiteral("friendpage/operator/del2.png"), draw(20, 20, cross(kRed, QColor())));

    // The sticker picker's pictures, which sticker messages show too: one per
    // sticker code, named after the code without its brackets.
    const struct
    {
        const char *name;
        // The inner braces fill a StickerLook in the order fill, eyes, mouth, extras. Extras are
        // joined with |, and most faces share kSunny; a colour of its own sets the others apart.
        StickerLook look;
    } stickers[] = {
        {"尴尬", {kSunny, Eyes::Dots, Mouth::Wavy, Sweat | Blush}},
        {"好耶", {QColor(0xff, 0xb9, 0x30), Eyes::Happy, Mouth::Grin, Sparkle}},
        {"难受想哭", {QColor(0xff, 0xdd, 0x77), Eyes::Worried, Mouth::Frown, Tears}},
        {"让我想想", {kSunny, Eyes::Up, Mouth::Aside, Question}},
        {"我来啦", {kSunny, Eyes::Dots, Mouth::Grin, Wave}},
        {"谢谢老板", {kSunny, Eyes::Happy, Mouth::Smile, Hands | Blush}},
        {"这么贵啊", {kSunny, Eyes::Worried, Mouth::Open, Coin}},
        {"真棒", {kSunny, Eyes::Happy, Mouth::Smile, Thumb}},
        {"真火大", {QColor(0xff, 0x70, 0x50), Eyes::Angry, Mouth::Frown, Vein}},
        {"震惊", {QColor(0xff, 0xe8, 0xa0), Eyes::Wide, Mouth::Open, Exclaim}},
        {"正在忙", {kSunny, Eyes::Lines, Mouth::Flat, Sweat | Clock}},
    };
    for (const auto &face : stickers)
        ok &= bundle.add(res + QStringLiteral("msgpage/expression/%1.png").arg(QString::fromUtf8(face.name)),
                         draw(96, 96, sticker(face.look)));

    // Comes last, since it lists what has been added up to this point. It is written even after a
    // failure, and the false result then makes the program report an error.
    ok &= bundle.writeCollection(QStringLiteral("kx_widgets_images.qrc"));
    return ok;
}


// The picture viewer's buttons and loading disc and the capture tool bar's
// icons, for KX_IMAGING_PICTURES.
bool addImagingPictures(Bundle &bundle)
{
    // Works like the client set but fills its own collection. The names begin with the folders of
    // the two parts, so both can share one collection without clashing.
    bool ok = true;
    const QString view = QStringLiteral("ImageView/Resources/");
    const struct
    {
        const char *stem;
        Painter normal;
        Painter hover;
    } buttons[] = {
        {"close", cross(Qt::white, kDarkGrey), cross(Qt::white, kRed)},
        {"left", arrow(false, Qt::white), arrow(false, kBlue)},
        {"right", arrow(true, Qt::white), arrow(true, kBlue)},
        {"save", glyph(Glyph::Download, Qt::white), glyph(Glyph::Download, kBlue)},
        {"openwith", glyph(Glyph::OpenOut, Qt::white), glyph(Glyph::OpenOut, kBlue)},
        {"zoomout", glyph(Glyph::ZoomOut, Qt::white), glyph(Glyph::ZoomOut, kBlue)},
        {"zoomin", glyph(Glyph::ZoomIn, Qt::white), glyph(Glyph::ZoomIn, kBlue)},
        {"100", glyph(Glyph::ActualSize, Qt::white), glyph(Glyph::ActualSize, kBlue)},
        {"rotate", glyph(Glyph::Rotate, Qt::white), glyph(Glyph::Rotate, kBlue)},
        {"fullscreen_in", glyph(Glyph::Expand, Qt::white), glyph(Glyph::Expand, kBlue)},
        {"fullscreen_out", glyph(Glyph::Shrink, Qt::white), glyph(Glyph::Shrink, kBlue)},
    };
    for (const auto &button : buttons) {
        const QString stem = view + QLatin1String(button.stem);
        // Marks the two side arrows by their names. 'l' occurs once as a first letter, but 'r'
        // begins both "right" and "rotate", so the second letter has to be checked too.
        const bool side = button.stem[0] == 'l' || (button.stem[0] == 'r' && button.stem[1] == 'i');
        const int size = button.stem[0] == 'c' ? 40 : side ? 54 : 24;
        // The normal picture has three endings: left_normal.png for the sides,
        // close_normal_picfile.png for the close button and save.png for the rest. Sizes follow
        // the same split, with 54 for the sides, 40 for close and 24 otherwise. The hover and
        // click endings are the same throughout.
        ok &= bundle.add(stem + (side ? QStringLiteral("_normal.png") : button.stem[0] == 'c' ? QStringLiteral("_normal_picfile.png") : QStringLiteral(".png")),
                         draw(size, size, button.normal));
        ok &= bundle.add(stem + QStringLiteral("_hover.png"), draw(size, size, button.hover));
        ok &= bundle.add(stem + QStringLiteral("_click.png"), draw(size, size, button.hover));
    }
    // Has the size of the animation frames below, so the two line up when laid over each other.
    // The alpha of 160, about 63%, lets the picture behind show through.
    ok &= bundle.add(view + QStringLiteral("bg_circle.png"), draw(70, 70, disc(QColor(1, 12, 24, 160))));
    QList<QImage> frames;
    for (int i = 0; i < 12; ++i)
        frames << draw(70, 70, spinner(i, kBlue, kLightBlue));
    // Entry 0 is the transparent one, so the black here is not a colour of the spinner, as with
    // the white in the other palettes.
    GifWriter gif({qRgb(0, 0, 0), kBlue.rgb(), kLightBlue.rgb(), kGrey.rgb()});
    ok &= bundle.addData(view + QStringLiteral("loading.gif"), gif.write(frames, 8));

    const QString shot = QStringLiteral("Screenshot/Resources/screenshot/");
    const struct
    {
        const char *name;
        Painter paint;
    } icons[] = {
        {"Rectangle.png", glyph(Glyph::Rectangle, kDarkGrey)}, {"Circle.png", glyph(Glyph::Ellipse, kDarkGrey)},
        {"Arrow.png", glyph(Glyph::ArrowTool, kDarkGrey)}, {"Brush.png", glyph(Glyph::Brush, kDarkGrey)},
        {"Mosaic.png", glyph(Glyph::Mosaic, kDarkGrey)}, {"Text.png", glyph(Glyph::Text, kDarkGrey)},
        {"Undo.png", glyph(Glyph::Undo, kDarkGrey)}, {"Save.png", glyph(Glyph::Download, kBlue)},
        {"Exit.png", cross(kRed, QColor())}, {"Finish.png", glyph(Glyph::Tick, kGreen)},
        {"line_weight_2.png", disc(kDarkGrey)}, {"line_weight_3.png", disc(kDarkGrey)},
        {"line_weight_5.png", disc(kDarkGrey)}, {"arrow_down_normal.gft.png", chevronDown(kDarkGrey)},
        {"arrow_up_normal.gft.png", chevronDown(kBlue)},
    };
    for (const auto &icon : icons) {
        const QString name = QLatin1String(icon.name);
        // The prefix has 12 characters, so mid(12, 1) is the digit after it. The size is twice the
        // digit plus 4: 8 for 2, 10 for 3 and 14 for 5, and the disc is 2 pixels smaller than
        // that. A width with two digits would be read by its first digit alone.
        const int size = name.startsWith(QLatin1String("line_weight_")) ? 2 * name.mid(12, 1).toInt() + 4 : 18;
        ok &= bundle.add(shot + name, draw(size, size, icon.paint));
    }
    ok &= bundle.writeCollection(QStringLiteral("kx_imaging_images.qrc"));
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    // The exit codes are 2 for a wrong call, 1 when a file could not be written and 0 for success,
    // so a build step can stop on a failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kx_ui_images <output folder>\n");
        return 2;
    }
    // Words are drawn with the fonts of the machine, which a GUI application
    // finds; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is constructed, so the variable has to be set
    // before it. The object must also exist before any picture with words is drawn, because fonts
    // need it.
    QGuiApplication application(argc, argv);
    // Command-line arguments come in the system's encoding; converting them accordingly keeps
    // folder names with other letters intact.
    Bundle bundle(QString::fromLocal8Bit(argv[1]));
#ifdef KX_CLIENT_PICTURES
    // A constant instead of code under #ifdef: the branch below is compiled in every build, so an
    // error in one picture set shows up whichever set is being built, and the functions count as
    // used.
    constexpr bool kClientPictures = true;
#else
    constexpr bool kClientPictures = false;
#endif
    // One run draws one set. The client set is tested first and returns, so it wins if both macros
    // are defined; with neither, the library's own set below is drawn.
    if (kClientPictures)
        return addClientPictures(bundle) ? 0 : 1;
#ifdef KX_IMAGING_PICTURES
    constexpr bool kImagingPictures = true;
#else
    constexpr bool kImagingPictures = false;
#endif
    if (kImagingPictures)
        return addImagingPictures(bundle) ? 0 : 1;
    bool ok = true;

    // The two themes use separate folders, which lets files such as inquiry.png exist in both.
    const QString trv = QStringLiteral("trv/Resources/trv/");
    ok &= addChatTheme(bundle, trv,
                       {QStringLiteral("inquiry.png"), QStringLiteral("inqurychoosecar.png"), QStringLiteral("quote.png"),
                        QStringLiteral("motequote.png"), QStringLiteral("order.png"), QStringLiteral("motorder.png"),
                        QStringLiteral("supple.png"), QStringLiteral("goods1.png"), QStringLiteral("consult.png"),
                        QStringLiteral("agentoperate.png"), QStringLiteral("agentoperatelogo.png"),
                        QStringLiteral("more.png")});
    ok &= bundle.add(trv + QStringLiteral("file_downloading.png"), draw(120, 90, roundedBox(kGrey, kBlue)));
    ok &= bundle.add(trv + QStringLiteral("bg_payfor.png"), draw(240, 90, roundedBox(kOrange, Qt::white)));
    ok &= bundle.add(trv + QStringLiteral("carmodel_smalldefaultavater.png"), draw(36, 36, avatar));
    ok &= bundle.add(trv + QStringLiteral("sendfailed.png"), draw(18, 18, disc(kRed)));
    for (int i = 0; i < 3; ++i)
        ok &= bundle.add(trv + QStringLiteral("lsending%1.png").arg(i), draw(18, 18, spinner(i * 4, kBlue, kGrey)));
    for (int i = 1; i <= 12; ++i)
        ok &= bundle.add(trv + QStringLiteral("loading/%1.png").arg(i), draw(24, 24, spinner(i - 1, kBlue, kLightBlue)));
    ok &= bundle.add(trv + QStringLiteral("loading/transferagency.png"), draw(24, 24, disc(kBlue)));

    const QString pelk = QStringLiteral("pelk/Resources/pelk/");
    ok &= addChatTheme(bundle, pelk,
                       {QStringLiteral("inquiry.png"), QStringLiteral("quote.png"), QStringLiteral("supple.png"),
                        QStringLiteral("goods.png"), QStringLiteral("goods1.png"), QStringLiteral("more.png")});
    ok &= bundle.add(pelk + QStringLiteral("X1.png"), draw(12, 12, disc(kDarkGrey)));
    ok &= bundle.add(pelk + QStringLiteral("X2.png"), draw(12, 12, disc(kRed)));
    const struct
    {
        // The full file name stands here because the endings differ in case. Qt looks resources up
        // with case in mind, so "pdf.PNG" and "txt.png" have to stay as they are written.
        const char *name;
        QColor band;
    } fileTypes[] = {{"pdf.PNG", kRed},    {"image.PNG", kBlue},        {"excel.PNG", kGreen}, {"video.PNG", kOrange},
                     {"audio.PNG", kOrange}, {"doc.PNG", kBlue.darker()}, {"txt.png", kDarkGrey}};
    for (const auto &type : fileTypes)
        ok &= bundle.add(pelk + QString::fromLatin1(type.name), draw(40, 40, document(type.band)));

    const QString avatarName = QStringLiteral("Resources/default_avater.png");
    ok &= bundle.add(avatarName, draw(72, 72, avatar));
    // The account gives users without a picture this path.
    bundle.alias(QStringLiteral("Resources/Chatview/default.png"), avatarName);

    // Written after both themes, the file types and the alias, so that the collection holds them;
    // a picture added below this line would be on disk but missing from the resources.
    ok &= bundle.writeCollection(QStringLiteral("kx_ui_images.qrc"));
    return ok ? 0 : 1;
}
