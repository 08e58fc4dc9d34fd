/*
 * Checks the desktop grab, the window list and the pointer position that KXScreenSource reports
 * against a screen whose contents are known exactly. The first step starts the server and places
 * the windows through a connection of its own, and the tests then compare with those positions and
 * colours. They share the windows, so a test that hides one must put it back.
 */
#include "platform/os/KXScreenSource.h"

#include "tests/fixtures/KXXvfbDisplay.h"

#include <QtTest>

#include <X11/Xlib.h>

// Grabs a private Xvfb server's screen through the X11 source, with two
// windows of our own mapped on it, the second over the first.
class tst_KXScreenSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void grabsTheScreenWithTheWindow();
    void listsTheWindowTopmostFirst();
    void readsThePointer();

private:
    KXXvfbDisplay m_xvfb;
    Display *m_display = nullptr;
    Window m_window = 0;
    Window m_cover = 0;
};

void tst_KXScreenSource::initTestCase()
{
    // A skip here skips the tests too, but the cleanup still runs, which is why it checks
    // m_display for null.
    if (!KXXvfbDisplay::isInstalled())
        QSKIP("Xvfb is not installed");
    QVERIFY(m_xvfb.start(QSize(320, 240)));
    const QByteArray display = m_xvfb.display();
    QVERIFY(!display.isEmpty());
    m_display = XOpenDisplay(display.constData());
    QVERIFY(m_display);
    const int screen = DefaultScreen(m_display);
    const Window root = RootWindow(m_display, screen);
    m_window = XCreateSimpleWindow(m_display, root, 20, 30, 100, 50, 0, 0, 0xff0000);
    // The lower window covers x 20 to 119 and y 30 to 79, this one 60 to 139 both ways, so they
    // overlap in x 60 to 119, y 60 to 79.
    m_cover = XCreateSimpleWindow(m_display, root, 60, 60, 80, 80, 0, 0, 0x00ff00);
    XMapWindow(m_display, m_window);
    XMapRaised(m_display, m_cover);
    // Xlib buffers requests. XSync sends them and waits until the server has handled them, so that
    // the windows exist before the first test looks.
    XSync(m_display, False);
}

void tst_KXScreenSource::cleanupTestCase()
{
    if (m_display)
        XCloseDisplay(m_display);
    m_xvfb.stop();
}

void tst_KXScreenSource::grabsTheScreenWithTheWindow()
{
    const KXScreenSource source;
    QImage grab;
    // The grab is repeated until the red shows, and the assignment inside the condition leaves the
    // last image for the checks below. (30, 40) lies in the lower window, clear of the upper one.
    QTRY_VERIFY((grab = source.grabDesktop()).pixel(30, 40) == qRgb(255, 0, 0));
    QCOMPARE(grab.size(), QSize(320, 240));
    QCOMPARE(grab.pixel(100, 70), qRgb(0, 255, 0)); // the upper window covers the lower
    // (300, 200) is outside both windows.
    QVERIFY(grab.pixel(300, 200) != qRgb(255, 0, 0));
}

void tst_KXScreenSource::listsTheWindowTopmostFirst()
{
    const QVector<KXDesktopWindow> windows = KXScreenSource().topLevelWindows();
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows.at(0).rect, QRect(60, 60, 80, 80));
    QCOMPARE(windows.at(0).handle, KXWindowHandle(m_cover));
    QCOMPARE(windows.at(1).rect, QRect(20, 30, 100, 50));
    // With the cover unmapped the list must shrink to one, so hidden windows do not count. Mapping
    // it raised afterwards restores the stacking that the tests expect.
    XUnmapWindow(m_display, m_cover);
    XSync(m_display, False);
    QCOMPARE(KXScreenSource().topLevelWindows().size(), 1);
    XMapRaised(m_display, m_cover);
    XSync(m_display, False);
}

void tst_KXScreenSource::readsThePointer()
{
    // With None as the source window the pointer moves wherever it was, and the root as
    // destination makes 77, 88 screen coordinates.
    XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, 77, 88);
    XSync(m_display, False);
    QCOMPARE(KXScreenSource().cursorPosition(), QPoint(77, 88));
}

QTEST_GUILESS_MAIN(tst_KXScreenSource)
#include "tst_KXScreenSource.moc"
