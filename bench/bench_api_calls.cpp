// Small back-end operations through ApiService against the local JSON-API
// fake over HTTPS, beside the same posts through one libcurl handle that
// keeps its connection (the baseline), and the same operation from 20 pool
// threads at once.
#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/CHttpClient.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// The counts have to divide evenly. Each side makes 1000 / 10 = 100 calls a round and each thread
// 200 / 20 = 10 calls, while the rates below divide the full 1000 and 200 by the measured time. A
// remainder would be counted but never run.
constexpr int kSequential = 1000;
constexpr int kParallelThreads = 20;
constexpr int kParallelCalls = 200;
constexpr int kWarmUp = 20;
constexpr int kRounds = 10;

const QString kCertificate = QStringLiteral(KX_FIXTURES_DIR "/json_api_fake_cert.pem");

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// The response is read as soon as the call returns, so only an answer filled in by then counts as
// a success. It is a local, so the 20 threads can call this without sharing a response.
bool callOnce()
{
    ApiResponse<VerificationCodes> response;
    ApiService::instance()->getVerificationCode(QStringLiteral("13800138000"), &response);
    return response.isSuccess();
}

// libcurl may hand over one reply in several pieces, so each is appended. Returning any number
// other than the bytes offered makes libcurl abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

// The same exchange as the service's: the envelope of one small operation,
// its three request headers, one handle for every request.
class CurlBaseline
{
public:
    // All options are set once here and stay on the handle, so post() only performs the request
    // and can reuse the open connection.
    explicit CurlBaseline(const std::string &url)
        : m_ca(kCertificate.toStdString())
    {
        m_headers = curl_slist_append(m_headers, "Accept: application/json");
        m_headers = curl_slist_append(m_headers, "Accept-Charset: utf-8");
        m_headers = curl_slist_append(m_headers, "Content-Type: application/json");
        // A header name with nothing after the colon tells libcurl to leave that header out, so no
        // post waits for an interim "100 Continue" answer.
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the body, so the text has to live as long
        // as the handle is used. The same goes for the header list and for m_reply, whose address
        // is given below.
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, m_body.data());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_ca.c_str());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_reply);
    }
    ~CurlBaseline()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }

    bool post()
    {
        // Emptied first, so that the check for a non-empty reply sees this post's answer and not
        // the previous one's.
        m_reply.clear();
        return curl_easy_perform(m_curl) == CURLE_OK && !m_reply.empty();
    }

private:
    const std::string m_body = R"({"accessToken":"bench-token","channel":"PC","organId":0,)"
                               R"("param":{"bindPhone":"13800138000"},"reqSeq":"S1702345678"})";
    std::string m_ca;
    std::string m_reply;
    curl_slist *m_headers = nullptr;
    // Created by its initializer, before the constructor's body sets options on it.
    CURL *m_curl = curl_easy_init();
};

// Seconds for count calls of call; failures counted.
template<typename Call>
double timed(int count, Call call, int &failures)
{
    // failures is added to and never reset here, so one counter can run through several calls of
    // this function.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        failures += call() ? 0 : 1;
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    KXConfiger::instance()->init(dir.filePath(QStringLiteral("config/kx.ini")));
    KXJsonApiFake fake;
    if (!fake.start(QString(), true, KXJsonApiFake::Serve::Operations)) {
        std::fprintf(stderr, "fake: %s\n", qPrintable(fake.errorString()));
        return 1;
    }
    // Both sides get the same certificate file, the service's client here and the baseline through
    // CURLOPT_CAINFO, so each can verify the fake's HTTPS.
    CHttpClient::setCaFile(kCertificate.toStdString());
    KXConfiger::instance()->setApiUrl(fake.url(QStringLiteral("/trv2")));
    DataContext::setAccessToken(QStringLiteral("bench-token")); // logged in
    // The client writes every exchange to its log file; here the lines are
    // made and dropped.
    qInstallMessageHandler(&dropMessages);

    CurlBaseline baseline(fake.url(QStringLiteral("/trv2/sys001")).toStdString());
    int failures = 0;
    // The warm-up runs before any timing. It leaves the baseline's handle with an open connection,
    // so its TLS handshake stays out of the measured rounds.
    timed(kWarmUp, callOnce, failures);
    timed(kWarmUp, [&baseline] { return baseline.post(); }, failures);
    // Past this check failures is zero, so the number reported at the end covers the measured
    // sequential calls alone.
    if (failures) {
        std::fprintf(stderr, "the operation fails against the fake\n");
        return 1;
    }
    // Alternating rounds, so that a change in the machine's load falls on
    // both sides alike.
    double serviceSeconds = 0;
    double curlSeconds = 0;
    for (int round = 0; round < kRounds; ++round) {
        serviceSeconds += timed(kSequential / kRounds, callOnce, failures);
        curlSeconds += timed(kSequential / kRounds, [&baseline] { return baseline.post(); }, failures);
    }
    // Total calls over summed seconds: if the service took 2 s and curl 1 s, the rates are 500 and
    // 1000 ops/s and the ratio is 0.50.
    const double serviceRate = kSequential / serviceSeconds;
    const double curlBaseline = kSequential / curlSeconds;

    QThreadPool pool;
    // A pool's default limit follows the number of processor cores. Raised to 20, it lets every
    // task have a thread at once on smaller machines too.
    pool.setMaxThreadCount(kParallelThreads);
    std::atomic<int> parallelFailures{0};
    QList<QFuture<void>> runs;
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < kParallelThreads; ++t) {
        runs << QtConcurrent::run(&pool, [&parallelFailures] {
            for (int i = 0; i < kParallelCalls / kParallelThreads; ++i)
                parallelFailures += callOnce() ? 0 : 1;
        });
    }
    // The tasks hold a reference to parallelFailures, and the time is read only after the last of
    // them ends, so the rate includes the slowest thread.
    for (QFuture<void> &run : runs)
        run.waitForFinished();
    const double parallelRate = kParallelCalls / (timer.nsecsElapsed() / 1e9);

    std::printf("api_calls_sequential %.0f ops/s\n", serviceRate);
    std::printf("curl_one_handle_sequential %.0f ops/s\n", curlBaseline);
    std::printf("ratio %.2f\n", serviceRate / curlBaseline);
    std::printf("api_calls_20_threads %.0f ops/s\n", parallelRate);
    // The figures are printed even when calls failed; the exit code tells a caller not to rely on
    // them.
    if (failures || parallelFailures) {
        std::fprintf(stderr, "failed operations: %d sequential, %d parallel\n", failures, int(parallelFailures));
        return 1;
    }
    return 0;
}
