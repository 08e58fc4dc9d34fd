#pragma once

#include "business/chat/transcript/CKXChatViewItemTalk.h"

class QTimer;

// A voice message: the duration and a speaker that animates while the voice
// plays. The view writes the voice state into the message (0 not listened
// to, 1 listened to, 2 playing); a change seen at paint starts or stops the
// animation, which advances every 500 ms for as many seconds as the voice
// lasts and then rests on frame 2. The bubble reports area 8 (play).
class CKXChatViewItemAudio : public CKXChatViewItemTalk
{
    Q_OBJECT
public:
    CKXChatViewItemAudio(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);
    ~CKXChatViewItemAudio() override;

    QString getSelectedText() override; // always empty

    void startPlayAnimation();
    void stopPlayAnimation();
    void setAnimationFrame(int frame);
    int animationFrame() const { return m_frame; }
    int duration() const { return m_duration; }
    bool isAnimating() const;

public slots:
    void on_playingAudio();

protected:
    QSize measureContent(int maxWidth) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QTimer *m_playTimer;
    int m_duration;
    int m_ticks;
    int m_frame;
    int m_lastAudioState;
};
