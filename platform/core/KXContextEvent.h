#pragma once

#include "platform/core/KXEventMessage.h"

#include <QObject>

// Carries the platform events and the log lines meant for display. Signals are
// emitted on the thread that raises them; connections are automatic, so
// receivers on another thread get queued copies in the order of raising.
class KXContextEvent : public QObject
{
    Q_OBJECT
public:
    explicit KXContextEvent(QObject *parent = nullptr);

    // Each call adds one more connection; nothing is de-duplicated.
    bool Regist(QObject *receiver, const char *slot);
    bool RegistPlatFormLog(QObject *receiver, const char *slot);

signals:
    void KXEvent(uint type, KXEventMessage message);
    void KXPrintLog(const QString &line);
};
