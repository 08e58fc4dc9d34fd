/*
 * Moves the record between its C++ fields and a QVariantMap, with one table supplying the keys for
 * both directions.
 */
#include "business/api/BusinessGroupSetting.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The compiler rejects a misspelt member pointer but not a misspelt key, so check the strings by
// hand. The grpId and updateTime keys also occur in BusinessGroupSellerMode.
const RecordKeys<BusinessGroupSetting> kBusinessGroupSettingKeys = {
    {"grpId", &BusinessGroupSetting::grpId},
    {"joinAudit", &BusinessGroupSetting::joinAudit},
    {"goodsAudit", &BusinessGroupSetting::goodsAudit},
    {"defendLeaveTo", &BusinessGroupSetting::defendLeaveTo},
    {"defendLeaveDay", &BusinessGroupSetting::defendLeaveDay},
    {"defendCnt", &BusinessGroupSetting::defendCnt},
    {"friends", &BusinessGroupSetting::friends},
    {"outFriendsDay", &BusinessGroupSetting::outFriendsDay},
    {"agreement", &BusinessGroupSetting::agreement},
    {"updateTime", &BusinessGroupSetting::updateTime},
};
} // namespace

QVariantMap BusinessGroupSetting::toMap() const
{
    return kBusinessGroupSettingKeys.toMap(*this);
}

void BusinessGroupSetting::loadMap(const QVariantMap &map)
{
    kBusinessGroupSettingKeys.load(map, *this);
}
