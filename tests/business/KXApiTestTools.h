#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

class KXJsonApiFake;

// What the tests of the API's callers say to the recording API fake and read
// back from it.
class KXApiTestTools
{
public:
    // A reply of the back end with retCode and, unless it is undefined, result.
    static QString reply(const QString &retCode, const QJsonValue &result = QJsonValue(QJsonValue::Undefined));
    // A successful reply of a paged list: list under listKey in "result",
    // and the whole list's length in "total".
    static QString pageReply(const QString &listKey, const QJsonArray &list, int total);
    // The user look-up's record of a company user: nick "小李" of "顺达"
    // ("宁波顺达汽车配件"), organisation organId.
    static QJsonObject userRecord(const QString &buId, int userId, int organId = 88);
    // The "param" member of each request the fake recorded for path, oldest first.
    static QList<QVariantMap> sentParams(KXJsonApiFake &fake, const QString &path);
    // The page number ("pageno") of each request the fake recorded for path, oldest first.
    static QList<int> sentPages(KXJsonApiFake &fake, const QString &path);

    // The rows of a table over one write action, in the columns "action",
    // "path", "answer", "told" (QStringList) and "kept" (int): "<name>:
    // server refused" (told refusal), "no answer (time-out)" (told the one
    // no-answer text), "window closed before the answer" unless the action
    // has no window to close, and "second click while out". kept holds the
    // rows' kept values in that order; the answers are "refused", "none",
    // "closed" and "twice". A subject leads the refusal and the no-answer
    // text, as told once the window no longer shows it.
    static void addWriteActionRows(const char *name, const QString &path, const QString &refusal,
                                   const QStringList &toldClosed, const QStringList &toldTwice,
                                   const QList<int> &kept, bool closable = true,
                                   const QString &subject = QString());

    // While one lives, each request is tried once, so that the server gets
    // one; with timeOut the client gives up after a second, so that a held
    // answer comes too late. The defaults come back when it ends.
    class OneAttempt
    {
    public:
        explicit OneAttempt(bool timeOut = false);
        ~OneAttempt();
        OneAttempt(const OneAttempt &) = delete;
        OneAttempt &operator=(const OneAttempt &) = delete;

    private:
        int m_timeout;
        int m_attempts;
    };
};
