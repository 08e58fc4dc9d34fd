#include "business/widgets/CMaincategoryCarSerises.h"

#include <QBrush>
#include <QColor>

CMaincategoryCarSerises::CMaincategoryCarSerises(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("全删") << QStringLiteral("#") << QStringLiteral(" 厂商")
                   << QStringLiteral(" 车系");
}

void CMaincategoryCarSerises::setEntries(const QList<OrganVehicleInfo> &entries)
{
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const OrganVehicleInfo &entry : entries)
        rows << QStringList{entry.makeName, entry.seriesName, QString(), entry.makeID, entry.seriesID};
    InsertItems(rows);
}

QVariant CMaincategoryCarSerises::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(QColor(QStringLiteral("#222222")));
    case Qt::DisplayRole:
        if (column == 1)
            return index.row() + 1;
        if (column == 2)
            return rowField(row, 0);
        if (column == 3)
            return rowField(row, 1);
        break;
    case Qt::TextAlignmentRole:
        if (column == 1)
            return int(Qt::AlignCenter);
        if (column == 2 || column == 3)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case Qt::UserRole + 1:
        return rowField(row, 2);
    case MakerIdRole:
        return rowField(row, 3);
    case SeriesIdRole:
        return rowField(row, 4);
    default:
        break;
    }
    return CFriendDataBaseModel::data(index, role);
}
