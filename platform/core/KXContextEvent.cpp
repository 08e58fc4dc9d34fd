#include "platform/core/KXContextEvent.h"

KXContextEvent::KXContextEvent(QObject *parent)
    : QObject(parent)
{
}

bool KXContextEvent::Regist(QObject *receiver, const char *slot)
{
    return connect(this, SIGNAL(KXEvent(uint, KXEventMessage)), receiver, slot);
}

bool KXContextEvent::RegistPlatFormLog(QObject *receiver, const char *slot)
{
    return connect(this, SIGNAL(KXPrintLog(QString)), receiver, slot);
}
