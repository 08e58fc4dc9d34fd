#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

#include <functional>

class KXFileInfo;

// Id and address conversions, fresh identifiers and time stamps. The caller
// passes the domain suffixes as the configuration has them (KXConfiger's
// getDomain, "@<domain>", and getMucDomain, "@muc.<domain>"). Every function
// may run on any thread.
class KXUtils
{
public:
    // id + domain, unless id already ends with it.
    static QString getJidString(const QString &id, const QString &domain);
    // The text before the first domain (a resource goes with it); jid
    // unchanged when the domain does not follow at least one character.
    static QString getIdFromJid(const QString &jid, const QString &domain);
    // id + mucDomain, unless "@muc." follows at least one character.
    static QString getRoomJid(const QString &id, const QString &mucDomain);
    static QString getRoomIdFromJid(const QString &jid);

    static QString createObjGuid(); // 32 lower-case hex digits
    // By the local path's suffix: png, bmp, jpg, jpeg or gif in any case.
    static bool isImgFile(const KXFileInfo &file);

    static QChar getRandChar(); // one of [0-9a-z]
    static int getRandomInterger(int low, int high); // low <= result < high

    static quint64 getCurrentTimestamp(); // milliseconds since 1970, UTC
    static quint64 getTimestamp(QDateTime time);
};

// Polls condition every intervalMs until it holds (true) or timeoutSecs have
// passed or the application is shutting down (false). The first check comes
// after the first interval. On the GUI thread, events are processed while
// waiting; other threads sleep.
bool waitForCondition(std::function<bool()> condition, int timeoutSecs, int intervalMs);
