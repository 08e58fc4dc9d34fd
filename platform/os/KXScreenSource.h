#pragma once

#include "platform/os/KXWindowLookup.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

// One top-level window of the desktop as the screen capture snaps to it.
struct KXDesktopWindow
{
    KXWindowHandle handle = 0;
    QRect rect;    // screen coordinates
    int level = 1; // stacking rank used for snapping; every window is 1 here
};

// The desktop as the screen capture sees it: a frozen picture, the windows
// in stacking order and the pointer. The system's source talks to the X
// server named by DISPLAY over a connection of its own; where there is
// none it returns a null picture, no windows and (0, 0). Tests derive from
// it to hand in a picture and a window list. Calls block briefly on the X
// server and may come from any thread.
class KXScreenSource
{
public:
    virtual ~KXScreenSource();

    // The whole virtual desktop from its top-left corner, 32-bit RGB.
    virtual QImage grabDesktop() const;
    // Visible top-level windows that accept input, with a non-empty
    // rectangle, the topmost first.
    virtual QVector<KXDesktopWindow> topLevelWindows() const;
    virtual QPoint cursorPosition() const;
};
