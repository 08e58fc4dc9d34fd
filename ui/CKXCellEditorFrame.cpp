/*
 * Sets up a borderless window whose layout has no margins, so that the widget it is given fills it
 * to the edges, and can hand activation back to the window it belongs to.
 */
#include "ui/CKXCellEditorFrame.h"

#include <QVBoxLayout>

CKXCellEditorFrame::CKXCellEditorFrame(QWidget *parent)
    : QFrame(parent)
{
    // Qt::Tool makes the frame a top-level window despite its parent, so it can reach beyond the
    // parent's edges.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setStyleSheet(QStringLiteral(".QFrame{border:0px solid #cecece;background-color:#ffffff}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_layout = layout;
}

CKXCellEditorFrame::~CKXCellEditorFrame() = default;

void CKXCellEditorFrame::addWidget2Layout(QWidget *widget)
{
    if (m_layout)
        m_layout->addWidget(widget);
}

void CKXCellEditorFrame::setLayout(QLayout *layout)
{
    m_layout = layout;
}

void CKXCellEditorFrame::transferFocus2Editor()
{
    if (QWidget *parent = parentWidget())
        parent->window()->activateWindow();
}
