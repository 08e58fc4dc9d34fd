#include "support/kx_base/CHttpClient.h"

#include "support/kx_base/KXCurlGlobal.h"
#include "support/kx_base/KXWindowThreadWait.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace {

// Idle handles kept for the next client: a handle keeps its connections (and
// TLS sessions) open, so a new client per request still reuses them.
constexpr size_t kMaxIdleHandles = 32;

// A libcurl handle with the options that are the same for every request
// already set, and the header list of its last request: setting them again
// (and resetting the handle in between) cost a fifth of a small request.
struct Handle
{
    CURL *curl = nullptr;
    bool configured = false;
    std::string authorities; // the trusted authority file the options name
    std::map<std::string, std::string> headerSource;
    curl_slist *headers = nullptr;

    ~Handle()
    {
        curl_slist_free_all(headers);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

struct HandlePool
{
    std::mutex mutex;
    std::vector<Handle *> idle;

    ~HandlePool()
    {
        for (Handle *handle : idle)
            delete handle;
    }
};

HandlePool &handlePool()
{
    static HandlePool pool;
    return pool;
}

Handle *takeHandle()
{
    HandlePool &pool = handlePool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (!pool.idle.empty()) {
            Handle *handle = pool.idle.back();
            pool.idle.pop_back();
            return handle;
        }
    }
    auto *handle = new Handle;
    handle->curl = curl_easy_init();
    return handle;
}

void returnHandle(Handle *handle)
{
    HandlePool &pool = handlePool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (pool.idle.size() < kMaxIdleHandles) {
            pool.idle.push_back(handle);
            return;
        }
    }
    delete handle;
}

std::mutex g_caMutex;
std::string g_caFile;

std::string caFile()
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    return g_caFile;
}

size_t appendToString(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

} // namespace

CHttpClient::CHttpClient()
{
    // The pool is made after libcurl's global state, so it goes first at exit.
    KXCurlGlobal::ensure();
    m_curl = takeHandle();
}

CHttpClient::~CHttpClient()
{
    if (m_curl)
        returnHandle(static_cast<Handle *>(m_curl));
}

int CHttpClient::Post(const std::string &url, const std::string &body,
                      std::map<std::string, std::string> &headers, int timeoutSecs,
                      std::string &response, std::string &errorBuffer)
{
    response.clear();
    errorBuffer.clear();
    Handle *handle = static_cast<Handle *>(m_curl);
    CURL *curl = handle->curl;
    if (!curl) {
        errorBuffer = "curl_easy_init failed";
        return CURLE_FAILED_INIT;
    }

    // Options every request shares; set again only when the trusted
    // authorities changed, from a reset handle so none lingers.
    const std::string authorities = caFile();
    if (!handle->configured || handle->authorities != authorities) {
        curl_easy_reset(curl);
        curl_slist_free_all(handle->headers);
        handle->headers = nullptr;
        handle->headerSource.clear();
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!authorities.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.c_str());
            curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToString);
        handle->authorities = authorities;
        handle->configured = true;
    }

    if (!handle->headers || handle->headerSource != headers) {
        curl_slist *headerList = nullptr;
        bool expectGiven = false;
        for (const auto &header : headers) {
            headerList = curl_slist_append(headerList, (header.first + ": " + header.second).c_str());
            expectGiven = expectGiven || curl_strequal(header.first.c_str(), "Expect");
        }
        // Without this libcurl asks for "100 Continue" before a large body (over
        // 1 MiB here, 1 KiB in older versions) and, with a server that never
        // sends it, stalls a second per request.
        if (!expectGiven)
            headerList = curl_slist_append(headerList, "Expect:");
        curl_slist_free_all(handle->headers);
        handle->headers = headerList;
        handle->headerSource = headers;
    }

    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle->headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSecs > 0 ? timeoutSecs : 0));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);

    if (isWindowThread())
        warnWindowThreadWait(QUrl(QString::fromStdString(url)).path());
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
        errorBuffer = error[0] ? error : curl_easy_strerror(code);

    // Neither may be used after this call returns.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    return code;
}

void CHttpClient::setCaFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    g_caFile = path;
}

QString CHttpClient::getErrorString(int code)
{
    return QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
}

QString CHttpClient::getErrorShowString(int code)
{
    switch (code) {
    case CURLE_OK:
        return QString();
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("连接服务器失败");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("请求服务器超时");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("服务器证书校验失败");
    default:
        return QStringLiteral("网络请求失败(%1)").arg(code);
    }
}
