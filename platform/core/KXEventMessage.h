#pragma once

#include "platform/core/ValueObject.h"

#include <QMetaType>
#include <QString>

// The payload of one platform event: the ValueObject id, an option number and
// an info text. Travels by value in queued signals.
class KXEventMessage : public ValueObject
{
public:
    KXEventMessage();

    void setOptionEnum(unsigned option);
    unsigned getOptionEnum() const; // 0 when never set
    void setInfoString(const QString &info);
    QString getInfoString() const;
};

Q_DECLARE_METATYPE(KXEventMessage)
