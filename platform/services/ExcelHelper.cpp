/*
 * Reads .xlsx and .xls workbooks into lists of rows and writes a single sheet out as .xlsx through
 * libxlsxwriter. The path's ending picks the reader. The reading methods append to the caller's
 * list only after everything that can fail has succeeded, so a failure is logged and leaves that
 * list as it was; a path that does not exist returns without a log line. read() hands on .xlsx
 * cell values as the reader gives them, while readFirstXlsxSheet() turns each into text. save()
 * builds the workbook in a neighbouring temporary file, and it takes the target's name only after
 * workbook_close() succeeds.
 */
#include "platform/services/ExcelHelper.h"

#include "platform/services/KXXlsReader.h"
#include "platform/services/KXXlsxReader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTime>

#include <cstdio>

#include <xlsxwriter.h>

namespace {

Q_LOGGING_CATEGORY(lcWorkbook, "kx.platform.services")

// A sheet whose used range would expand to more cells than this (a few stray
// cells far apart can span millions) is refused rather than exhausting memory.
constexpr qint64 kMaxDenseCells = 5000000;
constexpr double kHeaderColumnWidth = 20;
constexpr double kFontSize = 11;
constexpr lxw_color_t kHeaderFill = 0xFFFF00;
constexpr lxw_color_t kHeaderBorder = 0xA0A0A4;
constexpr int kMaxSheetNameLength = 31;
constexpr int kMaxCellTextLength = 32767;

bool isXlsxPath(const QString &path)
{
    return path.toLower().endsWith(QLatin1String("xlsx"));
}

// Multiplies in 64 bits because a full sheet, 1048576 rows by 16384 columns, is about 17 billion
// cells and would overflow an int before the limit is compared.
qint64 denseCells(const KXXlsxSheet &sheet, qint64 columns)
{
    return qint64(sheet.lastRow - sheet.firstRow + 1) * columns;
}

// Gives dates and times a fixed form that does not depend on the locale, the same patterns that
// RoleFormats uses when writing.
QString cellText(const QVariant &value)
{
    QString text;
    switch (value.userType()) {
    case QMetaType::QDate:
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    case QMetaType::QTime:
        text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    default:
        text = value.toString();
        break;
    }
    // Text ends at the first NUL character, so "ab", NUL, "cd" comes back as "ab".
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Excel refuses names longer than 31 characters or holding []:*?/\ .
QByteArray sheetNameFor(const QString &name)
{
    QString clean = name;
    for (QChar &c : clean) {
        // Characters are replaced one for one, so "Q1/Q2" becomes "Q1_Q2" and the length stays the
        // same.
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // The cut comes before the apostrophes are stripped, because it can leave a new one at the
    // end, and Excel refuses a name that starts or ends with one. The result may be empty; save()
    // then passes no name.
    clean = clean.left(kMaxSheetNameLength);
    while (clean.startsWith(QLatin1Char('\'')))
        clean.remove(0, 1);
    while (clean.endsWith(QLatin1Char('\'')))
        clean.chop(1);
    if (clean != name)
        qCWarning(lcWorkbook) << "sheet name changed to" << clean << "to suit the file format";
    return clean.toUtf8();
}

// An invalid date leaves year, month and day at zero, which the library takes as a time of day
// without a date. Milliseconds go into the fractional seconds: 30 s and 250 ms become 30.25.
lxw_datetime toLxw(const QDate &date, const QTime &time)
{
    lxw_datetime at {};
    if (date.isValid()) {
        at.year = date.year();
        at.month = date.month();
        at.day = date.day();
    }
    at.hour = time.hour();
    at.min = time.minute();
    at.sec = time.second() + time.msec() / 1000.0;
    return at;
}

// Formats of one role (header or body) with their date variants, made on
// first use so a sheet without dates carries no unused formats.
class RoleFormats
{
public:
    RoleFormats(lxw_workbook *workbook, bool header) : m_workbook(workbook), m_header(header) {}

    lxw_format *plain() { return formatFor(nullptr, m_plain); }
    lxw_format *date() { return formatFor("yyyy-mm-dd", m_date); }
    lxw_format *dateTime() { return formatFor("yyyy-mm-dd hh:mm:ss", m_dateTime); }
    lxw_format *time() { return formatFor("hh:mm:ss", m_time); }

private:
    // The slot is a reference to the member that caches this variant, so the first call fills it
    // and later cells share the same format. The workbook owns the formats and frees them in
    // workbook_close(), so no RoleFormats pointer may be used after that.
    lxw_format *formatFor(const char *numberFormat, lxw_format *&slot)
    {
        if (slot)
            return slot;
        slot = workbook_add_format(m_workbook);
        format_set_font_size(slot, kFontSize);
        if (m_header) {
            format_set_bold(slot);
            format_set_pattern(slot, LXW_PATTERN_SOLID);
            format_set_bg_color(slot, kHeaderFill);
            format_set_border(slot, LXW_BORDER_THIN);
            format_set_border_color(slot, kHeaderBorder);
        }
        if (numberFormat)
            format_set_num_format(slot, numberFormat);
        return slot;
    }

    lxw_workbook *m_workbook;
    bool m_header;
    lxw_format *m_plain = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_time = nullptr;
};

// Picks the cell type from the variant's type, so numbers and dates stay usable in calculations
// instead of becoming text. Any error returned makes save() give up the whole file.
lxw_error writeValue(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QVariant &value,
                     RoleFormats &formats)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        // An invalid variant writes no cell at all, so the sheet shows the row's or column's own
        // format there.
        return LXW_NO_ERROR;
    case QMetaType::Bool:
        return worksheet_write_boolean(sheet, row, column, value.toBool(), formats.plain());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return worksheet_write_number(sheet, row, column, value.toDouble(), formats.plain());
    case QMetaType::QDate: {
        lxw_datetime at = toLxw(value.toDate(), QTime(0, 0));
        return worksheet_write_datetime(sheet, row, column, &at, formats.date());
    }
    case QMetaType::QDateTime: {
        const QDateTime local = value.toDateTime();
        lxw_datetime at = toLxw(local.date(), local.time());
        return worksheet_write_datetime(sheet, row, column, &at, formats.dateTime());
    }
    case QMetaType::QTime: {
        // With no date the cell holds only a fraction of a day, 06:00 being 0.25, and the time
        // format shows it as a clock time.
        lxw_datetime at = toLxw(QDate(), value.toTime());
        return worksheet_write_datetime(sheet, row, column, &at, formats.time());
    }
    default: {
        // Written as text even when it starts with "=": a value from a peer
        // must not become a formula in the user's spreadsheet program.
        QString text = value.toString();
        // The library refuses longer strings with an error, which would end the save; cutting the
        // text keeps the rest of the sheet.
        if (text.size() > kMaxCellTextLength) {
            qCWarning(lcWorkbook) << "cell text cut to" << kMaxCellTextLength << "characters at row" << row + 1;
            text.truncate(kMaxCellTextLength);
        }
        // An empty text still gets a cell that carries the format but no value.
        if (text.isEmpty())
            return worksheet_write_blank(sheet, row, column, formats.plain());
        return worksheet_write_string(sheet, row, column, text.toUtf8().constData(), formats.plain());
    }
    }
}

bool replaceFile(const QString &from, const QString &to)
{
    // On POSIX systems this replaces an existing target in one step, so another program sees
    // either the old workbook or the new one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    QFile::remove(to);
    return QFile::rename(from, to);
}

} // namespace

void ExcelHelper::read(const QString &path, QList<Sheet> &sheets)
{
    if (!QFileInfo::exists(path))
        return;

    // Sheets collect here and reach the caller only after the last one was read, so one bad sheet
    // means none are added.
    QList<Sheet> result;
    if (isXlsxPath(path)) {
        KXXlsxReader reader(path);
        if (!reader.open()) {
            qCWarning(lcWorkbook) << "cannot read workbook" << path << ":" << reader.errorString();
            return;
        }
        const QStringList names = reader.sheetNames();
        for (int i = 0; i < names.size(); ++i) {
            KXXlsxSheet cells;
            if (!reader.readSheet(i, cells)) {
                qCWarning(lcWorkbook) << "cannot read sheet" << names.at(i) << "of" << path << ":"
                                      << reader.errorString();
                return;
            }
            Rows rows;
            if (!cells.isEmpty()) {
                // The width is that of the used range, so index 0 of each row stands for
                // firstColumn, not necessarily for the sheet's first column.
                const int columns = cells.lastColumn - cells.firstColumn + 1;
                if (denseCells(cells, columns) > kMaxDenseCells) {
                    qCWarning(lcWorkbook) << "sheet" << names.at(i) << "of" << path << "spans too many cells";
                    return;
                }
                // Row numbers missing from the map still produce a row of empty strings, which
                // keeps the distance between rows as it is in the sheet.
                for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
                    QList<QVariant> row;
                    row.reserve(columns);
                    const auto found = cells.rows.constFind(r);
                    // The stored cells are walked in step with the columns, which relies on their
                    // being in ascending column order. With columns 2 to 4 and cells at 2 and 4,
                    // the row becomes value, empty, value. For a missing row both pointers are
                    // null, so the comparison with end fails at once and nothing is dereferenced.
                    auto cell = found == cells.rows.constEnd() ? nullptr : found->cbegin();
                    const auto end = found == cells.rows.constEnd() ? nullptr : found->cend();
                    for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
                        if (cell != end && cell->column == c) {
                            row.append(cell->value);
                            ++cell;
                        } else {
                            row.append(QString());
                        }
                    }
                    rows.append(row);
                }
            }
            result.append(qMakePair(names.at(i), rows));
        }
    } else {
        KXXlsReader reader(path);
        if (!reader.open()) {
            qCWarning(lcWorkbook) << "cannot read workbook" << path << ":" << reader.errorString();
            return;
        }
        const QStringList names = reader.sheetNames();
        for (int i = 0; i < names.size(); ++i) {
            Rows rows;
            if (!reader.readSheet(i, QList<int>(), rows)) {
                qCWarning(lcWorkbook) << "cannot read sheet" << i << "of" << path << ":" << reader.errorString();
                return;
            }
            result.append(qMakePair(names.at(i), rows));
        }
    }
    sheets.append(result);
}

void ExcelHelper::readFirstSheet(const QString &path, Rows &rows)
{
    // Row 1 and an empty column list mean the whole sheet from its top.
    readFirstSheet(path, 1, QList<int>(), rows);
}

void ExcelHelper::readFirstSheet(const QString &path, int startRow, const QList<int> &columns, Rows &rows)
{
    if (!QFileInfo::exists(path))
        return;
    if (isXlsxPath(path))
        readFirstXlsxSheet(path, startRow, columns, rows);
    else
        readFirstXlsSheet(path, startRow, columns, rows);
}

// Column numbers from the caller start at 0 and come out in the order given, repeats included. An
// empty list selects the used range. Unlike read(), rows start at startRow even when the used
// range begins lower, so startRow 1 with data from row 3 gives two rows of empty strings first.
void ExcelHelper::readFirstXlsxSheet(const QString &path, int startRow, const QList<int> &columns, Rows &rows)
{
    KXXlsxReader reader(path);
    KXXlsxSheet cells;
    // A workbook that lists no sheets does not count as a failure here; readSheet() is simply not
    // called.
    if (!reader.open() || (!reader.sheetNames().isEmpty() && !reader.readSheet(0, cells))) {
        qCWarning(lcWorkbook) << "cannot read workbook" << path << ":" << reader.errorString();
        return;
    }
    if (cells.isEmpty())
        return;

    QList<int> selected = columns;
    if (selected.isEmpty()) {
        // The sheet's columns start at 1 and the selection's at 0, hence the subtraction here and
        // the addition where the cell is fetched.
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c)
            selected.append(c - 1);
    }
    // Sheet rows start at 1; there is nothing above the first one.
    const int first = qMax(1, startRow);
    // Counts the cells about to be built, not those stored, since a long column list or empty rows
    // above the data also take memory. A start row below the data skips the check and the loop
    // adds nothing.
    if (first <= cells.lastRow
        && qint64(cells.lastRow - first + 1) * qMax(1, selected.size()) > kMaxDenseCells) {
        qCWarning(lcWorkbook) << "first sheet of" << path << "spans too many cells";
        return;
    }
    for (int r = first; r <= cells.lastRow; ++r) {
        QList<QVariant> row;
        row.reserve(selected.size());
        for (int c : selected) {
            // A negative column number gives an empty string instead of a lookup, so the row keeps
            // its width and later columns their places.
            const QVariant value = c >= 0 ? cells.cell(r, c + 1) : QVariant();
            row.append(value.isValid() ? cellText(value) : QString());
        }
        rows.append(row);
    }
}

void ExcelHelper::readFirstXlsSheet(const QString &path, int startRow, const QList<int> &columns, Rows &rows)
{
    KXXlsReader reader(path);
    Rows read;
    if (!reader.open() || !reader.readSheet(0, columns, read)) {
        qCWarning(lcWorkbook) << "cannot read workbook" << path << ":" << reader.errorString();
        return;
    }
    // startRow counts from 1, so 3 drops the first two rows the reader returned; 1 or less drops
    // none. A skip past the end leaves nothing to append.
    const int skip = qMax(0, startRow - 1);
    rows.append(read.mid(skip));
}

void ExcelHelper::save(const QString &path, const Sheet &sheet)
{
    // Written beside the target and renamed over it once complete, so a
    // failed save never leaves half a workbook under the user's name.
    const QString temporary = path + QStringLiteral(".kxpart");
    // Clears what an interrupted earlier save may have left under the same name.
    QFile::remove(temporary);

    lxw_workbook_options options {};
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(temporary).constData(), &options);
    if (!workbook) {
        qCWarning(lcWorkbook) << "cannot create workbook" << path;
        return;
    }
    const QByteArray name = sheetNameFor(sheet.first);
    // A null name lets the library choose its default, such as Sheet1.
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
    if (!worksheet) {
        qCWarning(lcWorkbook) << "cannot add sheet" << sheet.first << "to" << path;
        // Closing is also what frees the workbook, and it may still write a file, so the removal
        // has to follow it.
        workbook_close(workbook);
        QFile::remove(temporary);
        return;
    }

    const Rows &rows = sheet.second;
    bool written = true;
    if (!rows.isEmpty()) {
        RoleFormats header(workbook, true);
        RoleFormats body(workbook, false);
        const int headerColumns = rows.constFirst().size();
        // The width of the first row decides how many columns get a width and a body format; a
        // longer row further down still has its cells written.
        for (int c = 0; c < headerColumns && c < LXW_COL_MAX; ++c)
            worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c), kHeaderColumnWidth, body.plain());
        // The header format on the whole row also covers the cells to the right of the last
        // heading.
        worksheet_set_row(worksheet, 0, LXW_DEF_ROW_HEIGHT, header.plain());

        // A cell carries its row's format in the header row and its column's
        // below it, as the sheet shows an empty cell there.
        for (int r = 0; r < rows.size() && r < int(LXW_ROW_MAX) && written; ++r) {
            const QList<QVariant> &row = rows.at(r);
            for (int c = 0; c < row.size() && c < LXW_COL_MAX; ++c) {
                // The first row is the header by position alone, whatever it holds.
                RoleFormats &formats = r == 0 ? header : body;
                const lxw_error error = writeValue(worksheet, lxw_row_t(r), lxw_col_t(c), row.at(c), formats);
                if (error != LXW_NO_ERROR) {
                    qCWarning(lcWorkbook) << "cannot write cell" << r + 1 << c + 1 << "of" << path << ":"
                                          << lxw_strerror(error);
                    written = false;
                    break;
                }
            }
        }
    }

    // Runs even after a failed cell, because only this call releases the workbook. It is also the
    // step that writes the file, so a full disk or an unwritable folder shows up here.
    const lxw_error closed = workbook_close(workbook);
    if (!written || closed != LXW_NO_ERROR) {
        if (closed != LXW_NO_ERROR)
            qCWarning(lcWorkbook) << "cannot write workbook" << path << ":" << lxw_strerror(closed);
        QFile::remove(temporary);
        return;
    }
    // Comes after workbook_close(), since the temporary file is not complete before that.
    if (!replaceFile(temporary, path)) {
        qCWarning(lcWorkbook) << "cannot move the written workbook to" << path;
        QFile::remove(temporary);
    }
}
