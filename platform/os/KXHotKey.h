#pragma once

#include <QObject>

#include <memory>

// Grabs one system-wide key combination, given in Windows terms (virtual-key
// code and hot-key modifier flags), because callers store and compare those
// numbers. sgActivated() arrives on the thread that made the object, which
// must run an event loop; use each object from that thread only.
//
// On X11 the grab is made on the root window over a connection of our own to
// the display named by $DISPLAY, whatever Qt platform plugin runs; the lock
// keys (Caps Lock, Num Lock) do not matter.
class KXHotKey : public QObject
{
    Q_OBJECT
public:
    // Windows hot-key modifier flags.
    enum Modifier : unsigned { Alt = 1, Control = 2, Shift = 4, Win = 8 };

    explicit KXHotKey(QObject *parent = nullptr);
    ~KXHotKey() override;

    // False when the key has no counterpart here (code 0 included), there is
    // no display, or another program holds the combination. A second grab
    // replaces the first.
    bool grab(unsigned windowsKey, unsigned windowsModifiers);
    void release();
    bool isGrabbed() const;

    // Windows virtual-key code of a Qt key, 0 when it is not in the table.
    static unsigned windowsKeyCode(int qtKey);
    // Windows hot-key modifier flags of Qt modifiers.
    static unsigned windowsModifiers(Qt::KeyboardModifiers modifiers);

signals:
    void sgActivated();

private:
    class Private;
    std::unique_ptr<Private> d;
};
