/*
 * Converts a full news entry, including its attachments, to and from a QVariantMap. Both
 * directions use one table, so the names written are the names read. Attachments nest as a list
 * under organActivityAppends, and their own keys come from NewsAppendix.cpp.
 */
#include "business/api/records/NewsDetail.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Several keys are close in spelling and must be kept apart: aID and id are two members, and
// organID, aorganID and aOrganAbbr differ in casing. QVariantMap orders its entries by key, so
// moving a row does not reorder the map that toMap() returns.
const RecordKeys<NewsDetail> kNewsDetailKeys = {
    {QStringLiteral("aID"), &NewsDetail::aID},
    {QStringLiteral("organAbbr"), &NewsDetail::organAbbr},
    {QStringLiteral("nickName"), &NewsDetail::nickName},
    {QStringLiteral("isCollect"), &NewsDetail::isCollect},
    {QStringLiteral("aOrganAbbr"), &NewsDetail::aOrganAbbr},
    {QStringLiteral("cID"), &NewsDetail::cID},
    {QStringLiteral("cName"), &NewsDetail::cName},
    {QStringLiteral("organActivityAppends"), &NewsDetail::organActivityAppends},
    {QStringLiteral("id"), &NewsDetail::id},
    {QStringLiteral("title"), &NewsDetail::title},
    {QStringLiteral("organID"), &NewsDetail::organID},
    {QStringLiteral("content"), &NewsDetail::content},
    {QStringLiteral("status"), &NewsDetail::status},
    {QStringLiteral("isOpen"), &NewsDetail::isOpen},
    {QStringLiteral("type"), &NewsDetail::type},
    {QStringLiteral("groups"), &NewsDetail::groups},
    {QStringLiteral("forwardID"), &NewsDetail::forwardID},
    {QStringLiteral("forward"), &NewsDetail::forward},
    {QStringLiteral("isDelete"), &NewsDetail::isDelete},
    {QStringLiteral("sort"), &NewsDetail::sort},
    {QStringLiteral("aorganID"), &NewsDetail::aorganID},
    {QStringLiteral("encryption"), &NewsDetail::encryption},
    {QStringLiteral("stime"), &NewsDetail::stime},
    {QStringLiteral("etime"), &NewsDetail::etime},
    {QStringLiteral("createUID"), &NewsDetail::createUID},
    {QStringLiteral("createTime"), &NewsDetail::createTime},
    {QStringLiteral("updateUID"), &NewsDetail::updateUID},
    {QStringLiteral("updateTime"), &NewsDetail::updateTime},
    {QStringLiteral("visibleRang"), &NewsDetail::visibleRang},
};
} // namespace

QVariantMap NewsDetail::toMap() const
{
    return kNewsDetailKeys.toMap(*this);
}

// Fills this object in place, where toMap() leaves it unchanged.
void NewsDetail::loadMap(const QVariantMap &map)
{
    kNewsDetailKeys.load(map, *this);
}
