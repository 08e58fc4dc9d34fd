/*
 * Converts the data of a registration to and from a map through one table of keys. Single values
 * are converted by their member's type, while the three lists become lists of maps, built by each
 * element's own toMap() and loadMap(). Loading replaces single values but adds to lists.
 */
#include "business/api/records/RegisterParam.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A new member is converted only once it has an entry here. The order of entries does not show in
// the written map, as QVariantMap sorts by key.
const RecordKeys<RegisterParam> kRegisterParamKeys = {
    {QStringLiteral("bindPhone"), &RegisterParam::bindPhone},
    {QStringLiteral("organName"), &RegisterParam::organName},
    {QStringLiteral("staffName"), &RegisterParam::staffName},
    {QStringLiteral("passWord"), &RegisterParam::passWord},
    {QStringLiteral("invitationCode"), &RegisterParam::invitationCode},
    {QStringLiteral("telephone"), &RegisterParam::telephone},
    {QStringLiteral("vcode"), &RegisterParam::vcode},
    {QStringLiteral("verId"), &RegisterParam::verId},
    {QStringLiteral("indId"), &RegisterParam::indId},
    {QStringLiteral("mode"), &RegisterParam::mode},
    {QStringLiteral("organTypes"), &RegisterParam::organTypes},
    {QStringLiteral("classifyRole"), &RegisterParam::classifyRole},
    {QStringLiteral("otherType"), &RegisterParam::otherType},
    {QStringLiteral("organAbbr"), &RegisterParam::organAbbr},
    {QStringLiteral("keyword"), &RegisterParam::keyword},
    {QStringLiteral("locationCityId"), &RegisterParam::locationCityId},
    {QStringLiteral("province"), &RegisterParam::province},
    {QStringLiteral("city"), &RegisterParam::city},
    {QStringLiteral("district"), &RegisterParam::district},
    {QStringLiteral("address"), &RegisterParam::address},
    {QStringLiteral("sendChannel"), &RegisterParam::sendChannel},
    {QStringLiteral("deviceToken"), &RegisterParam::deviceToken},
    {QStringLiteral("organPhotoList"), &RegisterParam::organPhotoList},
    {QStringLiteral("organCategoryList"), &RegisterParam::organCategoryList},
    {QStringLiteral("organVehicleList"), &RegisterParam::organVehicleList},
};
} // namespace

QVariantMap RegisterParam::toMap() const
{
    // No entry has OmitUnset, so unset members are written too: indId as 0, texts as empty, lists
    // as empty lists.
    return kRegisterParamKeys.toMap(*this);
}

void RegisterParam::loadMap(const QVariantMap &map)
{
    // Load into a fresh record to get just the map's list elements: a record holding two photos
    // that loads three ends up with five.
    kRegisterParamKeys.load(map, *this);
}
