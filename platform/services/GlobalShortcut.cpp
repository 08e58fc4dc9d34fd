/*
 * Turns Qt key combinations into Windows-style codes, grabs them through KXHotKey objects and
 * reports each activation as a prepared key event. Registering stores the grab and its event under
 * one id, and an activation finds the event by that id. Unregistering a sequence computes the same
 * id again, so both computations must stay identical.
 */
#include "platform/services/GlobalShortcut.h"

#include "platform/os/KXHotKey.h"

namespace {

constexpr int kModifierMask = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr int kHotKeyEventType = 121;

} // namespace

GlobalShortcut *GlobalShortcut::m_instance = nullptr;

GlobalShortcut *GlobalShortcut::instance()
{
    if (!m_instance)
        m_instance = new GlobalShortcut;
    return m_instance;
}

GlobalShortcut::GlobalShortcut() = default;

GlobalShortcut::~GlobalShortcut()
{
    // Loops over a copy of the ids because unregisterHotKey() removes entries from m_grabs.
    const QList<int> ids = m_grabs.keys();
    for (int id : ids)
        unregisterHotKey(id);
    qDeleteAll(m_shortcuts);
}

bool GlobalShortcut::registerHotKey(QKeySequence sequence)
{
    const int combination = sequence.isEmpty() ? 0 : sequence[0];
    // Qt packs key and modifiers into one number. Ctrl+A is 0x04000041: clearing the modifier bits
    // leaves key 0x41, and the mask leaves 0x04000000. With flags 2 and virtual key 65, the id is
    // 2 XOR 65 = 67.
    const int key = combination & ~kModifierMask;
    const auto modifiers = Qt::KeyboardModifiers(combination & kModifierMask);
    const unsigned virtualKey = nativeKeycode(Qt::Key(key));
    const unsigned flags = nativeModifiers(modifiers);
    const int id = int(flags ^ virtualKey);

    if (virtualKey == 0 || m_grabs.contains(id))
        return false;
    auto *grab = new KXHotKey(this);
    if (!grab->grab(virtualKey, flags)) {
        delete grab;
        return false;
    }
    // Connected only after the grab succeeded, so a refused combination leaves nothing behind.
    connect(grab, &KXHotKey::sgActivated, this, [this, id] { activateShortcut(id); });
    m_grabs.insert(id, grab);
    // Frees the event left by an earlier registration; without one, value() gives null, which
    // delete accepts.
    delete m_shortcuts.value(id);
    m_shortcuts.insert(id, new QKeyEvent(QEvent::Type(kHotKeyEventType), key, modifiers, virtualKey, virtualKey,
                                         flags, QString()));
    return true;
}

bool GlobalShortcut::unregisterHotKey(QKeySequence sequence)
{
    const int combination = sequence.isEmpty() ? 0 : sequence[0];
    const unsigned virtualKey = nativeKeycode(Qt::Key(combination & ~kModifierMask));
    const unsigned flags = nativeModifiers(Qt::KeyboardModifiers(combination & kModifierMask));
    return unregisterHotKey(int(flags ^ virtualKey));
}

bool GlobalShortcut::unregisterHotKey(int id)
{
    KXHotKey *grab = m_grabs.take(id);
    if (!grab)
        return false;
    // Released now; deleted later because a keyPress() receiver may be the
    // one unregistering, inside the grab's own signal.
    grab->release();
    grab->deleteLater();
    return true;
}

void GlobalShortcut::activateShortcut(int id)
{
    if (QKeyEvent *event = m_shortcuts.value(id))
        emit keyPress(*event);
}

unsigned GlobalShortcut::nativeKeycode(Qt::Key key)
{
    return KXHotKey::windowsKeyCode(key);
}

unsigned GlobalShortcut::nativeModifiers(Qt::KeyboardModifiers modifiers)
{
    return KXHotKey::windowsModifiers(modifiers);
}
