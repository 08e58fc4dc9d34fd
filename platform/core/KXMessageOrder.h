#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <mutex>

class KXMessage;

// The messages of one session in display order: by time, then by creation
// time (a notice's "createTime"; a message without a readable one comes after
// those with one), the earliest first; messages equal in both keep no
// promised order. The order is kept as messages are added, so reading it
// after a page of history is one merge of two ordered runs, not a sort.
//
// The times it keeps are trusted while ValueObject::watchedChanges() stands
// where it stood when they were read; once any watched parameter changed they
// are all read again, so a message whose time changes through any object
// sharing its parameters still lands in its place.
//
// Reading it updates what it keeps, so its own state is behind a lock: two
// threads reading one session's order at once stay as safe as they were when
// every read sorted a copy. The session's message list it follows has no lock.
class KXMessageOrder
{
public:
    KXMessageOrder() = default;
    KXMessageOrder(const KXMessageOrder &other);
    KXMessageOrder &operator=(const KXMessageOrder &other);

    // message is new to the session: it replaces none under its id.
    void add(KXMessage *message);
    // The session's messages changed other than by add() (one replaced another
    // under its id, or a whole list was taken over): the order is made again
    // from the session's list at the next read.
    void invalidate();
    void clear(); // the session holds no messages

    // messages is the session's list, read only when the order is made again.
    QList<KXMessage *> sorted(const QHash<QString, KXMessage *> &messages);

    // a comes before b in the order above.
    static bool isBefore(const KXMessage *a, const KXMessage *b);

private:
    void reset(); // clear() with the lock held
    void rebuild(const QHash<QString, KXMessage *> &messages);
    void refreshTimes();
    void mergePending();

    void copyFrom(const KXMessageOrder &other); // with both locks held

    mutable std::mutex m_mutex;
    QList<KXMessage *> m_list; // in order
    QVector<quint64> m_times;  // the times of m_list
    // Added since the last read, not after the end of m_list, with their times.
    QList<KXMessage *> m_pending;
    QVector<quint64> m_pendingTimes;
    bool m_pendingInOrder = true;
    bool m_valid = true; // m_list and m_pending hold exactly the session's messages
    quint64 m_stamp = 0; // ValueObject::watchedChanges() when the kept times were read
};
