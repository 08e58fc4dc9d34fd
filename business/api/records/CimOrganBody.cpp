/*
 * Carries a list of CimOrganInfo records under the single map key cims, for reading and writing
 * alike.
 */
#include "business/api/records/CimOrganBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Each list element brings its own key table.
const RecordKeys<CimOrganBody> kCimOrganBodyKeys = {
    {QStringLiteral("cims"), &CimOrganBody::cims},
};
} // namespace

QVariantMap CimOrganBody::toMap() const
{
    return kCimOrganBodyKeys.toMap(*this);
}

void CimOrganBody::loadMap(const QVariantMap &map)
{
    kCimOrganBodyKeys.load(map, *this);
}
