// Every picture path of the form ":/…" written in the client's sources must
// be served by the resources built into the client library. The table is
// read from the sources when the test runs, so a path added to the code
// without its picture fails here.

#include "business/context/RunConfig.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The folders whose code ends up in the client program.
const char *const kClientFolders[] = {"support", "platform", "ui", "business", "host"};

struct PathUse
{
    QString path;  // as written, ":/…" or ":…"
    QString where; // "file:line" of its first use
};

// Every match of the expression (its group, or the whole match when it has
// none) in the client's sources, with where it stands.
QList<PathUse> matchesInSources(const QString &root, const QRegularExpression &expression)
{
    const int group = expression.captureCount() > 0 ? 1 : 0;
    QList<PathUse> uses;
    for (const char *folder : kClientFolders) {
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"), QStringLiteral("*.qss")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                auto matches = expression.globalMatch(lines.at(i));
                while (matches.hasNext())
                    uses.append({matches.next().captured(group),
                                 QStringLiteral("%1:%2").arg(file.fileName().mid(root.size() + 1)).arg(i + 1)});
            }
        }
    }
    return uses;
}

// Picture paths written whole; paths built from "%1" or put together at run time
// name pictures chosen at run time and are left to the code that builds them.
QList<PathUse> picturePathsInSources(const QString &root)
{
    static const QRegularExpression path(
            QStringLiteral(R"((?<=["'(\s>]):/?[^"'()\s<>%\\]+\.(?:png|PNG|gif|jpg|svg|ico)(?=["')\s<]))"));
    QList<PathUse> uses;
    QSet<QString> seen;
    for (const PathUse &use : matchesInSources(root, path)) {
        if (seen.contains(use.path))
            continue;
        seen.insert(use.path);
        uses.append(use);
    }
    return uses;
}

// Pictures named as bare relative paths ("Resources/…"): these are looked up
// in whatever folder the program was started from. A picture is either built
// in (":/…") or a file of the application folder (KXAppPaths::path).
QList<PathUse> picturesBesideTheWorkingFolder(const QString &root)
{
    static const QRegularExpression bare(
            QStringLiteral("\\b(?:QPixmap|QIcon|QImage|QMovie)\\s*\\(\\s*QStringLiteral\\(\\s*\"(Resources/[^\"]+)\""));
    return matchesInSources(root, bare);
}

} // namespace

class tst_ResourcePaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sourcesNamePictures();
    void pictureResolves_data();
    void pictureResolves();
    void noPictureBesideTheWorkingFolder();
};

void tst_ResourcePaths::initTestCase()
{
    // Loading the client library registers its resource bundles.
    QVERIFY(TRV::RunConfig::instance());
}

void tst_ResourcePaths::sourcesNamePictures()
{
    // Guards the scan itself: the client names well over a hundred pictures.
    QVERIFY2(picturePathsInSources(QStringLiteral(KX_SOURCE_ROOT)).size() > 150, KX_SOURCE_ROOT);
}

void tst_ResourcePaths::pictureResolves_data()
{
    QTest::addColumn<QString>("path");
    for (const PathUse &use : picturePathsInSources(QStringLiteral(KX_SOURCE_ROOT)))
        QTest::newRow(qPrintable(use.where + QLatin1Char(' ') + use.path)) << use.path;
}

void tst_ResourcePaths::pictureResolves()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
}

void tst_ResourcePaths::noPictureBesideTheWorkingFolder()
{
    QStringList found;
    for (const PathUse &use : picturesBesideTheWorkingFolder(QStringLiteral(KX_SOURCE_ROOT)))
        found << use.where + QLatin1Char(' ') + use.path;
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_ResourcePaths)
#include "tst_ResourcePaths.moc"
