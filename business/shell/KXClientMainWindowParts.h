#pragma once

#include "business/shell/KXMainWindowParts.h"

// The parts the client's own main window is built with: start-up's restart
// list, the message page and the contacts page; both pages take the push
// notices as they come. The window makes its title bar and the tools web
// window itself.
//
// Threads: GUI thread.
class KXClientMainWindowParts : public KXMainWindowParts
{
public:
    QWidget *createMessagePage() override;
    QWidget *createContactsPage() override;
    void setRestartArguments(const QStringList &arguments) override;

    // Hands the windows of the organisation, chat and notice areas, the
    // views of the message page and the history window, and the tools web
    // window's page, to the areas that open them without naming them; both
    // pages do it first.
    static void installWindows();
};
