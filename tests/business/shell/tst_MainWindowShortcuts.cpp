/*
 * Checks which action the main window's key combinations lead to and what running that action
 * does. A key press arrives in three forms, as hot-key numbers, as a Qt key event and as a message
 * from a page, and actionFor() turns each form into the same Action. The table cases cover this
 * mapping without a window. The last two cases pass an action on to run() with a tools window or a
 * main window and a callback that counts its calls.
 */
#include "business/cef3/JsOperations.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "business/shell/MainWindowShortcuts.h"
#include "platform/core/KXEventMessage.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QtTest>

using Action = MainWindowShortcuts::Action;
// The data tables keep the action in a QVariant, which requires the type to be known to Qt's
// meta-type system. The macro has to stand at global scope and before the first addColumn or
// QFETCH that uses the type.
Q_DECLARE_METATYPE(MainWindowShortcuts::Action)

// The main window's key combinations: the table in hot-key form, the two
// ways key presses reach it, and what each action does.
class tst_MainWindowShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void keyPresses_data();
    void keyPresses();
    void pageKeys_data();
    void pageKeys();
    void enterpriseSetupOpensTab();
    void pageAltHRestoresMainWindow();
};

void tst_MainWindowShortcuts::table_data()
{
    QTest::addColumn<uint>("modifiers");
    QTest::addColumn<uint>("key");
    QTest::addColumn<Action>("action");

    // The modifiers are added up: Alt is 1, Ctrl 2, Shift 4 and Win 8, so 3 is Ctrl+Alt and 13 is
    // Alt+Shift+Win. Alt must be among them and further ones do no harm; 0x59 is Y and 0x48 is H.
    QTest::newRow("Alt+Y") << 1u << 0x59u << Action::OpenEnterpriseSetup;
    QTest::newRow("Ctrl+Alt+Y") << 3u << 0x59u << Action::OpenEnterpriseSetup;
    QTest::newRow("Alt+H") << 1u << 0x48u << Action::RestoreMainWindow;
    QTest::newRow("Alt+Shift+Win+H") << 13u << 0x48u << Action::RestoreMainWindow;
    QTest::newRow("Ctrl+Y") << 2u << 0x59u << Action::None;
    QTest::newRow("Y alone") << 0u << 0x59u << Action::None;
    QTest::newRow("Alt+Z") << 1u << 0x5Au << Action::None;
    QTest::newRow("Alt alone") << 1u << 0u << Action::None;
}

void tst_MainWindowShortcuts::table()
{
    QFETCH(uint, modifiers);
    QFETCH(uint, key);
    QFETCH(Action, action);
    QCOMPARE(MainWindowShortcuts::actionFor(modifiers, key), action);
}

void tst_MainWindowShortcuts::keyPresses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Action>("action");

    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << int(Qt::AltModifier) << Action::OpenEnterpriseSetup;
    QTest::newRow("Ctrl+Alt+H") << int(Qt::Key_H) << int(Qt::ControlModifier | Qt::AltModifier) << Action::RestoreMainWindow;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << Action::None;
    QTest::newRow("no modifier") << int(Qt::Key_Y) << int(Qt::NoModifier) << Action::None;
    // Qt reports the keypad as a modifier too, and it must not pass for Alt.
    QTest::newRow("keypad only") << int(Qt::Key_H) << int(Qt::KeypadModifier) << Action::None;
}

void tst_MainWindowShortcuts::keyPresses()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Action, action);
    const QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(MainWindowShortcuts::actionFor(press), action);
}

void tst_MainWindowShortcuts::pageKeys_data()
{
    QTest::addColumn<uint>("option");
    QTest::addColumn<QString>("info");
    QTest::addColumn<Action>("action");

    // The page sends the key as decimal text: 89 is 0x59, the Y, and 72 is 0x48, the H.
    QTest::newRow("Alt+Y") << 1u << "89" << Action::OpenEnterpriseSetup;
    QTest::newRow("Ctrl+Alt+H") << 3u << "72" << Action::RestoreMainWindow;
    QTest::newRow("Ctrl+Y") << 2u << "89" << Action::None;
    // Alt is set here, so None can only come from the text, which is not a decimal number.
    QTest::newRow("hexadecimal text") << 1u << "0x59" << Action::None;
    QTest::newRow("no key") << 1u << "" << Action::None;
}

void tst_MainWindowShortcuts::pageKeys()
{
    QFETCH(uint, option);
    QFETCH(QString, info);
    QFETCH(Action, action);
    KXEventMessage message;
    message.setOptionEnum(option);
    message.setInfoString(info);
    QCOMPARE(MainWindowShortcuts::actionFor(message), action);
}

void tst_MainWindowShortcuts::enterpriseSetupOpensTab()
{
    // Made before the tools window, so that the window's view is the one lastView() returns.
    KXRecordingBrowserRuntime runtime;
    CTRVWebMainWindow tools;
    KXRecordingBrowserView *view = runtime.lastView();
    QTRY_VERIFY(view->isCreated());
    view->sendMessage(QStringLiteral("{\"type\":\"removeloading\"}"));
    int shown = 0;
    // Opening the setup needs no main window, so null is passed. The callback must be called once
    // and the tab is opened by a script in the tools view.
    MainWindowShortcuts::run(MainWindowShortcuts::actionFor(1, 0x59), nullptr, &tools, [&shown] { ++shown; });
    QCOMPARE(shown, 1);
    QVERIFY(view->scripts().contains(makeOpenTabScript(QStringLiteral("t_enterprisesetup"))));
}

void tst_MainWindowShortcuts::pageAltHRestoresMainWindow()
{
    QWidget mainWindow;
    // Starts minimised, so that there is a state for the action to undo.
    mainWindow.showMinimized();
    KXEventMessage pageKey;
    pageKey.setOptionEnum(1);
    pageKey.setInfoString(QStringLiteral("72"));
    int shown = 0;
    // The reverse of the case above: this action works on the main window alone, takes null for
    // the tools window and leaves the callback uncalled.
    MainWindowShortcuts::run(MainWindowShortcuts::actionFor(pageKey), &mainWindow, nullptr, [&shown] { ++shown; });
    QCOMPARE(shown, 0);
    QVERIFY(mainWindow.isVisible());
    QCOMPARE(mainWindow.windowState(), Qt::WindowNoState);
    // The window system activates a window in its own time, so this is polled.
    QTRY_VERIFY(mainWindow.isActiveWindow());
}

QTEST_MAIN(tst_MainWindowShortcuts)
#include "tst_MainWindowShortcuts.moc"
