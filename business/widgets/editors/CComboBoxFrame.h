#pragma once

#include "business/widgets/editors/CComboBoxStyle.h"

#include <QFrame>

// Three drop-downs side by side (province, city, region): the cell editor
// of CComboBoxDelegate, which fills them.
class CComboBoxFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CComboBoxFrame(QWidget *parent = nullptr);

    CComboBoxStyle<qss_combobox_ffffff> *m_provinceCombo = nullptr;
    CComboBoxStyle<qss_combobox_ffffff> *m_cityCombo = nullptr;
    CComboBoxStyle<qss_combobox_ffffff> *m_regionCombo = nullptr;
};
