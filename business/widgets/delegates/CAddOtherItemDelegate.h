#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// By the row's add state (0 to 9): an add, invite or communicate button
// (click: button 0), a disabled button or a state text. Needs a contact
// table model.
class CAddOtherItemDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CAddOtherItemDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void createStyleOptionButton(QVector<QStyleOptionButton *> &buttons, const QStringList &names) const;
};
