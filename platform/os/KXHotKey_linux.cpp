/*
 * Grabs hot keys on the X root window and turns key presses into sgActivated(). The objects share
 * one counted connection, opened by the first user and closed by the last. grab() translates the
 * key, acquires the connection and registers there; a failure after that gives the connection
 * back. When the socket becomes readable, dispatch() looks up the owner of each key press among
 * the registered grabs.
 */
#include "platform/os/KXHotKey.h"

#include <QList>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

Q_LOGGING_CATEGORY(lcHotKey, "kx.platform.os")

constexpr unsigned int kModifierMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
// Caps Lock and Num Lock (Mod2 on every common keyboard map) must not stop
// the combination, so each grab is made once per lock state.
constexpr unsigned int kLockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// The reverse of windowsKeyCode() for X. Letters use the lowercase symbols, since Shift travels as
// a modifier: 0x43 gives XK_a + 2, which is XK_c.
KeySym keySymOf(unsigned windowsKey)
{
    if (windowsKey >= 0x41 && windowsKey <= 0x5A)
        return XK_a + (windowsKey - 0x41);
    if (windowsKey >= 0x30 && windowsKey <= 0x39)
        return XK_0 + (windowsKey - 0x30);
    if (windowsKey >= 0x70 && windowsKey <= 0x87)
        return XK_F1 + (windowsKey - 0x70);
    switch (windowsKey) {
    case 0x20: return XK_space;
    case 0x6A: return XK_KP_Multiply;
    case 0x6B: return XK_KP_Add;
    case 0x6C: return XK_KP_Separator;
    case 0x6D: return XK_KP_Subtract;
    case 0x6F: return XK_KP_Divide;
    case 0x1B: return XK_Escape;
    case 0x09: return XK_Tab;
    case 0x08: return XK_BackSpace;
    case 0x0D: return XK_Return;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0x13: return XK_Pause;
    case 0x2A: return XK_Print;
    case 0x0C: return XK_Clear;
    case 0x24: return XK_Home;
    case 0x23: return XK_End;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    default: return NoSymbol;
    }
}

// Takes Alt as Mod1 and Win as Mod4, the usual X layout. Unknown flags are dropped.
unsigned int xModifiersOf(unsigned windowsModifiers)
{
    unsigned int mask = 0;
    if (windowsModifiers & KXHotKey::Alt)
        mask |= Mod1Mask;
    if (windowsModifiers & KXHotKey::Control)
        mask |= ControlMask;
    if (windowsModifiers & KXHotKey::Shift)
        mask |= ShiftMask;
    if (windowsModifiers & KXHotKey::Win)
        mask |= Mod4Mask;
    return mask;
}

// Meaningful only between the reset in add() and the check there, as ungrab() may overwrite it.
int g_lastXError = 0;

int recordXError(Display *, XErrorEvent *event)
{
    g_lastXError = event->error_code;
    return 0;
}

struct Grab
{
    KXHotKey *owner;
    KeyCode keyCode;
    unsigned int modifiers;
};

// The process's one connection for hot keys, shared by every grab and closed
// with the last one. Lives on the GUI thread.
class HotKeyConnection
{
public:
    static HotKeyConnection *acquire()
    {
        if (!s_instance) {
            Display *display = XOpenDisplay(nullptr);
            if (!display) {
                qCWarning(lcHotKey) << "no X display for hot keys";
                return nullptr;
            }
            s_instance = new HotKeyConnection(display);
        }
        ++s_instance->m_users;
        return s_instance;
    }

    void releaseUser()
    {
        // The pointer is cleared before the delete, so the next acquire() opens a new connection.
        // The caller must not use this object afterwards unless it holds another use.
        if (--m_users == 0) {
            s_instance = nullptr;
            delete this;
        }
    }

    // Registers the combination for owner, or returns false with nothing left grabbed when it is
    // taken.
    bool add(KXHotKey *owner, KeyCode keyCode, unsigned int modifiers)
    {
        // The X server lets a client repeat its own grab without an error, so a combination held
        // by another object of this process has to be caught here.
        for (const Grab &grab : qAsConst(m_grabs)) {
            if (grab.keyCode == keyCode && grab.modifiers == modifiers)
                return false;
        }
        const Window root = DefaultRootWindow(m_display);
        // Grab errors arrive asynchronously: collect them over a round trip.
        XSync(m_display, False);
        // Reset after the first round trip, which has delivered the errors of earlier requests to
        // the previous handler. Only errors from the grabs below are counted.
        g_lastXError = 0;
        const auto previous = XSetErrorHandler(recordXError);
        for (unsigned int lock : kLockStates)
            XGrabKey(m_display, keyCode, modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        if (g_lastXError != 0) {
            // Some of the lock-state variants may have succeeded before another failed, so all are
            // undone.
            ungrab(keyCode, modifiers);
            return false;
        }
        m_grabs.append({owner, keyCode, modifiers});
        return true;
    }

    void remove(KXHotKey *owner)
    {
        // Going backwards keeps the indexes still to be visited valid after removeAt().
        for (int i = m_grabs.size() - 1; i >= 0; --i) {
            if (m_grabs.at(i).owner == owner) {
                ungrab(m_grabs.at(i).keyCode, m_grabs.at(i).modifiers);
                m_grabs.removeAt(i);
            }
        }
    }

    Display *display() const { return m_display; }

private:
    explicit HotKeyConnection(Display *display)
        : m_display(display), m_notifier(ConnectionNumber(display), QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { dispatch(); });
    }

    ~HotKeyConnection() { XCloseDisplay(m_display); }

    void ungrab(KeyCode keyCode, unsigned int modifiers)
    {
        // Releasing must not reach Xlib's default error handler, which ends the process. The round
        // trip below brings any error in before the previous handler returns.
        const auto previous = XSetErrorHandler(recordXError);
        for (unsigned int lock : kLockStates)
            XUngrabKey(m_display, keyCode, modifiers | lock, DefaultRootWindow(m_display));
        XSync(m_display, False);
        XSetErrorHandler(previous);
    }

    void dispatch()
    {
        // A receiver may release its grab or delete its hot key, even the
        // last one: keep the connection alive until the loop is done.
        ++m_users;
        // One notification can stand for several events, and those Xlib has already read no longer
        // make the socket readable, so the queue is emptied.
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != KeyPress)
                continue;
            // Strips lock and mouse-button bits to match the stored form: Control with Num Lock
            // arrives as 0x14 and becomes 0x04.
            const unsigned int modifiers = event.xkey.state & kModifierMask;
            KXHotKey *owner = nullptr;
            for (const Grab &grab : qAsConst(m_grabs)) {
                if (grab.keyCode == event.xkey.keycode && grab.modifiers == modifiers)
                    owner = grab.owner;
            }
            // Emitted after the search has ended, because a receiver may change m_grabs.
            if (owner)
                emit owner->sgActivated();
        }
        // May delete this object, so nothing may follow it.
        releaseUser();
    }

    static HotKeyConnection *s_instance;
    Display *m_display;
    QSocketNotifier m_notifier;
    QList<Grab> m_grabs;
    int m_users = 0;
};

HotKeyConnection *HotKeyConnection::s_instance = nullptr;

} // namespace

class KXHotKey::Private
{
public:
    HotKeyConnection *connection = nullptr;
    bool grabbed = false;
};

KXHotKey::KXHotKey(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

// Takes the grab out of the shared list, so dispatch() cannot find a destroyed owner.
KXHotKey::~KXHotKey()
{
    release();
}

bool KXHotKey::grab(unsigned windowsKey, unsigned windowsModifiers)
{
    // Comes before any check, so a failed call also leaves the former combination released.
    release();
    const KeySym symbol = keySymOf(windowsKey);
    if (symbol == NoSymbol)
        return false;
    d->connection = HotKeyConnection::acquire();
    if (!d->connection)
        return false;
    // Gives 0 when the current keyboard map has no key for the symbol.
    const KeyCode keyCode = XKeysymToKeycode(d->connection->display(), symbol);
    // Code 0 must not reach add(): XGrabKey reads it as AnyKey and would grab the whole keyboard.
    if (keyCode == 0 || !d->connection->add(this, keyCode, xModifiersOf(windowsModifiers))) {
        if (keyCode != 0)
            qCInfo(lcHotKey) << "hot key" << windowsKey << windowsModifiers << "is held elsewhere";
        d->connection->releaseUser();
        d->connection = nullptr;
        return false;
    }
    d->grabbed = true;
    return true;
}

void KXHotKey::release()
{
    if (!d->connection)
        return;
    // The grab goes first, since releaseUser() may close the connection it needs.
    d->connection->remove(this);
    d->connection->releaseUser();
    d->connection = nullptr;
    d->grabbed = false;
}

bool KXHotKey::isGrabbed() const
{
    return d->grabbed;
}
