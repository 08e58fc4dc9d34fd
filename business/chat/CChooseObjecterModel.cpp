/*
 * Answers a view's data calls for a list of employees from the row's texts, leaving roles they do
 * not cover to the base model.
 */
#include "business/chat/CChooseObjecterModel.h"

#include "business/chat/ChooseModelRoles.h"

CChooseObjecterModel::CChooseObjecterModel(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("内容") << QStringLiteral("操作");
}

CChooseObjecterModel::~CChooseObjecterModel() = default;

QVariant CChooseObjecterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    // The same for every valid row, so it is answered before the row is read.
    if (role == Qt::UserRole + 7)
        return 2;
    const QVariant own =
            ChooseModelRoles::answer(m_rows.at(index.row()), role, m_userType, {{1, 3}, {2, 0}, {3, 1}, {31, 2}});
    return own.isValid() ? own : CFriendDataBaseModel::data(index, role);
}
