/*
 * Works out window rectangles from plain numbers, without touching a window or a screen. Centring
 * and placing beside both end in within(), which does the last cut and move, while the
 * side-by-side split divides the area's width directly. No state is kept between calls. QRect's
 * right() and bottom() name the last pixel inside, hence the steps of one between neighbours.
 */
#include "business/shell/WindowPlacement.h"

#include <QtGlobal>

QRect WindowPlacement::centred(const QSize &wanted, const QRect &area)
{
    const QSize size = wanted.boundedTo(area.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    return within(placed, area);
}

QRect WindowPlacement::within(const QRect &wanted, const QRect &area)
{
    QRect placed(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    // The size is already cut to the area, so at most one move per direction takes effect.
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

WindowPlacement::SideBySide WindowPlacement::sideBySide(int mainWidth, int mainMinWidth, const QRect &area)
{
    // With mainWidth 1000 and mainMinWidth 800, an area 1500 wide gives 900 and 600. At 1366 the
    // minimums need 1400, so main becomes 1366 * 800 / 1400 = 780 and tools the remaining 586.
    const int total = area.width();
    const int mainMin = qMin(mainMinWidth, mainWidth);
    int main = mainWidth;
    if (total - main < kToolsMinWidth)
        main = qMax(mainMin, total - kToolsMinWidth);
    // A screen too small for both minimums: each gets its share of them.
    if (mainMin + kToolsMinWidth > total)
        main = int(qint64(total) * mainMin / (mainMin + kToolsMinWidth));
    SideBySide result;
    result.main = QRect(area.left(), area.top(), main, area.height());
    result.tools = QRect(area.left() + main, area.top(), total - main, area.height());
    return result;
}

QRect WindowPlacement::beside(const QSize &wanted, const QRect &main, const QRect &keepClear, const QRect &area)
{
    const QSize size = wanted.boundedTo(area.size());
    const int roomRight = area.right() - main.right();
    const int roomLeft = main.left() - area.left();
    // A tie goes right. With 1000 wanted, 620 free at the right and 300 at the left, the window
    // becomes 620 wide at the right.
    const bool right = roomRight >= size.width() || (roomLeft < size.width() && roomRight >= roomLeft);
    const int room = right ? roomRight : roomLeft;
    if (room >= qMin(size.width(), int(kToolsMinWidth))) {
        const int width = qMin(size.width(), room);
        const int left = right ? main.right() + 1 : main.left() - width;
        return within(QRect(left, main.top(), width, size.height()), area);
    }
    const int below = area.bottom() - keepClear.bottom();
    const int above = keepClear.top() - area.top();
    const int height = qMin(size.height(), qMax(below, above));
    const int left = right ? area.right() - size.width() + 1 : area.left();
    const int top = below >= above ? keepClear.bottom() + 1 : keepClear.top() - height;
    return within(QRect(left, top, size.width(), height), area);
}
