/*
 * Publishes one process-wide store pointer; the release in install() pairs with the acquire in
 * current(), so a reader sees a fully built store.
 */
#include "business/stores/ISessionHistoryStore.h"

#include <QAtomicPointer>

namespace {

QAtomicPointer<ISessionHistoryStore> g_historyStore;

} // namespace

void ISessionHistoryStore::install(ISessionHistoryStore *store)
{
    g_historyStore.storeRelease(store);
}

ISessionHistoryStore *ISessionHistoryStore::current()
{
    return g_historyStore.loadAcquire();
}
