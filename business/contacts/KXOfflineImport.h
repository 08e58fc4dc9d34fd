#pragma once

#include <QJsonArray>
#include <QJsonObject>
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

    // The rows below the header of the workbook's first sheet, each as an
    // object of text values keyed by column ("organName", "linkman", ...;
    // columns after the eleventh are ignored). A file that cannot be read or
    // holds no row below the header is Empty.
    static Result readRecords(const QString &path, QJsonArray &records);

    static QJsonObject payload(const Area &area, const QJsonArray &records);

    // window.jsBundle.importOfflineClinet(<the payload's JSON text as a
    // string literal>): the page receives the text exactly, whatever the
    // cells hold.
    static QString importScript(const QJsonObject &payload);
};
