#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Fetches the update package over libcurl into "<target>_tmp" and gives it
// the target name only when the server delivered the whole file with status
// 200 (or its ranges, 206). A transfer that breaks off is resumed from the
// bytes written: a 206 whose range starts there is appended, a 200 starts
// the file over, a finished file is never asked for again. Attempts are
// capped and spaced with a growing pause. Redirects are not followed; only
// https is spoken (http only to the loopback interface).
//
// Threads: start(), cancel() and the destructor on the owner's thread; the
// transfer runs on the global thread pool and emits the signals from there,
// so connect them queued (the default for a receiver on another thread). The
// destructor cancels the transfer and waits until its task no longer touches
// this object; a signal is never emitted after that.
class Downloader : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        int maxAttempts = 8;
        int firstPauseMs = 1000;  // doubled after every attempt without progress
        int maxPauseMs = 16000;
        long connectTimeoutSecs = 20;
        long lowSpeedBytes = 1024; // an attempt slower than this for lowSpeedSecs ends
        long lowSpeedSecs = 30;
    };

    explicit Downloader(QObject *parent = nullptr);
    ~Downloader() override;

    void setSettings(const Settings &settings);
    // A PEM file of authorities to trust instead of the system's; checks
    // stay on either way (tests trust their own certificate).
    static void setCaFile(const QString &path);

    // A new address starts the temporary file over; the same address goes on
    // from what it holds. onPool false runs the transfer in the caller.
    void start(const QString &url, const QString &targetPath, bool onPool = true);
    // The running transfer aborts at its next callback; any thread.
    void cancel();
    // Waits until no transfer runs; false when msecs passed first.
    bool waitForFinished(int msecs);

signals:
    // Bytes of the whole file received so far and its size; throttled.
    void signalDownloadProcess(qint64 received, qint64 total);
    // libcurl's result of the last attempt (0: the transfer itself worked;
    // whether a package came is told by the target file alone).
    void signalReplyFinished(qint64 code);
    void signalError(const QString &text);

public:
    // What the transfer task and this object share; defined in the source.
    struct Shared;

private:
    std::shared_ptr<Shared> d;
    QString m_url;
    Settings m_settings;
};
