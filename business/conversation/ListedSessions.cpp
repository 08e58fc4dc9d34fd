/*
 * Holds one replaceable provider and calls it afresh on each read, so no list of sessions is
 * cached here.
 */
#include "business/conversation/ListedSessions.h"

namespace {

ListedSessionsProvider g_provider;

} // namespace

void installListedSessions(ListedSessionsProvider provider)
{
    g_provider = std::move(provider);
}

bool hasListedSessions()
{
    return static_cast<bool>(g_provider);
}

QList<ChatSession *> listedSessions()
{
    return g_provider ? g_provider() : QList<ChatSession *>();
}
