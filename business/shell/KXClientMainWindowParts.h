#pragma once

#include "business/shell/KXMainWindowParts.h"

// The parts the client's own main window is built with: start-up's restart
// list. The message and contacts pages stay the built-in placeholders until
// the areas that fill them are wired; the window makes its title bar and the
// tools web window itself.
//
// Threads: GUI thread.
class KXClientMainWindowParts : public KXMainWindowParts
{
public:
    void setRestartArguments(const QStringList &arguments) override;
};
