/*
 * Converts a LabelMember to and from a QVariantMap, with both directions driven by one key table.
 */
#include "business/api/records/LabelMember.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// labelOrganID ends in capital ID but labelId does not, and the map lookup tells the two styles
// apart.
const RecordKeys<LabelMember> kLabelMemberKeys = {
    {QStringLiteral("id"), &LabelMember::id},
    {QStringLiteral("organAbbr"), &LabelMember::organAbbr},
    {QStringLiteral("organName"), &LabelMember::organName},
    {QStringLiteral("labelOrganID"), &LabelMember::labelOrganID},
    {QStringLiteral("labelId"), &LabelMember::labelId},
    {QStringLiteral("strictSelection"), &LabelMember::strictSelection},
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
