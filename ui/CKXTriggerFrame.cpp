#include "ui/CKXTriggerFrame.h"

#include <QEvent>
#include <QMouseEvent>

CKXTriggerFrame::CKXTriggerFrame(QWidget *parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_NativeWindow);
}

CKXTriggerFrame::~CKXTriggerFrame() = default;

void CKXTriggerFrame::doClosePopup() const
{
    emit closePopup();
}

bool CKXTriggerFrame::event(QEvent *event)
{
    // A press on the caption or border: announced, and still passed on so the
    // window can start its move or resize.
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::NonClientAreaMouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit closePopup();
    }
    return handled;
}

void CKXTriggerFrame::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    emit closePopup();
}

bool CKXTriggerFrame::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return QFrame::nativeEvent(eventType, message, result);
}
