/*
 * Keeps one call out at a time: out stays true from push until next finds nothing waiting, so each
 * started call must lead to one next.
 */
#include "business/chat/ChatPageCalls.h"

ChatPageCalls::ChatPageCalls(QObject *page)
    : m_page(page)
    , m_queue(std::make_shared<Queue>())
{
}

void ChatPageCalls::Queue::push(std::function<void()> start)
{
    if (out) {
        waiting.push_back(std::move(start));
        return;
    }
    out = true;
    start();
}

void ChatPageCalls::Queue::next()
{
    if (waiting.empty()) {
        out = false;
        return;
    }
    const std::function<void()> start = std::move(waiting.front());
    waiting.pop_front();
    start();
}
