/*
 * Surrounds an inner frame with four picture strips laid out in a 3 x 3 grid, all of them children
 * of the frame.
 */
#include "business/messages/CShadowFrame.h"

#include <QGridLayout>

namespace {

QFrame *border(const char *style, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setStyleSheet(QLatin1String(style));
    return frame;
}

} // namespace

CShadowFrame::CShadowFrame(QWidget *parent)
    : QFrame(parent)
{
    setStyleSheet(QStringLiteral("border:0px;background:transparent;"));
    QFrame *left = border("border-image: url(:/Resources/friendpage/left.png);", this);
    QFrame *right = border("border-image: url(:/Resources/friendpage/right.png);", this);
    QFrame *top = border("border-image: url(:/Resources/friendpage/top.png);", this);
    QFrame *bottom = border("border-image: url(:/Resources/friendpage/bottom.png);", this);
    m_inner = border("border:0px;background:transparent;", this);
    left->setFixedWidth(8);
    right->setFixedWidth(8);
    top->setFixedHeight(5);
    bottom->setFixedHeight(11);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 5, 0, 15);
    grid->setSpacing(0);
    // The side pictures span all three rows, so the corners belong to them; top and bottom fill
    // just the middle column.
    grid->addWidget(left, 0, 0, 3, 1);
    grid->addWidget(top, 0, 1);
    grid->addWidget(m_inner, 1, 1);
    grid->addWidget(bottom, 2, 1);
    grid->addWidget(right, 0, 2, 3, 1);
    // Only the middle cell stretches. A frame of 216 x 231 leaves 216 - 8 - 8 = 200 by 231 - 5 -
    // 15 - 5 - 11 = 195 for the inner area.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
}
