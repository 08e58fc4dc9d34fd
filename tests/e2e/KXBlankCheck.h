#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QImage;
class QWidget;

// What the journey counts as blank in a picture of a window taken from the
// screen: a web page that shows its background and nothing on it, the way a
// user sees a white page, and a pane (the page a stacked widget shows)
// without a visible child that shows nothing either (a pane with children
// leaves it to them: an empty result list under a search box is no blank
// pane). Parts smaller than kMinSide either way are not judged, and a few
// pixels along a part's edges (its border) are left out.
//
// Threads: GUI thread.
class KXBlankCheck
{
public:
    static constexpr int kMinSide = 64;
    // Fewer pixels than this off the background colour: nothing is shown.
    static constexpr int kMinInkPixels = 24;

    struct Part
    {
        QString name;
        QRect rect; // in the picture's coordinates
    };

    KXBlankCheck() = delete;

    // The shown web views and the shown panes without a shown child of the
    // window, pages first, placed in a picture of the screen whose top-left
    // corner is origin (global).
    static QList<Part> partsOf(QWidget *window, const QPoint &origin);
    // True when the rectangle of the picture (its border left out) is of one
    // colour but for fewer than kMinInkPixels pixels; false for a rectangle
    // too small to judge once clipped to the picture.
    static bool isBlank(const QImage &picture, const QRect &rect);
    // The name of the window's first blank part in the picture; empty when
    // every part shows something.
    static QString firstBlank(QWidget *window, const QImage &picture, const QPoint &origin);
};
