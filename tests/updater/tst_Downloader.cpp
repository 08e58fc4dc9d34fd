/*
 * Runs Downloader against a local server fixture and checks the file on disk, the byte ranges
 * asked for and the code in the finish signal. initTestCase creates the package, starts the server
 * and hands over its CA file, which the transfers need. Each test gives its downloader short
 * pauses, collects the signals in a Reports object and waits for them or for the server's log.
 * That log is kept by mode and name and lives as long as the test class, so a test that reuses a
 * pair looks at the last entry or at the growth.
 */
#include "updater/Downloader.h"

#include "tests/fixtures/KXUpdateServerFake.h"

#include <QtTest>

namespace {

constexpr int kPackageBytes = 3 * 1024 * 1024;
constexpr int kHalf = kPackageBytes / 2;
constexpr int kWaitMs = 60000;

Downloader::Settings quickSettings()
{
    Downloader::Settings settings;
    // Counts requests, not repeats: the row that is dropped for ever expects exactly three.
    settings.maxAttempts = 3;
    settings.firstPauseMs = 10;
    settings.maxPauseMs = 40;
    settings.connectTimeoutSecs = 5;
    settings.lowSpeedBytes = 1;
    settings.lowSpeedSecs = 20;
    return settings;
}

// A file that cannot be opened reads as empty, so a comparison with the package fails instead of
// stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the signals on this thread: they come from the transfer's thread.
struct Reports : QObject
{
    // With this object as the context, signals from the other thread are queued. The lists
    // therefore need no lock, but they grow only while the test thread handles events, as the QTRY
    // macros do.
    explicit Reports(Downloader *downloader)
    {
        connect(downloader, &Downloader::signalReplyFinished, this, [this](qint64 code) { codes << code; });
        connect(downloader, &Downloader::signalDownloadProcess, this,
                [this](qint64 received, qint64 total) { progress << qMakePair(received, total); });
    }
    QList<qint64> codes;
    QList<QPair<qint64, qint64>> progress;
};

} // namespace

class tst_Downloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transfer_data();
    void transfer();
    void finishedFileIsNotAskedForAgain();
    void destroyedWhileWaitingToRetry();

private:
    QTemporaryDir m_serverDir;
    QByteArray m_package;
    KXUpdateServerFake m_server;
};

void tst_Downloader::initTestCase()
{
    QVERIFY(m_serverDir.isValid());
    m_package.resize(kPackageBytes);
    // A fixed seed gives the same bytes on every run. Varied content matters: a piece written
    // twice or at the wrong offset would not show in a uniform file. The top byte is used because
    // the low bits of such a generator repeat quickly.
    quint32 seed = 7;
    for (char &byte : m_package) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 24);
    }
    QFile file(m_serverDir.filePath(QStringLiteral("up.zip")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_package);
    file.close();
    QVERIFY2(m_server.start(m_serverDir.path()), qPrintable(m_server.errorString()));
    Downloader::setCaFile(KXUpdateServerFake::caFile());
}

void tst_Downloader::transfer_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("name");
    // One entry for each request in order, so the length is also the number of attempts. Each row
    // needs its own pair of mode and name, or it would see another row's requests.
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("failedTransfer"); // a non-zero libcurl code

    // Half of 3145728 bytes, so the resumed request reads bytes=1572864-.
    const QString resume = QStringLiteral("bytes=%1-").arg(kHalf);
    const QString up = QStringLiteral("up.zip");
    QTest::newRow("whole file at once") << KXUpdateServerFake::Plain << up << QStringList{""} << true << false;
    QTest::newRow("cut at half, resumed with 206")
        << KXUpdateServerFake::CutHalf << up << QStringList{"", resume} << true << false;
    QTest::newRow("range ignored, 200 starts the file over")
        << KXUpdateServerFake::IgnoreRanges << up << QStringList{"", resume} << true << false;
    QTest::newRow("dropped for ever, gives up after the cap")
        << KXUpdateServerFake::DropForever << up << QStringList{"", "", ""} << false << true;
    // A 404 and a redirect are complete transfers for libcurl: the code is 0 and there is no
    // retry, yet no file may appear.
    QTest::newRow("missing package (404)") << KXUpdateServerFake::Plain << QStringLiteral("none.zip")
                                           << QStringList{""} << false << false;
    QTest::newRow("redirect not followed") << KXUpdateServerFake::Redirect << up << QStringList{""} << false << false;
}

void tst_Downloader::transfer()
{
    QFETCH(QString, mode);
    QFETCH(QString, name);
    QFETCH(QStringList, ranges);
    QFETCH(bool, delivered);
    QFETCH(bool, failedTransfer);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("up.zip"));
    Downloader downloader;
    downloader.setSettings(quickSettings());
    Reports reports(&downloader);
    downloader.start(m_server.url(mode, name), target);
    QTRY_COMPARE_WITH_TIMEOUT(reports.codes.size(), 1, kWaitMs);

    QCOMPARE(m_server.ranges(mode, name), ranges);
    QCOMPARE(reports.codes.at(0) != 0, failedTransfer);
    QCOMPARE(QFileInfo::exists(target), delivered);
    if (delivered) {
        QVERIFY(readAll(target) == m_package);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("_tmp")));
        QVERIFY(!reports.progress.isEmpty());
        QCOMPARE(reports.progress.last(), qMakePair(qint64(kPackageBytes), qint64(kPackageBytes)));
    } else if (!failedTransfer) {
        // An error page is no package, not even a temporary one.
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("_tmp")));
    }
}

void tst_Downloader::finishedFileIsNotAskedForAgain()
{
    // The whole file already lies in the temporary file: the next start of
    // the same address must neither discard it nor add to it.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("up.zip"));
    const QString url = m_server.url(KXUpdateServerFake::Plain, QStringLiteral("up.zip"));
    Downloader downloader;
    downloader.setSettings(quickSettings());
    Reports reports(&downloader);
    downloader.start(url, target);
    QTRY_COMPARE_WITH_TIMEOUT(reports.codes.size(), 1, kWaitMs);
    // Puts the finished file back under its temporary name, as if the final rename had not
    // happened. The second start then finds 3145728 bytes and asks for the range that begins right
    // behind them.
    QVERIFY(QFile::rename(target, target + QStringLiteral("_tmp")));

    downloader.start(url, target);
    QTRY_COMPARE_WITH_TIMEOUT(reports.codes.size(), 2, kWaitMs);
    QCOMPARE(reports.codes.at(1), qint64(0));
    QVERIFY(readAll(target) == m_package);
    QCOMPARE(m_server.ranges(KXUpdateServerFake::Plain, QStringLiteral("up.zip")).last(),
             QStringLiteral("bytes=%1-").arg(kPackageBytes));
}

void tst_Downloader::destroyedWhileWaitingToRetry()
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("up.zip");
    auto downloader = std::make_unique<Downloader>();
    Downloader::Settings settings = quickSettings();
    // Ten minutes is longer than kWaitMs, so the second attempt cannot start while the test runs.
    settings.firstPauseMs = settings.maxPauseMs = 600000;
    downloader->setSettings(settings);
    auto reports = std::make_unique<Reports>(downloader.get());
    // transfer() has already asked for this mode and name, so only the growth counts.
    const int before = m_server.ranges(KXUpdateServerFake::DropForever, name).size();
    downloader->start(m_server.url(KXUpdateServerFake::DropForever, name), dir.filePath(name));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.ranges(KXUpdateServerFake::DropForever, name).size(), before + 1, kWaitMs);
    // The transfer sleeps before its next attempt; the destructor wakes it,
    // waits for it, and no signal comes after.
    downloader.reset();
    // A signal sent before the destructor returned would still be queued for reports; it has to be
    // delivered before the empty list proves anything.
    QCoreApplication::processEvents();
    QVERIFY(reports->codes.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Downloader)
#include "tst_Downloader.moc"
