/*
 * Stores keys and values in two parallel lists joined by row number. Insertions and removals
 * change both lists between the begin and end calls, which keeps attached views in step. rowCount
 * counts the keys alone, so the two lists must stay equally long.
 */
#include "business/widgets/editors/CSearchKeyListModel.h"

CSearchKeyListModel::CSearchKeyListModel(QObject *parent) : QAbstractListModel(parent) {}

int CSearchKeyListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is an item of this flat list, and items have no children.
    return parent.isValid() ? 0 : m_keys.size();
}

QVariant CSearchKeyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return index.row() < m_keys.size() ? QVariant(m_keys[index.row()]) : QVariant();
    if (role == Qt::UserRole)
        return index.row() < m_values.size() ? m_values[index.row()] : QVariant();
    return QVariant();
}

bool CSearchKeyListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the two roles that data() answers are accepted. The default Qt::EditRole is refused, so
    // callers must name the role.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::UserRole))
        return false;
    if (role == Qt::DisplayRole && index.row() < m_keys.size())
        m_keys[index.row()] = value.toString();
    else if (role == Qt::UserRole && index.row() < m_values.size())
        m_values[index.row()] = value;
    emit dataChanged(index, index);
    return true;
}

void CSearchKeyListModel::appendKey(const QString &key, const QVariant &value)
{
    beginInsertRows(QModelIndex(), m_keys.size(), m_keys.size());
    m_keys.append(key);
    m_values.append(value);
    endInsertRows();
}

void CSearchKeyListModel::appendKeys(const QStringList &keys)
{
    // An empty list would give a last row before the first, which beginInsertRows does not allow.
    if (keys.isEmpty())
        return;
    // The last row is inclusive: 3 keys added to 5 rows become rows 5 to 7.
    beginInsertRows(QModelIndex(), m_keys.size(), m_keys.size() + keys.size() - 1);
    for (const QString &key : keys) {
        m_keys.append(key);
        // The empty value keeps m_values as long as m_keys.
        m_values.append(QVariant());
    }
    endInsertRows();
}

void CSearchKeyListModel::insertKey(int row, const QString &key, const QVariant &value)
{
    // With 4 keys, rows 0 to 3 are accepted; an empty model accepts none.
    if (row < 0 || row >= m_keys.size())
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_keys.insert(row, key);
    m_values.insert(row, value);
    endInsertRows();
}

void CSearchKeyListModel::insertKeys(int row, const QStringList &keys)
{
    if (row < 0 || row >= m_keys.size() || keys.isEmpty())
        return;
    beginInsertRows(QModelIndex(), row, row + keys.size() - 1);
    for (int i = 0; i < keys.size(); ++i) {
        // row + i keeps the given order: two keys inserted at 2 land at 2 and 3, and the old row 2
        // moves to 4.
        m_keys.insert(row + i, keys[i]);
        m_values.insert(row + i, QVariant());
    }
    endInsertRows();
}

void CSearchKeyListModel::removeKey(int row)
{
    if (row < 0 || row >= m_keys.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_keys.removeAt(row);
    m_values.removeAt(row);
    endRemoveRows();
}
