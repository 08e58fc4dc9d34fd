#pragma once

#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include <QColor>
#include <QImage>

// Base of the cards (inquiry, order, quotation, goods, business card, pack)
// and the file bubble: a frame with a coloured header and a 22 px footer
// strip, 240 x 80 unless a card measures otherwise.
class CKXChatViewItemObject : public CKXChatViewItemTalk
{
    Q_OBJECT
public:
    CKXChatViewItemObject(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QSize calcSize(const QSize &layoutSize) override;
    QString toolTipText() const { return m_strToolTip; }

    virtual QColor getHeaderBkColor();     // invalid in the base
    virtual QColor getHeaderBorderColor(); // invalid in the base

protected:
    QSize measureContent(int maxWidth) override;
    void paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // A card icon; a transparent 34 x 34 stand-in keeps the layout when the
    // picture is missing.
    static QImage loadIcon(const QString &path);
    // A footer link that ends at right, in the detail colours, hover font
    // while the pointer is over its area; registers the area and returns the
    // link's rectangle.
    // A footer label at left, as wide as its text in widthFont.
    void drawLabel(QPainter *painter, const QString &text, double left, double top, const QColor &pen,
                   const QFont &font, const QFont &widthFont);
    QRectF drawLink(QPainter *painter, const QString &text, double right, double top, double height, int eventId);

    int m_footerHeight;
};
