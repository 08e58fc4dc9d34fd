#include "business/shell/KXMainWindowParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QWidget>

namespace {

KXMainWindowParts g_builtIn;
KXMainWindowParts *g_parts = nullptr;
QStringList g_restartArguments;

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
    g_restartArguments = arguments;
}

void KXMainWindowParts::startProgram(const QStringList &arguments)
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments, QDir::currentPath());
}

void KXMainWindowParts::exitEventLoop(int code)
{
    QCoreApplication::exit(code);
}

void KXMainWindowParts::quit()
{
    QCoreApplication::quit();
}

QStringList KXMainWindowParts::pendingRestartArguments()
{
    return g_restartArguments;
}

void KXMainWindowParts::install(KXMainWindowParts *parts)
{
    g_parts = parts;
}

KXMainWindowParts *KXMainWindowParts::current()
{
    return g_parts ? g_parts : &g_builtIn;
}
