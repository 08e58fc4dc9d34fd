#pragma once

#include "business/api/records/OrganVehicleInfo.h"

#include <QList>
#include <QString>

// The main car series a company chose: one entry per maker and series, where
// "全车系" (series id "0") stands for all series of its maker and excludes
// single series of that maker. Pure logic shared by the account forms; the
// forms mirror the entries in their tables.
class KXCarSeriesChoice
{
public:
    enum class Outcome {
        Added,
        AllAlreadyChosen,  // "全车系" of the maker is there already
        CoveredByAll,      // a single series of a maker whose "全车系" is chosen
        Duplicate,         // same maker and series names, ignoring case
        ConfirmReplace,    // "全车系" would drop the maker's single series: ask first
    };

    static QString allSeriesName(); // "全车系"

    // Adds the choice unless a rule refuses it. ConfirmReplace changes nothing:
    // call replaceWithAll when the user agrees.
    Outcome add(const QString &brandId, const QString &makeId, const QString &makeName,
                const QString &seriesId, const QString &seriesName);
    // Drops every entry of the maker, then adds its "全车系".
    void replaceWithAll(const QString &brandId, const QString &makeId, const QString &makeName);
    void remove(const QString &makeId, const QString &seriesId);
    void clear() { m_entries.clear(); }
    void setEntries(const QList<OrganVehicleInfo> &entries) { m_entries = entries; }

    const QList<OrganVehicleInfo> &entries() const { return m_entries; }

private:
    bool hasAllOf(const QString &makeId) const;
    QList<OrganVehicleInfo> m_entries;
};
