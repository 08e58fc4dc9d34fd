/*
 * The destructor clears the current shell only if install() ran on this instance.
 */
#include "tests/business/shell/KXWindowShell.h"

KXWindowShell::KXWindowShell(QWidget *mainWindow) : m_window(mainWindow) {}

KXWindowShell::~KXWindowShell()
{
    if (m_installed)
        IChatShell::install(nullptr);
}

void KXWindowShell::install()
{
    IChatShell::install(this);
    m_installed = true;
}
