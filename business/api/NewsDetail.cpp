/*
 * Converts one news record to and from a QVariantMap. Both methods delegate to the table below, so
 * a member takes part in the conversion only if it has a row there.
 */
#include "business/api/NewsDetail.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Keys are case sensitive and several differ by little: aID, cID and id are three entries,
// organAbbr is not aOrganAbbr, and organID is not aorganID. Swapping two strings still compiles,
// so compare the string with the member pointer when editing a row.
const RecordKeys<NewsDetail> kNewsDetailKeys = {
    {"aID", &NewsDetail::aID},
    {"organAbbr", &NewsDetail::organAbbr},
    {"nickName", &NewsDetail::nickName},
    {"isCollect", &NewsDetail::isCollect},
    {"aOrganAbbr", &NewsDetail::aOrganAbbr},
    {"cID", &NewsDetail::cID},
    {"cName", &NewsDetail::cName},
    {"organActivityAppends", &NewsDetail::organActivityAppends},
    {"id", &NewsDetail::id},
    {"title", &NewsDetail::title},
    {"organID", &NewsDetail::organID},
    {"content", &NewsDetail::content},
    {"status", &NewsDetail::status},
    {"isOpen", &NewsDetail::isOpen},
    {"type", &NewsDetail::type},
    {"groups", &NewsDetail::groups},
    {"forwardID", &NewsDetail::forwardID},
    {"forward", &NewsDetail::forward},
    {"isDelete", &NewsDetail::isDelete},
    {"sort", &NewsDetail::sort},
    {"aorganID", &NewsDetail::aorganID},
    {"encryption", &NewsDetail::encryption},
    {"stime", &NewsDetail::stime},
    {"etime", &NewsDetail::etime},
    {"createUID", &NewsDetail::createUID},
    {"createTime", &NewsDetail::createTime},
    {"updateUID", &NewsDetail::updateUID},
    {"updateTime", &NewsDetail::updateTime},
    {"visibleRang", &NewsDetail::visibleRang},
};
} // namespace

QVariantMap NewsDetail::toMap() const
{
    return kNewsDetailKeys.toMap(*this);
}

void NewsDetail::loadMap(const QVariantMap &map)
{
    kNewsDetailKeys.load(map, *this);
}
