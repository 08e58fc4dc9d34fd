// Offline customers imported from a workbook just under 10 MiB: the rows of
// the first sheet read, turned into records and handed over as the page
// script, against the workbook layer reading the same file alone. Each side
// is timed as the best of a few runs. Prints "name value unit" lines and the
// ratio.

#include "business/contacts/KXOfflineImport.h"
#include "platform/services/ExcelHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

// One temporary workbook feeds two timed passes through bestOf: ExcelHelper::readFirstSheet alone,
// then the chain from readRecords through payload to importScript. The timed lambdas pass results
// out through captured locals that every run overwrites, so counts, phase times and the success
// flag come from the last run. The workbook must be complete before either pass starts, since both
// read it from disk.
constexpr int kRuns = 3;
// The 256 KiB margin absorbs error in the row estimate; a file that still exceeds kMaxFileBytes
// makes main return 1.
constexpr qint64 kTargetBytes = KXOfflineImport::kMaxFileBytes - 256 * 1024;

QString randomText(QRandomGenerator &random, int length)
{
    static const QString alphabet = QStringLiteral("顺达汽配宏远贸易武汉洪山光谷大道零件轴承刹车片ABCDEFGHJKLMNPQRSTUVWXYZ0123456789");
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(int(random.bounded(alphabet.size()))));
    return text;
}

void writeWorkbook(const QString &path, int rows)
{
    // The fixed seed restarts the same sequence on each call, so the sample and the full sheet
    // begin with identical rows and sizes repeat between runs.
    QRandomGenerator random(20240517);
    ExcelHelper::Rows sheet {{QStringLiteral("企业名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                              QStringLiteral("地址"), QStringLiteral("备注"), QStringLiteral("付款信息"),
                              QStringLiteral("付款账号"), QStringLiteral("付款户名"), QStringLiteral("收款信息"),
                              QStringLiteral("收款账号"), QStringLiteral("收款户名")}};
    for (int r = 0; r < rows; ++r) {
        // Cells follow the header's column order. The phone number is zero-padded to eight digits
        // after the prefix, so 4207 gives 13900004207.
        sheet.append({randomText(random, 12), randomText(random, 3),
                      QStringLiteral("139%1").arg(random.bounded(100000000), 8, 10, QLatin1Char('0')),
                      randomText(random, 20), randomText(random, 10), randomText(random, 6),
                      QString::number(random.generate64()), randomText(random, 4), randomText(random, 6),
                      QString::number(random.generate64()), randomText(random, 4)});
    }
    ExcelHelper::save(path, qMakePair(QStringLiteral("线下客户"), sheet));
}

qint64 bestOf(const std::function<void()> &run)
{
    // -1 marks "no run yet", because 0 ms is a possible reading.
    qint64 best = -1;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        const qint64 elapsed = timer.elapsed();
        best = best < 0 ? elapsed : qMin(best, elapsed);
    }
    // At least 1 ms is returned, which keeps the ratio's divisor above zero.
    return qMax<qint64>(1, best);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("offline.xlsx"));

    // Size the sheet from a sample so the file lands just under the limit.
    constexpr int kSampleRows = 5000;
    writeWorkbook(path, kSampleRows);
    // Assumes size grows in proportion to rows: a sample a quarter of the target size gives 20000
    // rows. The cast rounds down.
    const int rows = int(double(kTargetBytes) / QFileInfo(path).size() * kSampleRows);
    writeWorkbook(path, rows);
    const qint64 bytes = QFileInfo(path).size();

    int readRows = 0;
    const qint64 readMs = bestOf([&] {
        ExcelHelper::Rows read;
        ExcelHelper::readFirstSheet(path, read);
        readRows = read.size();
    });

    qint64 scriptChars = 0;
    bool imported = false;
    qint64 recordsMs = 0;
    qint64 payloadMs = 0;
    qint64 scriptMs = 0;
    const qint64 importMs = bestOf([&] {
        QElapsedTimer phase;
        phase.start();
        ExcelHelper::Rows records;
        imported = KXOfflineImport::readRecords(path, records) == KXOfflineImport::Result::Ok;
        // restart() returns the elapsed time and resets the clock, so building the area counts
        // towards the payload phase. The phases need not add up to importMs, which is the best
        // run.
        recordsMs = phase.restart();
        const KXOfflineImport::Area area {42, 4201, 420111, QStringLiteral("湖北"), QStringLiteral("武汉"),
                                          QStringLiteral("洪山区")};
        const QString payload = KXOfflineImport::payload(area, records);
        payloadMs = phase.restart();
        const QString script = KXOfflineImport::importScript(payload);
        scriptMs = phase.restart();
        scriptChars = script.size();
    });

    QTextStream out(stdout);
    out << "import_file_size " << bytes << " bytes\n";
    // The header row is not counted.
    out << "import_rows " << (readRows - 1) << " rows\n";
    out << "workbook_read_baseline " << readMs << " ms\n";
    out << "import_read_and_hand_over " << importMs << " ms\n";
    out << "import_phase_read_records " << recordsMs << " ms (last run)\n";
    out << "import_phase_payload " << payloadMs << " ms (last run)\n";
    out << "import_phase_script " << scriptMs << " ms (last run)\n";
    out << "import_script_size " << scriptChars << " chars\n";
    out << "ratio " << QString::number(double(importMs) / double(readMs), 'f', 2) << " import/read\n";
    return imported && bytes <= KXOfflineImport::kMaxFileBytes ? 0 : 1;
}
