#pragma once

#include "platform/os/KXScreenSource.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QVector>

#include <memory>

class IOperatingState;
class QtPaletteWidget;
class QtScreenshot;
class QWidget;

// The shared state of one capture: the state number and state objects, the
// selection (one rectangle shared by the overlay, the resize extender and
// every layer), the snap candidate, the annotation layers in creation order
// (the undo order and the painting order of the result), the current
// palette, the frozen desktop and the finished picture. Accessors of shared
// members hand out the shared pointers themselves. GUI thread only.
class ScreenshotContext
{
public:
    enum State { Selecting = 0, Moving = 1, Rectangle = 2, Ellipse = 3, Arrow = 4, Brush = 5, Mosaic = 6, Text = 7 };

    ScreenshotContext(QtScreenshot *overlay, const QImage &grab, const QVector<KXDesktopWindow> &windows);
    ~ScreenshotContext();

    int state() const { return m_state; }
    IOperatingState *currentState() const;
    void switchState(int state); // leave the old one, enter the new one
    void undo();
    void finish();            // result := compose()
    QPixmap compose() const;  // the grab with every layer, cut to the selection
    std::shared_ptr<QPixmap> result() const { return m_result; }

    std::shared_ptr<QRect> selection() const { return m_selection; }
    std::shared_ptr<QRect> windowRect() const { return m_windowRect; }
    std::shared_ptr<QPixmap> grab() const { return m_grab; }
    std::shared_ptr<QList<QWidget *>> layers() const { return m_layers; }
    QtPaletteWidget *palette() const { return m_palette; }
    void setPalette(QtPaletteWidget *palette) { m_palette = palette; }
    QtScreenshot *overlay() const { return m_overlay; }
    QPoint pressPos() const { return m_pressPos; }
    void setPressPos(const QPoint &pos) { m_pressPos = pos; }
    QPoint selectionOriginAtPress() const { return m_selectionOriginAtPress; }
    void setSelectionOriginAtPress(const QPoint &pos) { m_selectionOriginAtPress = pos; }

    // The topmost listed window containing the point; invalid when none.
    QRect windowRectAt(const QPoint &point) const;
    static QRect windowRectAt(const QVector<KXDesktopWindow> &windows, const QPoint &point);

private:
    int m_state = Selecting;
    QMap<int, std::shared_ptr<IOperatingState>> m_states;
    std::shared_ptr<QList<QWidget *>> m_layers;
    QtScreenshot *m_overlay;
    std::shared_ptr<QRect> m_selection;
    std::shared_ptr<QRect> m_windowRect;
    QPoint m_pressPos;
    QPoint m_selectionOriginAtPress;
    QtPaletteWidget *m_palette = nullptr;
    std::shared_ptr<QPixmap> m_grab;
    std::shared_ptr<QPixmap> m_result;
    QVector<KXDesktopWindow> m_windows;
};
