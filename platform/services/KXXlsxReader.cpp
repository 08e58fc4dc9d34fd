/*
 * Reads Excel's zipped XML workbooks with minizip and a streaming XML parser and delivers cells as
 * typed values. open() follows the package's relationships to the workbook part, then collects
 * sheet names and parts, the date system, the styles and the shared strings. readSheet() streams
 * one sheet part and needs that collected state to turn raw cell text into strings, numbers,
 * booleans or dates. An archive has one current entry at a time, so parts are read strictly one
 * after another and a parse callback must not start another readEntry(). Cells are kept by row and
 * sorted by column, which the lookup in KXXlsxSheet relies on.
 */
#include "platform/services/KXXlsxReader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QHash>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>

#include <minizip/unzip.h>

namespace {

enum class DateKind { None, Date, DateTime, Time };

// Excel's own limits; references beyond them are not cells of a sheet.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

// Turns a relationship target into an entry name, which has no leading slash. With baseDir "xl/",
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and the absolute "/xl/styles.xml"
// gives "xl/styles.xml".
QString resolveTarget(const QString &baseDir, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(baseDir + target);
}

// "_xHHHH_" is how the file format escapes characters XML cannot carry.
QString unescapeText(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // An escape is seven characters long, such as "_x000D_", so the closing underscore sits at
        // i + 6 and must lie within the text.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.midRef(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out.append(QChar(code));
                // Together with the loop's own step this passes the whole escape, and the result
                // is not scanned again: "_x005F_x000D_" yields "_" and then the plain "x000D_",
                // which is the literal text "_x000D_".
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// Classifies the number formats that a workbook may use by id without spelling out a format code.
// Ids not listed count as ordinary numbers; 22 is the one that carries both date and time.
DateKind dateKindOfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36)
        || (id >= 50 && id <= 58))
        return id == 22 ? DateKind::DateTime : DateKind::Date;
    if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47))
        return DateKind::Time;
    return DateKind::None;
}

DateKind dateKindOfCode(const QString &code)
{
    // Only the first section counts; quoted text, escaped characters and
    // bracketed colours or conditions are not date parts, elapsed-time
    // brackets such as [h] are.
    bool date = false;
    bool time = false;
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (quoted) {
            // Stays in quoted mode until the closing quote, so letters of a literal such as "day"
            // do not count as date parts.
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            // Skips the character after the backslash, which is literal.
            ++i;
        } else if (c == QLatin1Char(';')) {
            break;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // A bracket counts as elapsed time only if it repeats a single one of h, m or s:
            // "[hh]" does, "[Red]" does not because its letters differ.
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size()
                && QStringLiteral("hms").contains(inner.at(0)))
                time = true;
            // Without a closing bracket the rest of the code is passed over and the scan ends.
            i = end < 0 ? code.size() : end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d') || c == QLatin1Char('m')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // A digit placeholder before any date part marks a number format, as in "#,##0.00".
            // After a time part it can be a fraction of a second, as in "ss.00", and the scan goes
            // on.
            if (!date && !time)
                return DateKind::None;
        }
    }
    if (date && time)
        return DateKind::DateTime;
    if (time)
        return DateKind::Time;
    return date ? DateKind::Date : DateKind::None;
}

// Converts a count of days, with the time of day as its fraction, into the value that kind asks
// for. In the 1900 system 45000.5 is 15 March 2023 at noon: 45000 days after 30 December 1899 plus
// 43200000 ms.
QVariant fromSerial(double serial, DateKind kind, bool date1904)
{
    qint64 days = qint64(std::floor(serial));
    const qint64 ms = qint64(std::llround((serial - double(days)) * 86400000.0));
    QDate base;
    if (date1904) {
        base = QDate(1904, 1, 1);
    } else {
        // The 1900 system counts a 29 February 1900 that never was.
        base = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
        if (days == 60)
            days = 59;
    }
    // The milliseconds are added to the full date and time, so a fraction that rounds up to
    // 86400000 carries into the next day.
    const QDateTime at = QDateTime(base.addDays(days), QTime(0, 0)).addMSecs(ms);
    switch (kind) {
    case DateKind::Date:
        return at.date();
    case DateKind::Time:
        // The whole days are dropped here: 0.5 and 1.5 give the same time.
        return at.time();
    default:
        return at;
    }
}

// Reads "B12" into column 2, row 12; false when it is not a cell reference.
bool parseReference(const QStringRef &ref, int &row, int &column)
{
    int i = 0;
    int col = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        // Letters form a number in base 26 with digits 1 to 26: "AA" is 1 * 26 + 1 = 27, and "XFD"
        // reaches the limit of 16384. Testing the limit at every letter also keeps a long run of
        // letters from overflowing col.
        col = col * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (col > kMaxColumn)
            return false;
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // Both a letter part and a row number are required; row and column are written only when the
    // whole reference is valid.
    if (i == 0 || !ok || r < 1 || r > kMaxRow)
        return false;
    row = r;
    column = col;
    return true;
}

// The open entry of an archive as a sequential device, so the XML reader
// streams it without holding the whole (possibly large) part in memory.
class ZipEntryDevice : public QIODevice
{
public:
    // Does not own the archive, which must outlive the device; only the entry opened by
    // openEntry() is closed in the destructor.
    explicit ZipEntryDevice(unzFile zip) : m_zip(zip) {}
    ~ZipEntryDevice() override
    {
        if (isOpen())
            unzCloseCurrentFile(m_zip);
    }

    bool openEntry()
    {
        return unzOpenCurrentFile(m_zip) == UNZ_OK && QIODevice::open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Limits one read to 1 MiB, so the size fits minizip's unsigned parameter and the result
        // fits an int. A shorter result is fine, as the XML reader asks again.
        const int chunk = int(qMin<qint64>(maxSize, 1 << 20));
        const int read = unzReadCurrentFile(m_zip, data, unsigned(chunk));
        return read < 0 ? -1 : read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    unzFile m_zip;
};

constexpr int kIgnoreCase = 2; // minizip's flag for case-insensitive names

} // namespace

// Looks a cell up by binary search, which needs the ascending columns that readCells() keeps. A
// missing row or cell gives an invalid QVariant, which differs from an empty text.
QVariant KXXlsxSheet::cell(int row, int column) const
{
    const auto it = rows.constFind(row);
    if (it == rows.constEnd())
        return QVariant();
    const auto found = std::lower_bound(it->cbegin(), it->cend(), column,
                                        [](const Cell &cell, int col) { return cell.column < col; });
    return found != it->cend() && found->column == column ? found->value : QVariant();
}

// Holds the open archive and what open() learned from it, for use by later readSheet() calls. The
// destructor closes the archive, so it stays open as long as the reader lives.
class KXXlsxReader::Private
{
public:
    explicit Private(const QString &path) : path(path) {}
    ~Private()
    {
        if (zip)
            unzClose(zip);
    }

    bool readEntry(const QString &name, const std::function<void(QXmlStreamReader &)> &parse);
    QHash<QString, QString> readRelationships(const QString &partPath);
    bool readWorkbook(const QString &workbookPath);
    void readStyles(QXmlStreamReader &xml);
    void readSharedStrings(QXmlStreamReader &xml);
    void readCells(QXmlStreamReader &xml, KXXlsxSheet &sheet);
    QVariant cellValue(QXmlStreamReader &xml, const QStringRef &type, int style);
    QString richText(QXmlStreamReader &xml);

    QString path;
    unzFile zip = nullptr;
    QString error;
    QStringList sheetNames;
    // Runs parallel to sheetNames: the same index names the same sheet. An entry is empty when the
    // sheet's relationship was not found.
    QStringList sheetParts;
    // In file order, since cells refer to these texts by position.
    QStringList sharedStrings;
    QVector<DateKind> styleDateKinds; // by cell format index
    bool date1904 = false;
};

// Finds a part by name, opens it and lets parse run through it. A missing part returns false and
// leaves error as it was, while a part that cannot be opened or parsed describes the problem
// there; readWorkbook() uses the difference.
bool KXXlsxReader::Private::readEntry(const QString &name, const std::function<void(QXmlStreamReader &)> &parse)
{
    if (unzLocateFile(zip, name.toUtf8().constData(), kIgnoreCase) != UNZ_OK)
        return false;
    // Closes the entry when it leaves this scope, which frees the archive for the next part. It is
    // declared before the XML reader so that it outlives it.
    ZipEntryDevice file(zip);
    if (!file.openEntry()) {
        error = QStringLiteral("cannot open %1 in the workbook").arg(name);
        return false;
    }
    QXmlStreamReader xml(&file);
    parse(xml);
    // Errors raised inside parse, such as an unexpected child element met by readElementText(),
    // remain set on the reader and are caught here.
    if (xml.hasError()) {
        error = QStringLiteral("%1: %2 at line %3").arg(name, xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}

// Reads the relationships that belong to a part: for "xl/workbook.xml" they are in
// "xl/_rels/workbook.xml.rels", and for an empty path in "_rels/.rels", those of the package
// itself. Without such a part the result is empty.
QHash<QString, QString> KXXlsxReader::Private::readRelationships(const QString &partPath)
{
    const int slash = partPath.lastIndexOf(QLatin1Char('/'));
    const QString dir = partPath.left(slash + 1);
    const QString relsPath = dir + QStringLiteral("_rels/") + partPath.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, QString> targets; // id -> part path; type ending -> part path under "#type"
    readEntry(relsPath, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
                const auto attributes = xml.attributes();
                // External targets are addresses outside the archive, not entries in it.
                if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                    continue;
                const QString target = resolveTarget(dir, attributes.value(QLatin1String("Target")).toString());
                targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
                const QString type = attributes.value(QLatin1String("Type")).toString();
                // The '#' keeps types apart from ids, which share this hash. A type ending in
                // "/styles" is stored as "#styles". If several relationships have one type, the
                // last one wins, so this suits single parts; sheets have to be looked up by id.
                targets.insert(QLatin1Char('#') + type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), target);
            }
        }
    });
    return targets;
}

// Collects the sheets in workbook order and then resolves their ids. The relationships are read
// only after the callback has finished, because the workbook's own entry must be closed by then.
bool KXXlsxReader::Private::readWorkbook(const QString &workbookPath)
{
    QStringList relationIds;
    const bool ok = readEntry(workbookPath, [&](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == QLatin1String("workbookPr")) {
                const auto value = attributes.value(QLatin1String("date1904"));
                date1904 = value == QLatin1String("1") || value == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                sheetNames.append(attributes.value(QLatin1String("name")).toString());
                for (const auto &attribute : attributes) {
                    // name() is the attribute's local name without the prefix, so this matches
                    // "r:id" whatever the prefix is, and does not match "sheetId".
                    if (attribute.name() == QLatin1String("id"))
                        relationIds.append(attribute.value().toString());
                }
                // Adds a placeholder for a sheet without an id, so that later ids do not slip to
                // the wrong sheet name.
                if (relationIds.size() < sheetNames.size())
                    relationIds.append(QString());
            }
        }
    });
    if (!ok) {
        // No message so far means that the entry was not found; otherwise the more exact one from
        // readEntry() is kept.
        if (error.isEmpty())
            error = QStringLiteral("no workbook part");
        return false;
    }

    const QHash<QString, QString> relations = readRelationships(workbookPath);
    for (const QString &id : relationIds)
        sheetParts.append(relations.value(id));
    const QString styles = relations.value(QStringLiteral("#styles"));
    if (!styles.isEmpty() && !readEntry(styles, [this](QXmlStreamReader &xml) { readStyles(xml); }))
        return false;
    const QString strings = relations.value(QStringLiteral("#sharedStrings"));
    if (!strings.isEmpty() && !readEntry(strings, [this](QXmlStreamReader &xml) { readSharedStrings(xml); }))
        return false;
    return true;
}

// Builds the table that a cell's "s" attribute points into. If format 164 is "yyyy-mm-dd" and the
// two cell formats use ids 0 and 164, the table becomes None, Date, and a cell with s="1" is a
// date.
void KXXlsxReader::Private::readStyles(QXmlStreamReader &xml)
{
    QHash<int, DateKind> customKinds;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            customKinds.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                               dateKindOfCode(attributes.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            // A format defined in the workbook takes precedence over the built-in meaning of its
            // id. This relies on the <numFmt> elements coming before <cellXfs>, as the file format
            // orders them.
            styleDateKinds.append(customKinds.contains(id) ? customKinds.value(id) : dateKindOfBuiltIn(id));
        }
    }
}

QString KXXlsxReader::Private::richText(QXmlStreamReader &xml)
{
    // Text of <t> children, runs included; phonetic hints (<rPh>) are not text.
    const QString element = xml.name().toString();
    QString text;
    int phoneticDepth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phoneticDepth;
            else if (xml.name() == QLatin1String("t") && phoneticDepth == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phoneticDepth;
            else if (xml.name() == element)
                break;
        }
    }
    return unescapeText(text);
}

void KXXlsxReader::Private::readSharedStrings(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        // An <si> without text still adds an empty string, so that the positions of the following
        // ones stay right.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            sharedStrings.append(richText(xml));
    }
}

// Reads from the start of a <c> element up to its end tag and converts the content by the cell's
// type. An invalid QVariant means that there is nothing to store, for example for a cell that has
// only a style.
QVariant KXXlsxReader::Private::cellValue(QXmlStreamReader &xml, const QStringRef &typeRef, int style)
{
    const QString type = typeRef.toString();
    QString raw;
    bool hasValue = false;
    QString inlineText;
    bool hasInline = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("v")) {
            raw = xml.readElementText();
            hasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = richText(xml);
            hasInline = true;
        } else {
            // Passes over elements such as the formula <f> with all their content; for a formula
            // cell the result stored in <v> is used.
            xml.skipCurrentElement();
        }
    }

    if (type == QLatin1String("inlineStr"))
        return hasInline ? QVariant(inlineText) : QVariant();
    if (!hasValue)
        return QVariant();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = raw.toInt(&ok);
        // A position outside the table makes the cell blank instead of failing the whole sheet.
        return ok && index >= 0 && index < sharedStrings.size() ? QVariant(sharedStrings.at(index)) : QVariant();
    }
    // These are results of formulas kept in the cell itself: text, or an error code such as
    // "#DIV/0!", which is delivered as text.
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return unescapeText(raw);
    if (type == QLatin1String("b"))
        return raw.trimmed() == QLatin1String("1") || raw.trimmed() == QLatin1String("true");
    if (type == QLatin1String("d")) {
        const QDateTime at = QDateTime::fromString(raw, Qt::ISODate);
        // A date that cannot be parsed is kept as its original text.
        return at.isValid() ? QVariant(at) : QVariant(raw);
    }
    // Remaining types are taken as numbers, including a missing type attribute, which is the usual
    // case. Content that is no number is returned as text.
    bool ok = false;
    const double number = raw.toDouble(&ok);
    if (!ok)
        return raw;
    // Dates are stored as plain numbers, and only the cell's style tells them apart. A style index
    // outside the table means an ordinary number, and a negative value stays a number even under a
    // date format.
    const DateKind kind = style >= 0 && style < styleDateKinds.size() ? styleDateKinds.at(style) : DateKind::None;
    if (kind != DateKind::None && number >= 0 && number < 2958466) // up to 9999-12-31
        return fromSerial(number, kind, date1904);
    return number;
}

// Walks through a sheet part and stores each cell that has a value. References are optional in the
// file, so row and column hold the last position and the next one is counted from it: after "C5",
// a cell without a reference is column 4 of row 5.
void KXXlsxReader::Private::readCells(QXmlStreamReader &xml, KXXlsxSheet &sheet)
{
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("row")) {
            const int r = attributes.value(QLatin1String("r")).toInt();
            // toInt() gives 0 for a missing or malformed number, and the row then follows the
            // previous one.
            row = r > 0 && r <= kMaxRow ? r : row + 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c")) {
            int cellRow = row;
            int cellColumn = column + 1;
            const QStringRef ref = attributes.value(QLatin1String("r"));
            // A cell with a malformed reference is left out and does not move the position. Its
            // children are passed by this loop, which reacts only to rows and cells.
            if (!ref.isEmpty() && !parseReference(ref, cellRow, cellColumn))
                continue;
            // Catches positions that were counted and not parsed: a cell ahead of the first row,
            // or one beyond the last possible column.
            if (cellRow < 1 || cellColumn > kMaxColumn)
                continue;
            // Moves on even if the cell turns out to be blank, since a following cell without a
            // reference counts from here.
            row = cellRow;
            column = cellColumn;
            const QVariant value = cellValue(xml, attributes.value(QLatin1String("t")),
                                             attributes.value(QLatin1String("s")).toInt());
            if (!value.isValid())
                continue;
            // operator[] creates the row, so this comes after the test for a value; rows of blank
            // cells leave no trace in the sheet.
            auto &cells = sheet.rows[row];
            // Cells normally arrive in ascending order and are appended. One that comes late is
            // inserted in its place, so columns 1, 3 and then 2 end as 1, 2, 3, and a repeated
            // column takes the later value.
            if (!cells.isEmpty() && cells.constLast().column >= column) {
                const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                                 [](const KXXlsxSheet::Cell &c, int col) { return c.column < col; });
                if (at != cells.end() && at->column == column)
                    at->value = value;
                else
                    cells.insert(at, {column, value});
            } else {
                cells.append({column, value});
            }
        }
    }
}

KXXlsxReader::KXXlsxReader(const QString &path) : d(std::make_unique<Private>(path)) {}

KXXlsxReader::~KXXlsxReader() = default;

// Must succeed before sheets are read, as it fills the tables that cell values depend on.
bool KXXlsxReader::open()
{
    d->zip = unzOpen64(QFile::encodeName(d->path).constData());
    if (!d->zip) {
        d->error = QStringLiteral("not a zip archive");
        return false;
    }
    QString workbookPath = QStringLiteral("xl/workbook.xml");
    // The package names its main part; the usual path above serves only when it does not.
    const QString fromPackage = d->readRelationships(QString()).value(QStringLiteral("#officeDocument"));
    if (!fromPackage.isEmpty())
        workbookPath = fromPackage;
    return d->readWorkbook(workbookPath);
}

QStringList KXXlsxReader::sheetNames() const
{
    return d->sheetNames;
}

// Replaces the content of sheet. A failure in the middle of the part clears it again, so the
// caller does not get half a sheet.
bool KXXlsxReader::readSheet(int index, KXXlsxSheet &sheet)
{
    sheet = KXXlsxSheet();
    if (index < 0 || index >= d->sheetParts.size())
        return false;
    const QString part = d->sheetParts.at(index);
    if (part.isEmpty())
        return true; // a sheet without a part has no cells
    if (!d->readEntry(part, [&](QXmlStreamReader &xml) { d->readCells(xml, sheet); })) {
        sheet = KXXlsxSheet();
        return false;
    }
    for (auto it = sheet.rows.begin(); it != sheet.rows.end();) {
        if (it->isEmpty()) {
            it = sheet.rows.erase(it);
            continue;
        }
        // Columns start at 1, so 0 means that no row has set a bound yet. As cells are sorted, the
        // first and last of each row are enough: rows spanning columns 2 to 4 and 1 to 3 give
        // bounds 1 and 4.
        sheet.firstColumn = sheet.firstColumn == 0 ? it->constFirst().column
                                                   : std::min(sheet.firstColumn, it->constFirst().column);
        sheet.lastColumn = std::max(sheet.lastColumn, it->constLast().column);
        ++it;
    }
    // The keys are ordered, so the first and last ones are the row bounds. Without any cells the
    // bounds keep their initial values.
    if (!sheet.rows.isEmpty()) {
        sheet.firstRow = sheet.rows.firstKey();
        sheet.lastRow = sheet.rows.lastKey();
    }
    return true;
}

QString KXXlsxReader::errorString() const
{
    return d->error;
}
