/*
 * Carries one JSON exchange from parameters to parsed reply. The path form of post() has the
 * derived service supply the URL and the envelope, then hands compact JSON to the text form. That
 * one sends it, repeats the send after a failed connection or a time-out, and sorts the outcome
 * into transport error, empty reply or parse result. Calls share the header map, filled in the
 * constructor, and the static retry settings, which are atomics.
 */
#include "platform/core/ApiServiceBase.h"

#include "platform/core/ApiResponseHeader.h"
#include "platform/core/KXLogCategories.h"
#include "platform/core/KXSecretMask.h"
#include "support/kx_base/CHttpClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

constexpr int kCodeCouldNotConnect = 7;
constexpr int kCodeTimedOut = 28;
// Retry waits are cut into steps so that shutting down is noticed quickly.
constexpr int kRetryWaitStepMs = 100;

// Sleeps in short steps and measures the time left anew before each, so that late wake-ups do not
// add up. For 5 seconds that is about 50 steps of 100 ms; zero or a negative number returns at
// once.
void waitBeforeRetry(int seconds)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 total = qint64(seconds) * 1000;
    while (!QCoreApplication::closingDown()) {
        const qint64 left = total - timer.elapsed();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, kRetryWaitStepMs)));
    }
}

// Parses the reply text, unescaping it once when it does not parse as it is
// (some back ends send their JSON escaped). text ends up as parsed. Returns
// the error text, empty on success.
QString parseReply(QString &text, QVariantMap &result)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // A reply such as {\"a\":1} fails the first parse and becomes {"a":1} here. Escapes inside
        // a value lose one level too: \\\" turns into \". Text that already parses must not pass
        // through this, as its own escapes would be damaged.
        text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    }
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("接口返回解析失败,%1").arg(parseError.errorString());
    // Every operation answers with one object; an array (or anything else)
    // is a broken reply, not an empty success.
    if (!document.isObject())
        return QStringLiteral("接口返回解析失败,%1").arg(QStringLiteral("返回内容不是JSON对象"));
    // Replaces the whole map, and only on success: the returns above leave the caller's members
    // alone.
    result = document.object().toVariantMap();
    return QString();
}

} // namespace

std::atomic_int ApiServiceBase::RetryInterval{5};
std::atomic_int ApiServiceBase::DefaultAttempts{3};
std::atomic_int ApiServiceBase::DefaultTimeout{30};

int ApiServiceBase::longestPostSecs(int attempts)
{
    if (attempts < 1)
        attempts = DefaultAttempts;
    // Counts a pause after each attempt although post() makes none after the last, so the figure
    // errs on the long side: with the initial settings 3 * (30 + 5) = 105 seconds, against 3 * 30
    // + 2 * 5 = 100.
    return attempts * (DefaultTimeout + RetryInterval);
}

ApiServiceBase::ApiServiceBase()
    : QObject(nullptr)
{
    // During this constructor the call reaches this class's own version, not an override in a
    // derived service.
    initHttpHeaders(m_headers);
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
}

ApiServiceBase::~ApiServiceBase() = default;

void ApiServiceBase::initHttpHeaders(std::map<std::string, std::string> &headers)
{
    headers["Accept"] = "application/json";
    headers["Content-Type"] = "application/json";
    headers["Accept-Charset"] = "utf-8";
}

bool ApiServiceBase::post(const QString &path, QVariantMap &params, QVariantMap &result,
                          QString &error, int attempts, int timeout)
{
    const QString url = getRequestUrl(path);
    // Works on the caller's own map, so params holds the full envelope after the call.
    handlePostParams(params);
    QString body = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact));
    return post(url, body, result, error, attempts, timeout);
}

bool ApiServiceBase::post(const QString &url, QString &body, QVariantMap &result, QString &error,
                          int attempts, int timeout)
{
    if (attempts < 1)
        attempts = DefaultAttempts;

    CHttpClient client;
    std::string response;
    std::string errorBuffer;
    const std::string urlBytes = url.toStdString();
    const std::string bodyBytes = body.toStdString();
    const QString loggedUrl = KXSecretMask::maskUrl(url);
    int code = 0;
    double seconds = 0;

    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QElapsedTimer stopwatch;
        stopwatch.start();
        code = client.Post(urlBytes, bodyBytes, m_headers, timeout, response, errorBuffer);
        seconds = stopwatch.elapsed() / 1000.0;
        if (QCoreApplication::closingDown())
            break;
        // Only these two failures are repeated; success and other errors leave the loop at once. A
        // single attempt leaves here too, without the retry log line.
        if ((code != kCodeCouldNotConnect && code != kCodeTimedOut) || attempts < 2)
            break;
        qCDebug(lcApi) << "api request(" << seconds << "s)  err:" << code << "-"
                       << CHttpClient::getErrorString(code) << ")   retry URL - " << loggedUrl;
        // Waiting after the last attempt would only delay the error.
        if (attempt == attempts)
            break;
        waitBeforeRetry(RetryInterval);
        if (QCoreApplication::closingDown())
            break;
    }

    QString text = QString::fromUtf8(response.c_str());
    // A reply may be one quoted string: the outer quotes go here, the escapes inside are left to
    // parseReply. A reply of just "" becomes empty and counts as no result.
    if (text.startsWith(QLatin1Char('"'))) {
        text.remove(0, 1);
        text.chop(1);
    }

    QString failure;
    if (code != 0)
        failure = QStringLiteral("接口请求出错,%1").arg(CHttpClient::getErrorShowString(code));
    else if (text.isEmpty() || text == QLatin1String("\"\""))
        failure = QStringLiteral("接口未返回任何结果");
    else
        failure = parseReply(text, result);

    const QString maskedBody = KXSecretMask::maskJson(body);
    const QString maskedText = KXSecretMask::maskJson(text);
    if (failure.isEmpty()) {
        qCDebug(lcApi) << "api request(" << seconds << "s)  URL-" << loggedUrl << "\n"
                       << "PARAMETS-" << maskedBody << "\n"
                       << "RESPONSE-" << maskedText;
    } else {
        error = failure;
        qCCritical(lcApi) << "api request(" << seconds << "s)    retcode-- " << code
                          << "    errstr--"
                          << (code != 0 ? CHttpClient::getErrorString(code) : failure)
                          << "    errbuf--" << errorBuffer.c_str() << "\n  URL--" << loggedUrl
                          << "\n  POST--" << maskedBody << "\n"
                          << "RESPONSE-" << maskedText;
    }

    // Added after parsing, because parseReply assigns the whole map and would drop them. A reply
    // member of the same name is overwritten.
    result.insert(QStringLiteral("API_URL"), url);
    result.insert(QStringLiteral("API_POST"), maskedBody);
    result.insert(QStringLiteral("API_RESP"), maskedText);
    return failure.isEmpty();
}
