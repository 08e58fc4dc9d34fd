/*
 * Converts IndustryInfo to and from a map through one table.
 */
#include "business/api/IndustryInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Take care with appPapMs, pcPapMs, appMs and pcMs: if their types agree, a key paired with the
// wrong member still compiles and the values land in the wrong place.
const RecordKeys<IndustryInfo> kIndustryInfoKeys = {
    {"id", &IndustryInfo::id},
    {"indId", &IndustryInfo::indId},
    {"familyId", &IndustryInfo::familyId},
    {"sort", &IndustryInfo::sort},
    {"className", &IndustryInfo::className},
    {"appPapMs", &IndustryInfo::appPapMs},
    {"pcPapMs", &IndustryInfo::pcPapMs},
    {"appMs", &IndustryInfo::appMs},
    {"pcMs", &IndustryInfo::pcMs},
    {"classifyRolesList", &IndustryInfo::classifyRolesList},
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
