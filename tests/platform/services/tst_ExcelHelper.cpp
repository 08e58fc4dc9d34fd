/*
 * Checks how ExcelHelper writes .xlsx files and reads both .xlsx and the older binary .xls.
 * Besides a round trip through its own writer, it reads two workbooks built here by hand, one as
 * zipped XML parts and one as binary records, so that the reader is not tested against its own
 * writer alone. The first step puts both into a temporary directory that the tests share. For
 * .xlsx, read gives typed values and readFirstSheet gives text; for .xls, both give text.
 */
#include "platform/services/ExcelHelper.h"

#include "tests/fixtures/KXLegacyWorkbook.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

#include <minizip/unzip.h>
#include <minizip/zip.h>

using Rows = ExcelHelper::Rows;
using Sheets = QList<ExcelHelper::Sheet>;

namespace {

// Writes the entries in the given order. Once a call fails, ok stays false and the remaining calls
// are skipped.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto &entry : entries) {
        ok = ok && zipOpenNewFileInZip64(zip, entry.first.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0,
                                         nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.second.constData(), unsigned(entry.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs even after a failure; with ok in front, the && would
    // skip it and leave the archive open.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Returns the unpacked content of one entry, or an empty array if the archive or the entry cannot
// be opened, so the checks for expected text then fail.
QByteArray zipEntry(const QString &path, const QString &name)
{
    QByteArray content;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (zip && unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int read = 0;
        // The read returns 0 at the end of the entry and a negative number on an error; both end
        // the loop.
        while ((read = unzReadCurrentFile(zip, buffer, sizeof(buffer))) > 0)
            content.append(buffer, read);
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return content;
}

// A workbook as another program writes it: data from B3 on, shared strings
// with rich runs and phonetic hints, inline strings, booleans, errors,
// formula results, a built-in and a custom date format, and a second sheet
// without cells.
bool writeHandmadeXlsx(const QString &path, const QByteArray &sheet1Override = QByteArray())
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // An override replaces the XML of the first sheet and leaves the rest of the package intact.
    // In the default sheet, t="s" cells hold an index into the shared strings, so B3 is string 0,
    // and s is an index into cellXfs. E4 has a format but no value and lies outside the stated
    // range B3:D5, so it must not widen the result. D5 holds a formula with its stored result, in
    // which _x000D_ stands for a carriage return.
    const QByteArray sheet1 = sheet1Override.isEmpty()
        ? "<worksheet " + ns + "><dimension ref=\"B3:D5\"/><sheetData>"
          "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>0</v></c><c r=\"C3\" t=\"inlineStr\"><is><t>行内</t></is></c>"
          "<c r=\"D3\" s=\"1\"><v>45292</v></c></row>"
          "<row r=\"4\"><c r=\"B4\" t=\"s\"><v>1</v></c><c r=\"C4\" t=\"b\"><v>1</v></c>"
          "<c r=\"D4\" s=\"2\"><v>45292.5</v></c><c r=\"E4\" s=\"3\"/></row>"
          "<row r=\"5\"><c r=\"B5\"><v>12.5</v></c><c r=\"C5\" t=\"e\"><v>#DIV/0!</v></c>"
          "<c r=\"D5\" t=\"str\"><f>A1&amp;\"x\"</f><v>ab_x000D_c</v></c></row>"
          "</sheetData></worksheet>"
        : sheet1Override;
    // The parts hold several traps. One sheet target is relative and the other starts at the
    // package root. cellStyleXfs has a date format at index 0 while cellXfs has the general one
    // there, so a reader that mixes up the two lists would turn the plain 12.5 into a date. The
    // second shared string is split into two runs that must be joined, and its phonetic text "cu"
    // must be left out.
    return writeZip(path, {
        {QStringLiteral("[Content_Types].xml"), "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + relNs + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<workbook " + ns + "><workbookPr/><sheets><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/>"
         "<sheet name=\"Empty\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + relNs + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + relNs + "worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + relNs + "styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId4\" Type=\"" + relNs + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet " + ns + "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\\ h:mm\"/></numFmts>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
         "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
         "<xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<sst " + ns + " count=\"2\" uniqueCount=\"2\"><si><t xml:space=\"preserve\"> 螺栓 M8</t></si>"
         "<si><r><rPr><b/></rPr><t>粗</t></r><r><t>体</t></r><rPh sb=\"0\" eb=\"1\"><t>cu</t></rPh></si></sst>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheet1},
        {QStringLiteral("xl/worksheets/sheet2.xml"), "<worksheet " + ns + "><sheetData/></worksheet>"},
    });
}

// Sheet "客户": a header row, then a text, an integer (RK), 12.5, a blank and
// 0.125; sheet "Sheet2": 1000000.
QByteArray legacyWorkbook()
{
    using namespace KXLegacyWorkbook;
    // The position in this list is the index that the label cells use: label(1, 0, 3) shows the
    // fourth string, 螺栓.
    const QStringList strings {QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("单价"),
                               QStringLiteral("螺栓"), QStringLiteral("垫片")};
    // The table starts with two counts, uses and distinct strings, which are equal here because
    // each string is used once. Each string follows as a 16-bit length, a flag byte of 1 for
    // two-byte characters, and the characters.
    QByteArray sst = le<quint32>(quint32(strings.size())) + le<quint32>(quint32(strings.size()));
    for (const QString &s : strings)
        sst += le<quint16>(quint16(s.size())) + char(1) + utf16(s);

    // The offset is where the sheet's own records start in the stream. The name's length takes one
    // byte, counted in characters, not bytes.
    auto boundSheet = [](quint32 offset, const QString &name) {
        return record(0x0085, le<quint32>(offset) + char(0) + char(0) + char(name.size()) + char(1) + utf16(name));
    };
    // The record stores the first row and column, and the last ones plus one, so with a start of 0
    // the counts can be passed as they are: 3 rows cover 0 to 2.
    auto dimensions = [](quint32 rows, quint16 columns) {
        return record(0x0200, le<quint32>(0) + le<quint32>(rows) + le<quint16>(0) + le<quint16>(columns) + le<quint16>(0));
    };
    auto label = [](quint16 r, quint16 c, quint32 index) { return record(0x00FD, cellHead(r, c) + le<quint32>(index)); };
    auto number = [](quint16 r, quint16 c, double value) {
        // le works on integers here, so the bits of the double are copied into one. memcpy does
        // this without breaking the aliasing rules, as a pointer cast would.
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return record(0x0203, cellHead(r, c) + le<quint64>(bits));
    };

    // Fifteen style formats come first and one cell format last, at index 15. Each body has 2 + 2
    // + 2 + 14 = 20 bytes.
    QByteArray xf;
    for (int i = 0; i < 16; ++i)
        xf += record(0x00E0, le<quint16>(0) + le<quint16>(0) + le<quint16>(i < 15 ? 0xFFF5 : 0x0001) + QByteArray(14, '\0'));
    // The height is in twentieths of a point, so 200 means 10 points. The 5 near the end is the
    // length of "Arial" and has to change with the name.
    const QByteArray font = record(0x0031, le<quint16>(200) + le<quint16>(0) + le<quint16>(0x7FFF) + le<quint16>(400)
                                               + le<quint16>(0) + char(0) + char(0) + char(0) + char(0) + char(5) + char(1)
                                               + utf16(QStringLiteral("Arial")));

    // An RK value keeps flags in its two lowest bits, and the 2 marks an integer held in the upper
    // 30. (3 << 2) | 2 is 14, and 14 >> 2 gives back 3. The blank cell at row 2, column 1 has a
    // record but no value.
    const QByteArray sheet1 = bof(0x0010) + dimensions(3, 3) + label(0, 0, 0) + label(0, 1, 1) + label(0, 2, 2)
        + label(1, 0, 3) + record(0x027E, cellHead(1, 1) + le<quint32>((3u << 2) | 2u)) + number(1, 2, 12.5)
        + label(2, 0, 4) + record(0x0201, cellHead(2, 1)) + number(2, 2, 0.125) + record(0x000A, QByteArray());
    const QByteArray sheet2 = bof(0x0010) + dimensions(1, 1) + number(0, 0, 1000000.0) + record(0x000A, QByteArray());

    // Builds the workbook-wide records for the given sheet offsets. The offsets have a fixed
    // width, so the size of the result does not depend on their values.
    auto globals = [&](quint32 first, quint32 second) {
        return bof(0x0005) + record(0x0042, le<quint16>(1200)) + record(0x0022, le<quint16>(0)) + font + xf
            + boundSheet(first, QStringLiteral("客户")) + boundSheet(second, QStringLiteral("Sheet2"))
            + record(0x00FC, sst) + record(0x000A, QByteArray());
    };
    // The offsets depend on the size of the block that contains them, so a first pass with zeros
    // measures it. The real pass then puts the first sheet right after the block and the second
    // after the first.
    const quint32 globalsSize = quint32(globals(0, 0).size());
    return compoundFile(globals(globalsSize, globalsSize + quint32(sheet1.size())) + sheet1 + sheet2);
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

class tst_ExcelHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip();
    void headerRowIsFormatted();
    void emptyRowsWriteOneEmptySheet();
    void readsCellTypesOfOtherWriters();
    void readFirstSheetSelectsRowsAndColumns_data();
    void readFirstSheetSelectsRowsAndColumns();
    void extensionChoosesTheReader_data();
    void extensionChoosesTheReader();
    void brokenFilesGiveNothing_data();
    void brokenFilesGiveNothing();
    void readsLegacyWorkbook();
    void legacyFirstSheetSkipsLeadingRows();

private:
    // Removes itself and the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void tst_ExcelHelper::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    QVERIFY(writeHandmadeXlsx(path(QStringLiteral("handmade.xlsx"))));
    QFile legacy(path(QStringLiteral("legacy.xls")));
    QVERIFY(legacy.open(QIODevice::WriteOnly));
    // The write is buffered; the file is flushed and closed when legacy goes out of scope, before
    // another test reads it.
    legacy.write(legacyWorkbook());
}

void tst_ExcelHelper::roundTrip()
{
    const QString file = path(QStringLiteral("roundtrip.xlsx"));
    // The rows mix the cases that are easily lost: a text that looks like a formula, a missing
    // value, a negative number, and a date with and without a time.
    const Rows rows {
        {text("名称"), text("数量"), text("价格"), text("日期"), text("启用")},
        {text("螺栓 M8"), 120, 3.25, QDate(2024, 5, 17), true},
        {text("=1+1"), QVariant(), -7, QDateTime(QDate(2024, 1, 2), QTime(10, 30, 15)), false},
    };
    ExcelHelper::save(file, qMakePair(text("报价单"), rows));
    QVERIFY(QFileInfo::exists(file));
    // After a save, no partial file may remain beside the finished one.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".kxpart")));

    Sheets sheets;
    ExcelHelper::read(file, sheets);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).first, text("报价单"));
    const Rows read = sheets.at(0).second;
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.at(0), rows.at(0));
    QCOMPARE(read.at(1).at(0), QVariant(text("螺栓 M8")));
    // The int 120 comes back as a double, since a numeric cell does not record which of the two
    // was written.
    QCOMPARE(read.at(1).at(1), QVariant(120.0));
    QCOMPARE(read.at(1).at(2), QVariant(3.25));
    QCOMPARE(read.at(1).at(3), QVariant(QDate(2024, 5, 17)));
    QCOMPARE(read.at(1).at(4), QVariant(true));
    QCOMPARE(read.at(2).at(0), QVariant(text("=1+1"))); // text, never a formula
    QCOMPARE(read.at(2).at(1), QVariant(QString()));    // missing cell
    QCOMPARE(read.at(2).at(2), QVariant(-7.0));
    QCOMPARE(read.at(2).at(3), QVariant(QDateTime(QDate(2024, 1, 2), QTime(10, 30, 15))));

    Rows firstSheet;
    ExcelHelper::readFirstSheet(file, firstSheet);
    QCOMPARE(firstSheet.size(), 3);
    // The same cells as text: whole numbers lose the decimal point, dates take the ISO form, and a
    // time follows after a space.
    QCOMPARE(firstSheet.at(1), (QList<QVariant> {text("螺栓 M8"), text("120"), text("3.25"), text("2024-05-17"), text("true")}));
    QCOMPARE(firstSheet.at(2).at(3), QVariant(text("2024-01-02 10:30:15")));
}

void tst_ExcelHelper::headerRowIsFormatted()
{
    const QString file = path(QStringLiteral("header.xlsx"));
    ExcelHelper::save(file, qMakePair(text("S"), Rows {{text("a"), text("b")}, {1, 2}}));
    // The reader returns values without formatting, so the header's look is checked in the raw XML
    // of the package.
    const QByteArray styles = zipEntry(file, QStringLiteral("xl/styles.xml"));
    const QByteArray sheet = zipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(styles.contains("<b/>"));
    QVERIFY(styles.contains("patternType=\"solid\""));
    // The colour is written with alpha first, so this is opaque yellow; the grey below follows the
    // same order.
    QVERIFY(styles.contains("rgb=\"FFFFFF00\""));
    QVERIFY(styles.contains("style=\"thin\""));
    QVERIFY(styles.contains("rgb=\"FFA0A0A4\""));
    // Width 20 in characters, stored with the cell padding added.
    QVERIFY(sheet.contains("<col min=\"1\" max=\"1\" width=\"20.7"));
    // The match stops after "20.7" so that the further decimals of the padding do not matter.
    QVERIFY(sheet.contains("<col min=\"2\" max=\"2\" width=\"20.7"));
    QVERIFY(sheet.contains("<row r=\"1\"") && sheet.contains("customFormat=\"1\""));
    // Header cells carry the header format; body cells the plain one.
    QVERIFY(sheet.contains("<c r=\"A1\" s=\"1\""));
    // The bracket right after the reference shows that the body cell has no style attribute.
    QVERIFY(sheet.contains("<c r=\"A2\">"));
}

void tst_ExcelHelper::emptyRowsWriteOneEmptySheet()
{
    const QString file = path(QStringLiteral("empty.xlsx"));
    // Without rows there must still be a sheet with its name, and reading it back must give no
    // rows rather than one blank row.
    ExcelHelper::save(file, qMakePair(text("空表"), Rows()));
    Sheets sheets;
    ExcelHelper::read(file, sheets);
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets.at(0).first, text("空表"));
    QVERIFY(sheets.at(0).second.isEmpty());
}

void tst_ExcelHelper::readsCellTypesOfOtherWriters()
{
    // The list starts with an entry so that the size check can tell appending from replacing.
    Sheets sheets {qMakePair(QStringLiteral("kept"), Rows())};
    ExcelHelper::read(path(QStringLiteral("handmade.xlsx")), sheets);
    QCOMPARE(sheets.size(), 3); // appended after what was there
    QCOMPARE(sheets.at(1).first, text("数据"));
    QCOMPARE(sheets.at(2).first, QStringLiteral("Empty"));
    QVERIFY(sheets.at(2).second.isEmpty());

    const Rows rows = sheets.at(1).second; // the used range B3:D5
    QCOMPARE(rows.size(), 3);
    // D3 holds 45292, the day number of 2024-01-01, and its format has no time, so it becomes a
    // QDate. In the next row 45292.5 has a format with hours, and the half day gives 12:00.
    QCOMPARE(rows.at(0), (QList<QVariant> {text(" 螺栓 M8"), text("行内"), QDate(2024, 1, 1)}));
    QCOMPARE(rows.at(1), (QList<QVariant> {text("粗体"), true, QDateTime(QDate(2024, 1, 1), QTime(12, 0))}));
    // An error cell is read as its text, and the formula cell as its stored result, with _x000D_
    // turned into a carriage return.
    QCOMPARE(rows.at(2), (QList<QVariant> {12.5, text("#DIV/0!"), text("ab\rc")}));
}

void tst_ExcelHelper::readFirstSheetSelectsRowsAndColumns_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<Rows>("expected");

    const QList<QVariant> blank {QString(), QString(), QString()};
    // Rows count from the top of the sheet, so the empty rows 1 and 2 come out as blanks. With no
    // columns chosen, the width is that of the used range, B to D, and column A is left out.
    QTest::newRow("from row 1: empty rows above the data") << 1 << QList<int>()
        << Rows {blank, blank, {text(" 螺栓 M8"), text("行内"), text("2024-01-01")},
                 {text("粗体"), text("true"), text("2024-01-01 12:00:00")}, {text("12.5"), text("#DIV/0!"), text("ab\rc")}};
    // The start row counts from 1 but the columns from 0 at A, so 3 is D and 1 is B. The order and
    // the repeats of the list are kept, and 40 and -1 give empty text instead of shortening the
    // row.
    QTest::newRow("from row 4, chosen columns, repeats, beyond the sheet") << 4 << QList<int> {3, 1, 1, 40, -1}
        << Rows {{text("2024-01-01 12:00:00"), text("粗体"), text("粗体"), QString(), QString()},
                 {text("ab\rc"), text("12.5"), text("12.5"), QString(), QString()}};
    QTest::newRow("start row after the last") << 9 << QList<int>() << Rows();
}

void tst_ExcelHelper::readFirstSheetSelectsRowsAndColumns()
{
    QFETCH(int, startRow);
    QFETCH(QList<int>, columns);
    QFETCH(Rows, expected);
    Rows rows;
    ExcelHelper::readFirstSheet(path(QStringLiteral("handmade.xlsx")), startRow, columns, rows);
    QCOMPARE(rows, expected);
}

void tst_ExcelHelper::extensionChoosesTheReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sheetCount");
    QTest::newRow("upper-case XLSX") << QStringLiteral("UPPER.XLSX") << 2;
    QTest::newRow("xlsx without a dot") << QStringLiteral("nodotxlsx") << 2;
    // The content is the same valid package as in the rows above, so the 0 comes from the choice
    // of reader by name.
    QTest::newRow("xlsm goes to the legacy reader") << QStringLiteral("macro.xlsm") << 0;
}

void tst_ExcelHelper::extensionChoosesTheReader()
{
    QFETCH(QString, name);
    QFETCH(int, sheetCount);
    // QFile::copy does not overwrite, so a file left under this name would make it fail.
    QFile::remove(path(name));
    QVERIFY(QFile::copy(path(QStringLiteral("handmade.xlsx")), path(name)));
    Sheets sheets;
    ExcelHelper::read(path(name), sheets);
    QCOMPARE(sheets.size(), sheetCount);
}

void tst_ExcelHelper::brokenFilesGiveNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file is not there
    QTest::newRow("missing .xlsx") << QStringLiteral("missing.xlsx") << QByteArray();
    QTest::newRow("missing .xls") << QStringLiteral("missing.xls") << QByteArray();
    QTest::newRow("not a zip") << QStringLiteral("text.xlsx") << QByteArray("just text, no workbook");
    QTest::newRow("not a legacy workbook") << QStringLiteral("text.xls") << QByteArray("just text, no workbook");
    // A compound file starts with a 512-byte header, so 700 bytes keep the header but cut off the
    // sectors it refers to.
    QTest::newRow("truncated compound file") << QStringLiteral("cut.xls") << legacyWorkbook().left(700);
    // Here and in the next row the content is just a keyword; the test builds a whole package for
    // it, with one bad sheet.
    QTest::newRow("sheet of broken XML") << QStringLiteral("badxml.xlsx") << QByteArray("badxml");
    QTest::newRow("sheet spanning millions of cells") << QStringLiteral("huge.xlsx") << QByteArray("huge");
}

void tst_ExcelHelper::brokenFilesGiveNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString file = path(name);
    if (content == "badxml" || content == "huge") {
        const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        // The huge sheet has two cells in opposite corners of the grid, so its used range spans
        // 1048576 rows by 16384 columns, about 17 billion cells, and must be refused instead of
        // allocated. The other sheet lacks the closing tag of its cell, and the value before the
        // error must not come through either.
        QVERIFY(writeHandmadeXlsx(file, content == "huge"
            ? "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
              "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row></sheetData></worksheet>"
            : "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></worksheet>"));
    } else if (!content.isEmpty()) {
        // Declared inside the branch so that the file is closed, and its content on disk, before
        // the read below.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    Sheets sheets;
    ExcelHelper::read(file, sheets);
    QVERIFY(sheets.isEmpty());
    Rows rows;
    ExcelHelper::readFirstSheet(file, 1, QList<int>(), rows);
    QVERIFY(rows.isEmpty());
}

void tst_ExcelHelper::readsLegacyWorkbook()
{
    Sheets sheets;
    ExcelHelper::read(path(QStringLiteral("legacy.xls")), sheets);
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets.at(0).first, text("客户"));
    // Numbers arrive as text here, unlike in the .xlsx tests: the RK integer as "3", and the blank
    // cell as an empty string.
    QCOMPARE(sheets.at(0).second,
             (Rows {{text("名称"), text("数量"), text("单价")}, {text("螺栓"), text("3"), text("12.5")},
                    {text("垫片"), QString(), text("0.125")}}));
    QCOMPARE(sheets.at(1).first, QStringLiteral("Sheet2"));
    // The number has to be written out in full; Qt's default of six significant digits would give
    // "1e+06".
    QCOMPARE(sheets.at(1).second, (Rows {{text("1000000")}}));
}

void tst_ExcelHelper::legacyFirstSheetSkipsLeadingRows()
{
    Rows rows {{QStringLiteral("kept")}};
    // Start row 3 leaves just the last row. Column 2 is its 0.125, 5 lies beyond the sheet and
    // gives empty text, and 0 is the name. The row is added after the one already in the list.
    ExcelHelper::readFirstSheet(path(QStringLiteral("legacy.xls")), 3, QList<int> {2, 5, 0}, rows);
    QCOMPARE(rows, (Rows {{QStringLiteral("kept")}, {text("0.125"), QString(), text("垫片")}}));
}

QTEST_GUILESS_MAIN(tst_ExcelHelper)
#include "tst_ExcelHelper.moc"
