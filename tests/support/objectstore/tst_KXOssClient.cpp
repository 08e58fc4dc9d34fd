/*
 * Checks an object store client against a fake store that stays up between the tests. The fake is
 * reset before each test; a test then puts objects or faults into it, drives the client, and
 * compares the bytes, the error codes and the requests the fake recorded. The resume tests run the
 * same transfer twice with one checkpoint directory: the first run fails on a planted fault, and
 * the second must continue from what was already stored, or start over if the store has lost it.
 */
#include "support/objectstore/KXOssClient.h"

#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QBuffer>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

const QString kBucket = QStringLiteral("bucket");
const QString kKeyId = QStringLiteral("test-id");
const QString kSecret = QStringLiteral("test-secret");

// The i * 7 term alone repeats every 256 bytes, so i / 4096 is added to tell blocks apart: byte 0
// is 0, byte 65536 is 16 and byte 102400 is 25. A part written at the wrong offset therefore shows
// up in the comparison.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 4096) & 0xff);
    return data;
}

// A file that cannot be opened reads as empty. The callers compare with non-empty data, so a
// missing file still fails them.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure. The file is closed on return, so the client finds the whole
// content when it opens the path.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class tst_KXOssClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void signedRequests_data();
    void signedRequests();
    void imageProcessing();
    void resumableDownloadContinuesAfterDrop();
    void failedDownloadKeepsTarget();
    void multipartUploadRoundTrip();
    void interruptedUploadResumes_data();
    void interruptedUploadResumes();
    void resumeStartsOverWhenStoreForgotUpload();
    void disableAbortsStalledTransfer();

private:
    void startFake();

    QTemporaryDir m_dir;
    // Owned by the test: created in initTestCase() and deleted in cleanupTestCase().
    KXObjectStoreFake *m_fake = nullptr;
    // Shared by the download tests; each upload test names a checkpoint directory of its own.
    QString m_checkpoints;
};

void tst_KXOssClient::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("store"));
    m_checkpoints = m_dir.filePath(QStringLiteral("checkpoint"));
    m_fake = new KXObjectStoreFake;
    startFake();
}

void tst_KXOssClient::init()
{
    // Drops planted faults and recorded requests, so request counts start from zero. Objects and
    // unfinished uploads must outlast it, because the resume tests also call it between their two
    // runs.
    QVERIFY(m_fake->reset());
}

// Also used to restart the store in the middle of a test, which is why it passes the same
// directory and key pair each time. m_fake must exist before the call.
void tst_KXOssClient::startFake()
{
    QVERIFY2(m_fake->start(m_dir.filePath(QStringLiteral("store")), kKeyId, kSecret),
             qPrintable(m_fake->errorString()));
}

void tst_KXOssClient::cleanupTestCase()
{
    delete m_fake;
}

void tst_KXOssClient::signedRequests_data()
{
    QTest::addColumn<QString>("keyId");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("code");

    QTest::newRow("right key pair") << kKeyId << kSecret << "a/b.txt" << true << QString();
    // The space and the non-ASCII characters have to be encoded in the URL in a form that still
    // agrees with the signature the store checks.
    QTest::newRow("key with spaces and Chinese") << kKeyId << kSecret << QStringLiteral("目录/a b.txt")
                                                 << true << QString();
    // Each failing row differs from the first in one value only, here the secret and below the
    // key, so the error code can be put down to that value.
    QTest::newRow("wrong secret") << kKeyId << "other" << "a/b.txt" << false
                                  << "SignatureDoesNotMatch";
    QTest::newRow("missing object") << kKeyId << kSecret << "a/none.txt" << false << "NoSuchKey";
}

void tst_KXOssClient::signedRequests()
{
    QFETCH(QString, keyId);
    QFETCH(QString, secret);
    QFETCH(QString, key);
    QFETCH(bool, ok);
    QFETCH(QString, code);
    // Both objects are stored for every row, so a/none.txt is the one key that cannot be found.
    QVERIFY(m_fake->putObject(kBucket, QStringLiteral("a/b.txt"), "plain"));
    QVERIFY(m_fake->putObject(kBucket, QStringLiteral("目录/a b.txt"), "plain"));

    KXOssClient client(m_fake->endpoint(), keyId, secret);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const KXOssResult result = client.getObject(kBucket, key, QString(), &sink);
    QCOMPARE(result.ok, ok);
    // A successful result must carry an empty code, as the rows with ok set to true expect an
    // empty string.
    QCOMPARE(result.code, code);
    if (ok)
        QCOMPARE(sink.data(), QByteArray("plain"));
    else
        QVERIFY(!result.requestId.isEmpty());
}

void tst_KXOssClient::imageProcessing()
{
    // The start of a PNG file: 8 bytes of signature, 4 of chunk length, the IHDR tag, then width
    // 0x40 and height 0x20, big-endian. The length of 24 is given explicitly because the literal
    // contains zero bytes, at which a plain conversion would stop.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x40\0\0\0\x20", 24);
    png += QByteArray(100, 'x');
    QVERIFY(m_fake->putObject(kBucket, QStringLiteral("img/a.png"), png));
    KXOssClient client(m_fake->endpoint(), kKeyId, kSecret);

    const KXOssResult info = client.getObjectToMemory(kBucket, QStringLiteral("img/a.png"),
                                                      QStringLiteral("image/info"));
    QVERIFY(info.ok);
    const QJsonObject object = QJsonDocument::fromJson(info.body).object();
    // The size arrives as a string inside a nested object, hence toString() and "64" rather than a
    // number.
    QCOMPARE(object.value("ImageWidth").toObject().value("value").toString(), QString("64"));
    QCOMPARE(object.value("ImageHeight").toObject().value("value").toString(), QString("32"));

    const QString process = QStringLiteral("image/quality,Q_60/resize,m_lfit,w_100,h_100/format,png");
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QVERIFY(client.getObject(kBucket, QStringLiteral("img/a.png"), process, &sink).ok);
    // The fake puts the process string it received on the first line, so this shows that its
    // commas and slashes arrive unchanged.
    QVERIFY(sink.data().startsWith("SCALED " + process.toUtf8() + "\n"));
}

void tst_KXOssClient::resumableDownloadContinuesAfterDrop()
{
    const qint64 part = 64 * 1024;
    // Six full parts and 123 bytes more make 393339 bytes, fetched as seven ranges.
    const QByteArray data = pattern(int(part * 6 + 123));
    QVERIFY(m_fake->putObject(kBucket, QStringLiteral("big.bin"), data));
    // The range of the fourth part breaks off in the middle of its body.
    QVERIFY(m_fake->setFault(kBucket, QStringLiteral("big.bin"), KXObjectStoreFake::Drop, 1, 1000,
                             part * 3));
    // Nothing here creates the out directory; the download has to do it.
    const QString target = m_dir.filePath(QStringLiteral("out/big.bin"));
    KXOssClient client(m_fake->endpoint(), kKeyId, kSecret);

    // With a single thread the parts are fetched in order, so exactly three are complete when the
    // fourth breaks off. More threads would make the list of missing ranges below unpredictable.
    const KXOssResult first = client.downloadObject(kBucket, QStringLiteral("big.bin"), target,
                                                    m_checkpoints, part, 1);
    QVERIFY(!first.ok);
    // A partial download must not be visible under the target name.
    QVERIFY(!QFile::exists(target));
    // Removes the fault and the first run's requests, so that the ranges collected below belong to
    // the second run alone.
    QVERIFY(m_fake->reset());

    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    const KXOssResult second = client.downloadObject(
            kBucket, QStringLiteral("big.bin"), target, m_checkpoints, part, 2,
            [&](qint64 done, qint64 total) { lastDone = done; lastTotal = total; });
    QVERIFY2(second.ok, qPrintable(second.message));
    QCOMPARE(readFile(target), data);
    // Progress includes the parts of the first run: the second fetches only 196731 bytes, yet ends
    // at the full 393339.
    QCOMPARE(lastDone, qint64(data.size()));
    QCOMPARE(lastTotal, qint64(data.size()));
    QStringList ranges;
    for (const auto &request : m_fake->requests(QStringLiteral("GET")))
        ranges << request.range;
    // Two threads send their requests in no fixed order. Sorting as text works because every start
    // offset has six digits. The last range, 393216 to 393338, is the 123-byte remainder.
    ranges.sort();
    QCOMPARE(ranges, QStringList({QStringLiteral("bytes=196608-262143"),
                                  QStringLiteral("bytes=262144-327679"),
                                  QStringLiteral("bytes=327680-393215"),
                                  QStringLiteral("bytes=393216-393338")}));
    QVERIFY(QDir(m_checkpoints).isEmpty());
}

void tst_KXOssClient::failedDownloadKeepsTarget()
{
    QVERIFY(m_fake->putObject(kBucket, QStringLiteral("f.bin"), pattern(5000)));
    QVERIFY(m_fake->setFault(kBucket, QStringLiteral("f.bin"), KXObjectStoreFake::Fail, 5));
    const QString target = m_dir.filePath(QStringLiteral("f.bin"));
    // The old content must survive, so a download may replace the target only once it is complete.
    QVERIFY(writeFile(target, "old"));
    KXOssClient client(m_fake->endpoint(), kKeyId, kSecret);
    const KXOssResult result = client.downloadObject(kBucket, QStringLiteral("f.bin"), target,
                                                     m_checkpoints, 1024, 2);
    QVERIFY(!result.ok);
    QCOMPARE(result.status, 500L);
    QCOMPARE(readFile(target), QByteArray("old"));
}

void tst_KXOssClient::multipartUploadRoundTrip()
{
    KXOssClient::Settings settings;
    // 350 KiB then splits into three parts of 100 KiB and one of 50 KiB, which gives the four PUT
    // requests counted below.
    settings.uploadPartSize = 100 * 1024;
    settings.uploadThreads = 2;
    KXOssClient client(m_fake->endpoint(), kKeyId, kSecret, settings);
    const QString source = m_dir.filePath(QStringLiteral("up.bin"));
    const QByteArray data = pattern(350 * 1024);
    QVERIFY(writeFile(source, data));

    qint64 lastDone = 0;
    const QString checkpoints = m_dir.filePath(QStringLiteral("upload-checkpoint"));
    const KXOssResult result = client.uploadObject(kBucket, QStringLiteral("up/up.bin"), source,
                                                   checkpoints,
                                                   [&](qint64 done, qint64) { lastDone = done; });
    QVERIFY2(result.ok, qPrintable(result.code + ' ' + result.message));
    QCOMPARE(m_fake->object(kBucket, QStringLiteral("up/up.bin")), data);
    QCOMPARE(lastDone, qint64(data.size()));
    QCOMPARE(m_fake->requests(QStringLiteral("PUT")).size(), 4);
    QVERIFY(QDir(checkpoints).isEmpty());
}

namespace {

// 350 KiB in parts of 100 KiB: four parts, the last one short.
constexpr qint64 kUploadPart = 100 * 1024;
constexpr int kUploadSize = 350 * 1024;

KXOssClient::Settings uploadSettings(int threads)
{
    KXOssClient::Settings settings;
    settings.uploadPartSize = kUploadPart;
    settings.uploadThreads = threads;
    return settings;
}

// Sorted because parallel uploads arrive in any order. A PUT without a part number would count as
// 0 and so break the comparison.
QList<int> sortedParts(const QList<KXObjectStoreFake::Request> &puts)
{
    QList<int> parts;
    for (const auto &put : puts)
        parts << put.query.value(QStringLiteral("partNumber")).toInt();
    std::sort(parts.begin(), parts.end());
    return parts;
}

} // namespace

void tst_KXOssClient::interruptedUploadResumes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("connection dropped in the middle of a part") << QString(KXObjectStoreFake::Drop);
    QTest::newRow("store error on a part") << QString(KXObjectStoreFake::Fail);
}

void tst_KXOssClient::interruptedUploadResumes()
{
    QFETCH(QString, mode);
    // The mode is part of the key, so the object completed by one row cannot upset the next row's
    // check that no object exists yet.
    const QString key = QStringLiteral("up/resumed-%1.bin").arg(mode);
    const QString source = m_dir.filePath(QStringLiteral("resumed.bin"));
    const QByteArray data = pattern(kUploadSize);
    QVERIFY(writeFile(source, data));
    const QString checkpoints = m_dir.filePath(QStringLiteral("resume-checkpoint"));
    QVERIFY(m_fake->setUploadFault(kBucket, key, mode, 3, 1000));

    // One thread: parts 1 and 2 are stored, part 3 breaks off, part 4 never starts.
    KXOssClient first(m_fake->endpoint(), kKeyId, kSecret, uploadSettings(1));
    const KXOssResult failed = first.uploadObject(kBucket, key, source, checkpoints);
    QVERIFY(!failed.ok);
    QVERIFY(!failed.code.isEmpty());
    // The stored parts do not form an object until the multipart upload is completed.
    QVERIFY(!QFile::exists(m_fake->objectFile(kBucket, key)));
    const auto firstPuts = m_fake->requests(QStringLiteral("PUT"));
    // The broken part 3 is listed too, since the fake records the request even though it fails.
    QCOMPARE(sortedParts(firstPuts), QList<int>({1, 2, 3}));
    // Kept to prove below that the second client continues this same upload.
    const QString uploadId = firstPuts.first().query.value(QStringLiteral("uploadId")).toString();
    // Both rows share this directory, so the count of one relies on the previous row having left
    // it empty.
    QCOMPARE(QDir(checkpoints).entryList(QDir::Files).size(), 1);
    QVERIFY(m_fake->reset());

    qint64 lastDone = -1;
    KXOssClient second(m_fake->endpoint(), kKeyId, kSecret, uploadSettings(2));
    const KXOssResult resumed = second.uploadObject(
            kBucket, key, source, checkpoints, [&](qint64 done, qint64) { lastDone = done; });
    QVERIFY2(resumed.ok, qPrintable(resumed.code + ' ' + resumed.message));
    QCOMPARE(m_fake->object(kBucket, key), data);
    // Covers the whole 350 KiB although only parts 3 and 4, 150 KiB, are sent this time.
    QCOMPARE(lastDone, qint64(data.size()));
    // Only the missing parts went up again, into the same multipart upload.
    const auto secondPuts = m_fake->requests(QStringLiteral("PUT"));
    QCOMPARE(sortedParts(secondPuts), QList<int>({3, 4}));
    for (const auto &put : secondPuts)
        QCOMPARE(put.query.value(QStringLiteral("uploadId")).toString(), uploadId);
    // A POST with "uploads" in its query would start a new multipart upload.
    for (const auto &post : m_fake->requests(QStringLiteral("POST")))
        QVERIFY(!post.query.contains(QStringLiteral("uploads")));
    QVERIFY(QDir(checkpoints).isEmpty());
}

void tst_KXOssClient::resumeStartsOverWhenStoreForgotUpload()
{
    const QString key = QStringLiteral("up/forgotten.bin");
    const QString source = m_dir.filePath(QStringLiteral("forgotten.bin"));
    const QByteArray data = pattern(kUploadSize);
    QVERIFY(writeFile(source, data));
    const QString checkpoints = m_dir.filePath(QStringLiteral("forgotten-checkpoint"));
    QVERIFY(m_fake->setUploadFault(kBucket, key, KXObjectStoreFake::Drop, 2, 1000));
    {
        KXOssClient client(m_fake->endpoint(), kKeyId, kSecret, uploadSettings(1));
        QVERIFY(!client.uploadObject(kBucket, key, source, checkpoints).ok);
    }
    // A restarted store knows no multipart upload of before.
    m_fake->stop();
    // The endpoint is read again for the client below, after the restart, and not carried over
    // from before.
    startFake();

    KXOssClient client(m_fake->endpoint(), kKeyId, kSecret, uploadSettings(2));
    const KXOssResult result = client.uploadObject(kBucket, key, source, checkpoints);
    QVERIFY2(result.ok, qPrintable(result.code + ' ' + result.message));
    QCOMPARE(m_fake->object(kBucket, key), data);
    QVERIFY(QDir(checkpoints).isEmpty());
}

void tst_KXOssClient::disableAbortsStalledTransfer()
{
    QVERIFY(m_fake->putObject(kBucket, QStringLiteral("s.bin"), pattern(100000)));
    QVERIFY(m_fake->setFault(kBucket, QStringLiteral("s.bin"), KXObjectStoreFake::Stall, 1, 10));
    KXOssClient client(m_fake->endpoint(), kKeyId, kSecret);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    // A thread of our own, not QtConcurrent: the result is handed over through
    // an atomic flag and the join, which the thread sanitizer sees (it does
    // not see the lock inside QFuture).
    KXOssResult result;
    std::atomic<bool> finished{false};
    std::thread transfer([&] {
        result = client.getObject(kBucket, QStringLiteral("s.bin"), QString(), &sink);
        // Set after result is written; once the test sees the flag, it may read result even though
        // the thread is not joined yet.
        finished = true;
    });
    // Ends the transfer on every way out, so that the thread can be joined.
    const auto joined = qScopeGuard([&] {
        client.disableRequest();
        transfer.join();
    });
    // Waits until the request has reached the store. Disabling earlier would refuse it up front
    // and never touch a stalled transfer.
    QTRY_VERIFY(!m_fake->requests(QStringLiteral("GET")).isEmpty());
    client.disableRequest();
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    QCOMPARE(result.code, QStringLiteral("RequestAborted"));
    // Later requests are refused without reaching the store.
    QVERIFY(!client.headObject(kBucket, QStringLiteral("s.bin")).ok);
    QCOMPARE(m_fake->requests(QStringLiteral("HEAD")).size(), 0);
}

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_KXOssClient)
#include "tst_KXOssClient.moc"
