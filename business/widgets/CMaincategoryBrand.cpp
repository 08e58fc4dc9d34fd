#include "business/widgets/CMaincategoryBrand.h"

#include <QBrush>
#include <QColor>

CMaincategoryBrand::CMaincategoryBrand(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("全删") << QStringLiteral("#") << QStringLiteral("品牌");
}

QVariant CMaincategoryBrand::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(QColor(QStringLiteral("#222222")));
    case Qt::DisplayRole:
        if (column == 1)
            return index.row() + 1;
        if (column == 2)
            return rowField(row, 0);
        break;
    case Qt::TextAlignmentRole:
        if (column == 1)
            return int(Qt::AlignCenter);
        if (column == 2)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case Qt::UserRole + 1:
        return rowField(row, 1);
    default:
        break;
    }
    return CFriendDataBaseModel::data(index, role);
}
