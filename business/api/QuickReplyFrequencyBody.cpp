/*
 * Converts the replyList member to and from a QVariantMap under one key, with RecordConvert
 * handling the elements.
 */
#include "business/api/QuickReplyFrequencyBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuickReplyFrequencyBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("replyList"), RecordConvert::toVariantList(replyList));
    return map;
}

void QuickReplyFrequencyBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(replyList, map.value(QStringLiteral("replyList")));
}
