#pragma once

#include <QObject>

// A parentless object with one signal; it belongs to the thread that made it.
// send() emits on the calling thread, so a receiver in another thread gets a
// queued call when connected with the automatic type.
class KXSignalString : public QObject
{
    Q_OBJECT
public:
    void send(const QString &text);

signals:
    void action(const QString &text);
};
