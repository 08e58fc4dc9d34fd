/*
 * m_current is the box being edited, and the palette and that box keep each other's size and
 * colour. A press creates a box or ends the current one, while eventFilter() switches to an
 * earlier box when it gains focus. finishCurrentText() discards a box left empty but does not
 * reset m_current, so its callers do that.
 */
#include "business/imaging/AddTextState.h"

#include "business/imaging/QtCaptureCursors.h"
#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/QtScreenshot.h"
#include "business/imaging/QtTextWidget.h"
#include "business/imaging/ScreenshotContext.h"

#include <QMouseEvent>

AddTextState::AddTextState(ScreenshotContext *context)
    : IOperatingState(context)
{
}

void AddTextState::mousePressEvent(QMouseEvent *event)
{
    const std::shared_ptr<QRect> selection = m_context->selection();
    if (event->buttons() == Qt::NoButton || !selection->contains(event->pos()))
        return;
    if (m_current) {
        // The local pointer stays valid after finishCurrentText(), which deletes an empty box only
        // later, from the event loop.
        QtTextWidget *box = m_current;
        finishCurrentText();
        box->clearFocus();
        m_current = nullptr;
        return;
    }
    const QPoint p = event->pos();
    auto *box = new QtTextWidget(m_context->overlay());
    // Set before the box gets focus, so eventFilter() does not take the new box for a switch.
    m_current = box;
    box->installEventFilter(this);
    const QSize maximum(selection->right() - p.x(), selection->bottom() - p.y());
    box->setMaximumSize(maximum);
    // Near the edge the minimum shrinks with the maximum: with the selection's right at 299 and a
    // press at x 280, both widths are 19 instead of the minimum being 25.
    const QSize minimum(qMin(maximum.width(), kMinBoxWidth), qMin(maximum.height(), kMinBoxHeight));
    box->setMinimumSize(minimum);
    box->setGeometry(QRect(p, minimum));
    if (QtPaletteWidget *palette = m_context->palette())
        box->setFontSizeAndColor(palette->fontSize(), palette->color());
    box->raise();
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    m_context->layers()->append(box);
}

void AddTextState::enter()
{
    // leave() makes every layer ignore the mouse; text boxes must accept it again here, or a click
    // could not reopen them.
    for (QWidget *layer : qAsConst(*m_context->layers())) {
        if (qobject_cast<QtTextWidget *>(layer))
            layer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (QtPaletteWidget *palette = m_context->palette())
        connect(palette, &QtPaletteWidget::sizeOrColorChanged, this, &AddTextState::onFontSizeOrColorChanged,
                Qt::UniqueConnection);
}

void AddTextState::leave()
{
    if (m_current) {
        QtTextWidget *box = m_current;
        finishCurrentText();
        box->clearFocus();
        m_current = nullptr;
    }
    for (QWidget *layer : qAsConst(*m_context->layers()))
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    disconnect(nullptr, nullptr, this, SLOT(onFontSizeOrColorChanged()));
}

QCursor AddTextState::cursor()
{
    return QtCaptureCursors::crossCursor();
}

void AddTextState::finishCurrentText()
{
    // Text of spaces or line breaks alone counts as empty.
    if (!m_current || !m_current->toPlainText().trimmed().isEmpty())
        return;
    // The box leaves the list first, so no walk over the layers meets a deleted widget. Detaching
    // it from the overlay also hides it at once.
    m_context->layers()->removeAll(m_current);
    m_current->removeEventFilter(this);
    m_current->setParent(nullptr);
    m_current->deleteLater();
}

bool AddTextState::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QtTextWidget *>(watched);
    if (box && event->type() == QEvent::FocusIn && box != m_current) {
        const std::shared_ptr<QList<QWidget *>> layers = m_context->layers();
        const int at = layers->indexOf(box);
        // Swapping puts the box last, matching raise(): [a, b, c, d] becomes [a, d, c, b] for b.
        // It must precede finishCurrentText(), which can remove an entry and shift the index.
        if (at >= 0)
            layers->swapItemsAt(at, layers->size() - 1);
        box->raise();
        finishCurrentText();
        // Assigned only now, because finishCurrentText() has to work on the previous box.
        m_current = box;
        if (QtPaletteWidget *palette = m_context->palette()) {
            palette->setColor(box->color());
            palette->setFontSize(box->fontSize());
        }
        m_context->overlay()->QWidget::update();
    }
    return QObject::eventFilter(watched, event);
}

void AddTextState::onFontSizeOrColorChanged()
{
    if (m_current && m_context->palette())
        m_current->setFontSizeAndColor(m_context->palette()->fontSize(), m_context->palette()->color());
}
