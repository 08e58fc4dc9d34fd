#pragma once

#include "business/chat/transcript/CKXChatViewItemObject.h"

#include <QStringList>

// A file message: icon, name (elided; the full name as tooltip) and size,
// and in the footer the transfer state with its progress (area 5), "查看"
// (area 6) and "另存为" (area 17). State and progress are read at every
// paint; the view writes them into the message. Once its upload is done
// while it is still sending, the message waits only for the IM account: from
// then on the bubble has the send time-out the other bubbles have from the
// start, once for each upload.
class CKXChatViewItemFile : public CKXChatViewItemObject
{
    Q_OBJECT
public:
    CKXChatViewItemFile(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QColor getHeaderBkColor() override;
    QColor getHeaderBorderColor() override;
    QString getSelectedText() override; // always empty

    QString shownName() const { return m_name; }
    QString sizeText() const { return m_sizeText; }
    QString stateText() const; // the current state with its progress, as painted

protected:
    QSize measureContent(int maxWidth) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void followUpload(int state);

    QImage m_icon;
    QString m_localPath;
    QString m_name;
    QString m_sizeText;
    QStringList m_stateTexts;
    QString m_openText;
    QString m_saveText;
    bool m_uploadTimed = false; // the time-out of the current upload was started
};
