/*
 * Maps a list of ads to and from a QVariantMap under "grpAdList", using one table both ways.
 */
#include "business/api/records/GrpAdBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GrpAdBody> kGrpAdBodyKeys = {
    {QStringLiteral("grpAdList"), &GrpAdBody::grpAdList},
};
} // namespace

QVariantMap GrpAdBody::toMap() const
{
    return kGrpAdBodyKeys.toMap(*this);
}

void GrpAdBody::loadMap(const QVariantMap &map)
{
    kGrpAdBodyKeys.load(map, *this);
}
