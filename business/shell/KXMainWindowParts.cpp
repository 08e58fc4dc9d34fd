#include "business/shell/KXMainWindowParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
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

QWidget *KXMainWindowParts::createTitleBar(QWidget *parent, const QString &title)
{
    auto *bar = new QLabel(title, parent);
    bar->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#999999;border:0px;padding-left:10px;}"));
    return bar;
}

void KXMainWindowParts::setTitleBarsMaximised(bool)
{
}

void KXMainWindowParts::setTitleBarItems(bool, bool)
{
}

CKXWindowBase *KXMainWindowParts::createToolsWindow()
{
    return nullptr;
}

void KXMainWindowParts::runInToolsPage(CKXWindowBase *, const QString &)
{
}

void KXMainWindowParts::updateToolsShadow(CKXWindowBase *)
{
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
