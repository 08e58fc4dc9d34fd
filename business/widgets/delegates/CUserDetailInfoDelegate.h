#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

#include <QPixmap>

// A person or company in one cell: the avatar and two lines, name and
// detail. Needs a contact table model; lays out no button.
class CUserDetailInfoDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CUserDetailInfoDelegate(QObject *parent);

    // Greys offline avatars and names and marks away users.
    void setDrawOnlineState(bool on) { m_drawOnlineState = on; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_drawOnlineState = false;
    // Loaded once: rows draw them on every repaint.
    const QPixmap m_awayMark;
};
