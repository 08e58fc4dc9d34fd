/*
 * Turns vehicle entries into string rows and serves them to a table. setEntries() fixes the field
 * order that data() relies on for its id roles; other roles go to numberedTextData() and then to
 * the base model.
 */
#include "business/widgets/CMaincategoryCarSerises.h"

CMaincategoryCarSerises::CMaincategoryCarSerises(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("全删") << QStringLiteral("#") << QStringLiteral(" 厂商")
                   << QStringLiteral(" 车系");
}

void CMaincategoryCarSerises::setEntries(const QList<OrganVehicleInfo> &entries)
{
    QList<QStringList> rows;
    rows.reserve(entries.size());
    // Fields 3 and 4 answer MakerIdRole and SeriesIdRole. Field 2 is left empty and answers
    // UserRole + 1; dropping it would shift both ids.
    for (const OrganVehicleInfo &entry : entries)
        rows << QStringList{entry.makeName, entry.seriesName, QString(), entry.makeID, entry.seriesID};
    InsertItems(rows);
}

QVariant CMaincategoryCarSerises::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    switch (role) {
    case Qt::UserRole + 1:
        return rowField(row, 2);
    case MakerIdRole:
        return rowField(row, 3);
    case SeriesIdRole:
        return rowField(row, 4);
    default:
        break;
    }
    const QVariant look = numberedTextData(index, row, role, 2);
    return look.isValid() ? look : CFriendDataBaseModel::data(index, role);
}
