#pragma once

#include <QString>

#include <atomic>
#include <functional>

class IBusiProcess;
class QCoreApplication;
class QDialog;
class QWidget;

namespace TRV {

// What the host program fills before the client starts: the factories of the
// main windows and hooks, the configuration file and the edition flags.
//
// Threads: the host fills it on the GUI thread before start-up; afterwards it
// is only read, but for the edition flags: pool threads read isSingleGroup()
// for every request, so the flags are atomic and may change while they run.
class RunConfig
{
public:
    static RunConfig *instance(); // lives until the process exits

    // Fills the factories a configuration starts with: the client's own main
    // window, login dialog, about window and business hooks, which this
    // folder cannot name. The client library hands it in as it is loaded,
    // before any configuration exists; the host may replace each factory.
    using Defaults = std::function<void(RunConfig &config)>;
    static void setDefaults(const Defaults &fill);

    RunConfig(const RunConfig &other) = default;
    RunConfig &operator=(const RunConfig &other) = default;

    const std::function<QWidget *()> &mainWindowFactory() const { return m_mainWindowFactory; }
    void setMainWindowFactory(std::function<QWidget *()> factory) { m_mainWindowFactory = std::move(factory); }
    const std::function<QDialog *()> &loginDialogFactory() const { return m_loginDialogFactory; }
    void setLoginDialogFactory(std::function<QDialog *()> factory) { m_loginDialogFactory = std::move(factory); }
    // May be empty: then there is no about dialog.
    const std::function<QDialog *()> &aboutDialogFactory() const { return m_aboutDialogFactory; }
    void setAboutDialogFactory(std::function<QDialog *()> factory) { m_aboutDialogFactory = std::move(factory); }
    const std::function<void(QCoreApplication *)> &appInitHandler() const { return m_appInitHandler; }
    void setAppInitHandler(std::function<void(QCoreApplication *)> handler) { m_appInitHandler = std::move(handler); }
    const std::function<IBusiProcess *()> &busiProcessFactory() const { return m_busiProcessFactory; }
    void setBusiProcessFactory(std::function<IBusiProcess *()> factory) { m_busiProcessFactory = std::move(factory); }

    // The build's version number, compared with the update service's; set
    // before setConfigFile(), which hands it to the configuration.
    int versionCode() const { return m_versionCode; }
    void setVersionCode(int code) { m_versionCode = code; }
    // The build's file version ("1.2.3.4"), the application's version.
    const QString &fileVersion() const { return m_fileVersion; }
    void setFileVersion(const QString &version) { m_fileVersion = version; }

    const QString &configFile() const { return m_configFile; }
    // Also loads the file from the folder "config" of the application
    // directory (creating it when missing), hands versionCode() to the
    // configuration and publishes appKey() there, where the
    // one-login-per-account guard finds it.
    void setConfigFile(const QString &file);
    const QString &rcModule() const { return m_rcModule; }
    void setRcModule(const QString &module) { m_rcModule = module; }
    const QString &webPackagePath() const { return m_webPackagePath; }
    void setWebPackagePath(const QString &path) { m_webPackagePath = path; }

    bool isSingleGroup() const { return m_singleGroup.value; }
    void setSingleGroup(bool singleGroup) { m_singleGroup.value = singleGroup; }
    bool isBuyer() const { return m_buyer.value; }
    void setBuyer(bool buyer) { m_buyer.value = buyer; }

    // The configuration's "AppCode", or "TRV" when it has none.
    static QString appCode();
    // The product's name that the build gives the host, shown where the
    // configuration names none.
    const QString &productName() const { return m_productName; }
    void setProductName(const QString &name) { m_productName = name; }

    // The configuration's "AppTitle", or productName() when it has none.
    static QString appTitle();
    // Names what the application holds machine-wide: a fixed site prefix and
    // appCode().
    static QString appKey();

private:
    // Takes the defaults handed in and the debug mode from an attached
    // debugger.
    RunConfig();

    std::function<QWidget *()> m_mainWindowFactory;
    std::function<QDialog *()> m_loginDialogFactory;
    std::function<QDialog *()> m_aboutDialogFactory;
    std::function<void(QCoreApplication *)> m_appInitHandler;
    std::function<IBusiProcess *()> m_busiProcessFactory;
    int m_versionCode = 0;
    QString m_fileVersion;
    QString m_productName;
    QString m_configFile;
    QString m_rcModule;
    QString m_webPackagePath;
    // An atomic flag that copies with its owner.
    struct Flag
    {
        std::atomic<bool> value{false};

        Flag() = default;
        Flag(const Flag &other) : value(other.value.load()) {}
        Flag &operator=(const Flag &other)
        {
            value = other.value.load();
            return *this;
        }
    };

    Flag m_singleGroup;
    Flag m_buyer;
};

} // namespace TRV
