/*
 * Converts LabelMember to and from a map through one table.
 */
#include "business/api/LabelMember.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Note labelOrganID with a capital D beside labelId; the case counts when a key is looked up.
const RecordKeys<LabelMember> kLabelMemberKeys = {
    {"id", &LabelMember::id},
    {"organAbbr", &LabelMember::organAbbr},
    {"organName", &LabelMember::organName},
    {"labelOrganID", &LabelMember::labelOrganID},
    {"labelId", &LabelMember::labelId},
    {"strictSelection", &LabelMember::strictSelection},
};
} // namespace

QVariantMap LabelMember::toMap() const
{
    return kLabelMemberKeys.toMap(*this);
}

void LabelMember::loadMap(const QVariantMap &map)
{
    kLabelMemberKeys.load(map, *this);
}
