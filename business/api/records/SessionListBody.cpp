/*
 * Fills a list of session items from a reply's "sessionInfoList"; writing throws.
 */
#include "business/api/records/SessionListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<SessionListBody> kSessionListBodyKeys = {
    {QStringLiteral("sessionInfoList"), &SessionListBody::sessionInfoList},
};
} // namespace

QVariantMap SessionListBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void SessionListBody::loadMap(const QVariantMap &map)
{
    // Each element passes through SessionItem::loadMap(), which also splits its ext.
    kSessionListBodyKeys.load(map, *this);
}
