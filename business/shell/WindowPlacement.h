#pragma once

#include <QRect>
#include <QSize>

// Where the client's top-level windows go in the screen's available area
// (the screen less its task bars): every result lies wholly inside it.
class WindowPlacement
{
public:
    // The tools window is at its best this wide, and is not made narrower
    // than kToolsMinWidth when the two windows share a small screen.
    static constexpr int kToolsWidth = 1000;
    static constexpr int kToolsMinWidth = 600;

    // The wanted size, cut to the area, centred in it.
    static QRect centred(const QSize &wanted, const QRect &area);

    // The wanted rectangle cut to the area and moved the least distance
    // that brings it inside.
    static QRect within(const QRect &wanted, const QRect &area);

    // Smart layout: the main window at the left and the tools window at the
    // right, both of the area's full height, side by side without overlap.
    // The main window keeps mainWidth while the tools window still gets
    // kToolsMinWidth; otherwise it gives up width down to mainMinWidth.
    struct SideBySide
    {
        QRect main;
        QRect tools;
    };
    static SideBySide sideBySide(int mainWidth, int mainMinWidth, const QRect &area);
};
