/*
 * Builds the map for an organ edit request, leaving unset fields out row by row, and loads such a
 * map back.
 */
#include "business/api/records/EditOrganInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// isCertified and organPhotoList have no OmitUnset flag. With only organName set, the map
// therefore holds organName, isCertified as 0 and an empty photo list, so set both to the wanted
// values before sending.
const RecordKeys<EditOrganInfo> kEditOrganInfoKeys = {
    {QStringLiteral("organName"), &EditOrganInfo::organName, RecordKey::OmitUnset},
    {QStringLiteral("organAbbr"), &EditOrganInfo::organAbbr, RecordKey::OmitUnset},
    {QStringLiteral("logoPath"), &EditOrganInfo::logoPath, RecordKey::OmitUnset},
    {QStringLiteral("province"), &EditOrganInfo::province, RecordKey::OmitUnset},
    {QStringLiteral("city"), &EditOrganInfo::city, RecordKey::OmitUnset},
    {QStringLiteral("district"), &EditOrganInfo::district, RecordKey::OmitUnset},
    {QStringLiteral("isCertified"), &EditOrganInfo::isCertified},
    {QStringLiteral("address"), &EditOrganInfo::address, RecordKey::OmitUnset},
    {QStringLiteral("telephone"), &EditOrganInfo::telephone, RecordKey::OmitUnset},
    {QStringLiteral("organTypes"), &EditOrganInfo::organTypes, RecordKey::OmitUnset},
    {QStringLiteral("businessLicence"), &EditOrganInfo::businessLicence, RecordKey::OmitUnset},
    {QStringLiteral("introduction"), &EditOrganInfo::introduction, RecordKey::OmitUnset},
    {QStringLiteral("organPhotoList"), &EditOrganInfo::organPhotoList},
    {QStringLiteral("organCategoryList"), &EditOrganInfo::organCategoryList, RecordKey::OmitUnset},
    {QStringLiteral("organVehicleList"), &EditOrganInfo::organVehicleList, RecordKey::OmitUnset},
};
} // namespace

// An empty introduction is absent from the map, not sent as empty text, so a text cannot be
// cleared this way.
QVariantMap EditOrganInfo::toMap() const
{
    return kEditOrganInfoKeys.toMap(*this);
}

void EditOrganInfo::loadMap(const QVariantMap &map)
{
    kEditOrganInfoKeys.load(map, *this);
}
