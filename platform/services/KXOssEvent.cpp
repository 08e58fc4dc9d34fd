#include "platform/services/KXOssEvent.h"

KXOssEvent::KXOssEvent()
    : QObject(nullptr)
{
}
