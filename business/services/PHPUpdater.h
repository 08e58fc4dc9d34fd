#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// Keeps the local web-page package ("static" under the application folder,
// its version in "static/version.txt") current: on a pool thread it asks
// for a newer package, downloads, checks, unpacks, backs up, moves and
// writes the version, then waits about five minutes and asks again until
// the application closes down or stop() is called.
//
// A package is fetched only from the configured service hosts over https
// (or from the loopback interface); a digest that the update information
// carries must match. A version equal to the installed one is not
// installed again.
class PHPUpdater : public QObject
{
    Q_OBJECT
public:
    struct Waits
    {
        int retryStepMs = 100;
        int retrySteps = 101;
        int cycleStepMs = 300;
        int cycleSteps = 1001;
        int settleMs = 3000;
    };

    static PHPUpdater *instance();

    // Starts the loop on the global thread pool once; the argument is unused.
    void StartUpdater(const QString &);
    // Ends the loop at its next wait step; waits up to timeoutMs for it.
    bool stop(int timeoutMs = 5000);
    bool isRunning() const;

    void setWaits(const Waits &waits); // tests shorten them

signals:
    // After a package was installed, on the pool thread.
    void updateFinish(bool forcible);

protected:
    PHPUpdater();

    // version: installed in, new out. True with url and forcible filled when
    // a package should be installed. May set m_expectedDigest.
    virtual bool getUpdateInfo(QString &version, QString &url, bool &forcible);
    // Fetches url into path; the object store's shared client by default.
    virtual bool downloadPackage(const QString &url, const QString &path);

    void checkUpdate();
    // One round: ask, download, install. True when something was installed.
    bool runCycle();
    bool updateFiles();
    bool allowedPackageUrl(const QString &url) const;
    bool shouldStop() const;

    QString m_zipPath;
    QString m_tempDir;
    QString m_unzipDir;
    QString m_bakDir;
    QString m_newVersion;
    bool m_forcible = false;
    QString m_versionFile; // "<app>/static/version.txt"
    QString m_expectedDigest; // lower-case SHA-256 hex, empty when none given

private:
    static PHPUpdater *createInstance();
    static void destroyInstance();

    Waits m_waits;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_running{false};
};
