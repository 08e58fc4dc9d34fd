#pragma once

#include "support/objectstore/KXOssResult.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>

// One HTTP exchange with the store over libcurl, on the calling thread.
// Bodies of successful answers stream through the writer; error bodies are
// kept (bounded) and parsed into the result's code, message and request id.
class KXOssRequest
{
public:
    // Returning false from a writer ends the exchange as a failure.
    using Writer = std::function<bool(const char *data, size_t size)>;
    // Fills at most size bytes; 0 ends the body.
    using Reader = std::function<size_t(char *data, size_t size)>;

    // Bytes moved so far and the total (0 when unknown), called often and
    // repeatedly with equal values.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    KXOssRequest(const QByteArray &method, const QByteArray &url);

    void addHeader(const QByteArray &line); // "Name: value"
    void setWriter(const Writer &writer);   // without one, the body is kept in the result
    void setReader(const Reader &reader, qint64 size);
    void setBody(const QByteArray &body);
    void setProgress(const Progress &progress);
    // The exchange ends as "RequestAborted" soon after *flag becomes true,
    // even while the peer sends nothing.
    void setAbortFlag(const std::atomic_bool *flag);
    // Fail when fewer than 1 byte per second arrives for this long.
    void setStallTimeout(int seconds);

    KXOssResult perform();

private:
    QByteArray m_method;
    QByteArray m_url;
    QList<QByteArray> m_headers;
    Writer m_writer;
    Reader m_reader;
    qint64 m_readSize = -1;
    QByteArray m_body;
    bool m_hasBody = false;
    Progress m_progress;
    const std::atomic_bool *m_abort = nullptr;
    int m_stallSecs = 60;
};
