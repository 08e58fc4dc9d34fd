#pragma once

#include <QStyledItemDelegate>

// Edits a cell's address in a CComboBoxFrame: province, city and region,
// each in a role of its own (ContactRoles::Province, City, Region). A stored
// value that its drop-down does not list is kept on commit unless the user
// picks a listed item.
class CComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CComboBoxDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
