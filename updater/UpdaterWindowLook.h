#pragma once

#include <QPoint>

class KXShadow;
class QWidget;

// What the updater's two frameless windows share.
class UpdaterWindowLook
{
public:
    // Attaches shadow to window's native handle with the updater's settings;
    // call when the handle changes.
    static void attachShadow(KXShadow &shadow, QWidget *window);

    // Where a window dragged by the mouse goes: the cursor less the offset
    // taken at the press, kept right of and below the available area's
    // left and top edges (the other two edges are not enforced).
    static QPoint dragTarget(const QPoint &globalCursor, const QPoint &offset);
};
