// kxwindowshot: waits until a viewable top-level window of the given size
// is on the X display, then saves a picture of it.
//
//   kxwindowshot --size 850x720 [--timeout-s 180] [--settle-ms 6000] FILE
//
// Exits 0 with the picture written, 1 when no such window came in time, 2 on
// a usage or display error. Used by scripts/run to photograph the client's
// main window, whose size is fixed.

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSize>
#include <QTextStream>
#include <QThread>

#include <X11/Xlib.h>

namespace {

// Depth-first over the window tree: a window manager, when there is one,
// puts the client's window inside a frame of its own.
Window findWindow(Display *display, Window parent, const QSize &size, int depth)
{
    Window root = 0;
    Window parentOut = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (attributes.width == size.width() && attributes.height == size.height())
            found = children[i];
        else if (depth < 2)
            found = findWindow(display, children[i], size, depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size, WxH."),
                                        QStringLiteral("size"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout-s"), QStringLiteral("Longest wait."),
                                           QStringLiteral("s"), QStringLiteral("180"));
    // The window's web pages paint some seconds after the window itself,
    // under Xvfb without a graphics card.
    const QCommandLineOption settleOption(QStringLiteral("settle-ms"),
                                          QStringLiteral("Wait after the window appears, for it to paint."),
                                          QStringLiteral("ms"), QStringLiteral("6000"));
    parser.addOptions({sizeOption, timeoutOption, settleOption});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The picture to write (PNG)."));
    parser.process(app);

    QTextStream err(stderr);
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    if (parser.positionalArguments().size() != 1 || size.size() != 2) {
        err << "kxwindowshot: give --size WxH and one file\n";
        return 2;
    }
    const QSize wanted(size.at(0).toInt(), size.at(1).toInt());
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        err << "kxwindowshot: no X display\n";
        return 2;
    }
    QDeadlineTimer deadline(qint64(parser.value(timeoutOption).toInt()) * 1000);
    Window window = 0;
    while (!(window = findWindow(display, DefaultRootWindow(display), wanted, 0)) && !deadline.hasExpired())
        QThread::msleep(200);
    XCloseDisplay(display);
    if (!window) {
        err << "kxwindowshot: no window of " << wanted.width() << 'x' << wanted.height() << " appeared\n";
        return 1;
    }
    QThread::msleep(ulong(parser.value(settleOption).toInt()));
    const QPixmap picture = app.primaryScreen()->grabWindow(WId(window));
    if (picture.isNull() || !picture.save(parser.positionalArguments().first(), "PNG")) {
        err << "kxwindowshot: cannot write " << parser.positionalArguments().first() << '\n';
        return 2;
    }
    return 0;
}
