/*
 * Covers the parent widget with a picture of itself under a nearly opaque silver tint (alpha 220
 * of 255). An event filter on the parent retakes the picture when the parent is resized, and
 * attaches the cover again when another child is added, which puts it above that child.
 */
#include "business/widgets/QLightBoxWidget.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

QLightBoxWidget::QLightBoxWidget(QWidget *parent, bool onTopLevel) : QWidget(parent)
{
    if (onTopLevel && parent) {
        QWidget *top = parent;
        while (top->parentWidget())
            top = top->parentWidget();
        setParent(top);
    }
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    hide();
    m_color = QColor(QStringLiteral("silver"));
    m_color.setAlpha(220);
}

bool QLightBoxWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // Attaching again also raises ChildAdded, with this widget as the child; skipping that
        // case prevents an endless loop.
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child() != this) {
            QWidget *covered = parentWidget();
            setParent(nullptr);
            setParent(covered);
        } else if (event->type() == QEvent::Resize && isVisible()) {
            refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QLightBoxWidget::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

void QLightBoxWidget::refresh()
{
    if (m_updating || !parentWidget())
        return;
    // show() leads back here through showEvent, and the flag stops that recursion. Hiding first
    // keeps the cover out of its own picture.
    m_updating = true;
    hide();
    resize(parentWidget()->size());
    m_background = parentWidget()->grab();
    show();
    m_updating = false;
}

void QLightBoxWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRect(rect());
    QWidget::paintEvent(event);
}
