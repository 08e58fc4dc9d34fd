/*
 * Answers the capture's three questions through Xlib: the picture of the root window, the list of
 * its child windows and the pointer's position. Each call opens its own connection, asks, and
 * closes it on return through DisplayPtr, so no state is kept between calls. A connection or
 * top-level query that fails yields an empty result instead of an error. Pixels pass through
 * toImage(), which copies them into Qt's layout.
 */
#include "platform/os/KXScreenSource.h"

#include <QLoggingCategory>

#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Q_LOGGING_CATEGORY(lcScreen, "kx.platform.os")

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection per call: the capture asks a handful of times per use, and
// Xlib connections are not to be shared between threads unguarded.
DisplayPtr openDisplay()
{
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        qCDebug(lcScreen) << "no X display to capture from";
    return display;
}

// Counts the zero bits below the mask's lowest set bit: 0xff00 gives 8. The test of mask itself
// ends the loop for a zero mask, which gives 0.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales one colour field of any width to 0..255. With mask 0xf800 and pixel 0x8000, value is 16
// and max is 31, so the result is 16 * 255 / 31 = 131. A zero mask returns early, as max would be
// a zero divisor.
int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    const unsigned long value = (pixel & mask) >> shiftOf(mask);
    const unsigned long max = mask >> shiftOf(mask);
    return int(value * 255 / max);
}

QImage toImage(XImage *image)
{
    QImage result(image->width, image->height, QImage::Format_RGB32);
    // True when the server's pixels already have the field positions of Format_RGB32, so whole
    // words can be copied without a XGetPixel call for each.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000
                        && image->green_mask == 0xff00 && image->blue_mask == 0xff
                        && image->byte_order == LSBFirst;
    for (int y = 0; y < image->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        if (direct) {
            // Rows are found by bytes_per_line, since the server may pad them beyond the visible
            // width.
            const auto *from = reinterpret_cast<const quint32 *>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x)
                line[x] = 0xff000000u | from[x];
            continue;
        }
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask));
        }
    }
    return result;
}

} // namespace

QImage KXScreenSource::grabDesktop() const
{
    DisplayPtr display = openDisplay();
    if (!display)
        return QImage();
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), root, &attributes))
        return QImage();
    XImage *image = XGetImage(display.get(), root, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage result = toImage(image);
    // The result holds its own copy of the pixels, so the X image can go.
    XDestroyImage(image);
    return result;
}

QVector<KXDesktopWindow> KXScreenSource::topLevelWindows() const
{
    QVector<KXDesktopWindow> windows;
    DisplayPtr display = openDisplay();
    if (!display)
        return windows;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count))
        return windows;
    // The tree lists the children bottom first.
    for (unsigned int i = count; i-- > 0;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display.get(), children[i], &attributes))
            continue;
        if (attributes.map_state != IsViewable || attributes.c_class != InputOutput)
            continue;
        // X reports the size without the border, which lies on both sides: width 100 with border 2
        // covers 104.
        const QRect rect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                         attributes.height + 2 * attributes.border_width);
        if (rect.isEmpty())
            continue;
        KXDesktopWindow window;
        window.handle = KXWindowHandle(children[i]);
        window.rect = rect;
        windows.append(window);
    }
    // The list is Xlib's allocation and stays null when the root has no children.
    if (children)
        XFree(children);
    return windows;
}

QPoint KXScreenSource::cursorPosition() const
{
    DisplayPtr display = openDisplay();
    if (!display)
        return QPoint();
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display.get(), DefaultRootWindow(display.get()), &root, &child, &rootX, &rootY,
                       &windowX, &windowY, &mask))
        return QPoint();
    return QPoint(rootX, rootY);
}
