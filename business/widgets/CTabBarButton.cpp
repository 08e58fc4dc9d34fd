/*
 * Places the small delete button inside the larger one, 4 px from its right edge; as a child
 * widget it takes its own clicks, which do not click the outer button.
 */
#include "business/widgets/CTabBarButton.h"

#include <QGridLayout>

CTabBarButton::CTabBarButton(QWidget *parent) : QPushButton(parent)
{
    m_delete = new QPushButton(this);
    m_delete->setFixedSize(8, 8);
    m_delete->setStyleSheet(QStringLiteral(".QPushButton{border-image:url(:/Resources/msgpage/del_nor.png)}"
                                           ".QPushButton:hover{border-image:url(:/Resources/msgpage/del_hover.png)}"
                                           ".QPushButton:pressed{border-image:url(:/Resources/msgpage/del_press.png)}"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->addWidget(m_delete, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
}
