#pragma once

#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include <QImage>

// A sticker, drawn without a bubble at 120 x 120. Its picture is the one the
// sticker code names; a message of type 4 names it in its body.
class CKXChatViewItemFace : public CKXChatViewItemTalk
{
    Q_OBJECT
public:
    CKXChatViewItemFace(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QString getSelectedText() override; // always empty
    QString picturePath() const { return m_path; }

    static bool isStickerText(const QString &text); // exactly one sticker code
    static QString stickerPath(const QString &code); // the picture of a code

protected:
    QSize measureContent(int maxWidth) override;
    void paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QString m_path;
    QImage m_picture;
    bool m_loaded;
    bool m_loadTried;
};
