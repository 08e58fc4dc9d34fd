/*
 * Converts a picture record to and from a QVariantMap through one key table shared by both
 * methods.
 */
#include "business/api/records/PicInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// picId and picNo are separate numeric rows; the other four rows carry texts.
const RecordKeys<PicInfo> kPicInfoKeys = {
    {QStringLiteral("caption"), &PicInfo::caption},
    {QStringLiteral("picId"), &PicInfo::picId},
    {QStringLiteral("picName"), &PicInfo::picName},
    {QStringLiteral("picNo"), &PicInfo::picNo},
    {QStringLiteral("picPath"), &PicInfo::picPath},
    {QStringLiteral("title"), &PicInfo::title},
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
