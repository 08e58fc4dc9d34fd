/*
 * Keeps one object registered as the handler of file URLs, which records each URL it receives;
 * opened() gives an empty list while that object does not exist.
 */
#include "tests/e2e/KXOpenedFiles.h"

#include <QDesktopServices>

namespace {

KXOpenedFiles *g_files = nullptr;

} // namespace

KXOpenedFiles::KXOpenedFiles(QObject *parent)
    : QObject(parent)
{
}

KXOpenedFiles::~KXOpenedFiles()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    g_files = nullptr;
}

void KXOpenedFiles::install(QObject *parent)
{
    // A later call changes nothing, not even the parent.
    if (g_files)
        return;
    g_files = new KXOpenedFiles(parent);
    // A handler of a scheme goes before the desktop's, local files too.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), g_files, "open");
}

QList<QUrl> KXOpenedFiles::opened()
{
    return g_files ? g_files->m_opened : QList<QUrl>();
}

void KXOpenedFiles::open(const QUrl &url)
{
    m_opened.append(url);
}
