/*
 * Converts MakerInfo to and from a map through one table.
 */
#include "business/api/MakerInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys eName and ename differ only in case but fill two members, so both rows are needed.
const RecordKeys<MakerInfo> kMakerInfoKeys = {
    {"eName", &MakerInfo::eName},
    {"brandID", &MakerInfo::brandID},
    {"carLogo", &MakerInfo::carLogo},
    {"ename", &MakerInfo::ename},
    {"makeID", &MakerInfo::makeID},
    {"name", &MakerInfo::name},
    {"pyf", &MakerInfo::pyf},
    {"seriesList", &MakerInfo::seriesList},
    {"status", &MakerInfo::status},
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
