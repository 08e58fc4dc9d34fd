/*
 * Converts the record to and from a QVariantMap, with a table giving each field its key and, for
 * most of them, the OmitUnset flag. The methods contain no per-field tests; such differences are
 * expressed in the table alone.
 */
#include "business/api/EditOrganInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Two rows have no flag, isCertified and organPhotoList, and so get the default handling. Choose
// the flag deliberately for a new row, since leaving it off compiles without complaint.
const RecordKeys<EditOrganInfo> kEditOrganInfoKeys = {
    {"organName", &EditOrganInfo::organName, RecordKey::OmitUnset},
    {"organAbbr", &EditOrganInfo::organAbbr, RecordKey::OmitUnset},
    {"logoPath", &EditOrganInfo::logoPath, RecordKey::OmitUnset},
    {"province", &EditOrganInfo::province, RecordKey::OmitUnset},
    {"city", &EditOrganInfo::city, RecordKey::OmitUnset},
    {"district", &EditOrganInfo::district, RecordKey::OmitUnset},
    {"isCertified", &EditOrganInfo::isCertified},
    {"address", &EditOrganInfo::address, RecordKey::OmitUnset},
    {"telephone", &EditOrganInfo::telephone, RecordKey::OmitUnset},
    {"organTypes", &EditOrganInfo::organTypes, RecordKey::OmitUnset},
    {"businessLicence", &EditOrganInfo::businessLicence, RecordKey::OmitUnset},
    {"introduction", &EditOrganInfo::introduction, RecordKey::OmitUnset},
    {"organPhotoList", &EditOrganInfo::organPhotoList},
    {"organCategoryList", &EditOrganInfo::organCategoryList, RecordKey::OmitUnset},
    {"organVehicleList", &EditOrganInfo::organVehicleList, RecordKey::OmitUnset},
};
} // namespace

QVariantMap EditOrganInfo::toMap() const
{
    return kEditOrganInfoKeys.toMap(*this);
}

void EditOrganInfo::loadMap(const QVariantMap &map)
{
    kEditOrganInfoKeys.load(map, *this);
}
