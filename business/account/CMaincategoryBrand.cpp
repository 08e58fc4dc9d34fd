/*
 * Turns the stored text rows into what a table view asks for: a row number counted from 1, the
 * name, or, through CodeRole in whichever column, the code.
 */
#include "business/account/CMaincategoryBrand.h"

CMaincategoryBrand::CMaincategoryBrand(QObject *parent)
    : CTextRowsModel({QStringLiteral("全删"), QStringLiteral("#"), QStringLiteral("品牌")}, parent)
{
}

QVariant CMaincategoryBrand::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const QStringList row = rowAt(index.row());
    if (role == Qt::DisplayRole) {
        if (index.column() == 1)
            return index.row() + 1;
        // Column 0 gets no text.
        return index.column() == 2 ? QVariant(row.value(0)) : QVariant();
    }
    return role == CodeRole ? QVariant(row.value(1)) : QVariant();
}
