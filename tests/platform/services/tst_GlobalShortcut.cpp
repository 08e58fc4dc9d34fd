/*
 * Registers global hot keys through GlobalShortcut, types them over a separate X connection and
 * checks what arrives. press() plays the user on m_display, and KeyPressRecorder keeps the count
 * and the details of the last keyPress signal. The slots share one GlobalShortcut instance, so a
 * slot must unregister what it registered, or a later registration with the same id would be
 * refused. Signals arrive through the event loop, which is why counts are awaited with
 * QTRY_COMPARE.
 */
#include "platform/services/GlobalShortcut.h"

#include "platform/os/KXHotKey.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// QKeyEvent has no default constructor, so QSignalSpy cannot hold it.
struct KeyPressRecorder
{
    explicit KeyPressRecorder(GlobalShortcut *shortcuts)
    {
        // The lambda captures this and the connection has no receiver object that would end it.
        // The destructor therefore has to disconnect, or a later key press would write into a dead
        // recorder.
        connection = QObject::connect(shortcuts, &GlobalShortcut::keyPress, [this](QKeyEvent event) {
            ++count;
            type = int(event.type());
            key = event.key();
            modifiers = event.modifiers();
            nativeVirtualKey = event.nativeVirtualKey();
            nativeModifiers = event.nativeModifiers();
        });
    }
    ~KeyPressRecorder() { QObject::disconnect(connection); }

    QMetaObject::Connection connection;
    // The fields below hold the latest event only; count tells how many there were.
    int count = 0;
    int type = 0;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeVirtualKey = 0;
    quint32 nativeModifiers = 0;
};

} // namespace

// Runs against a private Xvfb server: grabs through GlobalShortcut and
// KXHotKey, key presses made with the XTEST extension.
class tst_GlobalShortcut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pressFiresTheRegisteredKey();
    void sameIdRegistersOnce();
    void onlyTheFirstCombinationCounts();
    void unregisteredKeyNoLongerFires();
    void keyHeldByAnotherProgramIsRefused();

private:
    void press(KeySym key, const QList<KeySym> &modifiers);
    KXXvfbDisplay m_xvfb;
    Display *m_display = nullptr; // the "user" typing
};

void tst_GlobalShortcut::initTestCase()
{
    if (!KXXvfbDisplay::isInstalled())
        QSKIP("Xvfb is not installed");
    QVERIFY(m_xvfb.start(QSize(320, 240)));
    const QByteArray display = m_xvfb.display();
    QVERIFY(!display.isEmpty());
    m_display = XOpenDisplay(display.constData());
    QVERIFY(m_display);
}

void tst_GlobalShortcut::cleanupTestCase()
{
    // Null if initTestCase skipped or failed before the connection was made. The connection is
    // closed before the server stops, since Xlib ends the process by default when it finds its
    // server gone.
    if (m_display)
        XCloseDisplay(m_display);
    m_xvfb.stop();
}

// Modifiers go down before the key and up after it, so the server sees the full combination at the
// moment of the press. For Ctrl+Alt+A: Ctrl down, Alt down, A down, A up, Ctrl up, Alt up. XSync
// sends the buffered requests and waits until the server has handled them.
void tst_GlobalShortcut::press(KeySym key, const QList<KeySym> &modifiers)
{
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, modifier), True, 0);
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, 0);
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), False, 0);
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, modifier), False, 0);
    XSync(m_display, False);
}

void tst_GlobalShortcut::pressFiresTheRegisteredKey()
{
    GlobalShortcut *shortcuts = GlobalShortcut::instance();
    KeyPressRecorder spy(shortcuts);
    QVERIFY(shortcuts->registerHotKey(QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
    press(XK_a, {XK_Control_L, XK_Alt_L});
    QTRY_COMPARE(spy.count, 1);
    QVERIFY(shortcuts->unregisterHotKey(QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
}

void tst_GlobalShortcut::sameIdRegistersOnce()
{
    GlobalShortcut *shortcuts = GlobalShortcut::instance();
    QVERIFY(shortcuts->registerHotKey(QKeySequence(Qt::ALT + Qt::Key_A)));
    QVERIFY(!shortcuts->registerHotKey(QKeySequence(Qt::ALT + Qt::Key_A)));
    // Alt (1) XOR 'A' (0x41) == Control (2) XOR 'B' (0x42): one id.
    QVERIFY(!shortcuts->registerHotKey(QKeySequence(Qt::CTRL + Qt::Key_B)));
    // The refused calls left the first registration in place, so it can be removed once. The
    // second removal finds nothing and returns false.
    QVERIFY(shortcuts->unregisterHotKey(QKeySequence(Qt::ALT + Qt::Key_A)));
    QVERIFY(!shortcuts->unregisterHotKey(QKeySequence(Qt::ALT + Qt::Key_A)));
}

void tst_GlobalShortcut::onlyTheFirstCombinationCounts()
{
    GlobalShortcut *shortcuts = GlobalShortcut::instance();
    KeyPressRecorder spy(shortcuts);
    QVERIFY(shortcuts->registerHotKey(QKeySequence(Qt::CTRL + Qt::Key_F5, Qt::CTRL + Qt::Key_F6)));
    // The second combination is pressed first on purpose: if it counted, the recorder would reach
    // one with F6 and the key check below would fail.
    press(XK_F6, {XK_Control_L});
    press(XK_F5, {XK_Control_L});
    QTRY_COMPARE(spy.count, 1);
    QCOMPARE(spy.type, 121);
    QCOMPARE(spy.key, int(Qt::Key_F5));
    QCOMPARE(spy.modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(spy.nativeVirtualKey, 0x74u);
    // The Control bit, the same value 2 that the id is built from in sameIdRegistersOnce().
    QCOMPARE(spy.nativeModifiers, 2u);
    // The first combination alone is enough to unregister what was registered as a pair.
    QVERIFY(shortcuts->unregisterHotKey(QKeySequence(Qt::CTRL + Qt::Key_F5)));
}

void tst_GlobalShortcut::unregisteredKeyNoLongerFires()
{
    GlobalShortcut *shortcuts = GlobalShortcut::instance();
    KeyPressRecorder spy(shortcuts);
    const QKeySequence keys(Qt::SHIFT + Qt::CTRL + Qt::Key_Z);
    QVERIFY(shortcuts->registerHotKey(keys));
    QVERIFY(shortcuts->unregisterHotKey(keys));
    press(XK_z, {XK_Shift_L, XK_Control_L});
    // A registration made after the press proves the press went by unheard:
    // the server handles requests in order.
    QVERIFY(shortcuts->registerHotKey(keys));
    press(XK_z, {XK_Shift_L, XK_Control_L});
    QTRY_COMPARE(spy.count, 1);
    QVERIFY(shortcuts->unregisterHotKey(keys));
}

void tst_GlobalShortcut::keyHeldByAnotherProgramIsRefused()
{
    const KeyCode key = XKeysymToKeycode(m_display, XK_q);
    // X gives a key combination on a window to one client at a time, so this grab makes the later
    // ones fail. XSync makes sure that it is in place before they are tried.
    XGrabKey(m_display, key, ControlMask, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync);
    XSync(m_display, False);
    KXHotKey hotKey;
    // 0x51 is the code of the letter Q, the key grabbed above.
    QVERIFY(!hotKey.grab(0x51, KXHotKey::Control));
    QVERIFY(!GlobalShortcut::instance()->registerHotKey(QKeySequence(Qt::CTRL + Qt::Key_Q)));
    XUngrabKey(m_display, key, ControlMask, DefaultRootWindow(m_display));
    XSync(m_display, False);
    // The same object succeeds once the key is free: a refused grab does not spoil it for a later
    // one.
    QVERIFY(hotKey.grab(0x51, KXHotKey::Control));
}

// Starts a core application without the GUI part, so the test itself needs no display before
// initTestCase has started one.
QTEST_GUILESS_MAIN(tst_GlobalShortcut)
#include "tst_GlobalShortcut.moc"
