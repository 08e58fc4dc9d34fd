#pragma once

#include "business/api/IApiAccount.h"

// The API service's account, read from the data context (token, own user)
// and the run configuration (edition) at every request. Installed while the
// library loads, so that the first request already finds it; both sources
// are safe to read from any thread.
class ContextApiAccount : public IApiAccount
{
public:
    QString accessToken() const override;
    UserInfo myself() const override;
    bool isSingleGroup() const override;
};
