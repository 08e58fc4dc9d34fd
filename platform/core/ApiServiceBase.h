#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <map>
#include <string>

// The platform half of the back-end client: POSTs one JSON object, retries
// after a connection failure or a time-out, parses the reply into a map and
// logs every exchange under the category "api" with credentials masked.
// The derived service chooses the URL and builds the request envelope.
//
// post() blocks the calling thread (pool threads, never the GUI thread) for
// the exchange and the retry waits. Several threads may post at once: each
// call has its own HTTP client and the header map is only read.
class ApiServiceBase : public QObject
{
public:
    ApiServiceBase();
    ~ApiServiceBase() override;

    // Tests shorten these on the window thread while pool threads post:
    // atomics, so that a post reads each whole.
    static std::atomic_int RetryInterval;   // seconds between attempts
    static std::atomic_int DefaultAttempts; // used when a caller passes fewer than 1
    static std::atomic_int DefaultTimeout;  // seconds, what callers pass as the time-out

    // The longest a post() with the default time-out may take, attempts (the
    // default when fewer than 1) and the pauses between them included: a
    // wait for its answer that is no shorter never ends before the request.
    static int longestPostSecs(int attempts = 0);

protected:
    virtual void initHttpHeaders(std::map<std::string, std::string> &headers);
    // Turns an operation's parameters into the full request envelope, in place.
    virtual void handlePostParams(QVariantMap &params) = 0;
    virtual QString getRequestUrl(const QString &path) = 0;

    // Posts params (after handlePostParams) as compact JSON to
    // getRequestUrl(path), then as the text form.
    bool post(const QString &path, QVariantMap &params, QVariantMap &result, QString &error,
              int attempts, int timeout);
    // Returns true when the reply is a JSON object; result then becomes that
    // object. Otherwise error receives the reason and result keeps its
    // members. Either way result gets "API_URL", "API_POST" and "API_RESP"
    // (the body and the reply text, credentials masked). error is written only
    // on failure. body is not changed.
    bool post(const QString &url, QString &body, QVariantMap &result, QString &error, int attempts,
              int timeout);

    std::map<std::string, std::string> m_headers;
};
