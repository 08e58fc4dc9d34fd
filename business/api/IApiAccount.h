#pragma once

#include "business/api/records/UserInfo.h"

#include <QString>

// Whom the API service's requests speak for: the signed-in account's token
// and own user, and whether the client runs as the single-group edition.
// The data context installs its implementation while the library loads;
// until then (and after install(nullptr)) requests carry no token, no user
// and the full edition's paths.
//
// Threads: read by every request, on pool threads as well as the GUI thread,
// so an implementation hands out copies and may be called concurrently.
class IApiAccount
{
public:
    virtual ~IApiAccount() = default;

    virtual QString accessToken() const = 0; // empty: the configured default token
    virtual UserInfo myself() const = 0;
    virtual bool isSingleGroup() const = 0;

    // Not owned; it must outlive every request. Null restores the fallback.
    static void install(IApiAccount *account);
    static IApiAccount *current(); // never null
};
