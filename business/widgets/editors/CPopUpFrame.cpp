/*
 * Stacks the widgets it is given in a window of its own, without gaps or margins, and closes when
 * that window is deactivated.
 */
#include "business/widgets/editors/CPopUpFrame.h"

#include <QEvent>
#include <QVBoxLayout>

CPopUpFrame::CPopUpFrame(QWidget *parent) : QFrame(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.99);
    // The selector matches the class name from the meta-object, so the rule needs Q_OBJECT in the
    // class.
    setStyleSheet(QStringLiteral("CPopUpFrame{border:1px solid #20a0ff;background-color:#ffffff}"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void CPopUpFrame::addWidget(QWidget *widget)
{
    m_layout->addWidget(widget);
}

bool CPopUpFrame::event(QEvent *event)
{
    const bool result = QFrame::event(event);
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return result;
}
