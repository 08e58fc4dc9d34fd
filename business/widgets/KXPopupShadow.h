#pragma once

class KXShadow;
class QWidget;

// The drop shadow of a frameless pop-up, made when the pop-up gets its native
// window (on QEvent::WinIdChange): attached to that window with the look given.
struct KXPopupShadow
{
    int darkness = 50;
    int sharpness = 20;
    int size = 11;
    int offsetX = 0;
    int offsetY = 2;

    void attach(KXShadow &shadow, QWidget *window) const;
};
