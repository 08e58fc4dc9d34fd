/*
 * Runs one HTTP exchange over libcurl from settings gathered beforehand. The setters only store
 * values; perform() turns them into curl options, blocks until the exchange ends and sorts the
 * outcome into a KXOssResult. Meanwhile libcurl calls back on the same thread, and the callbacks
 * reach the request and its result through one Exchange on perform()'s stack. The HTTP status
 * decides whether answer bytes go to the caller or are kept as an error document, which is parsed
 * after the exchange.
 */
#include "support/objectstore/KXOssRequest.h"

#include "support/kx_base/KXCurlGlobal.h"
#include "support/kx_base/KXWindowThreadWait.h"

#include <QXmlStreamReader>

#include <curl/curl.h>

namespace {

constexpr long kConnectTimeoutSecs = 15;
constexpr int kMaxErrorBody = 64 * 1024;
constexpr long kBufferSize = 512 * 1024;

// One handle per thread, so that the parts of a transfer reuse the
// connection instead of opening one per request.
struct ThreadHandle
{
    CURL *curl = nullptr;
    // Runs at thread exit and closes the connections the handle kept open, so a short-lived thread
    // gains reuse only among its own requests.
    ~ThreadHandle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

// A second call on a thread resets the handle the first one returned, so a writer, reader or
// progress callback must not perform another request on its own thread.
CURL *threadHandle()
{
    thread_local ThreadHandle handle;
    // curl_easy_reset() drops the previous request's options, such as its method or body, but
    // keeps live connections and the DNS cache.
    if (!handle.curl)
        handle.curl = curl_easy_init();
    else
        curl_easy_reset(handle.curl);
    return handle.curl;
}

// The pointers are borrowed from perform()'s locals and the request's members, so they serve only
// while curl_easy_perform() runs.
struct Exchange
{
    CURL *curl = nullptr;
    KXOssRequest::Writer *writer = nullptr;
    KXOssRequest::Reader *reader = nullptr;
    const std::atomic_bool *abort = nullptr;
    KXOssRequest::Progress *progress = nullptr;
    bool uploading = false;
    KXOssResult *result = nullptr;
    QByteArray *memoryBody = nullptr;
    QByteArray errorBody;
    bool writerRefused = false;
};

size_t onWrite(char *data, size_t size, size_t count, void *user)
{
    auto *exchange = static_cast<Exchange *>(user);
    const size_t bytes = size * count;
    long status = 0;
    // The final status is known before body bytes arrive, so an error document is kept away from
    // the writer and cannot land in a caller's file.
    curl_easy_getinfo(exchange->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) {
        if (exchange->errorBody.size() < kMaxErrorBody)
            exchange->errorBody.append(data, int(qMin<size_t>(bytes, kMaxErrorBody)));
        // Claims the whole chunk even when bytes were dropped; a smaller count would make libcurl
        // end the exchange with a write error.
        return bytes;
    }
    if (exchange->writer && *exchange->writer) {
        if (!(*exchange->writer)(data, bytes)) {
            // libcurl reports a refusal only as a write error; the flag lets perform() name the
            // real cause.
            exchange->writerRefused = true;
            return 0;
        }
        return bytes;
    }
    exchange->memoryBody->append(data, int(bytes));
    return bytes;
}

size_t onRead(char *data, size_t size, size_t count, void *user)
{
    auto *exchange = static_cast<Exchange *>(user);
    return (*exchange->reader)(data, size * count);
}

// Stores 'ETag: "abc"' under "etag" with the quotes kept in the value. A repeated name keeps its
// last value, and lines without a colon, such as the blank one ending the headers, are skipped.
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *exchange = static_cast<Exchange *>(user);
    const QByteArray line(data, int(size * count));
    if (line.startsWith("HTTP/"))
        exchange->result->headers.clear(); // a 100 Continue came first
    const int colon = line.indexOf(':');
    if (colon > 0)
        exchange->result->headers.insert(line.left(colon).trimmed().toLower(),
                                         line.mid(colon + 1).trimmed());
    return size * count;
}

int onProgress(void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
               curl_off_t upNow)
{
    auto *exchange = static_cast<Exchange *>(user);
    // A non-zero return stops libcurl with CURLE_ABORTED_BY_CALLBACK. libcurl also calls this
    // while no data moves, which is how the flag can end a silent exchange.
    if (exchange->abort && exchange->abort->load())
        return 1;
    if (exchange->progress && *exchange->progress) {
        if (exchange->uploading)
            (*exchange->progress)(qint64(upNow), qint64(upTotal));
        else
            (*exchange->progress)(qint64(downNow), qint64(downTotal));
    }
    return 0;
}

// Fields whose element is absent keep their value, so a request id taken from the headers
// survives. An empty or non-XML body ends the loop with a parse error and leaves the code empty
// for perform() to fill.
void parseError(const QByteArray &body, KXOssResult &result)
{
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("Code"))
            result.code = xml.readElementText();
        else if (name == QLatin1String("Message"))
            result.message = xml.readElementText();
        else if (name == QLatin1String("RequestId"))
            result.requestId = xml.readElementText();
    }
}

} // namespace

KXOssRequest::KXOssRequest(const QByteArray &method, const QByteArray &url)
    : m_method(method)
    , m_url(url)
{
}

void KXOssRequest::addHeader(const QByteArray &line)
{
    m_headers.append(line);
}

void KXOssRequest::setWriter(const Writer &writer)
{
    m_writer = writer;
}

void KXOssRequest::setReader(const Reader &reader, qint64 size)
{
    m_reader = reader;
    m_readSize = size;
}

void KXOssRequest::setBody(const QByteArray &body)
{
    m_body = body;
    // Kept apart from the content, so that an empty body still counts as one when perform() picks
    // the transfer mode.
    m_hasBody = true;
}

void KXOssRequest::setProgress(const Progress &progress)
{
    m_progress = progress;
}

// Only the pointer is stored, so the flag must outlive perform().
void KXOssRequest::setAbortFlag(const std::atomic_bool *flag)
{
    m_abort = flag;
}

void KXOssRequest::setStallTimeout(int seconds)
{
    m_stallSecs = seconds;
}

KXOssResult KXOssRequest::perform()
{
    KXOssResult result;
    if (m_abort && m_abort->load())
        return KXOssResult::failure(QStringLiteral("RequestAborted"),
                                    QStringLiteral("requests are disabled"));
    KXCurlGlobal::ensure();
    CURL *curl = threadHandle();
    if (!curl)
        return KXOssResult::failure(QStringLiteral("ClientError"), QStringLiteral("no curl handle"));

    Exchange exchange;
    exchange.curl = curl;
    exchange.writer = &m_writer;
    exchange.reader = &m_reader;
    exchange.abort = m_abort;
    exchange.progress = &m_progress;
    exchange.uploading = m_method == "PUT" || m_method == "POST";
    exchange.result = &result;
    exchange.memoryBody = &result.body;

    curl_slist *headers = nullptr;
    for (const QByteArray &line : qAsConst(m_headers))
        headers = curl_slist_append(headers, line.constData());
    // A header without a value removes the one libcurl would add to larger uploads, and with it
    // the wait for a 100 Continue.
    headers = curl_slist_append(headers, "Expect:");
    char error[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which do not suit a program with several
    // transfer threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The empty string switches proxies off, including those named in environment variables; a
    // null pointer would leave the latter in force.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSecs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_stallSecs));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);

    if (m_method == "HEAD") {
        // Setting only the method word to HEAD would leave libcurl waiting for the body that
        // Content-Length announces.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (m_method == "PUT" && m_reader) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &onRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_readSize));
    } else if (m_method == "POST" || m_hasBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, m_body.constData());
        // libcurl does not copy the body, so m_body must stay unchanged during the exchange. The
        // explicit size allows zero bytes inside it.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
        // The POST options carry the body for other methods too; only the method word is replaced,
        // as for a PUT with setBody().
        if (m_method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_method.constData());
    } else if (m_method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_method.constData());
    }

    if (isWindowThread())
        warnWindowThreadWait(QStringLiteral("object store %1").arg(QString::fromLatin1(m_method)));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    // The handle outlives this call, but the header list and the error buffer do not, so both are
    // detached first.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);

    result.curlCode = int(code);
    result.requestId = QString::fromLatin1(result.headers.value("x-oss-request-id"));
    // The order decides which cause is reported. A raised flag wins even over an exchange that had
    // just succeeded, and a refusal must be tested before the general curl failure it also causes.
    if (code == CURLE_ABORTED_BY_CALLBACK || (m_abort && m_abort->load())) {
        result.code = QStringLiteral("RequestAborted");
        result.message = QStringLiteral("the request was aborted");
    } else if (exchange.writerRefused) {
        result.code = QStringLiteral("ClientError");
        result.message = QStringLiteral("the body could not be stored");
    } else if (code != CURLE_OK) {
        result.code = QStringLiteral("ConnectionError");
        result.message = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
    } else if (result.status < 200 || result.status >= 300) {
        parseError(exchange.errorBody, result);
        if (result.code.isEmpty() && result.status == 404)
            result.code = QStringLiteral("NoSuchKey"); // HEAD answers carry no error document
        // A 503 without a readable error document becomes "HttpError503". Redirects are not
        // followed, so a 3xx answer ends up in this branch as well.
        if (result.code.isEmpty())
            result.code = QStringLiteral("HttpError%1").arg(result.status);
    } else {
        result.ok = true;
    }
    return result;
}
