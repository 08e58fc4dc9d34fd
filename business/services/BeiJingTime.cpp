#include "business/services/BeiJingTime.h"

#include <QVariant>

QDateTime BeiJingTime::fromInstant(const QDateTime &instant)
{
    return instant.isValid() ? instant.toOffsetFromUtc(kOffsetSecs) : instant;
}

QDateTime BeiJingTime::fromMSecs(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, kOffsetSecs);
}

QDateTime BeiJingTime::fromServerTime(const QVariant &value)
{
    const QDateTime time = value.toDateTime();
    // Qt reads a text without a zone as the computer's local time, which is
    // invalid in the hour a daylight-saving change skips; its date and time
    // are still the ones the text gave.
    if (time.timeSpec() == Qt::LocalTime && time.date().isValid() && time.time().isValid())
        return at(time.date(), time.time());
    return fromInstant(time);
}

QDateTime BeiJingTime::at(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::OffsetFromUTC, kOffsetSecs);
}

QDate BeiJingTime::today(const QDateTime &nowUtc)
{
    return fromInstant(nowUtc).date();
}

qint64 BeiJingTime::msecsToMidnight(const QDateTime &nowUtc)
{
    return nowUtc.msecsTo(at(today(nowUtc).addDays(1)));
}
