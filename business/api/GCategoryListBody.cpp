/*
 * Loads gcategoryList from the map entry of the same name, leaving element conversion to
 * appendFrom.
 */
#include "business/api/GCategoryListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GCategoryListBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void GCategoryListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(gcategoryList, map.value(QStringLiteral("gcategoryList")));
}
