/*
 * Converts object storage settings and their credentials to and from a QVariantMap through one
 * table.
 */
#include "business/api/OssInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// accessKeySecret and securityToken are ordinary rows, so code that logs or stores the map from
// toMap is handling credentials too.
const RecordKeys<OssInfo> kOssInfoKeys = {
    {"serverDateTime", &OssInfo::serverDateTime},
    {"suggestCacheTime", &OssInfo::suggestCacheTime},
    {"accessKeyId", &OssInfo::accessKeyId},
    {"accessKeySecret", &OssInfo::accessKeySecret},
    {"bucketName", &OssInfo::bucketName},
    {"endpoint", &OssInfo::endpoint},
    {"expiration", &OssInfo::expiration},
    {"imgServer", &OssInfo::imgServer},
    {"securityToken", &OssInfo::securityToken},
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
