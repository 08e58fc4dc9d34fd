#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Reads spreadsheet files into plain Qt values and writes one table into a
// new .xlsx file. A path whose lower-cased form ends with "xlsx" is read as
// .xlsx, every other one as a legacy .xls workbook. Stateless: each call
// opens, reads or writes and closes the file on the caller's thread.
//
// Results are appended to the caller's lists; nothing is cleared first. A
// missing file appends nothing. A file that cannot be read appends nothing
// more and logs why; no call throws.
class ExcelHelper
{
public:
    using Rows = QList<QList<QVariant>>;
    using Sheet = QPair<QString, Rows>;

    ExcelHelper() = default;
    ~ExcelHelper() = default;
    ExcelHelper(const ExcelHelper &) = default;
    ExcelHelper &operator=(const ExcelHelper &) = default;

    // Every sheet in workbook order. On .xlsx, a sheet's rows span its used
    // range with the cells' typed values (an empty text for a missing cell);
    // on .xls, rows and columns from 0 with each cell's text.
    static void read(const QString &path, QList<Sheet> &sheets);

    // The first sheet from sheet row startRow (1 = the sheet's first row) to
    // its last used row, each row holding the given 0-based columns in the
    // given order (an empty list: every used column), every value as text.
    static void readFirstSheet(const QString &path, Rows &rows);
    static void readFirstSheet(const QString &path, int startRow, const QList<int> &columns, Rows &rows);

    // A new workbook with one sheet; the first row is the header row (bold on
    // yellow, thin gray borders, columns 20 wide). Texts are always written
    // as text, never as formulas. The file is replaced only once complete;
    // failure is logged.
    static void save(const QString &path, const Sheet &sheet);

private:
    static void readFirstXlsxSheet(const QString &path, int startRow, const QList<int> &columns, Rows &rows);
    static void readFirstXlsSheet(const QString &path, int startRow, const QList<int> &columns, Rows &rows);
};
