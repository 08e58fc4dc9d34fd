/*
 * Keeps the installed runtime pointer in one atomic, which install() overwrites and current()
 * reads back.
 */
#include "support/browser/KXBrowserRuntime.h"

#include <atomic>

namespace {
std::atomic<KXBrowserRuntime *> s_runtime{nullptr};
}

void KXBrowserRuntime::install(KXBrowserRuntime *runtime)
{
    s_runtime.store(runtime);
}

KXBrowserRuntime *KXBrowserRuntime::current()
{
    return s_runtime.load();
}
