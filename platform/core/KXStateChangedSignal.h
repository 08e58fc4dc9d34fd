#pragma once

#include "platform/core/KXStateArgs.h"

#include <QObject>

// A parentless object with one signal; it belongs to the thread that made it.
// send() emits on the calling thread, so a receiver in another thread gets a
// queued call when connected with the automatic type; that call needs the
// meta type "KXStateArgs" registered (a state task registers it).
class KXStateChangedSignal : public QObject
{
    Q_OBJECT
public:
    void send(const KXStateArgs &args);

signals:
    void action(const KXStateArgs &args);
};
