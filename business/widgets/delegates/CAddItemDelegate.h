#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// By the row's add state: 2 a filled button "接受" (click: button 0),
// 1 the text "已添加", other states nothing. Needs a contact table model.
class CAddItemDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CAddItemDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void createStyleOptionButton(QVector<QStyleOptionButton *> &buttons, const QStringList &names) const;
};
