#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// Shows a row's checked flag as one of two pictures scaled into the mark's
// rectangle (click: button 0); a greyed row shows a grey fill instead. Needs
// a contact table model. Has no pictures of its own: see the subclasses.
class CSelectItemDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CSelectItemDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    QString m_uncheckedPicture;
    QString m_checkedPicture;
};
