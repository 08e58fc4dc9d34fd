// Reads a 50,000-row workbook through ExcelHelper and, as the baseline in the
// same run, only unzips and tokenises its sheet XML (the least any reader of
// the format must do). Prints "name value unit" lines and the ratio.

#include "platform/services/ExcelHelper.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>

#include <minizip/unzip.h>
#include <sys/resource.h>

namespace {

// This total includes the heading row: the fill loop in main runs from 1 to 49,999, and the
// heading makes 50,000. main succeeds only when the read gives back the same number.
constexpr int kRows = 50000;

qint64 tokeniseSheet(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    QByteArray xml;
    if (zip && unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[1 << 16];
        int read = 0;
        // The call returns the bytes unpacked, 0 at the end of the entry and a negative value on
        // an error, so the loop stops in either of the last two cases.
        while ((read = unzReadCurrentFile(zip, buffer, sizeof(buffer))) > 0)
            xml.append(buffer, read);
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    QXmlStreamReader reader(xml);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        // A parse error also makes atEnd() true, so broken or empty XML ends the loop instead of
        // spinning.
        reader.readNext();
        ++tokens;
    }
    return tokens;
}

long peakKilobytes()
{
    rusage usage {};
    // This is a high-water mark, which never falls; two readings tell how much the peak rose, not
    // how much memory is in use now.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));

    ExcelHelper::Rows rows;
    rows.append({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("数量"),
                 QStringLiteral("单价"), QStringLiteral("日期"), QStringLiteral("备注"), QStringLiteral("启用")});
    for (int i = 1; i < kRows; ++i) {
        // Each row mixes whole numbers, text, decimals, a date and a boolean. The name repeats
        // after 977 rows (row 1000 gets "零件 23"), while the remark differs in every row.
        rows.append({i, QStringLiteral("零件 %1").arg(i % 977), QStringLiteral("M%1x%2").arg(i % 24).arg(i % 80),
                     i % 500, 1.25 * (i % 300), QDate(2024, 1, 1).addDays(i % 365),
                     QStringLiteral("备注文字 %1").arg(i), i % 2 == 0});
    }
    QElapsedTimer timer;
    timer.start();
    ExcelHelper::save(path, qMakePair(QStringLiteral("数据"), rows));
    const qint64 writeMs = timer.elapsed();
    // Taken after saving, so the peak reached while building and writing the rows is already in
    // the base.
    const long baseKb = peakKilobytes();

    timer.restart();
    QList<ExcelHelper::Sheet> sheets;
    ExcelHelper::read(path, sheets);
    const qint64 readMs = timer.elapsed();
    // A read that yields no sheet counts as 0 rows, which makes the exit code 1.
    const int readRows = sheets.isEmpty() ? 0 : sheets.constFirst().second.size();

    timer.restart();
    ExcelHelper::Rows texts;
    ExcelHelper::readFirstSheet(path, texts);
    const qint64 textMs = timer.elapsed();

    timer.restart();
    const qint64 tokens = tokeniseSheet(path);
    // At least 1 ms, because the ratio divides by it.
    const qint64 baselineMs = qMax<qint64>(1, timer.elapsed());

    QTextStream out(stdout);
    out << "xlsx_write_50000_rows " << writeMs << " ms\n";
    out << "xlsx_read_rows " << readRows << " rows\n";
    out << "xlsx_read " << readMs << " ms\n";
    out << "xlsx_read_rate " << (readMs > 0 ? qint64(readRows) * 1000 / readMs : 0) << " rows/s\n";
    out << "xlsx_read_first_sheet_text " << textMs << " ms\n";
    out << "xlsx_unzip_and_tokenise_baseline " << baselineMs << " ms (" << tokens << " tokens)\n";
    out << "ratio " << QString::number(double(readMs) / double(baselineMs), 'f', 2) << " read/baseline\n";
    out << "peak_memory_growth_during_read " << (peakKilobytes() - baseKb) << " KiB\n";
    return readRows == kRows ? 0 : 1;
}
