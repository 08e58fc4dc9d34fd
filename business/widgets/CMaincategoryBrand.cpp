/*
 * Answers a table's queries about brand rows: data() serves the brand id role itself, then asks
 * numberedTextData(), and falls back to the base model when that returns an invalid value.
 */
#include "business/widgets/CMaincategoryBrand.h"

CMaincategoryBrand::CMaincategoryBrand(QObject *parent) : CFriendDataBaseModel(parent)
{
    m_headerLabels << QStringLiteral("全删") << QStringLiteral("#") << QStringLiteral("品牌");
}

QVariant CMaincategoryBrand::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QStringList &row = m_rows.at(index.row());
    if (role == Qt::UserRole + 1)
        return rowField(row, 1);
    const QVariant look = numberedTextData(index, row, role, 1);
    return look.isValid() ? look : CFriendDataBaseModel::data(index, role);
}
