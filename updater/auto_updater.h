#pragma once

#include "ui/KXShadow.h"
#include "updater/Downloader.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
struct UpdateArgument;

// The updater's window and its flow: one second after it is made it
// downloads the package into its temporary folder ("<app>/up_temp_<secs>"),
// then unpacks it, backs up the files it replaces, moves the new files into
// the application folder and starts the client again with "skip_update".
// Installation is all or nothing: when not every file could be moved, every
// replaced file gets its former content back and every added file and
// folder is removed before the old client starts.
//
// GUI thread only. The pauses between steps process events, so slots can
// run inside one another as the events arrive. sgFinished() asks the owner
// to end the program (after the client was started, or at the close
// button); the destructor removes the temporary folder.
class auto_updater : public QWidget
{
    Q_OBJECT
public:
    struct Waits
    {
        int startDelayMs = 1000;
        int pauseMs = 1200;     // between the steps of the installation
        int exitDelayMs = 3000; // after the final status, before the client starts
        int progressStepMs = 500;
    };

    // argument is not owned and must outlive the window; appDir is the
    // application folder the files are installed into.
    auto_updater(UpdateArgument *argument, const QString &appDir, QWidget *parent = nullptr);
    auto_updater(UpdateArgument *argument, const QString &appDir, const Waits &waits,
                 const Downloader::Settings &download = Downloader::Settings(), QWidget *parent = nullptr);
    ~auto_updater() override;

    void showStatus(const QString &text, bool final);
    void waitMs(int msecs);

    QString tempFolder() const { return m_tempFolder; }

signals:
    void sgStatus(const QString &text);
    void sgFinished();

public slots:
    void start();
    void launchApp();
    void on_download_process(qint64 received, qint64 total);
    void on_download_finished(qint64 code);
    void on_donwload_error();
    void on_pushButtonMin_clicked();
    void on_pushButtonClose_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildForm();
    void setProgress(int percent);
    bool pause(); // false when the user closed the window meanwhile
    void install();
    bool packageDigestMatches() const;

    bool m_dragging = false;
    QPoint m_dragOffset;
    KXShadow m_shadow;
    QLabel *m_status = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressValue = nullptr;
    QString m_appDir;
    QString m_packagePath;
    QString m_tempFolder;
    QString m_unpackFolder;
    QString m_backupFolder;
    UpdateArgument *m_argument = nullptr;
    int m_highestPercent = 0;
    bool m_closing = false;
    bool m_installing = false;
    Waits m_waits;
    std::unique_ptr<Downloader> m_downloader;
};
