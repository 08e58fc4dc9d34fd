#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// A radio picture at its own size and, beside it, the text and colour the
// model gives for the checked or the unchecked state (click on the mark's
// rectangle: button 0). Needs a contact table model.
class CRadioTextItemDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CRadioTextItemDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
