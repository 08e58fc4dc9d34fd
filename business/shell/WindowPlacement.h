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

    // A tools window of the wanted size beside the main window as it stands:
    // level with its top, at its right where the width fits, else at its
    // left, else narrowed (not below kToolsMinWidth) into the wider side.
    // Where neither side has that much room it covers part of the main
    // window, but never keepClear (the main window's title bar with its
    // buttons): it starts below it, or ends above it where there is more
    // room there.
    static QRect beside(const QSize &wanted, const QRect &main, const QRect &keepClear, const QRect &area);
};
