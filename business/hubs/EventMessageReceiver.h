#pragma once

#include "platform/core/KXEventMessage.h"

#include <QObject>

#include <memory>

class KXPageEventFeed;
class SoundPlayer;

// The client's one entry for the platform's numbered events: it receives them
// on the GUI thread, does what must happen once per event whatever window is
// open (alert sounds, room notices, stored session state, push notices), and
// re-emits each as eventReceived(), which windows connect to. Windows post
// their own events (codes from 1001 on) through notifyUIEvent(), so
// listeners see both kinds on one signal.
//
// Push notices (event 23) go to the push receiver only. A message event
// whose session or message the context does not hold is dropped unsignalled.
//
// Threads: made on the GUI thread (the first instance() call, before the
// first login); eventReceived() for platform events is emitted there. Work
// that asks the server (the customer-service room on IM connect, the room
// leaves the server has not agreed to on every IM connection and, from the
// login on, at the kept leaves' interval, a room's members after a changed
// message) runs on the global pool and files its result back on the GUI
// thread, after eventReceived() has gone out.
class EventMessageReceiver : public QObject
{
    Q_OBJECT
public:
    static EventMessageReceiver *instance(); // lives until the process exits
    ~EventMessageReceiver() override;

    // Emits eventReceived(code, event) at once, on the caller's thread.
    void notifyUIEvent(uint code, KXEventMessage event);

    // Hands every event and every push notice on to feed, where the browser
    // frames listen, for as long as both live.
    void feedPages(KXPageEventFeed *feed);

signals:
    void eventReceived(uint type, KXEventMessage event);

public slots:
    void on_message_event(uint type, KXEventMessage event);

private:
    EventMessageReceiver();

    bool onMessageAdded(const QString &sessionId, const QString &messageId);
    bool onMessageUpdated(const QString &sessionId, const QString &messageId);
    void joinServiceRoom();

    std::unique_ptr<SoundPlayer> m_sounds;
};
