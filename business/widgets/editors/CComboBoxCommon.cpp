/*
 * Hands the list's model to the combo before its view, the order Qt requires for convenience
 * widgets.
 */
#include "business/widgets/editors/CComboBoxCommon.h"

#include <QListWidget>

CComboBoxCommon::CComboBoxCommon(QWidget *parent) : QComboBox(parent)
{
    m_itemList = new QListWidget(this);
    setModel(m_itemList->model());
    setView(m_itemList);
}
