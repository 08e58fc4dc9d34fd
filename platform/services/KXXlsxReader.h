#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// The cells of one worksheet, as far as they hold a value. Rows and columns
// count from 1, as on the sheet; the used range spans the cells with values.
struct KXXlsxSheet
{
    struct Cell
    {
        int column = 0;
        QVariant value;
    };

    QMap<int, QVector<Cell>> rows; // cells of a row in ascending column order
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;

    bool isEmpty() const { return rows.isEmpty(); }
    // A null QVariant when the cell holds no value.
    QVariant cell(int row, int column) const;
};

// Reads .xlsx workbooks: the sheet list in workbook order and a sheet's cell
// values with their types: texts (shared and inline), numbers as double,
// booleans, and numbers under a date or time format as QDate, QDateTime or
// QTime. Formulas give their cached result. Runs on the caller's thread; a
// file that is not a readable workbook makes open() or readSheet() return
// false with errorString() set, never throws.
class KXXlsxReader
{
public:
    explicit KXXlsxReader(const QString &path);
    ~KXXlsxReader();

    bool open();
    QStringList sheetNames() const;
    bool readSheet(int index, KXXlsxSheet &sheet);
    QString errorString() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
