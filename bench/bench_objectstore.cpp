// Object-storage transfer rates: a 64 MiB object downloaded and uploaded
// through KXOssClient against the fake store on 127.0.0.1, and the same
// transfers by the curl command-line program in the same run. Each figure is
// the best of a few rounds.
//
// Usage: bench_objectstore [MiB = 64] [rounds = 3]

#include "support/objectstore/KXOssClient.h"
#include "tests/fixtures/KXObjectStoreFake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString kBucket = QStringLiteral("bench");
const QString kKey = QStringLiteral("objects/big.bin");

// Best rate in MiB/s of rounds runs of transfer, which returns false on failure.
double bestRate(qint64 bytes, int rounds, const std::function<bool()> &transfer)
{
    double best = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!transfer())
            return -1;
        const double secs = std::max<qint64>(timer.nsecsElapsed(), 1) / 1e9;
        best = std::max(best, bytes / 1048576.0 / secs);
    }
    return best;
}

bool runCurl(const QStringList &arguments)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sSf")} + arguments);
    return curl.waitForFinished(-1) && curl.exitStatus() == QProcess::NormalExit
           && curl.exitCode() == 0;
}

bool sameSize(const QString &path, qint64 size)
{
    return QFile(path).size() == size;
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KX_FIXTURES_DIR"))
        qputenv("KX_FIXTURES_DIR", KX_FIXTURES_DIR);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 64;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const qint64 bytes = mib * 1024 * 1024;

    QTemporaryDir dir;
    const QString storeDir = dir.filePath(QStringLiteral("store"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    const QString checkpoints = dir.filePath(QStringLiteral("checkpoint"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 done = 0; done < bytes; done += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()),
                                                  block.size() / 4);
            file.write(block);
        }
    }
    KXObjectStoreFake fake;
    if (!fake.start(storeDir, QStringLiteral("bench-id"), QStringLiteral("bench-secret"))) {
        std::fprintf(stderr, "fake store: %s\n", qPrintable(fake.errorString()));
        return 1;
    }
    QFile::remove(fake.objectFile(kBucket, kKey));
    QDir().mkpath(QFileInfo(fake.objectFile(kBucket, kKey)).absolutePath());
    QFile::copy(source, fake.objectFile(kBucket, kKey));
    const QString url = fake.url(kBucket, kKey);
    KXOssClient client(fake.endpoint(), QStringLiteral("bench-id"), QStringLiteral("bench-secret"));

    const double clientResumable = bestRate(bytes, rounds, [&]() {
        return client.downloadObject(kBucket, kKey, target, checkpoints, 1024 * 1024, 2).ok
               && sameSize(target, bytes);
    });
    const double clientSingle = bestRate(bytes, rounds, [&]() {
        QFile file(target);
        return file.open(QIODevice::WriteOnly)
               && client.getObject(kBucket, kKey, QString(), &file).ok && file.size() == bytes;
    });
    const double curlDownload = bestRate(bytes, rounds, [&]() {
        return runCurl({QStringLiteral("-o"), target, url}) && sameSize(target, bytes);
    });
    const double clientMultipart = bestRate(bytes, rounds, [&]() {
        return client.uploadObject(kBucket, QStringLiteral("up/multipart.bin"), source, checkpoints).ok;
    });
    const double clientPut = bestRate(bytes, rounds, [&]() {
        QFile file(source);
        return file.open(QIODevice::ReadOnly)
               && client.putObject(kBucket, QStringLiteral("up/single.bin"), &file).ok;
    });
    const double curlUpload = bestRate(bytes, rounds, [&]() {
        return runCurl({QStringLiteral("-T"), source, fake.url(kBucket, QStringLiteral("up/curl.bin"))});
    });
    if (!sameSize(fake.objectFile(kBucket, QStringLiteral("up/multipart.bin")), bytes)
        || !sameSize(fake.objectFile(kBucket, QStringLiteral("up/single.bin")), bytes))
        std::fprintf(stderr, "an upload arrived incomplete\n");

    print("download_client_resumable_1MiB_x2", clientResumable, "MiB/s");
    print("download_client_single_request", clientSingle, "MiB/s");
    print("download_curl_cli", curlDownload, "MiB/s");
    print("ratio_download_resumable_vs_curl", clientResumable / curlDownload, "x");
    print("ratio_download_single_vs_curl", clientSingle / curlDownload, "x");
    print("upload_client_multipart_8MiB_x3", clientMultipart, "MiB/s");
    print("upload_client_single_put", clientPut, "MiB/s");
    print("upload_curl_cli", curlUpload, "MiB/s");
    print("ratio_upload_multipart_vs_curl", clientMultipart / curlUpload, "x");
    print("ratio_upload_single_vs_curl", clientPut / curlUpload, "x");
    return 0;
}
