/*
 * Converts an IndustryInfo, including its nested list of roles, to and from a QVariantMap through
 * one key table used in both directions.
 */
#include "business/api/records/IndustryInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// classifyRolesList is a list of records, not a single value, yet it is bound by an ordinary row,
// so neither method below needs a loop of its own.
const RecordKeys<IndustryInfo> kIndustryInfoKeys = {
    {QStringLiteral("id"), &IndustryInfo::id},
    {QStringLiteral("indId"), &IndustryInfo::indId},
    {QStringLiteral("familyId"), &IndustryInfo::familyId},
    {QStringLiteral("sort"), &IndustryInfo::sort},
    {QStringLiteral("className"), &IndustryInfo::className},
    {QStringLiteral("appPapMs"), &IndustryInfo::appPapMs},
    {QStringLiteral("pcPapMs"), &IndustryInfo::pcPapMs},
    {QStringLiteral("appMs"), &IndustryInfo::appMs},
    {QStringLiteral("pcMs"), &IndustryInfo::pcMs},
    {QStringLiteral("classifyRolesList"), &IndustryInfo::classifyRolesList},
};
} // namespace

QVariantMap IndustryInfo::toMap() const
{
    return kIndustryInfoKeys.toMap(*this);
}

void IndustryInfo::loadMap(const QVariantMap &map)
{
    kIndustryInfoKeys.load(map, *this);
}
