#include "platform/core/KXMessageOrder.h"

#include "platform/core/KXMessage.h"

#include <QDateTime>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

constexpr quint32 kNoCreateTime = 4294967295u;

// Seconds of the message's "createTime" (local time), kNoCreateTime for a
// missing or unreadable text.
quint32 createTimeOf(const KXMessage *message)
{
    // The parameter's full name, made once: a sort may read it for every message.
    static const QString noticeMapKey = QStringLiteral("business_msg_map");
    const QVariant notice = message->getExtendParam(noticeMapKey, QString());
    // Only notices carry the map; parsing an empty text still costs a time
    // zone look-up, which for a chat message is all the order would pay for.
    if (!notice.isValid())
        return kNoCreateTime;
    const QString text = notice.toMap().value(QStringLiteral("createTime")).toString();
    if (text.isEmpty())
        return kNoCreateTime;
    const QDateTime created = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!created.isValid())
        return kNoCreateTime;
    return quint32(created.toSecsSinceEpoch());
}

// The creation time is read only for equal times, which are rare.
bool before(quint64 timeA, const KXMessage *a, quint64 timeB, const KXMessage *b)
{
    if (timeA != timeB)
        return timeA < timeB;
    return createTimeOf(a) < createTimeOf(b);
}

// Both keys read once per message for a sort, rather than once per comparison.
struct Keyed
{
    quint64 time;
    quint32 created;
    KXMessage *message;
};

void sortKeyed(std::vector<Keyed> &keyed)
{
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.time != b.time ? a.time < b.time : a.created < b.created;
    });
}

} // namespace

KXMessageOrder::KXMessageOrder(const KXMessageOrder &other)
{
    std::lock_guard<std::mutex> locker(other.m_mutex);
    copyFrom(other);
}

KXMessageOrder &KXMessageOrder::operator=(const KXMessageOrder &other)
{
    if (this == &other)
        return *this;
    KXMessageOrder copy(other);
    std::lock_guard<std::mutex> locker(m_mutex);
    copyFrom(copy);
    return *this;
}

void KXMessageOrder::copyFrom(const KXMessageOrder &other)
{
    m_list = other.m_list;
    m_times = other.m_times;
    m_pending = other.m_pending;
    m_pendingTimes = other.m_pendingTimes;
    m_pendingInOrder = other.m_pendingInOrder;
    m_valid = other.m_valid;
    m_stamp = other.m_stamp;
}

void KXMessageOrder::add(KXMessage *message)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    ValueObject::watchChanges(*message);
    if (!m_valid)
        return;
    const quint64 changes = ValueObject::watchedChanges();
    if (m_list.isEmpty() && m_pending.isEmpty())
        m_stamp = changes; // nothing is kept that could be out of date
    const quint64 time = message->getTime();
    // Messages mostly arrive in time order: the newest goes to the end.
    if (m_stamp == changes && m_pending.isEmpty()
        && (m_list.isEmpty() || !before(time, message, m_times.constLast(), m_list.constLast()))) {
        m_list.append(message);
        m_times.append(time);
        return;
    }
    if (m_pendingInOrder && !m_pending.isEmpty()
        && before(time, message, m_pendingTimes.constLast(), m_pending.constLast()))
        m_pendingInOrder = false;
    m_pending.append(message);
    m_pendingTimes.append(time);
}

void KXMessageOrder::invalidate()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    reset();
    m_valid = false;
}

void KXMessageOrder::clear()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    reset();
}

void KXMessageOrder::reset()
{
    m_list = QList<KXMessage *>();
    m_times = QVector<quint64>();
    m_pending = QList<KXMessage *>();
    m_pendingTimes = QVector<quint64>();
    m_pendingInOrder = true;
    m_valid = true;
}

QList<KXMessage *> KXMessageOrder::sorted(const QHash<QString, KXMessage *> &messages)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    if (!m_valid)
        rebuild(messages);
    else if (m_stamp != ValueObject::watchedChanges())
        refreshTimes();
    if (!m_pending.isEmpty())
        mergePending();
    return m_list;
}

bool KXMessageOrder::isBefore(const KXMessage *a, const KXMessage *b)
{
    return before(a->getTime(), a, b->getTime(), b);
}

void KXMessageOrder::rebuild(const QHash<QString, KXMessage *> &messages)
{
    const quint64 changes = ValueObject::watchedChanges();
    reset();
    m_list.reserve(messages.size());
    m_times.reserve(messages.size());
    for (KXMessage *message : messages) {
        ValueObject::watchChanges(*message);
        m_list.append(message);
        m_times.append(message->getTime());
    }
    m_stamp = changes;
    // Sorted as one pending run.
    m_list.swap(m_pending);
    m_times.swap(m_pendingTimes);
    m_pendingInOrder = false;
}

void KXMessageOrder::refreshTimes()
{
    const quint64 changes = ValueObject::watchedChanges();
    bool inOrder = true;
    for (int i = 0; i < m_list.size(); ++i) {
        KXMessage *message = m_list.at(i);
        m_times[i] = message->getTime();
        if (inOrder && i > 0 && before(m_times.at(i), message, m_times.at(i - 1), m_list.at(i - 1)))
            inOrder = false;
    }
    if (!inOrder) {
        // Everything is sorted again, as one pending run.
        m_list.append(m_pending);
        m_times.append(m_pendingTimes);
        m_pending.swap(m_list);
        m_pendingTimes.swap(m_times);
        m_list = QList<KXMessage *>();
        m_times = QVector<quint64>();
        m_pendingInOrder = false;
    }
    for (int i = 0; i < m_pending.size(); ++i)
        m_pendingTimes[i] = m_pending.at(i)->getTime();
    if (inOrder) {
        for (int i = 1; m_pendingInOrder && i < m_pending.size(); ++i) {
            if (before(m_pendingTimes.at(i), m_pending.at(i), m_pendingTimes.at(i - 1), m_pending.at(i - 1)))
                m_pendingInOrder = false;
        }
    }
    m_stamp = changes;
}

void KXMessageOrder::mergePending()
{
    const int added = m_pending.size();
    if (!m_pendingInOrder) {
        std::vector<Keyed> keyed;
        keyed.reserve(size_t(added));
        for (int i = 0; i < added; ++i)
            keyed.push_back({m_pendingTimes.at(i), createTimeOf(m_pending.at(i)), m_pending.at(i)});
        sortKeyed(keyed);
        for (int i = 0; i < added; ++i) {
            m_pending[i] = keyed[size_t(i)].message;
            m_pendingTimes[i] = keyed[size_t(i)].time;
        }
    }
    if (m_list.isEmpty()) {
        m_list.swap(m_pending);
        m_times.swap(m_pendingTimes);
    } else {
        // Merged from the back into the kept list grown in place, so only the
        // growth is new memory. On equal keys the kept message goes first.
        const int kept = m_list.size();
        m_list.reserve(kept + added);
        for (int i = 0; i < added; ++i)
            m_list.append(nullptr);
        m_times.resize(kept + added);
        KXMessage **list = &m_list[0];
        quint64 *times = m_times.data();
        KXMessage *const *pending = &m_pending.at(0);
        const quint64 *pendingTimes = m_pendingTimes.constData();
        int i = kept - 1;
        int j = added - 1;
        for (int k = kept + added - 1; j >= 0; --k) {
            if (i >= 0 && before(pendingTimes[j], pending[j], times[i], list[i])) {
                list[k] = list[i];
                times[k] = times[i];
                --i;
            } else {
                list[k] = pending[j];
                times[k] = pendingTimes[j];
                --j;
            }
        }
    }
    m_pending = QList<KXMessage *>();
    m_pendingTimes = QVector<quint64>();
    m_pendingInOrder = true;
}
