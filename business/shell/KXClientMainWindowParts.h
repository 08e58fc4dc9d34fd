#pragma once

#include "business/shell/KXMainWindowParts.h"

// The parts the client's own main window is built with: the client's title
// bars, the tools web window beside it, and start-up's restart list. The
// message and contacts pages stay the built-in placeholders until the areas
// that fill them are wired.
//
// Threads: GUI thread.
class KXClientMainWindowParts : public KXMainWindowParts
{
public:
    QWidget *createTitleBar(QWidget *parent, const QString &title) override;
    void setTitleBarsMaximised(bool maximised) override;
    void setTitleBarItems(bool restoreMax, bool smartLayout) override;
    CKXWindowBase *createToolsWindow() override;
    void runInToolsPage(CKXWindowBase *toolsWindow, const QString &script) override;
    void updateToolsShadow(CKXWindowBase *toolsWindow) override;
    void setRestartArguments(const QStringList &arguments) override;
};
