/*
 * Turns each mouse press on the label into clicked() with the stored reference.
 */
#include "business/organisations/QIconLabel.h"

#include <QMouseEvent>

QIconLabel::QIconLabel(QWidget *parent) : QLabel(parent) {}

QIconLabel::~QIconLabel() = default;

void QIconLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit clicked(m_imagePath);
}
