/*
 * Translates Qt keys and modifiers into Windows hot-key numbers by value ranges, a table and
 * single flag tests. Keys outside the table give 0, and modifiers without a Windows flag, such as
 * the keypad one, are dropped.
 */
#include "platform/os/KXHotKey.h"

unsigned KXHotKey::windowsKeyCode(int qtKey)
{
    // Qt gives these keys the same values as Windows does, for example 0x41 for A, so no
    // conversion is needed.
    if (qtKey == Qt::Key_Space || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return unsigned(qtKey);
    // Both sides number the function keys in sequence: F5 is 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + unsigned(qtKey - Qt::Key_F1);

    switch (qtKey) {
    // The punctuation keys map to the numeric keypad's codes.
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Comma: return 0x6C;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Slash: return 0x6F;
    case Qt::Key_Escape: return 0x1B;
    // Qt reports Shift+Tab as Backtab, while Windows knows one Tab key and a separate Shift flag.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Print: return 0x2A; // the print key, not print screen
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    default: return 0;
    }
}

unsigned KXHotKey::windowsModifiers(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= Control;
    if (modifiers & Qt::AltModifier)
        flags |= Alt;
    if (modifiers & Qt::MetaModifier)
        flags |= Win;
    return flags;
}
