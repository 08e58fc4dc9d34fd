#pragma once

#include "business/widgets/editors/CComboBoxCommon.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QListWidget>

// A CComboBoxCommon whose list gets a style chosen at compile time; the
// client's ordinary drop-down is CComboBoxStyle<qss_combobox_ffffff>.
template<const char *ListStyle>
class CComboBoxStyle : public CComboBoxCommon
{
public:
    explicit CComboBoxStyle(QWidget *parent = nullptr) : CComboBoxCommon(parent)
    {
        m_itemList->setStyleSheet(QString::fromLatin1(ListStyle));
    }
};
