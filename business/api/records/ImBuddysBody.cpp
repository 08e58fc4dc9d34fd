/*
 * Fills the imBuddys list from a map through a one-row table; conversion is one-way, so only
 * loadMap() uses the table.
 */
#include "business/api/records/ImBuddysBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<ImBuddysBody> kImBuddysBodyKeys = {
    {QStringLiteral("imBuddys"), &ImBuddysBody::imBuddys},
};
} // namespace

QVariantMap ImBuddysBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void ImBuddysBody::loadMap(const QVariantMap &map)
{
    kImBuddysBodyKeys.load(map, *this);
}
