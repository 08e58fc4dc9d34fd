#pragma once

#include "support/browser/KXOriginPolicy.h"

#include <memory>

class KXBrowserView;

// Makes embedded pages. The client installs one runtime at start-up (the Qt
// WebEngine one); widget tests install a recording stand-in instead. The
// trusted origins decide which pages get the bridge; views read them when
// they are created. GUI thread.
class KXBrowserRuntime
{
public:
    virtual ~KXBrowserRuntime() = default;

    virtual std::unique_ptr<KXBrowserView> createView() = 0;

    void setTrustedOrigins(const KXOriginPolicy &policy) { m_policy = policy; }
    const KXOriginPolicy &trustedOrigins() const { return m_policy; }

    // Not owned; null until a runtime is installed.
    static void install(KXBrowserRuntime *runtime);
    static KXBrowserRuntime *current();

private:
    KXOriginPolicy m_policy;
};
