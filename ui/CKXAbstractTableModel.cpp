/*
 * Keeps row texts and check flags in two parallel lists and wraps each structural change in the
 * begin/end calls of QAbstractItemModel, so that attached views stay in step. The insert and
 * delete methods change both lists together, because the row number is all that ties a flag to its
 * text. A derived class that edits one list directly has to edit the other in the same way.
 */
#include "ui/CKXAbstractTableModel.h"

CKXAbstractTableModel::CKXAbstractTableModel(const QFont &font, QObject *parent)
    : QAbstractTableModel(parent)
    , m_font(font)
{
}

CKXAbstractTableModel::~CKXAbstractTableModel() = default;

int CKXAbstractTableModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

int CKXAbstractTableModel::columnCount(const QModelIndex &) const
{
    return m_titles.size();
}

QVariant CKXAbstractTableModel::data(const QModelIndex &index, int role) const
{
    // The bound is the flag list, since that is what gets read below; a row number past its end
    // gives an empty value instead of failing in at().
    if (!index.isValid() || index.row() >= m_checks.size())
        return QVariant();
    if (role == Qt::FontRole)
        return m_font;
    if (role == kCheckRole)
        return m_checks.at(index.row());
    return QVariant();
}

bool CKXAbstractTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != kCheckRole || index.row() >= m_checks.size())
        return false;
    m_checks[index.row()] = value.toBool();
    emit dataChanged(index, index);
    return true;
}

QVariant CKXAbstractTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    if (role == Qt::FontRole)
        return m_font;
    return QVariant();
}

void CKXAbstractTableModel::InsertItem(const QStringList &row)
{
    // The size before the append is the number of the new row: with 3 rows present, the new one is
    // row 3.
    const int position = m_rows.size();
    beginInsertRows(QModelIndex(), position, position);
    m_rows.append(row);
    m_checks.append(false);
    endInsertRows();
}

void CKXAbstractTableModel::InsertItemfront(const QStringList &row)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(row);
    m_checks.prepend(false);
    endInsertRows();
}

void CKXAbstractTableModel::InsertItems(const QList<QStringList> &rows)
{
    // The old rows are announced as removed first, so the insertion below starts from an empty
    // model and its range begins at 0.
    DelItems();
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, rows.size() - 1);
    m_rows = rows;
    for (int i = 0; i < rows.size(); ++i)
        m_checks.append(false);
    endInsertRows();
}

void CKXAbstractTableModel::DelItem(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    m_checks.removeAt(row);
    endRemoveRows();
}

void CKXAbstractTableModel::DelItems()
{
    // An empty model would announce the range 0 to -1, which beginRemoveRows() does not accept.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    m_checks.clear();
    endRemoveRows();
}

void CKXAbstractTableModel::UpdateItems()
{
    // Without columns there is no cell to report.
    if (m_rows.isEmpty() || m_titles.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(m_rows.size() - 1, columnCount() - 1));
}
