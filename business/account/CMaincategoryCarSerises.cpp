#include "business/account/CMaincategoryCarSerises.h"

CMaincategoryCarSerises::CMaincategoryCarSerises(QObject *parent) : QAbstractTableModel(parent)
{
}

void CMaincategoryCarSerises::InsertItem(const QStringList &row)
{
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(row);
    endInsertRows();
}

void CMaincategoryCarSerises::DelItem(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void CMaincategoryCarSerises::DelItems()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CMaincategoryCarSerises::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CMaincategoryCarSerises::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant CMaincategoryCarSerises::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 1)
            return index.row() + 1;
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

QVariant CMaincategoryCarSerises::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const char *const titles[] = {"全删", "#", " 厂商", " 车系"};
    return section >= 0 && section < 4 ? QString::fromUtf8(titles[section]) : QVariant();
}
