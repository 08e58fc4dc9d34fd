/*
 * Answers view queries from the row layout shared with CChooseObjectsModel and falls back to the
 * base model for roles that layout leaves unanswered.
 */
#include "business/chat/CChooseRoomMemberModel.h"

#include "business/chat/CChooseObjectsModel.h"
#include "business/chat/ChooseModelRoles.h"

CChooseRoomMemberModel::CChooseRoomMemberModel(QObject *parent) : CFriendDataBaseModel(nullptr)
{
    Q_UNUSED(parent)
    m_headerLabels << QString() << QStringLiteral("名称");
}

CChooseRoomMemberModel::~CChooseRoomMemberModel() = default;

QVariant CChooseRoomMemberModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QVariant own = CChooseObjectsModel::rowData(m_rows.at(index.row()), role, m_userType);
    return own.isValid() ? own : CFriendDataBaseModel::data(index, role);
}

// Takes over one role, which toggles the row in m_checked; other roles go to the base. The signal
// spans column 1 from row 0 to the last row, not just the toggled one.
bool CChooseRoomMemberModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::UserRole + 8)
        return CFriendDataBaseModel::setData(index, value, role);
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    ChooseModelRoles::toggle(m_checked, index.row(), [](int) { return false; });
    emit dataChanged(this->index(0, 1), this->index(rowCount() - 1, 1));
    return true;
}
