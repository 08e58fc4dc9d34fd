#pragma once

#include <QComboBox>

class QListWidget;

// A combo box whose model and drop-down view are one QListWidget, so a row
// can carry a widget of its own.
class CComboBoxCommon : public QComboBox
{
public:
    explicit CComboBoxCommon(QWidget *parent = nullptr);

    QListWidget *itemList() const { return m_itemList; }

protected:
    QListWidget *m_itemList = nullptr;
};
