#pragma once

#include <QObject>

// A parentless object with one signal; it belongs to the thread that made it.
// send() emits on the calling thread, so a receiver in another thread gets a
// queued call when connected with the automatic type.
class KXSignalInt : public QObject
{
    Q_OBJECT
public:
    void send(int value);

signals:
    void action(int value);
};
