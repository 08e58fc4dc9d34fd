/*
 * Converts a download record to and from a map; a missing key loads as empty text.
 */
#include "platform/services/FileRecord.h"

QVariantMap FileRecord::toMap() const
{
    return QVariantMap{{QStringLiteral("url"), url}, {QStringLiteral("local"), local}};
}

void FileRecord::loadMap(const QVariantMap &map)
{
    url = map.value(QStringLiteral("url")).toString();
    local = map.value(QStringLiteral("local")).toString();
}
