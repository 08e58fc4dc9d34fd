#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>

#include <deque>

class CKXChatViewItemTalk;
class QTimer;

// The send time-outs of every bubble on one timer. Thousands of running 10 s
// timers, one a bubble, would make starting any other timer of the window
// thread (each is filed in order among them) cost as much as their number.
// Every time-out is as long, so they fall due in the order they started.
//
// A bubble that is due is told through on_sendedfailed(), once, unless it was
// stopped or started again meanwhile. A bubble must stop its time-out before
// it is destroyed. GUI thread only.
class ChatSendTimeouts
{
public:
    static constexpr int kTimeoutMs = 10000;

    static ChatSendTimeouts &instance();

    void start(CKXChatViewItemTalk *item); // a running time-out starts over
    void stop(CKXChatViewItemTalk *item);
    bool isActive(CKXChatViewItemTalk *item) const;

    ChatSendTimeouts(const ChatSendTimeouts &) = delete;
    ChatSendTimeouts &operator=(const ChatSendTimeouts &) = delete;

private:
    struct Due
    {
        qint64 at;
        CKXChatViewItemTalk *item; // a key only: looked up before any use
        quint64 serial;
    };

    ChatSendTimeouts();

    bool current(const Due &due) const;
    void arm();
    void fire();

    QElapsedTimer m_clock;
    QPointer<QTimer> m_timer;
    std::deque<Due> m_due;
    QHash<CKXChatViewItemTalk *, quint64> m_active;
    quint64 m_serial = 0;
};
