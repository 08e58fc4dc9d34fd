/*
 * Finds the local path of a store address and keeps the process-wide list of running fetches,
 * behind one mutex because downloadOssFileAsync calls begin on the GUI thread and end on a pool
 * thread.
 */
#include "business/cef3/KXOssFileFetch.h"

#include <QStringList>

#include <mutex>

namespace {

std::mutex g_fetchLock;
QStringList g_fetching;

} // namespace

QString KXOssFileFetch::localPath(const QString &address)
{
    KXOssInterface *store = KXOssInterface::GetInstance();
    const QString downloaded = store->getDownloadedPath(address);
    return downloaded.isEmpty() ? store->getLocalPath(address) : downloaded;
}

bool KXOssFileFetch::begin(const QString &address)
{
    std::lock_guard<std::mutex> lock(g_fetchLock);
    // Test and append share one lock, so of two simultaneous callers just one gets true; it must
    // call end, or the address stays refused.
    if (g_fetching.contains(address))
        return false;
    g_fetching.append(address);
    return true;
}

void KXOssFileFetch::end(const QString &address)
{
    std::lock_guard<std::mutex> lock(g_fetchLock);
    g_fetching.removeAll(address);
}

bool KXOssFileFetch::isFetching(const QString &address)
{
    std::lock_guard<std::mutex> lock(g_fetchLock);
    return g_fetching.contains(address);
}
