/*
 * Holds the data of a capture and moves it between state objects, which are looked up by state
 * number. The tool bar and overlay call in here; rectangles and layers are changed in place, so
 * those who share the pointers see each change.
 */
#include "business/imaging/ScreenshotContext.h"

#include "business/imaging/AddMosaicState.h"
#include "business/imaging/AddTextState.h"
#include "business/imaging/DrawingState.h"
#include "business/imaging/MoveImageRectState.h"
#include "business/imaging/QtScreenshot.h"
#include "business/imaging/SelectImageRectState.h"

#include <QPainter>
#include <QWidget>

ScreenshotContext::ScreenshotContext(QtScreenshot *overlay, const QImage &grab,
                                     const QVector<KXDesktopWindow> &windows)
    : m_layers(std::make_shared<QList<QWidget *>>()), m_overlay(overlay), m_selection(std::make_shared<QRect>()),
      m_windowRect(std::make_shared<QRect>()), m_grab(std::make_shared<QPixmap>(QPixmap::fromImage(grab))),
      m_windows(windows)
{
    m_states.insert(Selecting, std::make_shared<SelectImageRectState>(this));
    m_states.insert(Moving, std::make_shared<MoveImageRectState>(this));
    // Four shapes share one object, so going from Rectangle to Arrow calls leave() and enter() on
    // the same instance.
    const auto drawing = std::make_shared<DrawingState>(this);
    for (int shape : {Rectangle, Arrow, Ellipse, Brush})
        m_states.insert(shape, drawing);
    m_states.insert(Mosaic, std::make_shared<AddMosaicState>(this));
    m_states.insert(Text, std::make_shared<AddTextState>(this));
}

ScreenshotContext::~ScreenshotContext() = default;

IOperatingState *ScreenshotContext::currentState() const
{
    return m_states.value(m_state).get();
}

void ScreenshotContext::switchState(int state)
{
    // leave() runs while state() still gives the old number, enter() once it gives the new one.
    if (IOperatingState *current = currentState())
        current->leave();
    m_state = state;
    if (IOperatingState *next = currentState())
        next->enter();
}

void ScreenshotContext::undo()
{
    if (m_state == Selecting)
        return;
    if (m_state == Moving) {
        currentState()->leave();
        m_state = Selecting;
        currentState()->enter();
        *m_windowRect = QRect();
        *m_selection = QRect();
        m_overlay->update();
        return;
    }
    // Steps back one layer at a time. With two layers, the first undo keeps the tool state, the
    // second empties the list and returns to Moving, and a third drops the selection and returns
    // to Selecting.
    currentState()->resetCurrent();
    if (!m_layers->isEmpty()) {
        QWidget *last = m_layers->takeLast();
        // Detaching hides the layer at once, while deleteLater() lets events still in progress
        // finish with it.
        last->setParent(nullptr);
        last->deleteLater();
    }
    if (m_layers->isEmpty())
        switchState(Moving);
    m_overlay->update();
}

void ScreenshotContext::finish()
{
    m_result = std::make_shared<QPixmap>(compose());
}

QPixmap ScreenshotContext::compose() const
{
    QPixmap picture(m_grab->size());
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, *m_grab);
    for (QWidget *layer : qAsConst(*m_layers))
        painter.drawPixmap(layer->geometry().topLeft(), layer->grab(layer->rect()));
    // Painting must end before the pixmap is copied. An empty selection would make copy() return
    // the whole picture.
    painter.end();
    return picture.copy(*m_selection);
}

QRect ScreenshotContext::windowRectAt(const QPoint &point) const
{
    return windowRectAt(m_windows, point);
}

QRect ScreenshotContext::windowRectAt(const QVector<KXDesktopWindow> &windows, const QPoint &point)
{
    // Among windows of equal level the first listed one containing the point wins, so the list
    // order matters. Without a hit the result is a null rectangle, which isValid() rejects.
    const KXDesktopWindow *hit = nullptr;
    for (const KXDesktopWindow &window : windows) {
        if (hit && window.level <= hit->level)
            break;
        if (window.rect.contains(point) && (!hit || window.level > hit->level))
            hit = &window;
    }
    return hit ? hit->rect : QRect();
}
