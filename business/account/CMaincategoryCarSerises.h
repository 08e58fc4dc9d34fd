#pragma once

#include "business/account/CTextRowsModel.h"
#include "business/api/OrganVehicleInfo.h"

// The table of chosen car series: rows of [maker name, series name, "",
// maker id, series id]; columns delete button, row number, maker, series.
// Qt::UserRole + 1 gives item 2, + 19 the maker id, + 20 the series id.
class CMaincategoryCarSerises : public CTextRowsModel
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
