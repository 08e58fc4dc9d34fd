/*
 * Finds the first part of a window that a picture shows as empty. firstBlank walks the list from
 * partsOf, hands each rectangle to isBlank and stops at the first hit. The rectangles come from
 * the live widgets but the pixels from the picture, so the layout must not change between taking
 * the picture and the call.
 */
#include "tests/e2e/KXBlankCheck.h"

#include <QImage>
#include <QStackedWidget>
#include <QWebEngineView>
#include <QWidget>

namespace {

// A part's own border and the frame of its neighbour are no content.
constexpr int kEdge = 3;

QRect placed(const QWidget *widget, const QPoint &origin)
{
    // With origin (100, 50), a widget whose corner is at global (140, 90) is placed at (40, 40).
    return QRect(widget->mapToGlobal(QPoint(0, 0)) - origin, widget->size());
}

QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    return name;
}

bool hasShownChild(const QWidget *pane)
{
    for (const QWidget *child : pane->findChildren<QWidget *>()) {
        if (child->isVisible() && !child->size().isEmpty())
            return true;
    }
    return false;
}

bool judged(const QWidget *widget)
{
    return widget->isVisible() && widget->width() >= KXBlankCheck::kMinSide
           && widget->height() >= KXBlankCheck::kMinSide;
}

} // namespace

QList<KXBlankCheck::Part> KXBlankCheck::partsOf(QWidget *window, const QPoint &origin)
{
    QList<Part> parts;
    for (QWebEngineView *view : window->findChildren<QWebEngineView *>()) {
        if (judged(view))
            parts.append({QStringLiteral("web page %1 (%2)").arg(describe(view), view->url().toString()),
                          placed(view, origin)});
    }
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        QWidget *pane = stack->currentWidget();
        // findChildren searches all levels, so one shown grandchild is enough to leave the pane
        // out.
        if (pane && judged(stack) && judged(pane) && !hasShownChild(pane))
            parts.append({QStringLiteral("pane %1 of %2").arg(describe(pane), describe(stack)), placed(pane, origin)});
    }
    return parts;
}

bool KXBlankCheck::isBlank(const QImage &picture, const QRect &rect)
{
    const QRect inside = rect.adjusted(kEdge, kEdge, -kEdge, -kEdge).intersected(picture.rect());
    // A part of 64 by 64 leaves 58 by 58 inside its border, which just passes; one pixel less
    // after clipping is not judged.
    if (inside.width() < kMinSide - 2 * kEdge || inside.height() < kMinSide - 2 * kEdge)
        return false;
    const bool direct = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    // The scan below reads each pixel as a QRgb, which needs 32 bits per pixel.
    const QImage image = direct ? picture : picture.convertToFormat(QImage::Format_RGB32);
    // On a blank part every pixel is the background, the first one too.
    const QRgb background = image.pixel(inside.topLeft());
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The count rises for differing pixels only: 23 still pass as blank, the 24th ends the
            // scan.
            if (line[x] != background && ++ink >= kMinInkPixels)
                return false;
        }
    }
    return true;
}

QString KXBlankCheck::firstBlank(QWidget *window, const QImage &picture, const QPoint &origin)
{
    for (const Part &part : partsOf(window, origin)) {
        if (isBlank(picture, part.rect))
            return part.name;
    }
    return QString();
}
