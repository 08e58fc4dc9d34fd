/*
 * A press creates the layer and m_current routes later moves to it until the release clears the
 * pointer.
 */
#include "business/imaging/AddMosaicState.h"

#include "business/imaging/QtCaptureCursors.h"
#include "business/imaging/QtMosaicWidget.h"
#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/ScreenshotContext.h"

#include <QMouseEvent>

void AddMosaicState::mousePressEvent(QMouseEvent *event)
{
    // Pressing a second button during a stroke does not start another layer, because m_current is
    // still set.
    if (event->buttons() == Qt::NoButton || !m_context->selection()->contains(event->pos()) || m_current)
        return;
    auto *layer = new QtMosaicWidget(m_context);
    m_current = layer;
    layer->addPoint(event->pos());
    layer->show();
}

void AddMosaicState::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || !m_context->selection()->contains(event->pos()) || !m_current)
        return;
    // The cast holds because only mousePressEvent() sets m_current to a widget.
    static_cast<QtMosaicWidget *>(m_current)->addPoint(event->pos());
}

QCursor AddMosaicState::cursor()
{
    QtPaletteWidget *palette = m_context->palette();
    return QtCaptureCursors::circleCursor(palette ? palette->mosaicSize() : 9);
}
