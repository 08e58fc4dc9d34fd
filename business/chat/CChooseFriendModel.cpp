/*
 * Serves a list in which one row can be checked: data() reads the row's texts and falls back to
 * the base model, while setData() changes the shared m_checked and tells the view.
 */
#include "business/chat/CChooseFriendModel.h"

#include "business/chat/ChooseModelRoles.h"

CChooseFriendModel::CChooseFriendModel(QObject *parent) : CFriendDataBaseModel(nullptr)
{
    Q_UNUSED(parent)
    m_headerLabels << QStringLiteral("内容") << QStringLiteral("操作");
}

CChooseFriendModel::~CChooseFriendModel() = default;

QVariant CChooseFriendModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    QVariant own;
    // Only persons have a presence; for other kinds the invalid value hands the role to the base
    // model.
    if (role == Qt::UserRole + 31)
        own = row.value(0) == QLatin1String("0") ? rowField(row, 4) : QVariant();
    else
        own = ChooseModelRoles::answer(row, role, m_userType, {{1, 3}, {2, 1}, {3, 2}, {13, 0}});
    return own.isValid() ? own : CFriendDataBaseModel::data(index, role);
}

bool CChooseFriendModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::UserRole + 8)
        return CFriendDataBaseModel::setData(index, value, role);
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    // One friend at a time: every other row clashes.
    ChooseModelRoles::toggle(m_checked, index.row(), [](int) { return true; });
    // The toggle may have unchecked another row, so column 1 is reported for all rows: 0 to 4 in a
    // list of five.
    emit dataChanged(this->index(0, 1), this->index(rowCount() - 1, 1));
    return true;
}
