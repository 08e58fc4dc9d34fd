#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// A staff member's name, centred, with a boss or a frozen mark. Needs a
// contact table model; lays out no button.
class CStaffNickDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CStaffNickDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
