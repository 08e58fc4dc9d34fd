#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads legacy .xls workbooks (BIFF) cell by cell as text: texts as they are,
// numbers as decimal text without trailing zeros, dates and times as ISO-like
// text, blank cells as empty text. Runs on the caller's thread; a file that
// is not a readable workbook makes open() or readSheet() return false with
// errorString() set, never throws.
class KXXlsReader
{
public:
    explicit KXXlsReader(const QString &path);
    ~KXXlsReader();
    KXXlsReader(const KXXlsReader &) = delete;
    KXXlsReader &operator=(const KXXlsReader &) = delete;

    bool open();
    QStringList sheetNames() const;

    // Every row of the sheet from row 0, each with the given 0-based columns
    // in the given order (repeats allowed; a column outside the sheet gives
    // empty text), or with columns 0 to the sheet's last one when the list is
    // empty. Rows are appended to rows.
    bool readSheet(int index, const QList<int> &columns, QList<QList<QVariant>> &rows);

    QString errorString() const;

    // Decimal text of a number cell: six decimals at most, trailing zeros and
    // a bare point removed ("12.5", "3").
    static QString numberText(double value);

private:
    const void *m_handle = nullptr;
    QString m_path;
    QString m_error;
    QStringList m_sheetNames;
};
