/*
 * Drives the whole updater window against a local server and compares the application folder
 * before and after: a full update, packages that must change nothing, moves that fail and are
 * rolled back, the progress bar, and closing during a download. init builds an old version for
 * each data row, with a shell script as the client that writes started.txt when it is launched.
 * runUpdate shows the window, collects its status texts until sgFinished and checks that the
 * temporary folder is gone. The tests then judge the texts, the files and started.txt, which they
 * wait for because the client is a process of its own.
 */
#include "updater/auto_updater.h"

#include "support/pagepackage/PackageFiles.h"
#include "updater/UpdateArgument.h"

#include "tests/fixtures/KXUpdateServerFake.h"
#include "tests/fixtures/KXZipWriter.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// Lets an entry, and with it a QList of entries, be a column of test data.
Q_DECLARE_METATYPE(KXZipWriter::Entry)

namespace {

constexpr int kWaitMs = 60000;

using Tree = QMap<QString, QString>; // relative path -> SHA-256, "dir" for folders

// A picture of a folder that can be compared with ==. Folders are listed too, so an empty one left
// behind counts as a difference, and so do hidden files.
Tree treeOf(const QString &root)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts the root and the slash behind it: with the root /a/app, the path /a/app/lib/core.so
        // becomes lib/core.so.
        const QString relative = path.mid(root.size() + 1);
        // The client writes this file at a moment of its own, before or after the comparison, so
        // it must not count.
        if (relative == QLatin1String("started.txt"))
            continue;
        tree.insert(relative, it.fileInfo().isDir() ? QStringLiteral("dir") : fileSha256(path));
    }
    return tree;
}

// Creates missing parent folders first, so callers can name nested paths directly. A short write
// counts as a failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

auto_updater::Waits quickWaits()
{
    auto_updater::Waits waits;
    // Even with no delay the update needs the event loop, so runUpdate can attach its spy before
    // anything ends.
    waits.startDelayMs = 0;
    waits.pauseMs = 5;
    waits.exitDelayMs = 5;
    waits.progressStepMs = 5;
    return waits;
}

Downloader::Settings quickDownload()
{
    Downloader::Settings settings;
    settings.maxAttempts = 2;
    settings.firstPauseMs = 10;
    settings.maxPauseMs = 10;
    return settings;
}

} // namespace

class tst_auto_updater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fullUpdate();
    void refusedPackage_data();
    void refusedPackage();
    void failedMoveRestoresTheOldVersion_data();
    void failedMoveRestoresTheOldVersion();
    void progressSteps_data();
    void progressSteps();
    void closedDuringDownload();

private:
    // Runs a window for url until it asks to end; returns the statuses shown.
    QStringList runUpdate(const QString &url, const QString &sha256 = QString());
    bool clientStarted() const;

    QTemporaryDir m_serverDir;
    QTemporaryDir m_dir;
    QString m_appDir;
    QString m_outside;
    KXUpdateServerFake m_server;
    // The window is given a pointer to this, so it is a member that outlives every window the
    // tests create.
    UpdateArgument m_argument;
};

void tst_auto_updater::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_serverDir.isValid() && m_dir.isValid());
    QVERIFY2(m_server.start(m_serverDir.path()), qPrintable(m_server.errorString()));
    Downloader::setCaFile(KXUpdateServerFake::caFile());
}

void tst_auto_updater::init()
{
    // Each row gets its own folder, for example refusedPackage_dot_segments. A test without data
    // has no tag, and its folder name just ends in the underscore.
    m_appDir = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_')
                              + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    m_outside = m_appDir + QStringLiteral("_outside");
    QDir(m_appDir).removeRecursively();
    // The folder inner gives the outside tree a known content, so that refusedPackage() can
    // compare it exactly.
    QVERIFY(QDir().mkpath(m_appDir) && QDir().mkpath(m_outside + QStringLiteral("/inner")));
    // The stand-in client notes how it was started.
    m_argument = UpdateArgument();
    m_argument.appPath = m_appDir + QStringLiteral("/kxclient");
    m_argument.title = QStringLiteral("要想生意好");
    // Writes its arguments next to itself, found through $0, so the file lands in the application
    // folder whatever the working directory is.
    QVERIFY(writeFile(m_argument.appPath, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started.txt\"\n"));
    // A newly written file is not executable, and the client could not be started without this.
    QVERIFY(QFile::setPermissions(m_argument.appPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeFile(m_appDir + QStringLiteral("/kept.txt"), "kept"));
    QVERIFY(writeFile(m_appDir + QStringLiteral("/lib/core.so"), "old core"));
    QVERIFY(writeFile(m_appDir + QStringLiteral("/Resources/logo.png"), "old logo"));
}

// True only if the client was started with skip_update as its single argument; the line end comes
// from echo. A start with other arguments counts as none.
bool tst_auto_updater::clientStarted() const
{
    return readFile(m_appDir + QStringLiteral("/started.txt")) == "skip_update\n";
}

QStringList tst_auto_updater::runUpdate(const QString &url, const QString &sha256)
{
    m_argument.url = url;
    m_argument.sha256 = sha256;
    QStringList statuses;
    QString temp;
    {
        // The block ends the window's life before the check of the temporary folder, which may
        // exist until the window is destroyed.
        auto_updater window(&m_argument, m_appDir, quickWaits(), quickDownload());
        temp = window.tempFolder();
        connect(&window, &auto_updater::sgStatus, this, [&statuses](const QString &text) { statuses << text; });
        QSignalSpy finished(&window, &auto_updater::sgFinished);
        window.show();
        // A timeout returns a text that matches no expected status, so the caller's check fails
        // and shows the reason.
        if (!finished.wait(kWaitMs))
            return {QStringLiteral("no end")};
    }
    if (QFileInfo::exists(temp))
        return {QStringLiteral("temporary folder left")};
    return statuses;
}

void tst_auto_updater::fullUpdate()
{
    // The package mixes an entry for a folder, files that replace old ones, and a file in
    // lib/plugins, a folder that neither the package lists nor the old version has.
    QVERIFY(KXZipWriter::write(m_serverDir.filePath(QStringLiteral("full.zip")),
                               {{QStringLiteral("lib/"), {}},
                                {QStringLiteral("lib/core.so"), "new core"},
                                {QStringLiteral("lib/plugins/extra.so"), "added"},
                                {QStringLiteral("Resources/logo.png"), "new logo"}}));
    const QString url = m_server.url(KXUpdateServerFake::Plain, QStringLiteral("full.zip"));
    const QStringList statuses = runUpdate(url, fileSha256(m_serverDir.filePath(QStringLiteral("full.zip"))));
    // Compared as a whole, so an extra, missing or swapped status fails. The parentheses keep the
    // commas of the list from splitting the macro's arguments.
    QCOMPARE(statuses, (QStringList{"下载完成!", "开始解压升级包...", "开始备份文件...", "开始更新文件...", "更新成功!",
                                    "正在退出升级程序..."}));
    QCOMPARE(readFile(m_appDir + QStringLiteral("/lib/core.so")), QByteArray("new core"));
    QCOMPARE(readFile(m_appDir + QStringLiteral("/lib/plugins/extra.so")), QByteArray("added"));
    QCOMPARE(readFile(m_appDir + QStringLiteral("/Resources/logo.png")), QByteArray("new logo"));
    // Not in the package: an update adds and replaces files but leaves the others alone.
    QCOMPARE(readFile(m_appDir + QStringLiteral("/kept.txt")), QByteArray("kept"));
    QTRY_VERIFY_WITH_TIMEOUT(clientStarted(), kWaitMs);
}

void tst_auto_updater::refusedPackage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<KXZipWriter::Entry>>("entries");
    QTest::addColumn<QString>("urlMode");
    QTest::addColumn<bool>("wrongDigest");
    QTest::addColumn<QString>("failure");

    // ABSOLUTE and OUTSIDE stand for the folder beside the application folder.
    QTest::newRow("dot segments") << "dots.zip"
                                  << QList<KXZipWriter::Entry>{{"lib/core.so", "evil"}, {"lib/../../evil.txt", "evil"}}
                                  << KXUpdateServerFake::Plain << false << "解压升级包失败!";
    QTest::newRow("absolute name") << "absolute.zip"
                                   << QList<KXZipWriter::Entry>{{"lib/core.so", "evil"}, {"ABSOLUTE/evil.txt", "evil"}}
                                   << KXUpdateServerFake::Plain << false << "解压升级包失败!";
    // The second entry is a link to the outside folder and the third would be written through it,
    // so a check of the names alone would not notice.
    QTest::newRow("link out of the folder")
        << "link.zip"
        << QList<KXZipWriter::Entry>{{"lib/core.so", "evil"}, {"out", "OUTSIDE", true}, {"out/evil.txt", "evil"}}
        << KXUpdateServerFake::Plain << false << "解压升级包失败!";
    QTest::newRow("empty archive") << "empty.zip" << QList<KXZipWriter::Entry>{} << KXUpdateServerFake::Plain << false
                                   << "解压升级包失败!";
    QTest::newRow("digest differs") << "digest.zip" << QList<KXZipWriter::Entry>{{"lib/core.so", "evil"}}
                                    << KXUpdateServerFake::Plain << true << "下载失败!";
    QTest::newRow("no package (404)") << "" << QList<KXZipWriter::Entry>{} << KXUpdateServerFake::Plain << false
                                      << "下载失败!";
    QTest::newRow("dropped for ever") << "dropped.zip" << QList<KXZipWriter::Entry>{{"lib/core.so", "evil"}}
                                      << KXUpdateServerFake::DropForever << false << "下载失败!";
}

void tst_auto_updater::refusedPackage()
{
    QFETCH(QString, name);
    QFETCH(QList<KXZipWriter::Entry>, entries);
    QFETCH(QString, urlMode);
    QFETCH(bool, wrongDigest);
    QFETCH(QString, failure);

    for (KXZipWriter::Entry &entry : entries) {
        // The real path is known only after init(), so the placeholders are filled in here and not
        // in the data function.
        entry.name.replace(QStringLiteral("ABSOLUTE"), m_outside);
        entry.data.replace("OUTSIDE", m_outside.toUtf8());
    }
    // The 404 row writes no archive and asks for missing.zip, which the server folder does not
    // have.
    if (!name.isEmpty())
        QVERIFY(KXZipWriter::write(m_serverDir.filePath(name), entries));
    const Tree before = treeOf(m_appDir);
    const QString url = m_server.url(urlMode, name.isEmpty() ? QStringLiteral("missing.zip") : name);
    const QStringList statuses = runUpdate(url, wrongDigest ? QString(64, QLatin1Char('0')) : QString());
    // The texts before the failure depend on how far a row gets, so only the failure itself is
    // looked for.
    QVERIFY2(statuses.contains(failure), qPrintable(statuses.join(QLatin1Char('|'))));
    // The refusal has to come before the step that touches installed files, not be repaired after
    // it.
    QVERIFY(!statuses.contains(QStringLiteral("开始更新文件...")));
    QCOMPARE(treeOf(m_appDir), before);
    QCOMPARE(treeOf(m_outside), (Tree{{"inner", "dir"}}));
    // Where the dot segments would lead from the application folder: lib/../../evil.txt goes up
    // out of lib, then out of the folder, and ends in m_dir.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("evil.txt"))));
    // A refused package must still bring the old client back up.
    QTRY_VERIFY_WITH_TIMEOUT(clientStarted(), kWaitMs);
}

void tst_auto_updater::failedMoveRestoresTheOldVersion_data()
{
    QTest::addColumn<KXZipWriter::Entry>("unmovable");

    // A folder with content in the installed tree where the package has a
    // file: that file cannot be moved whatever the rights of the test (it
    // runs as root on the build machine, where a read-only folder stops
    // nothing).
    QTest::newRow("folder in the way") << KXZipWriter::Entry{"blocker", "a file where a folder is"};
    // Hidden files are unpacked and counted but never moved.
    QTest::newRow("hidden file") << KXZipWriter::Entry{"lib/.hidden", "hidden"};
}

void tst_auto_updater::failedMoveRestoresTheOldVersion()
{
    QFETCH(KXZipWriter::Entry, unmovable);
    QVERIFY(writeFile(m_appDir + QStringLiteral("/blocker/inside.txt"), "inside"));
    // Three entries replace old files, and three add files in new folders or at the top. To get
    // back to the old tree, a rollback must restore the first group and remove the second along
    // with the folders lib/added, fresh and fresh/deep.
    QVERIFY(KXZipWriter::write(m_serverDir.filePath(QStringLiteral("blocked.zip")),
                               {{QStringLiteral("kept.txt"), "replaced"},
                                {QStringLiteral("lib/core.so"), "new core"},
                                {QStringLiteral("lib/added/new.so"), "added"},
                                {QStringLiteral("fresh/deep/file.txt"), "added"},
                                {QStringLiteral("top-added.txt"), "added"},
                                unmovable,
                                {QStringLiteral("Resources/logo.png"), "new logo"}}));
    // Taken after the blocker folder was added, since that belongs to the installed state that
    // must return.
    const Tree before = treeOf(m_appDir);
    const QStringList statuses = runUpdate(m_server.url(KXUpdateServerFake::Plain, QStringLiteral("blocked.zip")));
    // Both texts are needed: the first tells that the move failed, the second that the rollback
    // ran to its end.
    QVERIFY2(statuses.contains(QStringLiteral("更新文件失败, 回退...")) && statuses.contains(QStringLiteral("回退完成")),
             qPrintable(statuses.join(QLatin1Char('|'))));
    QCOMPARE(treeOf(m_appDir), before);
    QTRY_VERIFY_WITH_TIMEOUT(clientStarted(), kWaitMs);
}

void tst_auto_updater::progressSteps_data()
{
    QTest::addColumn<QList<int>>("reports"); // percentages the download reports
    QTest::addColumn<QList<int>>("shown");   // the bar's values, in order

    // A jump from 0 straight to 100 is spread over 30, 60 and 100. Coming from 50, the bar drops
    // to 0 before it shows 100.
    QTest::newRow("100 at once") << QList<int>{100} << QList<int>{30, 60, 100};
    QTest::newRow("50, then 100") << QList<int>{50, 100} << QList<int>{50, 0, 100};
    // The report of 10 is ignored and the second 20 changes nothing, so the bar signals a single
    // value.
    QTest::newRow("never backwards") << QList<int>{20, 10, 20} << QList<int>{20};
}

void tst_auto_updater::progressSteps()
{
    QFETCH(QList<int>, reports);
    QFETCH(QList<int>, shown);
    auto_updater::Waits waits = quickWaits();
    waits.startDelayMs = 600000; // no download: the reports come from here
    auto_updater window(&m_argument, m_appDir, waits);
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    QList<int> values;
    connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values << value; });
    // Called directly and not through a signal, so the bar has taken all its steps when the call
    // returns and the values can be compared without waiting.
    for (int percent : reports)
        window.on_download_process(percent, 100);
    QCOMPARE(values, shown);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labelProgressVal"))->text(), QString::number(shown.last()));
    // A report of 100 percent is not the end of the download, so the label still shows the text
    // for its start.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("开始下载更新包..."));
}

void tst_auto_updater::closedDuringDownload()
{
    QString temp;
    {
        Downloader::Settings slow = quickDownload();
        slow.maxAttempts = 100;
        // After the first drop the download sleeps for ten minutes, so the click below meets it
        // between two attempts.
        slow.firstPauseMs = slow.maxPauseMs = 600000;
        m_argument.url = m_server.url(KXUpdateServerFake::DropForever, QStringLiteral("closed.zip"));
        QVERIFY(KXZipWriter::write(m_serverDir.filePath(QStringLiteral("closed.zip")), {{"a.txt", "a"}}));
        auto_updater window(&m_argument, m_appDir, quickWaits(), slow);
        temp = window.tempFolder();
        QSignalSpy finished(&window, &auto_updater::sgFinished);
        window.show();
        // Wait for the first request, so that the close really comes during a download. No other
        // test uses closed.zip, which is why the count can be 1.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.ranges(KXUpdateServerFake::DropForever, QStringLiteral("closed.zip")).size(),
                                  1, kWaitMs);
        window.findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
        // Checked with no wait in between: the click itself has to emit sgFinished, and only once.
        QCOMPARE(finished.count(), 1);
    }
    // The block above has destroyed the window, which must stop the sleeping download and remove
    // the folder without waiting out the pause.
    QVERIFY(!QFileInfo::exists(temp));
    // Closing by hand ends the updater without starting the client, unlike a failed update.
    QVERIFY(!QFileInfo::exists(m_appDir + QStringLiteral("/started.txt")));
}

// The tests create widgets, which need the QApplication that this macro sets up.
QTEST_MAIN(tst_auto_updater)
#include "tst_auto_updater.moc"
