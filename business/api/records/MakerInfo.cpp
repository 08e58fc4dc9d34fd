/*
 * Converts a maker record to and from a QVariantMap, with one table of key and member pairs
 * serving both directions.
 */
#include "business/api/records/MakerInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The keys eName and ename differ in case alone, and QVariantMap compares keys case-sensitively,
// so they stay two separate entries.
const RecordKeys<MakerInfo> kMakerInfoKeys = {
    {QStringLiteral("eName"), &MakerInfo::eName},
    {QStringLiteral("brandID"), &MakerInfo::brandID},
    {QStringLiteral("carLogo"), &MakerInfo::carLogo},
    {QStringLiteral("ename"), &MakerInfo::ename},
    {QStringLiteral("makeID"), &MakerInfo::makeID},
    {QStringLiteral("name"), &MakerInfo::name},
    {QStringLiteral("pyf"), &MakerInfo::pyf},
    {QStringLiteral("seriesList"), &MakerInfo::seriesList},
    {QStringLiteral("status"), &MakerInfo::status},
};
} // namespace

QVariantMap MakerInfo::toMap() const
{
    return kMakerInfoKeys.toMap(*this);
}

void MakerInfo::loadMap(const QVariantMap &map)
{
    kMakerInfoKeys.load(map, *this);
}
