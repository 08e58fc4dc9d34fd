#pragma once

#include <QDateTime>

class QVariant;

// The one clock of everything the client shows. The service and its traders
// keep China time (UTC+8, without daylight saving), so every time shown, and
// "today", "yesterday" and midnight with it, is China time whatever the
// computer's zone. Instants stay UTC milliseconds; only what is shown or
// counted in days goes through here. Pure functions, any thread.
class BeiJingTime
{
public:
    static constexpr int kOffsetSecs = 28800;

    // The instant as China time: date() and time() are what the user reads.
    // An invalid time stays invalid.
    static QDateTime fromInstant(const QDateTime &instant);
    static QDateTime fromMSecs(qint64 msecsSinceEpoch);

    // A time as the server sent it (a text, or a date-time read from one):
    // without a zone it is already China time, even in an hour that the
    // computer's zone skips; with a zone it is the instant it names.
    static QDateTime fromServerTime(const QVariant &value);

    // The instant at which China's clocks read this date and time.
    static QDateTime at(const QDate &date, const QTime &time = QTime(0, 0));

    static QDate today(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());
    // From nowUtc to the next midnight in China.
    static qint64 msecsToMidnight(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());
};
