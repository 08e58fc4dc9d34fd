#pragma once

#include "business/account/CTextRowsModel.h"

// The table of chosen main categories: rows of [name, code]; columns delete
// button, row number, name. Qt::UserRole + 1 gives the code.
class CMaincategoryBrand : public CTextRowsModel
{
    Q_OBJECT
public:
    static constexpr int CodeRole = Qt::UserRole + 1;

    explicit CMaincategoryBrand(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
