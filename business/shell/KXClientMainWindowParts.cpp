#include "business/shell/KXClientMainWindowParts.h"

#include "business/shell/CTRVMainMenu.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "business/shell/TRVStart.h"

QWidget *KXClientMainWindowParts::createTitleBar(QWidget *parent, const QString &title)
{
    auto *bar = new CTRVMainMenu(parent);
    bar->initStyle(true);
    bar->setIcon(QString());
    bar->setTitle(title, QStringLiteral("QLabel{font:12px;color:#999999;border:0px;}"));
    bar->setStyleSheet(QStringLiteral("background:#ffffff;"));
    return bar;
}

void KXClientMainWindowParts::setTitleBarsMaximised(bool maximised)
{
    for (CTRVMainMenu *bar : CTRVMainMenu::titleBarList())
        bar->setRestoreMaxChecked(maximised);
}

void KXClientMainWindowParts::setTitleBarItems(bool restoreMax, bool smartLayout)
{
    for (CTRVMainMenu *bar : CTRVMainMenu::titleBarList())
        bar->setCanItems(restoreMax, smartLayout);
}

CKXWindowBase *KXClientMainWindowParts::createToolsWindow()
{
    auto *tools = new CTRVWebMainWindow;
    // The main window's bars drive both windows; the tools window's own bar
    // only its window.
    CTRVMainMenu::removeFromTitleBarList(tools->getTitleBar());
    tools->getTitleBar()->setCanItems(true, true);
    tools->initTitleBar(true);
    return tools;
}

void KXClientMainWindowParts::runInToolsPage(CKXWindowBase *toolsWindow, const QString &script)
{
    if (auto *tools = qobject_cast<CTRVWebMainWindow *>(toolsWindow)) {
        if (KXUnifiedToolsFrame *page = tools->getToolsFrame())
            page->executeJavaScript(script);
    }
}

void KXClientMainWindowParts::updateToolsShadow(CKXWindowBase *toolsWindow)
{
    if (auto *tools = qobject_cast<CTRVWebMainWindow *>(toolsWindow))
        tools->updateShadow();
}

void KXClientMainWindowParts::setRestartArguments(const QStringList &arguments)
{
    TRV::restartArguments() = arguments;
}
