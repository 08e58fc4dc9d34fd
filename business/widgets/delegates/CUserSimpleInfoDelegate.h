#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// A person or company in one cell: a 30 px avatar (or a letter tile), the
// name with a presence suffix and an optional boss mark. Needs a contact
// table model; lays out no button.
class CUserSimpleInfoDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CUserSimpleInfoDelegate(QObject *parent);

    // Greys offline avatars and names and marks away users.
    void setDrawOnlineState(bool on) { m_drawOnlineState = on; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_drawOnlineState = false;
};
