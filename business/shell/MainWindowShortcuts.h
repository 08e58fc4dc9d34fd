#pragma once

#include <functional>

class CTRVWebMainWindow;
class KXEventMessage;
class QKeyEvent;
class QWidget;

// What a key combination does for the main window. Combinations arrive in
// Windows hot-key form (modifier bits and a virtual-key code), so key presses
// in Qt widgets and those in embedded pages go through the same table:
// Alt+Y opens the enterprise set-up tab of the tools window, Alt+H brings
// the main window back. Other modifiers held with Alt do not matter.
//
// GUI thread.
class MainWindowShortcuts
{
public:
    enum class Action { None, OpenEnterpriseSetup, RestoreMainWindow };

    static constexpr unsigned kAltBit = 1;
    static constexpr unsigned kKeyY = 0x59;
    static constexpr unsigned kKeyH = 0x48;

    static Action actionFor(unsigned modifiers, unsigned key);
    // A key press seen by the main window's event filter; None unless a
    // keyboard modifier is held.
    static Action actionFor(const QKeyEvent &event);
    // A key press in a page (UI event 1017): the option number holds the
    // modifier bits, the info text the key code in decimal.
    static Action actionFor(const KXEventMessage &pageKey);

    // OpenEnterpriseSetup: showToolsWindow (the main window's way of showing
    // the tools window), then the tab script in the tools window's page.
    // RestoreMainWindow: the main window in its normal state, activated.
    static void run(Action action, QWidget *mainWindow, CTRVWebMainWindow *toolsWindow,
                    const std::function<void()> &showToolsWindow);
};
