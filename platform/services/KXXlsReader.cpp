/*
 * Opens an old Excel workbook through the FreeXL library and hands its cells out as text. open()
 * gets the handle, turns away password-protected files and collects the sheet names; readSheet()
 * then selects a sheet by its position in that list and converts it row by row. The handle stays
 * open until the destructor closes it. After a failed open() the list of names is empty, so
 * readSheet() refuses every index.
 */
#include "platform/services/KXXlsReader.h"

#include <QFile>

#include <freexl.h>

namespace {

// Guards against a damaged header that announces an absurd sheet size.
constexpr quint64 kMaxCells = 20000000;

} // namespace

KXXlsReader::KXXlsReader(const QString &path) : m_path(path) {}

KXXlsReader::~KXXlsReader()
{
    if (m_handle)
        freexl_close(m_handle);
}

bool KXXlsReader::open()
{
    const int result = freexl_open(QFile::encodeName(m_path).constData(), &m_handle);
    if (result != FREEXL_OK) {
        // Leaves the destructor nothing to close.
        m_handle = nullptr;
        m_error = QStringLiteral("XlsReader: failed to open the requested file! (code %1)").arg(result);
        return false;
    }
    unsigned int password = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        m_error = QStringLiteral("XlsReader: the workbook is protected by a password");
        return false;
    }
    unsigned int count = 0;
    freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
    // FreeXL takes sheet indexes as unsigned short; the bound keeps the cast from wrapping, as
    // 65536 would become 0.
    for (unsigned int i = 0; i < count && i <= 0xffff; ++i) {
        const char *name = nullptr;
        // A sheet whose name cannot be read still gets an entry, because the position in the list
        // is the index that readSheet() passes to FreeXL.
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            m_sheetNames.append(QString::fromUtf8(name));
        else
            m_sheetNames.append(QStringLiteral("Error"));
    }
    return true;
}

QStringList KXXlsReader::sheetNames() const
{
    return m_sheetNames;
}

bool KXXlsReader::readSheet(int index, const QList<int> &columns, QList<QList<QVariant>> &rows)
{
    if (!m_handle || index < 0 || index >= m_sheetNames.size()
        || freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK) {
        m_error = QStringLiteral("XlsReader: no such sheet exists!");
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
        m_error = QStringLiteral("XlsReader: no such sheet exists!");
        return false;
    }

    QList<int> selected = columns;
    if (selected.isEmpty()) {
        for (int c = 0; c < columnCount; ++c)
            selected.append(c);
    }
    // Multiplies in 64 bits so that the product cannot wrap. A full sheet of 65536 rows by 256
    // columns has 16777216 cells and passes; asking for 400 columns of it makes 26214400 and is
    // refused. Repeated columns count each time.
    if (quint64(rowCount) * quint64(qMax(1, selected.size())) > kMaxCells) {
        m_error = QStringLiteral("XlsReader: the sheet is too large (%1 rows)").arg(rowCount);
        return false;
    }

    for (unsigned int r = 0; r < rowCount; ++r) {
        QList<QVariant> row;
        row.reserve(selected.size());
        for (int c : selected) {
            FreeXL_CellValue cell;
            // A column outside the sheet or an unreadable cell gives an empty text, so that each
            // row keeps as many entries as there are selected columns.
            if (c < 0 || c >= columnCount
                || freexl_get_cell_value(m_handle, r, static_cast<unsigned short>(c), &cell) != FREEXL_OK) {
                row.append(QString());
                continue;
            }
            switch (cell.type) {
            case FREEXL_CELL_INT:
                row.append(QString::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                row.append(numberText(cell.value.double_value));
                break;
            // FreeXL delivers dates and times as text already, so they are copied like ordinary
            // strings.
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row.append(QString::fromUtf8(cell.value.text_value));
                break;
            default:
                row.append(QString());
                break;
            }
        }
        rows.append(row);
    }
    return true;
}

QString KXXlsReader::errorString() const
{
    return m_error;
}

// Works on the fixed six-decimal form: 12.5 becomes "12.500000" and then "12.5", while 1200
// becomes "1200.000000", loses its zeros up to the point and then the point itself, leaving
// "1200".
QString KXXlsReader::numberText(double value)
{
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -0.0000001 is rounded to "-0.000000" and trimmed to "-0"; the
    // sign is dropped.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
