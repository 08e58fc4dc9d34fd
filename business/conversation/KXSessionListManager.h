#pragma once

#include "platform/core/ListManager.h"

// The context's list "Session": every session, filtered by display name.
class KXSessionListManager : public ListManager
{
public:
    KXSessionListManager();

    bool acceptData(void *object) override; // always true
    // True when filter["FilterKeys"] is a non-empty text that the session's
    // display name contains (case-sensitive).
    bool matchFilter(void *object, QHash<QString, QVariant> filter) override;
};
