#pragma once

#include "business/people/CFriendDataBaseModel.h"

// The chosen brands of a company's main categories: column 0 is drawn by the
// table's delete delegate, column 1 numbers the rows, column 2 names the
// brand. Row fields: 0 brand name, 1 brand id (UserRole + 1).
class CMaincategoryBrand : public CFriendDataBaseModel
{
    Q_OBJECT
public:
    explicit CMaincategoryBrand(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
