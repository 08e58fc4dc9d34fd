#pragma once

#include "business/api/records/OrganVehicleInfo.h"
#include "business/people/CFriendDataBaseModel.h"

// The chosen vehicle series of a company's main categories: column 0 is drawn
// by the table's delete delegate, column 1 numbers the rows, columns 2 and 3
// name maker and series. Row fields: 0 maker name, 1 series name, 2 the
// UserRole + 1 value, 3 maker id (UserRole + 19), 4 series id (UserRole + 20).
class CMaincategoryCarSerises : public CFriendDataBaseModel
{
    Q_OBJECT
public:
    static constexpr int MakerIdRole = Qt::UserRole + 19;
    static constexpr int SeriesIdRole = Qt::UserRole + 20;

    explicit CMaincategoryCarSerises(QObject *parent = nullptr);

    // Replaces the rows by one row per entry.
    void setEntries(const QList<OrganVehicleInfo> &entries);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
