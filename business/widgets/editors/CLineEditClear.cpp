/*
 * Replaces the inherited empty style and applies it again, as the base constructor has already set
 * the search icon.
 */
#include "business/widgets/editors/CLineEditClear.h"

#include <QPushButton>

CLineEditClear::CLineEditClear(QWidget *parent) : CLineEditSearch(parent)
{
    m_emptyStyle = QStringLiteral(".QPushButton{border:0px; background-color:transparent;}");
    m_button->setStyleSheet(m_emptyStyle);
}
