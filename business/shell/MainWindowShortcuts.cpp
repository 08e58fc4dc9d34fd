/*
 * Maps key combinations to actions and carries the actions out. Each source of key presses is
 * first reduced to modifier bits and a key code, which one table then judges; run() needs only the
 * resulting action and the windows it touches.
 */
#include "business/shell/MainWindowShortcuts.h"

#include "business/cef3/JsOperations.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "platform/core/KXEventMessage.h"
#include "platform/services/GlobalShortcut.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

const char kEnterpriseSetupTab[] = "t_enterprisesetup";

} // namespace

MainWindowShortcuts::Action MainWindowShortcuts::actionFor(unsigned modifiers, unsigned key)
{
    // A bit test, not an equality: modifiers 3 (Alt and another bit) passes, 2 does not.
    if (!(modifiers & kAltBit))
        return Action::None;
    if (key == kKeyY)
        return Action::OpenEnterpriseSetup;
    if (key == kKeyH)
        return Action::RestoreMainWindow;
    return Action::None;
}

MainWindowShortcuts::Action MainWindowShortcuts::actionFor(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers keyboard = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Qt also reports flags such as the keypad's among the modifiers. They do not count here, so a
    // plain keypad key ends before the conversion.
    if (!(event.modifiers() & keyboard))
        return Action::None;
    return actionFor(GlobalShortcut::nativeModifiers(event.modifiers()),
                     GlobalShortcut::nativeKeycode(Qt::Key(event.key())));
}

MainWindowShortcuts::Action MainWindowShortcuts::actionFor(const KXEventMessage &pageKey)
{
    // A text that is not a decimal number reads as key 0, which does nothing.
    return actionFor(pageKey.getOptionEnum(), pageKey.getInfoString().toUInt());
}

void MainWindowShortcuts::run(Action action, QWidget *mainWindow, CTRVWebMainWindow *toolsWindow,
                              const std::function<void()> &showToolsWindow)
{
    switch (action) {
    case Action::OpenEnterpriseSetup:
        // The window is shown first, then the tab is opened in it. An empty function or a null
        // window skips only its own step.
        if (showToolsWindow)
            showToolsWindow();
        if (toolsWindow)
            toolsWindow->getToolsFrame()->executeJavaScript(makeOpenTabScript(QLatin1String(kEnterpriseSetupTab)));
        break;
    case Action::RestoreMainWindow:
        if (mainWindow) {
            // showNormal() undoes a minimised state but also a maximised one.
            mainWindow->showNormal();
            mainWindow->activateWindow();
        }
        break;
    case Action::None:
        break;
    }
}
