#pragma once

#include <QString>

#include <map>
#include <string>

// One blocking HTTP client over libcurl. An object serves one caller at a time
// and may be reused for several requests. Certificates and host names of https
// addresses are always verified; no proxy is taken from the environment.
// Connections outlive the object: its handle returns to a process-wide pool
// of idle handles, so making a new client per request still reuses an open
// connection (and TLS session) to the same server.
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

    // The certificate authorities to trust instead of the system's (a PEM
    // file); empty: the system's. Checks stay on either way. Set it before
    // requests run (tests and benchmarks trust their own test authority).
    static void setCaFile(const std::string &path);

private:
    void *m_curl = nullptr;
};
