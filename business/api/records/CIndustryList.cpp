/*
 * Converts one industry entry to and from a QVariantMap, with the same key table used for reading
 * and writing.
 */
#include "business/api/records/CIndustryList.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The rows are in alphabetical order, but that has no effect on the result, because a QVariantMap
// sorts its entries by key: childCnt comes first wherever its row stands.
const RecordKeys<CIndustryList> kCIndustryListKeys = {
    {QStringLiteral("childCnt"), &CIndustryList::childCnt},
    {QStringLiteral("code"), &CIndustryList::code},
    {QStringLiteral("id"), &CIndustryList::id},
    {QStringLiteral("isEnd"), &CIndustryList::isEnd},
    {QStringLiteral("isShow"), &CIndustryList::isShow},
    {QStringLiteral("level"), &CIndustryList::level},
    {QStringLiteral("name"), &CIndustryList::name},
    {QStringLiteral("parentID"), &CIndustryList::parentID},
    {QStringLiteral("pinYin"), &CIndustryList::pinYin},
    {QStringLiteral("sortOrder"), &CIndustryList::sortOrder},
    {QStringLiteral("type"), &CIndustryList::type},
};
} // namespace

QVariantMap CIndustryList::toMap() const
{
    return kCIndustryListKeys.toMap(*this);
}

void CIndustryList::loadMap(const QVariantMap &map)
{
    kCIndustryListKeys.load(map, *this);
}
