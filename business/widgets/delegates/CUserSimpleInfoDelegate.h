#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

#include <QPixmap>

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
    // Loaded once: rows draw them on every repaint.
    const QPixmap m_awayMark;
    const QPixmap m_bossMark;
};
