/*
 * Answers the staff table's queries from the text rows the base class holds. The custom roles give
 * a field of the row whatever the column, column 1 adds its own text, alignment and colour, and a
 * query that matches neither goes on to the base model.
 */
#include "business/organisations/COrganizationStaffModel.h"

#include <QBrush>
#include <QColor>

namespace {

const QString kTextColour = QStringLiteral("#222222");

} // namespace

COrganizationStaffModel::COrganizationStaffModel(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("名称") << QStringLiteral("电话") << QStringLiteral("操作");
}

COrganizationStaffModel::~COrganizationStaffModel() = default;

QVariant COrganizationStaffModel::data(const QModelIndex &index, int role) const
{
    // An index can outlive the row it was made for, and at() must not be given a row past the end.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    switch (role) {
    case Qt::UserRole + 1:
        return rowField(row, 4);
    case Qt::UserRole + 2:
        return rowField(row, 0);
    case Qt::UserRole + 3:
        return rowField(row, 1);
    case Qt::UserRole + 5:
        return kTextColour;
    case Qt::UserRole + 18:
        return m_userType;
    case Qt::UserRole + 31:
        return rowField(row, 3);
    default:
        break;
    }
    // The custom roles have returned by now, so just the standard roles depend on the column.
    if (index.column() == 1) {
        switch (role) {
        case Qt::DisplayRole:
            return rowField(row, 2);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::ForegroundRole:
            return QBrush(QColor(kTextColour));
        default:
            break;
        }
    }
    return CFriendDataBaseModel::data(index, role);
}
