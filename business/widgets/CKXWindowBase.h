#pragma once

#include "ui/CKXTriggerFrame.h"

// Base of the client's frameless top-level windows. The start-up creates the
// main window through its factory and calls InitWindow before showing it;
// the window menus call the state commands (on the companion tools window
// when the menu belongs to it).
class CKXWindowBase : public CKXTriggerFrame
{
public:
    explicit CKXWindowBase(QWidget *parent = nullptr);

    virtual void InitWindow() = 0;
    virtual void setMinWindow();
    virtual void setMaxWindow();
    virtual void setRestoreWindow();
    virtual void setCloseWindow();
    virtual void setSmartLayoutWindow();
    // Null: the window has no companion tools window.
    virtual CKXWindowBase *getToolsetWnd();
};
