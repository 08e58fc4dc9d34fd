/*
 * Keeps the list of chosen series and applies its rules in add, which reports the outcome instead
 * of talking to the user. A replacement takes two calls: add answers ConfirmReplace, then the
 * caller runs replaceWithAll. setEntries takes a list as it is, without these checks.
 */
#include "business/account/KXCarSeriesChoice.h"

#include <algorithm>

QString KXCarSeriesChoice::allSeriesName()
{
    return QStringLiteral("全车系");
}

bool KXCarSeriesChoice::hasAllOf(const QString &makeId) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const OrganVehicleInfo &entry) {
        return entry.makeID == makeId && entry.seriesName == allSeriesName();
    });
}

KXCarSeriesChoice::Outcome KXCarSeriesChoice::add(const QString &brandId, const QString &makeId,
                                                  const QString &makeName, const QString &seriesId,
                                                  const QString &seriesName)
{
    const bool all = seriesName == allSeriesName();
    // Checked first, so the code below can rely on the maker having no entry for all its series.
    if (hasAllOf(makeId))
        return all ? Outcome::AllAlreadyChosen : Outcome::CoveredByAll;
    if (all) {
        // If maker "12" has series "5" and "6", adding all series stops here with both kept; after
        // replaceWithAll one entry with id "0" is left, and adding "5" again gives CoveredByAll.
        const bool hasSingles = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                            [&](const OrganVehicleInfo &entry) { return entry.makeID == makeId; });
        if (hasSingles)
            return Outcome::ConfirmReplace;
    }
    for (const OrganVehicleInfo &entry : qAsConst(m_entries)) {
        // Names are compared, not ids, so the same pair under other ids still counts as a
        // duplicate.
        if (entry.makeName.compare(makeName, Qt::CaseInsensitive) == 0
            && entry.seriesName.compare(seriesName, Qt::CaseInsensitive) == 0)
            return Outcome::Duplicate;
    }
    OrganVehicleInfo entry;
    entry.brandID = brandId;
    entry.makeID = makeId;
    entry.makeName = makeName;
    entry.seriesID = seriesId;
    entry.seriesName = seriesName;
    m_entries.append(entry);
    return Outcome::Added;
}

void KXCarSeriesChoice::replaceWithAll(const QString &brandId, const QString &makeId, const QString &makeName)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const OrganVehicleInfo &entry) { return entry.makeID == makeId; }),
                    m_entries.end());
    // Must follow the erase: with single series still listed, add would answer ConfirmReplace and
    // store nothing.
    add(brandId, makeId, makeName, QStringLiteral("0"), allSeriesName());
}

void KXCarSeriesChoice::remove(const QString &makeId, const QString &seriesId)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].makeID == makeId && m_entries[i].seriesID == seriesId) {
            m_entries.removeAt(i);
            // Only the first match goes; stopping here also avoids walking on with shifted
            // indexes.
            return;
        }
    }
}
