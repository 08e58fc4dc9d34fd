/*
 * Answers a view's data calls from short text rows: roles that depend on the row's kind or length
 * are settled first, the shared role table comes next and the base model answers last.
 */
#include "business/chat/CChooseDiffAllianceObjecterModel.h"

#include "business/chat/ChooseModelRoles.h"

CChooseDiffAllianceObjecterModel::CChooseDiffAllianceObjecterModel(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("内容");
}

CChooseDiffAllianceObjecterModel::~CChooseDiffAllianceObjecterModel() = default;

QVariant CChooseDiffAllianceObjecterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    const QString kind = row.value(0);
    QVariant own;
    // An empty string still makes a valid QVariant, so a short row stops here; the bare QVariant()
    // of the next branch is invalid and passes on to the base model.
    if (role == Qt::UserRole + 1)
        own = row.size() >= 5 ? row.at(4) : QString(); // short rows answer an empty id
    else if (role == Qt::UserRole + 4)
        own = kind == QLatin1String("1") ? rowField(row, 3) : QVariant();
    else if (role == Qt::UserRole + 31)
        own = kind == QLatin1String("0") && row.size() >= 4 ? row.at(3) : QString();
    else
        own = ChooseModelRoles::answer(row, role, m_userType, {{2, 1}, {3, 2}, {13, 0}});
    return own.isValid() ? own : CFriendDataBaseModel::data(index, role);
}
