/*
 * Translates the record to and from a QVariantMap by way of one shared key table.
 */
#include "business/api/CIndustryList.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Contains all the keys of GCategoryInfo plus childCnt, isEnd and type, with the same spellings,
// such as parentID with a capital D.
const RecordKeys<CIndustryList> kCIndustryListKeys = {
    {"childCnt", &CIndustryList::childCnt},
    {"code", &CIndustryList::code},
    {"id", &CIndustryList::id},
    {"isEnd", &CIndustryList::isEnd},
    {"isShow", &CIndustryList::isShow},
    {"level", &CIndustryList::level},
    {"name", &CIndustryList::name},
    {"parentID", &CIndustryList::parentID},
    {"pinYin", &CIndustryList::pinYin},
    {"sortOrder", &CIndustryList::sortOrder},
    {"type", &CIndustryList::type},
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
