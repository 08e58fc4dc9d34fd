#include "business/account/CMaincategoryBrand.h"

CMaincategoryBrand::CMaincategoryBrand(QObject *parent) : QAbstractTableModel(parent)
{
}

void CMaincategoryBrand::InsertItem(const QStringList &row)
{
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(row);
    endInsertRows();
}

void CMaincategoryBrand::DelItem(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void CMaincategoryBrand::DelItems()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CMaincategoryBrand::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CMaincategoryBrand::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant CMaincategoryBrand::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        if (index.column() == 1)
            return index.row() + 1;
        if (index.column() == 2)
            return row.value(0);
        return QVariant();
    }
    return role == CodeRole ? QVariant(row.value(1)) : QVariant();
}

QVariant CMaincategoryBrand::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const char *const titles[] = {"全删", "#", "品牌"};
    return section >= 0 && section < 3 ? QString::fromUtf8(titles[section]) : QVariant();
}
