#pragma once

#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include <QImage>

// A picture message. The picture comes from the local copy (its 1000-pixel
// preview first) when the item is measured and at every paint once that copy
// changes; until then a placeholder shows: "downloading" while a transfer
// runs, "broken" when there is none. A picture that changes size at a paint
// re-stacks the transcript.
class CKXChatViewItemImg : public CKXChatViewItemTalk
{
    Q_OBJECT
public:
    CKXChatViewItemImg(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    void copyToClipboard() override;
    QString getSelectedText() override;
    void refreshImage();
    QString loadedPath() const { return m_loadedPath; }
    QSize pictureSize() const { return m_picture.size(); }

protected:
    QSize measureContent(int maxWidth) override;
    void paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool loadPicture(); // true when it looked at a new file or state

    QString m_localPath;
    QString m_loadedPath;
    QImage m_picture;
    // The file and state of the last load: a missing picture is looked for
    // again only when one of them changes, not at every paint.
    QString m_sourcePath;
    int m_sourceState;
};
