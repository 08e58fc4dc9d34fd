#include "support/browser/KXWebEngineRuntime.h"

#include "support/browser/KXWebEngineView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineDownloadItem>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

KXWebEngineRuntime::KXWebEngineRuntime(QObject *parent)
    : QObject(parent)
{
}

KXWebEngineRuntime::~KXWebEngineRuntime()
{
    if (KXBrowserRuntime::current() == this)
        KXBrowserRuntime::install(nullptr);
}

QWebEngineProfile *KXWebEngineRuntime::profile()
{
    if (!m_profile) {
        QElapsedTimer clock;
        clock.start();
        m_profile = QWebEngineProfile::defaultProfile();
        // The pages get the session token in their address, and the disk
        // cache would keep it (and the pages themselves) under the user's
        // cache folder after logout: the cache lives in memory only.
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        connect(m_profile, &QWebEngineProfile::downloadRequested, this, &KXWebEngineRuntime::onDownloadRequested);
        emit sgEngineStarted(clock.elapsed());
    }
    return m_profile;
}

std::unique_ptr<KXBrowserView> KXWebEngineRuntime::createView()
{
    QPointer<KXWebEngineRuntime> runtime(this);
    return std::make_unique<KXWebEngineView>(
        [runtime] { return runtime ? runtime->profile() : QWebEngineProfile::defaultProfile(); }, trustedOrigins());
}

QString KXWebEngineRuntime::downloadPath(const QString &suggestedName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return QString();
    QDir().mkpath(folder);
    // Only the last part of a suggested name: it comes from the server.
    return folder + QLatin1Char('/') + QFileInfo(suggestedName).fileName();
}

void KXWebEngineRuntime::onDownloadRequested(QWebEngineDownloadItem *item)
{
    QWidget *owner = nullptr;
    if (QWebEnginePage *page = item->page())
        owner = page->view();
    const QString path = QFileDialog::getSaveFileName(owner, QString(), downloadPath(item->suggestedFileName()));
    if (path.isEmpty()) {
        item->cancel();
        return;
    }
    const QFileInfo target(path);
    item->setDownloadDirectory(target.absolutePath());
    item->setDownloadFileName(target.fileName());
    item->accept();
}
