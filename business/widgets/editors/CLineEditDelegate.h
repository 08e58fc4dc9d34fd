#pragma once

#include <QStyledItemDelegate>

// Edits a cell's text (edit role) in a styled CLineEdit of 168 by 38 px.
class CLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CLineEditDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
