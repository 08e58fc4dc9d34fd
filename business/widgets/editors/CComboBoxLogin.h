#pragma once

#include "business/widgets/editors/CComboBoxCommon.h"

class CLineEdit;
class QLabel;

// The account drop-down of the login dialog: editable, one row per
// remembered account, each with a delete button. Choosing a row emits
// currentIndexChanged(const QString &); deleting one emits sgDeleteItem.
class CComboBoxLogin : public CComboBoxCommon
{
    Q_OBJECT
public:
    explicit CComboBoxLogin(QWidget *parent = nullptr);

    void insertItemData(int index, const QString &text);
    CLineEdit *getItemLineEdit() const { return m_edit; }

signals:
    void sgDeleteItem(const QString &text);

protected slots:
    void onSelectItem(const QString &text);
    void onDeleteItem(const QString &text);

private:
    QLabel *m_icon = nullptr;
    CLineEdit *m_edit = nullptr;
};
