/*
 * Checks that KXWindowLookup finds the window belonging to a process id on an X server that the
 * test fills itself. Each row names a layout; the test builds it, asks for the window of process
 * 4321, and then removes the windows and the client list so that the next row starts from an empty
 * screen.
 */
#include "platform/os/KXWindowLookup.h"

#include "tests/fixtures/KXXvfbDisplay.h"

#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Windows of made-up processes on a private Xvfb server, marked with the
// process id as a window manager's clients mark their windows.
class tst_KXWindowLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsTheWindowOfTheProcess_data();
    void findsTheWindowOfTheProcess();

private:
    Window makeWindow(Window parent, long pid);
    void setClientList(const QVector<Window> &windows);

    KXXvfbDisplay m_xvfb;
    Display *m_display = nullptr;
};

void tst_KXWindowLookup::initTestCase()
{
    if (!KXXvfbDisplay::isInstalled())
        QSKIP("Xvfb is not installed");
    QVERIFY(m_xvfb.start(QSize(320, 240)));
    m_display = XOpenDisplay(m_xvfb.display().constData());
    QVERIFY(m_display);
}

void tst_KXWindowLookup::cleanupTestCase()
{
    if (m_display)
        XCloseDisplay(m_display);
    m_xvfb.stop();
}

// Creates and maps a window, marked with the process id unless pid is 0. The requests may still
// sit in Xlib's buffer on return, so the caller has to sync before anyone else looks.
Window tst_KXWindowLookup::makeWindow(Window parent, long pid)
{
    const Window window = XCreateSimpleWindow(m_display, parent, 0, 0, 40, 30, 0, 0, 0);
    if (pid > 0) {
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        // Xlib takes format 32 data as an array of C long, even where long has 64 bits. That is
        // why pid is a long and its address can be passed directly.
        XChangeProperty(m_display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&pid), 1);
    }
    XMapWindow(m_display, window);
    return window;
}

void tst_KXWindowLookup::setClientList(const QVector<Window> &windows)
{
    const Atom list = XInternAtom(m_display, "_NET_CLIENT_LIST", False);
    const Window root = DefaultRootWindow(m_display);
    if (windows.isEmpty()) {
        // An empty list removes the property altogether, so that rows without a window manager's
        // list find none.
        XDeleteProperty(m_display, root, list);
        return;
    }
    // Format 32 again calls for an array of long, one element per window id.
    QVector<long> ids;
    for (const Window window : windows)
        ids.append(long(window));
    XChangeProperty(m_display, root, list, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(ids.constData()), ids.size());
}

void tst_KXWindowLookup::findsTheWindowOfTheProcess_data()
{
    QTest::addColumn<QString>("layout");

    QTest::newRow("a top-level window")                  << "top-level";
    QTest::newRow("a client inside a manager's frame")    << "framed";
    QTest::newRow("the window manager's list comes first") << "listed";
    QTest::newRow("a process without a window")          << "none";
}

void tst_KXWindowLookup::findsTheWindowOfTheProcess()
{
    QFETCH(QString, layout);
    const long pid = 4321;
    const Window root = DefaultRootWindow(m_display);
    QVector<Window> made;
    made << makeWindow(root, 77); // another process's window
    // Stays 0 for the "none" layout, where the lookup must return a null handle although another
    // process has a window.
    Window expected = 0;
    if (layout == QLatin1String("top-level")) {
        expected = makeWindow(root, pid);
        made << expected;
    } else if (layout == QLatin1String("framed")) {
        // The frame carries no process id, so the lookup has to descend into it. The client is not
        // added to made, because destroying the frame destroys it as well, and a second destroy
        // would be an X error.
        made << makeWindow(root, 0);
        expected = makeWindow(made.last(), pid);
    } else if (layout == QLatin1String("listed")) {
        // The stack alone would give the lower one.
        const Window lower = makeWindow(root, pid);
        const Window upper = makeWindow(root, pid);
        made << lower << upper;
        expected = upper;
        // The list opens with the other process's window, which must be passed over, and then
        // names upper before lower, so upper is the answer.
        setClientList({made.first(), upper, lower});
    }
    // The lookup is not given m_display, so the requests must have reached the server before it
    // asks.
    XSync(m_display, False);

    QCOMPARE(KXWindowLookup::windowForProcess(pid), KXWindowHandle(expected));

    setClientList({});
    for (const Window window : made)
        XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

QTEST_GUILESS_MAIN(tst_KXWindowLookup)
#include "tst_KXWindowLookup.moc"
