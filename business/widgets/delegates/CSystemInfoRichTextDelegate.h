#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// Name and information text on one elided line, also through a sort/filter
// proxy over a contact table model. Its one record lies out of reach, so no
// click is reported.
class CSystemInfoRichTextDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CSystemInfoRichTextDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
