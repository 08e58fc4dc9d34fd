/*
 * Checks fetching of a page's files from an object store, using an in-process fake store and a
 * temporary application directory. A request carries an address; the fetch derives a local path
 * from it, delivers at once if a file is already there, and otherwise downloads and hands the
 * record to a slot. The first tests call the fetch directly, while the page command test goes
 * through KXPageFiles and ends in the state a page would report. The fake store and the directory
 * are shared by the tests, so the store is reset before each one and the keys differ between
 * cases.
 */
#include "business/cef3/KXOssFileFetch.h"
#include "business/cef3/KXPageFiles.h"
#include "platform/services/FileOpener.h"

#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kBucket = QStringLiteral("docs");
const QString kKeyId = QStringLiteral("page-key");
const QString kSecret = QStringLiteral("page-secret");

// Takes the fetched records the way a window's slot does.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // The record is destroyed when this slot returns, so the path and the file's existence are
    // noted here. The existence is that at the moment of delivery; both lists keep the same index.
    void onFetched(std::unique_ptr<KXFileInfo> info)
    {
        paths.append(info->m_localPath);
        existed.append(QFile::exists(info->m_localPath));
    }
    QStringList paths;
    QList<bool> existed;
};

// A page's frame as far as opening files goes: opens what arrives and keeps
// the states it would report; the desktop's handler is recorded.
class PageReceiver : public QObject
{
    Q_OBJECT
public:
    PageReceiver() : opener(false, false) {}
    // Ownership passes on to open(), whose return value is the state under test.
    void onFetched(std::unique_ptr<KXFileInfo> file) { states.append(KXPageFiles::open(std::move(file), opener)); }
    // QDesktopServices calls its handler by name through the meta-object, so this has to stay
    // invokable under the name given to setUrlHandler.
    Q_INVOKABLE void openUrl(const QUrl &url) { opened.append(url); }
    FileOpener opener;
    QList<int> states;
    QList<QUrl> opened;
};

} // namespace

class tst_KXOssFileFetch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fileOnDiskIsDeliveredAtOnce();
    void sameAddressTwiceFetchesOnce();
    void failedFetchDeliversMissingFile();
    void pageCommandOpensFileAndReportsState_data();
    void pageCommandOpensFileAndReportsState();
    void mediaStates_data();
    void mediaStates();

private:
    OssConfigInfo store() const { return {m_fake.endpoint(), kKeyId, kSecret, kBucket, QString()}; }
    int downloads() { return m_fake.requests(QStringLiteral("GET")).size(); }

    // A file fetched in one case stays here for the next, and a file on disk is delivered without
    // a GET. A new case therefore needs its own key: a second fetch of orders/c.pdf would count 0
    // downloads, not 1.
    QTemporaryDir m_appDir;
    QTemporaryDir m_storeDir;
    // Declared after the directories, so it is destroyed before the store's directory is removed.
    KXObjectStoreFake m_fake;
};

void tst_KXOssFileFetch::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    KXTestEnv::useAppDir(m_appDir.path());
    QVERIFY2(m_fake.start(m_storeDir.path(), kKeyId, kSecret), qPrintable(m_fake.errorString()));
}

// QtTest runs this before each data row as well, so the download counts below concern a single
// row.
void tst_KXOssFileFetch::init()
{
    QVERIFY(m_fake.reset());
}

void tst_KXOssFileFetch::fileOnDiskIsDeliveredAtOnce()
{
    KXFileInfo info;
    info.m_url = m_fake.url(kBucket, QStringLiteral("orders/local.pdf"));
    const QString path = KXOssFileFetch::localPath(info.m_url);
    QVERIFY(path.startsWith(m_appDir.path()));
    QFile file(path);
    // QFile creates no directories, so this also shows that the path's directory already exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("pdf");
    file.close();

    Receiver receiver;
    downloadOssFileAsync(info, store(), &receiver, &Receiver::onFetched);
    QCOMPARE(info.m_localPath, path);
    QCOMPARE(receiver.paths, QStringList{path}); // before returning
    QCOMPARE(downloads(), 0);
}

void tst_KXOssFileFetch::sameAddressTwiceFetchesOnce()
{
    // The object is really in the store: a path with no file behind it would mean the fetch went
    // wrong.
    QVERIFY(m_fake.putObject(kBucket, QStringLiteral("orders/a.pdf"), "contents"));
    KXFileInfo first;
    first.m_url = m_fake.url(kBucket, QStringLiteral("orders/a.pdf"));
    KXFileInfo second = first;
    Receiver receiver;

    // While one fetch of the address is under way, another request for it
    // is dropped without an answer.
    QVERIFY(KXOssFileFetch::begin(first.m_url));
    QVERIFY(!KXOssFileFetch::begin(first.m_url));
    downloadOssFileAsync(first, store(), &receiver, &Receiver::onFetched);
    KXOssFileFetch::end(first.m_url);
    // With the mark removed by end(), the same address is fetched normally. One delivery and one
    // GET in total prove that the earlier call neither answered nor was queued.
    downloadOssFileAsync(second, store(), &receiver, &Receiver::onFetched);

    QTRY_COMPARE(receiver.paths.size(), 1);
    QVERIFY(!KXOssFileFetch::isFetching(second.m_url));
    QCOMPARE(receiver.paths.first(), second.m_localPath);
    QCOMPARE(receiver.existed, QList<bool>{true});
    QCOMPARE(downloads(), 1);
}

void tst_KXOssFileFetch::failedFetchDeliversMissingFile()
{
    QVERIFY(m_fake.putObject(kBucket, QStringLiteral("orders/b.pdf"), "contents"));
    // The object exists, so a missing file can come only from the fault set here.
    QVERIFY(m_fake.setFault(kBucket, QStringLiteral("orders/b.pdf"), KXObjectStoreFake::Fail, 10));
    KXFileInfo info;
    info.m_url = m_fake.url(kBucket, QStringLiteral("orders/b.pdf"));
    Receiver receiver;
    downloadOssFileAsync(info, store(), &receiver, &Receiver::onFetched);
    QTRY_COMPARE(receiver.paths.size(), 1);
    QCOMPARE(receiver.existed, QList<bool>{false});
    // The mark must go after a failure too; otherwise begin() would keep refusing this address and
    // later requests would be dropped unanswered.
    QVERIFY(!KXOssFileFetch::isFetching(info.m_url));
}

void tst_KXOssFileFetch::pageCommandOpensFileAndReportsState_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("state");
    QTest::newRow("document") << "orders/c.pdf" << false << int(KXPageFiles::Opened);
    QTest::newRow("audio: the player reports") << "orders/c.mp3" << false << int(KXPageFiles::NoReport);
    QTest::newRow("failed fetch") << "orders/d.pdf" << true << int(KXPageFiles::Missing);
}

void tst_KXOssFileFetch::pageCommandOpensFileAndReportsState()
{
    QFETCH(QString, key);
    QFETCH(bool, fails);
    QFETCH(int, state);
    QVERIFY(m_fake.putObject(kBucket, key, "contents"));
    if (fails)
        QVERIFY(m_fake.setFault(kBucket, key, KXObjectStoreFake::Fail, 10));
    PageReceiver page;
    // The registration holds for the whole process, so it is taken back before the next row
    // registers its own page.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &page, "openUrl");
    const QVariantMap command{{"filePath", m_fake.url(kBucket, key)},
                              {"endpoint", m_fake.endpoint()},
                              {"accessKeyId", kKeyId},
                              {"accessKeySecret", kSecret},
                              {"bucketName", kBucket}};
    // A command without a file address is refused by the return value; the single state awaited
    // below belongs to the complete command.
    QVERIFY(!KXPageFiles::fetch(QVariantMap{{"endpoint", m_fake.endpoint()}}, &page, &PageReceiver::onFetched));
    QVERIFY(KXPageFiles::fetch(command, &page, &PageReceiver::onFetched));
    QTRY_COMPARE(page.states.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(page.states.first(), state);
    QCOMPARE(page.opened.size(), state == KXPageFiles::Missing ? 0 : 1); // no player here: audio goes on too
    // The failed row counts one GET as well: the fetch does not try again by itself.
    QCOMPARE(m_fake.requests(QStringLiteral("GET")).size(), 1);
}

// Several player statuses share one code: an ended and a stalled player both give 210, and the
// three loading steps give 0. The codes are written as plain numbers, so a change to the constants
// behind them fails here.
void tst_KXOssFileFetch::mediaStates_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("state");
    QTest::newRow("player did not start") << int(StatusUnknown) << 410;
    QTest::newRow("file did not open") << int(StatusNoMedia) << 410;
    QTest::newRow("unsupported format") << int(StatusInvalid) << 410;
    QTest::newRow("stalled") << int(StatusStalled) << 210;
    QTest::newRow("ended") << int(StatusEnded) << 210;
    QTest::newRow("playing") << int(StatusBuffered) << 200;
    QTest::newRow("loading") << int(StatusLoading) << 0;
    QTest::newRow("loaded") << int(StatusLoaded) << 0;
    QTest::newRow("buffering") << int(StatusBuffering) << 0;
}

void tst_KXOssFileFetch::mediaStates()
{
    QFETCH(int, status);
    QFETCH(int, state);
    QCOMPARE(int(KXPageFiles::stateOf(MediaStatus(status))), state);
}

// The classes with Q_OBJECT are defined in this source file, so moc's output has to be included
// after them.
QTEST_MAIN(tst_KXOssFileFetch)
#include "tst_KXOssFileFetch.moc"
