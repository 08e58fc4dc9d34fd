/*
 * Supplies plain built-in pages and process exits for the main window; current() hands these out
 * until install() puts another set in their place.
 */
#include "business/shell/KXMainWindowParts.h"

#include "business/shell/TRVStart.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

KXMainWindowParts g_builtIn;
// Not owned, so an installed set must be replaced through install() before it is destroyed.
KXMainWindowParts *g_parts = nullptr;

} // namespace

QWidget *KXMainWindowParts::createMessagePage()
{
    return new QWidget;
}

QWidget *KXMainWindowParts::createContactsPage()
{
    return nullptr;
}

void KXMainWindowParts::setRestartArguments(const QStringList &arguments)
{
    TRV::restartArguments() = arguments;
}

void KXMainWindowParts::exitEventLoop(int code)
{
    QCoreApplication::exit(code);
}

void KXMainWindowParts::quit()
{
    QCoreApplication::quit();
}

void KXMainWindowParts::install(KXMainWindowParts *parts)
{
    g_parts = parts;
}

KXMainWindowParts *KXMainWindowParts::current()
{
    return g_parts ? g_parts : &g_builtIn;
}
