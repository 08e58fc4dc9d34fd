/*
 * Converts a label record to and from a QVariantMap, with toMap() and loadMap() driven by the same
 * key table.
 */
#include "business/api/records/OrganLabelExt.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// No row carries a direction flag, so each key serves both reading and writing; renaming one
// changes what is accepted as well as what is sent.
const RecordKeys<OrganLabelExt> kOrganLabelExtKeys = {
    {QStringLiteral("id"), &OrganLabelExt::id},
    {QStringLiteral("organID"), &OrganLabelExt::organID},
    {QStringLiteral("isDefault"), &OrganLabelExt::isDefault},
    {QStringLiteral("labelName"), &OrganLabelExt::labelName},
    {QStringLiteral("createUID"), &OrganLabelExt::createUID},
    {QStringLiteral("createTime"), &OrganLabelExt::createTime},
    {QStringLiteral("updateUID"), &OrganLabelExt::updateUID},
    {QStringLiteral("updateTime"), &OrganLabelExt::updateTime},
    {QStringLiteral("type"), &OrganLabelExt::type},
    {QStringLiteral("count"), &OrganLabelExt::count},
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
