#pragma once

#include <functional>

// Runs work on the GUI thread: at once when called there (or when there is
// no application object), otherwise queued without waiting. Pool tasks use
// it for writes to shared sessions and messages, whose parameter maps have
// no lock of their own.
void callOnGuiThread(std::function<void()> work);
