// The updater's download and installation of a 200 MiB package from the
// local update fake (https, 127.0.0.1) against curl downloading the same
// package and unzip unpacking it, in the same run. Everything is written to
// a folder in /dev/shm, removed at the end. The rounds take turns; each
// figure is the median. The updater's side also backs up the files it
// replaces (the application folder holds an older version of every file),
// which the baseline does not do.
//
// Usage: bench_updater [MiB = 200] [rounds = 3]

#include "updater/UpdateArgument.h"
#include "updater/auto_updater.h"

#include "tests/fixtures/KXUpdateServerFake.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kFileMiB = 10;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The package: mib MiB of incompressible files stored as they are (".bin")
// and a few text files deflated (about 1 MiB more), written by zip from files made one
// at a time, so the package never sits in this process's memory. The
// installed older version holds every file of the package, shorter.
bool makePackage(const QString &path, int mib, const QString &oldAppDir)
{
    QTemporaryDir files(QFileInfo(path).path() + QStringLiteral("/files-XXXXXX"));
    QByteArray text;
    while (text.size() < kFileMiB * 1024 * 1024)
        text += "void update_" + QByteArray::number(text.size()) + "(int step) { return install(step); }\n";
    const int binaries = mib / kFileMiB;
    for (int i = 0; i < binaries + 4; ++i) {
        QString name = QStringLiteral("lib/part%1.bin").arg(i);
        QByteArray data = text;
        if (i >= binaries) {
            name = QStringLiteral("src/part%1.txt").arg(i);
        } else {
            data = QByteArray(kFileMiB * 1024 * 1024, Qt::Uninitialized);
            QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        }
        for (const QString &root : {files.path(), oldAppDir}) {
            const QString file = root + QLatin1Char('/') + name;
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            const QByteArray content = root == oldAppDir ? data.left(4096) : data;
            if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
                return false;
        }
    }
    QProcess zip;
    zip.setWorkingDirectory(files.path());
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), QStringLiteral("-n"), QStringLiteral(".bin"), path,
                                      QStringLiteral("lib"), QStringLiteral("src")});
    return zip.waitForFinished(-1) && zip.exitCode() == 0;
}

bool copyTree(const QString &from, const QString &to)
{
    return run(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
}

double peakMiB(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The updater's step messages would only clutter the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication application(argc, argv);
    const int mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;

    QTemporaryDir work(QStringLiteral("/dev/shm/kx_bench_updater-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "no folder in /dev/shm\n");
        return 1;
    }
    const QString serverDir = work.filePath(QStringLiteral("server"));
    const QString oldApp = work.filePath(QStringLiteral("old"));
    QDir().mkpath(serverDir);
    QDir().mkpath(oldApp);
    QFile client(oldApp + QStringLiteral("/kxclient"));
    client.open(QIODevice::WriteOnly);
    client.write("#!/bin/sh\n");
    client.close();
    client.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString package = serverDir + QStringLiteral("/up.zip");
    if (!makePackage(package, mib, oldApp)) {
        std::fprintf(stderr, "could not write the package\n");
        return 1;
    }
    KXUpdateServerFake server;
    if (!server.start(serverDir)) {
        std::fprintf(stderr, "update fake: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QString url = server.url(KXUpdateServerFake::Plain, QStringLiteral("up.zip"));
    Downloader::setCaFile(KXUpdateServerFake::caFile());

    auto_updater::Waits noWaits;
    noWaits.startDelayMs = noWaits.pauseMs = noWaits.exitDelayMs = noWaits.progressStepMs = 0;
    std::vector<double> ours;
    std::vector<double> baseline;
    for (int i = 0; i < rounds; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            const QString app = work.filePath(QStringLiteral("app%1_%2").arg(i).arg(turn));
            if (!copyTree(oldApp, app))
                return 1;
            QElapsedTimer timer;
            if ((turn + i) % 2 == 0) {
                UpdateArgument argument;
                argument.appPath = app + QStringLiteral("/kxclient");
                argument.url = url;
                bool succeeded = false;
                timer.start();
                {
                    auto_updater window(&argument, app, noWaits);
                    QEventLoop loop;
                    QObject::connect(&window, &auto_updater::sgStatus, &loop, [&succeeded](const QString &text) {
                        succeeded = succeeded || text == QStringLiteral("更新成功!");
                    });
                    QObject::connect(&window, &auto_updater::sgFinished, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                ours.push_back(timer.nsecsElapsed() / 1e9);
                if (!succeeded) {
                    std::fprintf(stderr, "the update failed\n");
                    return 1;
                }
            } else {
                const QString downloaded = app + QStringLiteral("/up.zip");
                timer.start();
                if (!run(QStringLiteral("curl"), {QStringLiteral("-sSf"), QStringLiteral("--cacert"),
                                                  KXUpdateServerFake::caFile(), QStringLiteral("-o"), downloaded, url})
                    || !run(QStringLiteral("unzip"), {QStringLiteral("-qo"), downloaded, QStringLiteral("-d"), app})) {
                    std::fprintf(stderr, "curl or unzip failed\n");
                    return 1;
                }
                baseline.push_back(timer.nsecsElapsed() / 1e9);
            }
            QDir(app).removeRecursively();
        }
    }
    const double oursSeconds = median(ours);
    const double baseSeconds = median(baseline);
    std::printf("package_size %.1f MiB\n", double(QFileInfo(package).size()) / (1024.0 * 1024.0));
    std::printf("updater_download_install %.3f s\n", oursSeconds);
    std::printf("curl_unzip %.3f s\n", baseSeconds);
    std::printf("ratio %.2f\n", oursSeconds / baseSeconds);
    std::printf("updater_peak_rss %.1f MiB\n", peakMiB(RUSAGE_SELF));
    std::printf("curl_unzip_peak_rss %.1f MiB\n", peakMiB(RUSAGE_CHILDREN));
    return 0;
}
