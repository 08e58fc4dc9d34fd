#pragma once

#include "platform/services/ExcelHelper.h"

#include <QString>

// Offline customers read from a workbook and the script that hands them to
// the business web page. Pure functions over files and values; any thread.
class KXOfflineImport
{
public:
    // The largest file read, inclusive.
    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;

    enum class Result { Ok, TooLarge, Empty };

    struct Area
    {
        int province = 0;
        int city = 0;
        int district = 0;
        QString provinceName;
        QString cityName;
        QString districtName;
    };

    // The rows below the header of the workbook's first sheet, each cell as
    // text. A file that cannot be read or holds no row below the header is
    // Empty.
    static Result readRecords(const QString &path, ExcelHelper::Rows &records);

    // The compact JSON object handed to the page: the area's ids and names
    // and "cimImportExts", one object of texts per row keyed by column
    // ("organName", "linkman", ...; a missing cell gives an empty text,
    // columns after the eleventh are ignored).
    static QString payload(const Area &area, const ExcelHelper::Rows &records);

    // window.jsBundle.importOfflineClinet(<the payload's text as a string
    // literal>): the page receives the text exactly, whatever the cells hold.
    static QString importScript(const QString &payload);
};
