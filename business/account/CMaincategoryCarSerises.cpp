/*
 * Turns vehicle entries into text rows of five items and answers a view from them; the ids are
 * served by role, whichever column is asked.
 */
#include "business/account/CMaincategoryCarSerises.h"

CMaincategoryCarSerises::CMaincategoryCarSerises(QObject *parent)
    : CTextRowsModel({QStringLiteral("全删"), QStringLiteral("#"), QStringLiteral(" 厂商"), QStringLiteral(" 车系")},
                     parent)
{
}

void CMaincategoryCarSerises::setEntries(const QList<OrganVehicleInfo> &entries)
{
    // Cleared first, since the loop below only inserts.
    DelItems();
    for (const OrganVehicleInfo &entry : entries)
        InsertItem({entry.makeName, entry.seriesName, QString(), entry.makeID, entry.seriesID});
}

QVariant CMaincategoryCarSerises::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const QStringList row = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 1)
            return index.row() + 1;
        // Columns 2 and 3 map to items 0 and 1, so column 3 shows the series name.
        if (index.column() == 2 || index.column() == 3)
            return row.value(index.column() - 2);
        return QVariant();
    case Qt::UserRole + 1:
        return row.value(2);
    case MakerIdRole:
        return row.value(3);
    case SeriesIdRole:
        return row.value(4);
    default:
        return QVariant();
    }
}
