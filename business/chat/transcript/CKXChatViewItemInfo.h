#pragma once

#include "business/chat/transcript/CKXChatViewItemNotice.h"

#include <QList>
#include <QRectF>

class KXMessage;

// A notice message as one flowing text in a rounded grey box. A link text
// may follow it and a highlighted part ("linkNo") may stand inside it; both
// report the notice's link id, which comes from its business type (21 to 24
// for the room requests, else 4). Once the view has removed that area
// (cancelEvent) the link stays visible but no longer reacts.
class CKXChatViewItemInfo : public CKXChatViewItemNotice
{
public:
    CKXChatViewItemInfo(KXMessage *message, QGraphicsItem *parent);

    QSize calcSize(const QSize &layoutSize) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool isMore() override;

    QString getLinkText() const;
    QString getHighlightText() const;
    int linkId() const { return m_linkId; }
    QString text() const { return m_text; }
    QString wrappedText() const { return m_wrappedText; }

    static int linkIdFor(const QString &businessType);

protected:
    // Draws one line with its highlighted part as a link; returns its width.
    double drawNoticeLine(QPainter *painter, const QString &line, double x, double y);
    void drawLink(QPainter *painter, const QString &text, double x, double y, bool hoverStyle);
    // The highlighted part and the link share one area id; the base keeps
    // one rectangle per id, so the press looks at both here.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_text;
    QString m_wrappedText;
    bool m_more;
    int m_linkId;
    KXMessage *m_message;
    bool m_linkArmed; // the link area was registered once
    QList<QRectF> m_linkRects; // as last painted
};
