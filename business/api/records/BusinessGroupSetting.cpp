/*
 * Converts the settings of a group to and from a QVariantMap, passing the object through one table
 * of keys and member pointers in both directions.
 */
#include "business/api/records/BusinessGroupSetting.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Apart from updateTime, the rows point at int members, so the compiler cannot catch a mix-up such
// as defendLeaveTo against defendLeaveDay. Check that the key and the member name agree when
// editing a row.
const RecordKeys<BusinessGroupSetting> kBusinessGroupSettingKeys = {
    {QStringLiteral("grpId"), &BusinessGroupSetting::grpId},
    {QStringLiteral("joinAudit"), &BusinessGroupSetting::joinAudit},
    {QStringLiteral("goodsAudit"), &BusinessGroupSetting::goodsAudit},
    {QStringLiteral("defendLeaveTo"), &BusinessGroupSetting::defendLeaveTo},
    {QStringLiteral("defendLeaveDay"), &BusinessGroupSetting::defendLeaveDay},
    {QStringLiteral("defendCnt"), &BusinessGroupSetting::defendCnt},
    {QStringLiteral("friends"), &BusinessGroupSetting::friends},
    {QStringLiteral("outFriendsDay"), &BusinessGroupSetting::outFriendsDay},
    {QStringLiteral("agreement"), &BusinessGroupSetting::agreement},
    {QStringLiteral("updateTime"), &BusinessGroupSetting::updateTime},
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
