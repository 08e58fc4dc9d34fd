/*
 * Runs PHPUpdater's install cycle against local fakes of the object store and the web API, inside
 * temporary directories. publish() packs entries into a zip, puts it in the fake store and returns
 * its URL; TestUpdater reports that URL as the update on offer, and runCycle() downloads and
 * installs it. The tests then read the static folder and its version.txt to tell an installed
 * package from a refused one. One updater and one application directory serve all tests, so init()
 * rebuilds static before each. The update check itself is tested apart from the cycle, through
 * askServer().
 */
#include "business/services/PHPUpdater.h"

#include "platform/core/ApiServiceBase.h"
#include "platform/core/KXAppPaths.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "support/pagepackage/PackageFiles.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <minizip/zip.h>
#include <sys/stat.h>

namespace {

// InitOss() and publish() have to name the same bucket, or the updater would look for packages
// where none were put.
const QString kBucket = QStringLiteral("packages");

// One entry of a test archive. A name ending in a slash makes a folder without data; with link
// set, data holds the target of a symbolic link instead of file content.
struct Entry
{
    QString name;
    QByteArray data;
    bool link = false;
};

// Writes the archive to path and returns its bytes. The file stays on disk, where the tests for
// the digest and for unzipArchive() use it again.
QByteArray makeZip(const QString &path, const QList<Entry> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const Entry &entry : entries) {
        zip_fileinfo info = {};
        // Zip keeps a Unix file mode in the upper 16 bits of the external attributes, hence the
        // shift. S_IFLNK in that mode is what marks the entry as a symbolic link.
        if (entry.link)
            info.external_fa = (unsigned long)(S_IFLNK | 0777) << 16;
        const QByteArray name = entry.name.toUtf8();
        // This variant is called for its second to last argument: 3 << 8 records Unix as the
        // system that made the entry, which gives the mode bits above their meaning. The negative
        // window size selects raw deflate data without a zlib header, as zip archives need.
        zipOpenNewFileInZip4(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                             nullptr, 0, 3 << 8, 0);
        zipWriteInFileInZip(zip, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZip(zip);
    }
    // zipClose() writes the central directory at the end of the archive, so reading the file back
    // any earlier would give an incomplete zip.
    zipClose(zip, nullptr);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// with the expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, because QFile does not; this is how init() gets its static
// folder back after removing it.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(data);
}

// The update information comes from the test; the download goes through the
// object store to the local fake.
class TestUpdater : public PHPUpdater
{
public:
    QString version;
    QString url;
    QString digest;
    bool forcible = true;
    int downloads = 0;

    bool getUpdateInfo(QString &v, QString &u, bool &f) override
    {
        v = version;
        u = url;
        f = forcible;
        // runCycle() learns the digest through this member of the base class. With digest left
        // empty the package is installed without a match being asked for, as
        // installsAndSkipsSameVersion() shows.
        m_expectedDigest = digest;
        return true;
    }
    bool downloadPackage(const QString &address, const QString &path) override
    {
        // Counts the call before the real download runs, so a test can tell a cycle that stopped
        // before fetching from one that failed afterwards.
        ++downloads;
        return PHPUpdater::downloadPackage(address, path);
    }
    using PHPUpdater::runCycle;
    // The update check as the client makes it, through the back end.
    bool askServer(QString &v, QString &u, bool &f) { return PHPUpdater::getUpdateInfo(v, u, f); }
};

// Both values go into the configuration in initTestCase() and are looked for again in the request
// that updateCheck() examines.
const char kPackageCode[] = "TRV_PHP_PKG";
constexpr int kVersionCode = 321;

// Text that is not a JSON object gives an empty object, so the lookups that follow find nothing
// and their comparisons fail.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class tst_PHPUpdater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void installsAndSkipsSameVersion();
    void failedMoveRestoresBackup();
    void hostileArchivesRefused_data();
    void hostileArchivesRefused();
    void digestMismatchInstallsNothing();
    void foreignHostRefused();
    void foldersOnlyInstallNothing();
    void loopEndsOnStop();
    void updateCheck_data();
    void updateCheck();

private:
    QString app(const QString &relative) const { return m_app.filePath(relative); }
    QString publish(const QString &key, const QList<Entry> &entries);
    bool noTempLeft() const;

    // m_app is the application directory being updated, m_store backs the fake object store, and
    // m_work keeps the zips as built. Declared before the fakes and the updater, the directories
    // are destroyed after them and so outlast their use.
    QTemporaryDir m_app;
    QTemporaryDir m_store;
    QTemporaryDir m_work;
    KXObjectStoreFake m_fake;
    KXJsonApiFake m_api;
    TestUpdater m_updater;
};

void tst_PHPUpdater::initTestCase()
{
    KXTestEnv::useAppDir(m_app.path());
    {
        // The inner scope ends the life of settings, which writes kx.ini to disk before KXConfiger
        // reads it.
        QSettings settings(app(QStringLiteral("kx.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("PhpUpdateCode"), QLatin1String(kPackageCode));
    }
    KXConfiger::instance()->init(app(QStringLiteral("kx.ini")));
    KXConfiger::instance()->setVersionCode(kVersionCode);
    QVERIFY2(m_api.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_api.errorString()));
    KXConfiger::instance()->setApiUrl(m_api.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    QVERIFY2(m_fake.start(m_store.path()), qPrintable(m_fake.errorString()));
    QVERIFY(KXOssInterface::GetInstance()->InitOss(m_fake.endpoint(), QString(), QString(), kBucket, QString()));
    // Short waits keep refused cycles and the loop in loopEndsOnStop() down to milliseconds. They
    // are set once, before a test starts the updater.
    PHPUpdater::Waits waits;
    waits.retryStepMs = 1;
    waits.retrySteps = 2;
    waits.cycleStepMs = 10;
    waits.cycleSteps = 2;
    waits.settleMs = 0;
    m_updater.setWaits(waits);
}

void tst_PHPUpdater::init()
{
    QDir(app(QStringLiteral("static"))).removeRecursively();
    writeFile(app(QStringLiteral("static/old.txt")), "old");
    writeFile(app(QStringLiteral("static/version.txt")), "3");
    m_updater.digest.clear();
    m_updater.downloads = 0;
}

// The key is both the file name in m_work and the object name in the store, so a test can find the
// published archive on disk under the same key.
QString tst_PHPUpdater::publish(const QString &key, const QList<Entry> &entries)
{
    const QByteArray zip = makeZip(m_work.filePath(key), entries);
    m_fake.putObject(kBucket, key, zip);
    return m_fake.url(kBucket, key);
}

// Looks for up_temp_ folders directly in the application directory. Installed and refused packages
// alike must leave none behind.
bool tst_PHPUpdater::noTempLeft() const
{
    return QDir(m_app.path()).entryList({QStringLiteral("up_temp_*")}, QDir::Dirs).isEmpty();
}

void tst_PHPUpdater::installsAndSkipsSameVersion()
{
    m_updater.version = QStringLiteral("5");
    // sub has no folder entry of its own in the archive, so the folder has to be created on the
    // way to added.txt.
    m_updater.url = publish(QStringLiteral("p5.zip"), {{QStringLiteral("static/"), {}},
                                                       {QStringLiteral("static/old.txt"), "new"},
                                                       {QStringLiteral("static/sub/added.txt"), "added"}});
    QSignalSpy finished(&m_updater, &PHPUpdater::updateFinish);
    QVERIFY(m_updater.runCycle());
    QCOMPARE(readFile(app(QStringLiteral("static/old.txt"))), QByteArray("new"));
    QCOMPARE(readFile(app(QStringLiteral("static/sub/added.txt"))), QByteArray("added"));
    // The package contains no version.txt, so the 5 was written by the updater. The second cycle
    // is skipped because the offered version is the same.
    QCOMPARE(readFile(app(QStringLiteral("static/version.txt"))), QByteArray("5"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(noTempLeft());

    // The server keeps naming the installed version: nothing is fetched.
    QVERIFY(!m_updater.runCycle());
    // Still one download after two cycles: the second ended before fetching, not merely before
    // installing.
    QCOMPARE(m_updater.downloads, 1);
    QCOMPARE(finished.count(), 1);
}

void tst_PHPUpdater::failedMoveRestoresBackup()
{
    // An installed folder where the package has a file cannot be replaced.
    QDir().mkpath(app(QStringLiteral("static/blocked.txt")));
    m_updater.version = QStringLiteral("6");
    m_updater.url = publish(QStringLiteral("p6.zip"), {{QStringLiteral("static/old.txt"), "new"},
                                                       {QStringLiteral("static/added.txt"), "added"},
                                                       {QStringLiteral("static/blocked.txt"), "x"}});
    QSignalSpy finished(&m_updater, &PHPUpdater::updateFinish);
    QVERIFY(!m_updater.runCycle());
    QCOMPARE(readFile(app(QStringLiteral("static/old.txt"))), QByteArray("old"));
    // old.txt went back to its earlier content, but added.txt had no earlier copy to go back to
    // and stays where it was put.
    QCOMPARE(readFile(app(QStringLiteral("static/added.txt"))), QByteArray("added"));
    QCOMPARE(readFile(app(QStringLiteral("static/version.txt"))), QByteArray("3"));
    // updateFinish is sent for an installed package only; a cycle that had to go back stays
    // silent.
    QCOMPARE(finished.count(), 0);
    QVERIFY(noTempLeft());
}

void tst_PHPUpdater::hostileArchivesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");
    QTest::newRow("parent") << QStringLiteral("../escaped.txt") << false;
    // static/.. cancels out, and the second .. is what leaves the target folder. A check of the
    // first path part alone would miss this.
    QTest::newRow("inner parent") << QStringLiteral("static/../../escaped.txt") << false;
    // Points into m_work, where a file really could be created, so its absence further down says
    // something.
    QTest::newRow("absolute") << m_work.filePath(QStringLiteral("escaped.txt")) << false;
    // On Unix a backslash is an ordinary character in a file name, but such a name must be refused
    // here as well.
    QTest::newRow("backslash") << QStringLiteral("..\\escaped.txt") << false;
    QTest::newRow("link") << QStringLiteral("static/link") << true;
}

void tst_PHPUpdater::hostileArchivesRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, link);
    m_updater.version = QStringLiteral("7");
    // The ordinary entry comes first and must not be installed either: one refused entry turns
    // down the whole package.
    m_updater.url = publish(QStringLiteral("hostile.zip"), {{QStringLiteral("static/old.txt"), "new"},
                                                            {name, link ? QByteArray("/etc") : QByteArray("evil"), link}});
    QVERIFY(!m_updater.runCycle());
    QCOMPARE(readFile(app(QStringLiteral("static/old.txt"))), QByteArray("old"));
    QCOMPARE(readFile(app(QStringLiteral("static/version.txt"))), QByteArray("3"));
    QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("escaped.txt"))));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_app.path()).path() + QStringLiteral("/escaped.txt")));
    // exists() would follow a link to its target, so the link itself is looked for with
    // isSymLink().
    QVERIFY(!QFileInfo(app(QStringLiteral("static/link"))).isSymLink());
    QVERIFY(noTempLeft());

    // The helper on its own: nothing unpacked, not ok.
    bool ok = true;
    // ok starts as true, so the false checked below can only have been set by unzipArchive().
    QCOMPARE(unzipArchive(m_work.filePath(QStringLiteral("hostile.zip")), m_work.filePath(QStringLiteral("out")), &ok),
             QStringList());
    QVERIFY(!ok);
}

void tst_PHPUpdater::digestMismatchInstallsNothing()
{
    m_updater.version = QStringLiteral("8");
    m_updater.url = publish(QStringLiteral("p8.zip"), {{QStringLiteral("static/old.txt"), "new"}});
    // Has the 64 hex digits of a SHA-256 digest, so the package is refused because the digest does
    // not match and not because of its form.
    m_updater.digest = QString(64, QLatin1Char('0'));
    QVERIFY(!m_updater.runCycle());
    QCOMPARE(readFile(app(QStringLiteral("static/old.txt"))), QByteArray("old"));

    // The zip in m_work has the same bytes as the published object. Version and url stay as they
    // were, so the correct digest alone makes the second cycle succeed.
    m_updater.digest = fileSha256(m_work.filePath(QStringLiteral("p8.zip")));
    QVERIFY(m_updater.runCycle());
    QCOMPARE(readFile(app(QStringLiteral("static/version.txt"))), QByteArray("8"));
}

void tst_PHPUpdater::foreignHostRefused()
{
    m_updater.version = QStringLiteral("9");
    // Another host over https, the same over plain http, and a local file: neither a secure scheme
    // nor the lack of a host makes an address acceptable.
    for (const QString &url : {QStringLiteral("https://evil.example/p.zip"), QStringLiteral("http://evil.example/p.zip"),
                               QStringLiteral("file:///etc/passwd")}) {
        m_updater.url = url;
        QVERIFY(!m_updater.runCycle());
    }
    // The addresses were turned down before downloadPackage() was called, so nothing was requested
    // from them.
    QCOMPARE(m_updater.downloads, 0);
}

void tst_PHPUpdater::foldersOnlyInstallNothing()
{
    m_updater.version = QStringLiteral("10");
    // Names ending in a slash unpack to folders without a single file. That counts as a failed
    // cycle, so version 10 is not recorded.
    m_updater.url = publish(QStringLiteral("p10.zip"), {{QStringLiteral("static/"), {}}, {QStringLiteral("static/x/"), {}}});
    QVERIFY(!m_updater.runCycle());
    QCOMPARE(readFile(app(QStringLiteral("static/version.txt"))), QByteArray("3"));
    QVERIFY(noTempLeft());
}

void tst_PHPUpdater::loopEndsOnStop()
{
    m_updater.version = QStringLiteral("3"); // nothing new: the loop only waits
    m_updater.url = QStringLiteral("http://127.0.0.1:1/none.zip");
    m_updater.StartUpdater(QString());
    QVERIFY(m_updater.isRunning());
    // stop() returns true once the loop has ended, which is why isRunning() can be checked right
    // after it without waiting.
    QVERIFY(m_updater.stop());
    QVERIFY(!m_updater.isRunning());
}

void tst_PHPUpdater::updateCheck_data()
{
    QTest::addColumn<bool>("updateService"); // false: the version-code route
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("reply");
    // The return value of the check. The columns after it give what the caller's variables must
    // hold afterwards, also when nothing is offered: the version then stays as installed and the
    // url stays empty.
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("forcible");

    // Builds a reply for the version-code route, with the version nested in result.appVersion. For
    // code 162 the name is v162, so reporting the name where the code is expected would fail a
    // row.
    const auto codeReply = [](const QString &retCode, int code, int forcible) {
        const QJsonObject version{{QStringLiteral("versionCode"), code},
                                  {QStringLiteral("versionName"), QStringLiteral("v%1").arg(code)},
                                  {QStringLiteral("downloadPath"), QStringLiteral("https://pkg.example/%1.zip").arg(code)},
                                  {QStringLiteral("isForcible"), forcible}};
        return compact({{QStringLiteral("retCode"), retCode},
                        {QStringLiteral("retMsg"), QString()},
                        {QStringLiteral("result"), QJsonObject{{QStringLiteral("appVersion"), version}}}});
    };
    // Builds a reply for the update service, with the status in c and the version in p. Here the
    // name, such as 2.0.1, is itself the version reported.
    const auto infoReply = [](const QString &c, const QString &name, int forcible) {
        const QJsonObject info{{QStringLiteral("versionname"), name},
                               {QStringLiteral("downloadpath"), QStringLiteral("https://pkg.example/%1.zip").arg(name)},
                               {QStringLiteral("isforcible"), forcible}};
        return compact({{QStringLiteral("c"), c}, {QStringLiteral("m"), QString()}, {QStringLiteral("p"), info}});
    };
    QTest::newRow("code: none installed") << false << QStringLiteral("0.0.0.0") << codeReply(QStringLiteral("200"), 162, 1)
                                          << true << QStringLiteral("162") << QStringLiteral("https://pkg.example/162.zip")
                                          << true;
    QTest::newRow("code: newer, not forcible") << false << QStringLiteral("161") << codeReply(QStringLiteral("200"), 162, 0)
                                               << true << QStringLiteral("162")
                                               << QStringLiteral("https://pkg.example/162.zip") << false;
    QTest::newRow("code: same version") << false << QStringLiteral("162") << codeReply(QStringLiteral("200"), 162, 1)
                                        << false << QStringLiteral("162") << QString() << false;
    // Code 162 would be newer than what is installed, but the retCode of 500 rules the offer out.
    QTest::newRow("code: failed reply") << false << QStringLiteral("0.0.0.0") << codeReply(QStringLiteral("500"), 162, 1)
                                        << false << QStringLiteral("0.0.0.0") << QString() << false;
    // The service is told the installed version and decides for itself, so even the same 2.0.1
    // counts as an offer. Skipping a version already installed is left to runCycle().
    QTest::newRow("info: whatever the server names") << true << QStringLiteral("2.0.1")
                                                     << infoReply(QStringLiteral("0"), QStringLiteral("2.0.1"), 1) << true
                                                     << QStringLiteral("2.0.1")
                                                     << QStringLiteral("https://pkg.example/2.0.1.zip") << true;
    QTest::newRow("info: refused") << true << QStringLiteral("2.0.1") << infoReply(QStringLiteral("1"), QStringLiteral("2.0.2"), 0)
                                   << false << QStringLiteral("2.0.1") << QString() << false;
}

// The check asks the API for the package code's newest version unless an
// update service is configured; that one gets the installed version.
void tst_PHPUpdater::updateCheck()
{
    QFETCH(bool, updateService);
    QFETCH(QString, installed);
    QFETCH(QString, reply);
    QFETCH(bool, offered);
    QFETCH(QString, version);
    QFETCH(QString, url);
    QFETCH(bool, forcible);
    const QString path = updateService ? QString::fromLatin1(KXJsonApiFake::UpdatePath) : QStringLiteral("/trv2-self/sys901");
    // An empty address selects the version-code route. The last line of this test empties it
    // again, so that the setting does not reach beyond the row.
    KXConfiger::instance()->setAutoUpdateUrl(updateService ? m_api.url(path) : QString());
    QVERIFY(m_api.setRoute(path, KXJsonApiFake::Json, reply));
    // Drops the requests recorded for earlier rows, so that the list read below holds only what
    // this check sends.
    QVERIFY(m_api.reset());

    // v goes in as the installed version and comes out as the offered one. u and f start with the
    // values they must still have when there is no offer.
    QString v = installed;
    QString u;
    bool f = false;
    QCOMPARE(m_updater.askServer(v, u, f), offered);

    const QList<KXJsonApiFake::Request> sent = m_api.requests();
    // Exactly one request, in the rows with a failed or refused reply too: such an answer is final
    // and is not asked for again.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().path, path);
    const QJsonObject body = parse(sent.first().body);
    if (updateService) {
        const QJsonObject header = body.value(QStringLiteral("h")).toObject();
        QCOMPARE(header.value(QStringLiteral("appversion")).toString(), installed);
        QVERIFY(header.value(QStringLiteral("appcode")).toString().endsWith(QLatin1String("_PHP")));
        // The body sent to the update service must not carry an access token at its top level.
        QVERIFY(!body.contains(QStringLiteral("accessToken")));
    } else {
        const QJsonObject param = body.value(QStringLiteral("param")).toObject();
        QCOMPARE(param.value(QStringLiteral("appCode")).toString(), QLatin1String(kPackageCode));
        // This is the 321 from the configuration, not the installed version of the row, which the
        // request is not checked for on this route.
        QCOMPARE(param.value(QStringLiteral("versionCode")).toInt(), kVersionCode);
    }
    QCOMPARE(v, version);
    QCOMPARE(u, url);
    QCOMPARE(f, forcible);
    KXConfiger::instance()->setAutoUpdateUrl(QString());
}

QTEST_GUILESS_MAIN(tst_PHPUpdater)
#include "tst_PHPUpdater.moc"
