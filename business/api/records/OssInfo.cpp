/*
 * Converts storage access settings to and from a QVariantMap through one table for both
 * directions.
 */
#include "business/api/records/OssInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// accessKeySecret and securityToken are rows like the others, so the map returned by toMap()
// carries credentials too. serverDateTime and suggestCacheTime are the only numeric rows.
const RecordKeys<OssInfo> kOssInfoKeys = {
    {QStringLiteral("serverDateTime"), &OssInfo::serverDateTime},
    {QStringLiteral("suggestCacheTime"), &OssInfo::suggestCacheTime},
    {QStringLiteral("accessKeyId"), &OssInfo::accessKeyId},
    {QStringLiteral("accessKeySecret"), &OssInfo::accessKeySecret},
    {QStringLiteral("bucketName"), &OssInfo::bucketName},
    {QStringLiteral("endpoint"), &OssInfo::endpoint},
    {QStringLiteral("expiration"), &OssInfo::expiration},
    {QStringLiteral("imgServer"), &OssInfo::imgServer},
    {QStringLiteral("securityToken"), &OssInfo::securityToken},
};
} // namespace

QVariantMap OssInfo::toMap() const
{
    return kOssInfoKeys.toMap(*this);
}

void OssInfo::loadMap(const QVariantMap &map)
{
    kOssInfoKeys.load(map, *this);
}
