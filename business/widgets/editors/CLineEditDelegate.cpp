/*
 * Supplies the text editor for cells of an item view. The view calls createEditor, has
 * setEditorData fill the edit, and on commit has setModelData write the text back. Painting goes
 * through paintWithoutFocus.
 */
#include "business/widgets/editors/CLineEditDelegate.h"

#include "business/widgets/delegates/CStyledItemDelegate.h"
#include "business/widgets/editors/CLineEdit.h"

CLineEditDelegate::CLineEditDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void CLineEditDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithoutFocus(this, painter, option, index);
}

QWidget *CLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new CLineEdit(parent);
    // The style's margins lie inside this size: 168 less 2 x 10 and 38 less 2 x 4 leave a bordered
    // box of 148 by 30 px.
    edit->setFixedSize(168, 38);
    edit->setAutoFillBackground(true);
    edit->setStyleSheet(QStringLiteral(
        "\tQLineEdit{background:#ffffff;border:1px solid #d3dce6;color:#222222;font:14px;margin:4px 10px 4px 10px;}"
        "\tQLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;color:#222222;font:14px;"
        "margin:4px 10px 4px 10px;}"));
    return edit;
}

void CLineEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void CLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // An editor that is not a line edit writes nothing, so the model keeps its value.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}
