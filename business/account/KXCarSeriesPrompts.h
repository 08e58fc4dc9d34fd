#pragma once

#include <QString>

class KXCarSeriesChoice;
class QWidget;

// The account forms' dialogue around a car-series choice: the warnings for
// a refused choice and the question before "全车系" replaces single series.
class KXCarSeriesPrompts
{
public:
    // Adds the choice, asking or warning over parent as the rules require.
    // True when the choice's entries changed.
    static bool add(QWidget *parent, KXCarSeriesChoice &choice, const QString &brandId, const QString &makeId,
                    const QString &makeName, const QString &seriesId, const QString &seriesName);
};
