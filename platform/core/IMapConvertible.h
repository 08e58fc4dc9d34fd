#pragma once

#include <QVariantMap>

// A record that converts itself to and from a map of named values. The map
// form is what storage turns into table columns and what travels in signals.
//
// There is deliberately no virtual destructor: implementers are always
// destroyed through their own type, never through this interface.
class IMapConvertible
{
public:
    virtual QVariantMap toMap() const = 0;
    virtual void loadMap(const QVariantMap &map) = 0;
};
