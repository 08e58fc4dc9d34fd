#pragma once

#include "business/shell/KXMainWindowParts.h"

// The parts the client's own main window is built with: start-up's restart
// list and the contacts page, which takes the push notices as they come. The
// message page stays the built-in placeholder; the window makes its title bar
// and the tools web window itself.
//
// Threads: GUI thread.
class KXClientMainWindowParts : public KXMainWindowParts
{
public:
    QWidget *createContactsPage() override;
    void setRestartArguments(const QStringList &arguments) override;
};
