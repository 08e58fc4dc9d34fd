/*
 * Checks that Qt keys and modifiers translate to the codes Windows uses, through KXHotKey and
 * through GlobalShortcut alike. Each data function fills a table, and Qt Test runs the test of the
 * same name once per row of it. A code of 0 means that the key has no translation, and the last
 * test follows such a key into the calls that grab or register a hot key, where it must be
 * refused.
 */
#include "platform/os/KXHotKey.h"
#include "platform/services/GlobalShortcut.h"

#include <QtTest>

class tst_KXHotKey : public QObject
{
    Q_OBJECT
private slots:
    void windowsKeyCode_data();
    void windowsKeyCode();
    void windowsModifiers_data();
    void windowsModifiers();
    void unknownKeyIsNotGrabbed();
};

void tst_KXHotKey::windowsKeyCode_data()
{
    QTest::addColumn<int>("qtKey");
    // Qt Test checks the type of a value streamed into a column, so the expected codes need their
    // u suffix and the Qt enum values their cast to int.
    QTest::addColumn<unsigned>("windowsKey");

    QTest::newRow("space") << int(Qt::Key_Space) << 32u;
    // For the five operator rows the expected code is the character code plus 64: '*' is 42,
    // giving 106, and '/' is 47, giving 111.
    QTest::newRow("asterisk: keypad multiply") << int(Qt::Key_Asterisk) << 106u;
    QTest::newRow("plus: keypad add") << int(Qt::Key_Plus) << 107u;
    QTest::newRow("comma: keypad separator") << int(Qt::Key_Comma) << 108u;
    QTest::newRow("minus: keypad subtract") << int(Qt::Key_Minus) << 109u;
    QTest::newRow("slash: keypad divide") << int(Qt::Key_Slash) << 111u;
    QTest::newRow("digit 0") << int(Qt::Key_0) << 48u;
    QTest::newRow("digit 9") << int(Qt::Key_9) << 57u;
    QTest::newRow("letter A") << int(Qt::Key_A) << 65u;
    QTest::newRow("letter Z") << int(Qt::Key_Z) << 90u;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 27u;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 9u;
    // Qt reports Shift+Tab as Key_Backtab, but the physical key is still Tab, so both rows expect
    // 9.
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << 9u;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 8u;
    QTest::newRow("return") << int(Qt::Key_Return) << 13u;
    QTest::newRow("enter") << int(Qt::Key_Enter) << 13u;
    QTest::newRow("insert") << int(Qt::Key_Insert) << 45u;
    QTest::newRow("delete") << int(Qt::Key_Delete) << 46u;
    QTest::newRow("pause") << int(Qt::Key_Pause) << 19u;
    QTest::newRow("print: the print key") << int(Qt::Key_Print) << 42u;
    QTest::newRow("clear") << int(Qt::Key_Clear) << 12u;
    QTest::newRow("home") << int(Qt::Key_Home) << 36u;
    QTest::newRow("end") << int(Qt::Key_End) << 35u;
    QTest::newRow("left") << int(Qt::Key_Left) << 37u;
    QTest::newRow("up") << int(Qt::Key_Up) << 38u;
    QTest::newRow("right") << int(Qt::Key_Right) << 39u;
    QTest::newRow("down") << int(Qt::Key_Down) << 40u;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 33u;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 34u;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112u;
    // The function keys run without a gap: F1 is 112, so F24 is 112 + 23 = 135. Carrying the same
    // sum on to F25 would give 136, which the next row rules out.
    QTest::newRow("F24") << int(Qt::Key_F24) << 135u;
    QTest::newRow("F25 is not in the table") << int(Qt::Key_F25) << 0u;
    // 'a' is 97, which Windows uses for keypad 1. Passing it through unchanged would name the
    // wrong key, so it has to give 0.
    QTest::newRow("lower-case letter code") << int('a') << 0u;
    QTest::newRow("accented letter") << int(Qt::Key_Eacute) << 0u;
    QTest::newRow("shift key itself") << int(Qt::Key_Shift) << 0u;
}

void tst_KXHotKey::windowsKeyCode()
{
    QFETCH(int, qtKey);
    QFETCH(unsigned, windowsKey);
    QCOMPARE(KXHotKey::windowsKeyCode(qtKey), windowsKey);
    // Both entry points are held to the same table, so a change to one mapping alone fails here.
    QCOMPARE(GlobalShortcut::nativeKeycode(Qt::Key(qtKey)), windowsKey);
}

void tst_KXHotKey::windowsModifiers_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<unsigned>("flags");
    QTest::newRow("none") << int(Qt::NoModifier) << 0u;
    QTest::newRow("alt") << int(Qt::AltModifier) << 1u;
    QTest::newRow("control") << int(Qt::ControlModifier) << 2u;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << 4u;
    QTest::newRow("meta") << int(Qt::MetaModifier) << 8u;
    QTest::newRow("all four") << int(Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier) << 15u;
    // The keypad flag is dropped without spoiling the rest: Control still comes out as 2.
    QTest::newRow("keypad is not a modifier here") << int(Qt::KeypadModifier | Qt::ControlModifier) << 2u;
}

void tst_KXHotKey::windowsModifiers()
{
    QFETCH(int, modifiers);
    QFETCH(unsigned, flags);
    QCOMPARE(KXHotKey::windowsModifiers(Qt::KeyboardModifiers(modifiers)), flags);
    QCOMPARE(GlobalShortcut::nativeModifiers(Qt::KeyboardModifiers(modifiers)), flags);
}

void tst_KXHotKey::unknownKeyIsNotGrabbed()
{
    KXHotKey hotKey;
    // 0 is the code that the table above expects for keys without a translation.
    QVERIFY(!hotKey.grab(0, KXHotKey::Control));
    QVERIFY(!hotKey.isGrabbed());
    QVERIFY(!GlobalShortcut::instance()->registerHotKey(QKeySequence(Qt::CTRL + Qt::Key_Eacute)));
}

QTEST_GUILESS_MAIN(tst_KXHotKey)
#include "tst_KXHotKey.moc"
