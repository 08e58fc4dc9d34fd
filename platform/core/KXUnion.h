#pragma once

#include "platform/core/ValueObject.h"

// A trade alliance; its data are whatever the client writes into it.
class KXUnion : public ValueObject
{
public:
    KXUnion();
};
