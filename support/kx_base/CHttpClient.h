#pragma once

#include <QString>

#include <map>
#include <string>

// One blocking HTTP client over libcurl. An object serves one caller at a time
// and may be reused for several requests. Certificates and host names of https
// addresses are always verified; no proxy is taken from the environment.
class CHttpClient
{
public:
    CHttpClient();
    ~CHttpClient();
    CHttpClient(const CHttpClient &) = delete;
    CHttpClient &operator=(const CHttpClient &) = delete;

    // POSTs body to url and waits at most timeoutSecs seconds. Returns libcurl's
    // result code: 0 success, 7 no connection, 28 time-out, others for other
    // failures. response receives the reply body bytes (for any HTTP status),
    // errorBuffer a technical description of a failure.
    int Post(const std::string &url, const std::string &body,
             std::map<std::string, std::string> &headers, int timeoutSecs,
             std::string &response, std::string &errorBuffer);

    static QString getErrorString(int code);     // technical, for the log
    static QString getErrorShowString(int code); // for the user

private:
    void *m_curl = nullptr;
};
