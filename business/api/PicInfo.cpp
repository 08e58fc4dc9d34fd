/*
 * Converts one picture record to and from a QVariantMap through a single key table.
 */
#include "business/api/PicInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// picId, picNo and picName are separate keys, as are caption and title.
const RecordKeys<PicInfo> kPicInfoKeys = {
    {"caption", &PicInfo::caption},
    {"picId", &PicInfo::picId},
    {"picName", &PicInfo::picName},
    {"picNo", &PicInfo::picNo},
    {"picPath", &PicInfo::picPath},
    {"title", &PicInfo::title},
};
} // namespace

QVariantMap PicInfo::toMap() const
{
    return kPicInfoKeys.toMap(*this);
}

void PicInfo::loadMap(const QVariantMap &map)
{
    kPicInfoKeys.load(map, *this);
}
