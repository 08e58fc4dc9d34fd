#pragma once

#include <QCursor>

// The capture's own cursors, each drawn once and kept for the process.
class QtCaptureCursors
{
public:
    static QCursor defaultCursor(); // arrow outside the selection, hot spot (15, 23)
    static QCursor crossCursor();   // thin cross for drawing, hot spot (8, 8)
    static QCursor circleCursor(int radius); // the mosaic brush outline
};
