#pragma once

#include <functional>
#include <memory>
#include <utility>

// Context objects are owned by the window thread; other threads work on
// copies and hand changes back through these (see DESIGN.md, Threads).

// Runs work on the GUI thread: at once when called there (or when there is
// no application object), otherwise queued without waiting.
void callOnGuiThread(std::function<void()> work);

// Queues work to the GUI thread's loop even when called there: for what
// must not run under the caller, such as a hook inside a context operation.
void postToGuiThread(std::function<void()> work);

bool isGuiThread(); // true as well when there is no application object

// Runs work on the global pool.
void runOnPool(std::function<void()> work);

// Runs fetch on the global pool and hands its value to apply on the GUI
// thread. fetch works on values only (network, store); apply looks the
// context's objects up again by id, as they may be gone by then.
template<typename Fetch, typename Apply>
void fetchThenApply(Fetch fetch, Apply apply)
{
    runOnPool([fetch = std::move(fetch), apply = std::move(apply)]() mutable {
        auto value = std::make_shared<decltype(fetch())>(fetch());
        callOnGuiThread([apply, value]() mutable { apply(*value); });
    });
}
