#pragma once

#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include <QPointF>

// A text message. Keeps its own character selection: a left press starts
// it, moving extends it, and it lasts until the next press. The selected
// characters hold a line feed at every line end, wrap points included.
class CKXChatViewItemText : public CKXChatViewItemTalk
{
    Q_OBJECT
public:
    CKXChatViewItemText(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QString getSelectedText() override;
    int hitTestChar(const QPointF &point); // index in the display text, -1 when none
    QString displayText() const { return m_displayText; }
    int lineHeight() const { return m_lineHeight; }

protected:
    QSize measureContent(int maxWidth) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    // Draws the characters from..to - 1 from the pen position on; a line end
    // moves the pen to the next line.
    void drawTextRange(QPainter *painter, int from, int to, QPointF &pen);

private:
    bool validRange() const;

    QString m_text;
    QString m_displayText;
    QRectF m_textRect;
    int m_selectStart;
    int m_selectEnd;
    int m_lineHeight;
    bool m_selecting;
};
