// Build-time tool: draws the updater's pictures (plain shapes) into a folder
// and writes the resource collection file that lists them under
// ":/Resources/", which rcc then compiles into the updater.
//
// Usage: updater_images <output folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

using Painter = std::function<void(QPainter &, const QRect &)>;

// Sets up the canvas and hands the callback the full image rectangle, so each shape places itself
// relative to that and works for other sizes. For 36 by 26 the rectangle's centre is (17, 12),
// because QRect rounds down.
QImage draw(int width, int height, const Painter &paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill, stray data would show around the
    // shape and through its antialiased edges.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, image.rect());
    return image;
}

Painter bar(const QColor &color)
{
    // The colour is captured by value because the returned function runs later, inside draw(),
    // when the caller's temporary may be gone. In a 36 by 26 picture the line runs from x 11 to 23
    // at y 12.
    return [color](QPainter &p, const QRect &r) {
        p.setPen(QPen(color, 2));
        p.drawLine(r.center().x() - 6, r.center().y(), r.center().x() + 6, r.center().y());
    };
}

Painter cross(const QColor &color)
{
    return [color](QPainter &p, const QRect &r) {
        p.setPen(QPen(color, 2));
        const QPoint c = r.center();
        p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
        p.drawLine(c + QPoint(-5, 5), c + QPoint(5, -5));
    };
}

// A coloured disc with a white mark; no text, so no fonts are needed here.
Painter badge(const QColor &color, int mark)
{
    return [color, mark](QPainter &p, const QRect &r) {
        // Without NoPen the painter's default black pen would outline the disc.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // One pixel is left free on each side so the smoothed edge is not cut off: 35 by 35 gives
        // a disc of 33 by 33.
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        // The round cap also shapes the single point drawn below, which becomes a round dot 3
        // pixels wide.
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        const QPoint c = r.center();
        if (mark == 0) { // a tick
            p.drawLine(c + QPoint(-7, 0), c + QPoint(-2, 6));
            p.drawLine(c + QPoint(-2, 6), c + QPoint(8, -6));
        } else { // a bar with a dot, tall or short
            // In a 35 by 35 picture the centre is (17, 17), so the bar starts at y 8 and ends at
            // 20 for mark 2 or at 18 for mark 1; the dot sits at y 25 in both.
            p.drawLine(c + QPoint(0, -9), c + QPoint(0, mark > 1 ? 3 : 1));
            p.drawPoint(c + QPoint(0, 8));
        }
    };
}

Painter logo(const QColor &color)
{
    return [color](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    };
}

} // namespace

int main(int argc, char **argv)
{
    // Wrong usage returns 2, while a file that cannot be saved or opened returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: updater_images <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const QColor grey(0x8a, 0x90, 0x99);
    const QColor blue(0x20, 0xa0, 0xff);
    const QColor red(0xe6, 0x40, 0x48);
    struct Picture
    {
        const char *name;
        QImage image;
    };
    const Picture pictures[] = {
        {"min1.png", draw(36, 26, bar(grey))},
        {"min2.png", draw(36, 26, bar(blue))},
        {"min3.png", draw(36, 26, bar(blue.darker()))},
        {"X1.png", draw(36, 26, cross(grey))},
        {"X2.png", draw(36, 26, cross(red))},
        {"X3.png", draw(36, 26, cross(red.darker()))},
        {"logo.png", draw(191, 45, logo(blue))},
        {"updater_logo.png", draw(64, 64, logo(blue))},
        {"information.png", draw(35, 35, badge(blue, 1))},
        {"question.png", draw(35, 35, badge(blue, 2))},
        {"error.png", draw(35, 35, badge(red, 2))},
        {"success.png", draw(35, 35, badge(QColor(0x37, 0xba, 0x56), 0))},
    };
    QStringList entries;
    for (const Picture &picture : pictures) {
        // The image format follows from the .png suffix of the name. A failed save stops the run
        // before it writes the collection.
        if (!picture.image.save(folder + QLatin1Char('/') + QLatin1String(picture.name)))
            return 1;
        // Both places take the same name: the alias sets the resource path, such as
        // :/Resources/min1.png, and the content is the file's path relative to the collection,
        // which is why both go into one folder.
        entries << QStringLiteral("    <file alias=\"%1\">%1</file>").arg(QLatin1String(picture.name));
    }
    QFile collection(folder + QStringLiteral("/updater_images.qrc"));
    if (!collection.open(QIODevice::WriteOnly))
        return 1;
    collection.write(QStringLiteral("<RCC>\n  <qresource prefix=\"/Resources\">\n%1\n  </qresource>\n</RCC>\n")
                         .arg(entries.join(QLatin1Char('\n')))
                         .toUtf8());
    return 0;
}
