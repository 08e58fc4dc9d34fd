/*
 * Holds the feed that current() hands out and registers its signals' types.
 */
#include "business/hubs/KXPageEventFeed.h"

#include <QPointer>

namespace {

// Turns null by itself when the feed is destroyed.
QPointer<KXPageEventFeed> g_feed;

} // namespace

KXPageEventFeed::KXPageEventFeed(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<PushMessage>("PushMessage");
    qRegisterMetaType<KXEventMessage>("KXEventMessage");
}

void KXPageEventFeed::install(KXPageEventFeed *feed)
{
    g_feed = feed;
}

KXPageEventFeed *KXPageEventFeed::current()
{
    return g_feed;
}
