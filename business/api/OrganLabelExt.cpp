/*
 * Converts one organ label to and from a QVariantMap, using the same table for writing and
 * reading.
 */
#include "business/api/OrganLabelExt.h"

#include "business/api/RecordKeys_p.h"

namespace {
// count is carried like the other fields and not computed here. organID and id are separate keys,
// as are type and isDefault.
const RecordKeys<OrganLabelExt> kOrganLabelExtKeys = {
    {"id", &OrganLabelExt::id},
    {"organID", &OrganLabelExt::organID},
    {"isDefault", &OrganLabelExt::isDefault},
    {"labelName", &OrganLabelExt::labelName},
    {"createUID", &OrganLabelExt::createUID},
    {"createTime", &OrganLabelExt::createTime},
    {"updateUID", &OrganLabelExt::updateUID},
    {"updateTime", &OrganLabelExt::updateTime},
    {"type", &OrganLabelExt::type},
    {"count", &OrganLabelExt::count},
};
} // namespace

QVariantMap OrganLabelExt::toMap() const
{
    return kOrganLabelExtKeys.toMap(*this);
}

void OrganLabelExt::loadMap(const QVariantMap &map)
{
    kOrganLabelExtKeys.load(map, *this);
}
