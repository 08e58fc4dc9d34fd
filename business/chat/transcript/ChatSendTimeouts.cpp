/*
 * Runs all send time-outs from one single-shot timer and a queue in due order. start() queues the
 * item under a new serial, stop() only forgets the serial, and arm() drops outdated entries from
 * the front and sets the timer for the first current one. fire() reports what is due and arms
 * again.
 */
#include "business/chat/transcript/ChatSendTimeouts.h"

#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include <QCoreApplication>
#include <QTimer>

ChatSendTimeouts &ChatSendTimeouts::instance()
{
    static ChatSendTimeouts timeouts;
    return timeouts;
}

ChatSendTimeouts::ChatSendTimeouts()
{
    m_clock.start();
}

void ChatSendTimeouts::start(CKXChatViewItemTalk *item)
{
    const quint64 serial = ++m_serial;
    m_active.insert(item, serial);
    m_due.push_back({m_clock.elapsed() + kTimeoutMs, item, serial});
    arm();
}

void ChatSendTimeouts::stop(CKXChatViewItemTalk *item)
{
    m_active.remove(item);
}

bool ChatSendTimeouts::isActive(CKXChatViewItemTalk *item) const
{
    return m_active.contains(item);
}

bool ChatSendTimeouts::current(const Due &due) const
{
    // An item that is not active yields 0 here, which matches no entry because serials start at 1.
    return m_active.value(due.item) == due.serial;
}

void ChatSendTimeouts::arm()
{
    while (!m_due.empty() && !current(m_due.front()))
        m_due.pop_front();
    if (!m_timer) {
        m_timer = new QTimer(QCoreApplication::instance());
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, [this] { fire(); });
    }
    if (m_due.empty())
        m_timer->stop();
    else
        m_timer->start(int(qMax<qint64>(0, m_due.front().at - m_clock.elapsed())));
}

void ChatSendTimeouts::fire()
{
    const qint64 now = m_clock.elapsed();
    // A bubble may be removed while another reports: each is looked up
    // again before it is told.
    while (!m_due.empty() && m_due.front().at <= now) {
        const Due due = m_due.front();
        m_due.pop_front();
        if (!current(due))
            continue;
        // Removed before the call, so a time-out the bubble starts from on_sendedfailed() is kept.
        m_active.remove(due.item);
        due.item->on_sendedfailed();
    }
    arm();
}
