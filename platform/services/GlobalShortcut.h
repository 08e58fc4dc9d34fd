#pragma once

#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>

class KXHotKey;

// The process's system-wide hot keys. A combination is known by its id, the
// Windows modifier flags XOR the Windows virtual-key code, so two
// combinations that give the same number share one registration (the second
// fails). Use from the GUI thread; keyPress() is emitted there, directly.
class GlobalShortcut : public QObject
{
    Q_OBJECT
public:
    // Made on the first call, never deleted.
    static GlobalShortcut *instance();

    // Registers the first combination of the sequence. False when the key is
    // not in the key table, the id is registered already, or the system (or
    // another program) refuses it.
    bool registerHotKey(QKeySequence sequence);
    // False when the combination's id is not registered.
    bool unregisterHotKey(QKeySequence sequence);

    // Windows virtual-key code of a key, 0 when it is not in the table.
    static unsigned nativeKeycode(Qt::Key key);
    // Windows hot-key modifier flags: Shift 4, Control 2, Alt 1, Meta 8.
    static unsigned nativeModifiers(Qt::KeyboardModifiers modifiers);

signals:
    // A copy of the event prepared at registration (type 121, the key and
    // modifiers, native codes set to the virtual key and the flags).
    void keyPress(QKeyEvent event);

private:
    GlobalShortcut();
    ~GlobalShortcut() override;

    bool unregisterHotKey(int id);
    void activateShortcut(int id);

    QHash<int, QKeyEvent *> m_shortcuts; // kept after unregistering, replaced on the next registration
    QHash<int, KXHotKey *> m_grabs;
    static GlobalShortcut *m_instance;
};
