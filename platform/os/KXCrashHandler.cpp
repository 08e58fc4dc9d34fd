/*
 * Builds the names of crash reports from the fields of a local time. The fixed-buffer version does
 * the work by passing a write position through small append helpers, and the Qt version wraps it,
 * so both give the same name.
 */
#include "platform/os/KXCrashHandler.h"

#include <QDateTime>

namespace {

// Writes value with at least width digits; returns the position after it.
char *putNumber(char *out, char *end, int value, int width)
{
    if (value < 0)
        value = 0;
    // Digits are collected lowest first and copied out backwards: 3 with width 2 is stored as '3',
    // '0' and comes out as "03".
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < int(sizeof(digits)));
    while (count < width && count < int(sizeof(digits)))
        digits[count++] = '0';
    while (count > 0 && out < end)
        *out++ = digits[--count];
    return out;
}

char *putText(char *out, char *end, const char *text)
{
    while (*text && out < end)
        *out++ = *text++;
    return out;
}

} // namespace

void KXCrashHandler::formatDumpFileName(int year, int month, int day, int hour, int minute,
                                        int second, char *out) noexcept
{
    // Keeps the last byte for the terminator, so the helpers cut an overlong name instead of
    // overrunning the buffer.
    char *end = out + kDumpNameSize - 1;
    char *p = putNumber(out, end, year, 4);
    p = putNumber(p, end, month, 2);
    p = putNumber(p, end, day, 2);
    p = putText(p, end, "-");
    p = putNumber(p, end, hour, 2);
    p = putNumber(p, end, minute, 2);
    p = putNumber(p, end, second, 2);
    p = putText(p, end, ".dmp");
    *p = '\0';
}

QString KXCrashHandler::dumpFileName(const QDateTime &localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    char name[kDumpNameSize];
    formatDumpFileName(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                       time.second(), name);
    return QString::fromLatin1(name);
}
