#pragma once

#include "business/widgets/CKXWindowBase.h"

#include <QStringList>

// A frameless client window that records the window operations asked of it,
// by name ("min", "max", "restore", "close", "smartLayout"), and names a
// companion tools window.
class KXRecordingWindow : public CKXWindowBase
{
public:
    using CKXWindowBase::CKXWindowBase;

    void InitWindow() override {}
    void setMinWindow() override { calls << QStringLiteral("min"); }
    void setMaxWindow() override { calls << QStringLiteral("max"); }
    void setRestoreWindow() override { calls << QStringLiteral("restore"); }
    void setCloseWindow() override { calls << QStringLiteral("close"); }
    void setSmartLayoutWindow() override { calls << QStringLiteral("smartLayout"); }
    CKXWindowBase *getToolsetWnd() override { return toolsWindow; }

    QStringList calls;
    CKXWindowBase *toolsWindow = nullptr;
};
