#pragma once

#include "platform/core/ValueObject.h"

#include <QString>

#include <memory>
#include <mutex>

class QSettings;

// The client's main INI file and the run values set at start-up. The one
// object lives from the first instance() call until the process exits.
//
// Threads: the IM server settings and getValue() may be used from any thread
// (setImServer runs on a login task while the GUI and IM threads read them).
// The other run values are set on the GUI thread during start-up, before any
// other thread reads them.
class KXConfiger : public ValueObject
{
public:
    static KXConfiger *instance();

    KXConfiger(const KXConfiger &) = delete;
    KXConfiger &operator=(const KXConfiger &) = delete;

    // Opens the INI file at path (used as given), creating it and its folder
    // when missing; a new file does not make the IM server settings ready.
    // Runs once per process, before the file values are read. Setters that
    // own a key write it to the file at once.
    void init(const QString &path);

    // Any key of the file's general section; empty when absent.
    QString getValue(const QString &key) const;

    void setApiUrl(QString url);
    QString getApiUrl() const;
    void setAutoUpdateUrl(QString url);
    QString getAutoUpdateUrl() const;
    void setAboutUrl(QString url);
    QString getAboutUrl() const;
    void setHelpUrl(QString url);
    QString getHelpUrl() const;

    void setClientType(QString type);
    QString getClientType() const; // the display label, not the stored number

    void setToolsHost(QString host); // an empty host is ignored; never written
    QString getToolsHost() const;
    // The tools host up to its first "#" (kept) or the first "/" after the
    // scheme; computed once from a non-empty tools host, then cached.
    QString getBusinessBaseUrl();
    // The uncached rule of getBusinessBaseUrl() for one tools host.
    static QString businessBaseUrlOf(const QString &toolsHost);

    // The IM server settings of the server's client configuration; marks them
    // ready. Nothing is written to the file.
    void setImServer(QString domain, QString host, unsigned int port);
    bool isImConfigReady() const;
    QString getBaseDomain() const;
    QString getImHost() const;
    unsigned int getImPort() const;

    QString getDomain() const;       // "@<domain>"
    QString getDomainSub() const;    // "@<domain>/tavo"
    QString getMucDomain() const;    // "@muc.<domain>"
    QString getMucBaseDomain() const; // "muc.<domain>"

    void setAppKey(const QString &key);
    const QString &getAppKey() const;
    void setAppSlogan(const QString &slogan); // memory only
    const QString &getAppSlogan() const;
    void setSingleGroup(const QString &groupId);
    const QString &getSingleGroup() const;
    void setVersionCode(int code);
    int getVersionCode() const;
    void setDebugMode(bool debug);
    bool debugMode() const;
    bool enableDevTools() const; // the file's "DevTools" is exactly "1"

private:
    KXConfiger();
    ~KXConfiger();
    friend struct std::default_delete<KXConfiger>;
    static KXConfiger *createInstance();

    void writeValue(const QString &key, const QString &value);
    QString baseDomain() const;

    QString m_apiUrl;
    QString m_baseDomain;
    QString m_autoUpdateUrl;
    QString m_businessBaseUrl;
    QString m_imHost;
    QString m_aboutUrl;
    QString m_helpUrl;
    unsigned int m_imPort = 0;
    QString m_toolsHost;
    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
    QString m_clientType;
    QString m_appKey;
    QString m_appSlogan;
    QString m_singleGroup;
    QString m_devTools;
    bool m_imConfigReady = false;
    int m_versionCode = 0;
    bool m_debugMode = false;

    mutable std::mutex m_imMutex;       // the IM settings and the ready flag
    mutable std::mutex m_settingsMutex; // the settings object, used from workers
    mutable std::mutex m_urlMutex;      // tools host and the business base cache
};
