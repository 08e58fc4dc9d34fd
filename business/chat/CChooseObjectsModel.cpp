/*
 * Serves a list with one choice per key. data() checks the index and lets the static rowData()
 * pick the text, falling back to the base model, while setData() changes the checks that the base
 * class holds in m_checked.
 */
#include "business/chat/CChooseObjectsModel.h"

#include "business/chat/ChooseModelRoles.h"

CChooseObjectsModel::CChooseObjectsModel(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("内容") << QStringLiteral("操作");
}

CChooseObjectsModel::~CChooseObjectsModel() = default;

QVariant CChooseObjectsModel::rowData(const QStringList &row, int role, int userType)
{
    if (role == Qt::UserRole + 31)
        return row.value(0) == QLatin1String("0") ? rowField(row, 8) : QVariant();
    return ChooseModelRoles::answer(row, role, userType,
                                    {{1, 4}, {2, 1}, {3, 2}, {13, 0}, {14, 3}, {15, 5}, {16, 6}, {17, 7}});
}

QVariant CChooseObjectsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QVariant own = rowData(m_rows.at(index.row()), role, m_userType);
    return own.isValid() ? own : CFriendDataBaseModel::data(index, role);
}

bool CChooseObjectsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::UserRole + 8)
        return CFriendDataBaseModel::setData(index, value, role);
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    const QString key = m_rows.at(index.row()).value(3);
    // Rows clash only when their keys match: with keys 7, 9, 7, checking the last row unchecks the
    // first and leaves the middle one alone.
    ChooseModelRoles::toggle(m_checked, index.row(), [this, &key](int other) { return m_rows.at(other).value(3) == key; });
    // Rows sharing a key can lie anywhere in the list, so the whole column is reported.
    emit dataChanged(this->index(0, 1), this->index(rowCount() - 1, 1));
    return true;
}
