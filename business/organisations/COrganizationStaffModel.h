#pragma once

#include "business/people/CFriendDataBaseModel.h"

// The staff table of an organisation: columns "名称", "电话", "操作". Of a
// row's texts, 2 is the display text of column 1, 4 the contact id the
// avatar is found by (UserRole + 1), and 0, 1 and 3 answer UserRole + 2,
// + 3 and + 31. Rows go in and out through the base's operations. GUI
// thread only.
class COrganizationStaffModel : public CFriendDataBaseModel
{
    Q_OBJECT
public:
    explicit COrganizationStaffModel(QObject *parent = nullptr);
    ~COrganizationStaffModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
