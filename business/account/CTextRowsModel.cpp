/*
 * Stores rows of texts and wraps every change to them in Qt's begin and end calls, which attached
 * views need to keep their row count and selection right.
 */
#include "business/account/CTextRowsModel.h"

CTextRowsModel::CTextRowsModel(QStringList headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{
}

void CTextRowsModel::InsertItem(const QStringList &row)
{
    // The new row's index is the old count: with 3 rows stored, first and last are both 3.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(row);
    endInsertRows();
}

void CTextRowsModel::DelItem(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void CTextRowsModel::DelItems()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CTextRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int CTextRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant CTextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}
