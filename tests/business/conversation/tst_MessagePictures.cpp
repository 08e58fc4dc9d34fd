/*
 * Drives the static MessagePictures functions without a real window: a recording viewer takes the
 * window's place, and the process-wide KXOssInterface is asked which transfers are queued.
 * Platform, login and viewer factory are set up once in initTestCase, and the tests then share
 * that state. Some tests call the progress and finish handlers directly with hand-made file
 * records, while one fetches through a fake object store and gets its results only as the event
 * loop runs. Tests that show an ImageMessage from their own stack finish by showing an empty list.
 */
#include "business/conversation/MessagePictures.h"

#include "business/conversation/ImageMessage.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/services/IImageViewer.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

// Records what the message pictures ask of the viewer window.
class RecordingViewer : public IImageViewer
{
public:
    QStringList paths;
    int index = -1;
    // Starts at a value that is neither a percentage nor the -1 reported for a finished picture,
    // so a test can tell that showProgress was not called.
    int progress = 1000;
    // Nothing lowers this count, so isVisible stays true from the first showOver on.
    int shown = 0;
    int updates = 0;
    int views = 0; // pictures drawn for the viewer

    // The list set here fixes the valid range for setPathAt, which indexes into it without a
    // bounds check of its own.
    void setImagePaths(const QStringList &list, int current) override { paths = list; index = current; }
    int currentIndex() const override { return index; }
    void setPathAt(int at, const QString &path) override { paths[at] = path; }
    void setSourceSize(qint64) override {}
    void showProgress(int percent) override { progress = percent; }
    void setViewImage(const QImage &) override { ++views; }
    void updateViewImage() override { ++updates; }
    bool isVisible() const override { return shown > 0; }
    void showOver(QWidget *) override { ++shown; }
};

// Set each time the factory from initTestCase runs, so it names the latest viewer built;
// MessagePictures gets the same pointer.
RecordingViewer *g_viewer = nullptr;

} // namespace

// Qt Test runs the slots in declaration order on one object, so the directory and the singletons
// carry over from test to test.
class tst_MessagePictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void viewerShowsLocalFiles();
    void previewDownloadBySize_data();
    void previewDownloadBySize();
    void viewerEventsForOtherMessagesIgnored();
    void imageSizeAskedWithoutWaiting();
    void previewRedrawFollowsShownMessage_data();
    void previewRedrawFollowsShownMessage();

private:
    QTemporaryDir m_dir;
};

void tst_MessagePictures::initTestCase()
{
    // The application directory is redirected before the configuration and the platform are
    // initialised, so that paths derived from it lie in the temporary directory.
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    KXOssInterface::GetInstance()->setOwnPhone(QStringLiteral("13800000000"));
    // The assignment is also the returned value: one expression hands the viewer over and keeps a
    // pointer for the checks.
    MessagePictures::setImageViewerFactory([] { return g_viewer = new RecordingViewer; });
}

void tst_MessagePictures::cleanupTestCase()
{
    MessagePictures::release();
}

void tst_MessagePictures::viewerShowsLocalFiles()
{
    const QString a = m_dir.filePath(QStringLiteral("a.png"));
    const QString b = m_dir.filePath(QStringLiteral("b.png"));
    QImage(4, 4, QImage::Format_ARGB32).save(a);
    QImage(4, 4, QImage::Format_ARGB32).save(b);
    MessagePictures::showImages(QStringList{a, b}, 1);
    QVERIFY(g_viewer);
    // The list opens with one empty entry per image. Only onShowImage fills an entry, here that of
    // the current index 1.
    QCOMPARE(g_viewer->paths, (QStringList{QString(), QString()}));
    QCOMPARE(g_viewer->shown, 1);
    MessagePictures::onShowImage();
    QCOMPARE(g_viewer->paths.at(1), b);
    QCOMPARE(g_viewer->progress, -1);
    // A picture already on disk needs no transfer; local pictures use their path as the task key.
    QVERIFY(!KXOssInterface::GetInstance()->getTaskItem(b));
    MessagePictures::showImages(QStringList{a}, 0); // the first list's messages go
    QCOMPARE(g_viewer->paths.size(), 1);
}

void tst_MessagePictures::previewDownloadBySize_data()
{
    // The two sizes lie on either side of the 81920 bytes that the test body compares with. 50000
    // is below, so the task key is the bare message ID; 200000 is above, so the key carries the
    // thumbnail suffix and the full picture is not queued.
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("queuedKey");
    QTest::addColumn<QString>("absentKey");
    QTest::newRow("50 000 bytes: the image itself") << 50000 << QStringLiteral("small") << QStringLiteral("small_thumbnail1000");
    QTest::newRow("200 000 bytes: the 800 pixel preview") << 200000 << QStringLiteral("large_thumbnail1000") << QStringLiteral("large");
}

void tst_MessagePictures::previewDownloadBySize()
{
    QFETCH(int, size);
    QFETCH(QString, queuedKey);
    QFETCH(QString, absentKey);
    ImageMessage image;
    image.setID(size < 81920 ? QStringLiteral("small") : QStringLiteral("large"));
    image.setUrl(QStringLiteral("message/%1.png").arg(image.getID()));
    image.setSize(size);
    image.setPicWidth(1600);
    image.setPicHeight(1200);
    MessagePictures::downloadMsgThumbImage(&image);
    QVERIFY(KXOssInterface::GetInstance()->getTaskItem(queuedKey));
    QVERIFY(!KXOssInterface::GetInstance()->getTaskItem(absentKey));
    // A small picture is its own preview, so both paths name one file. A large one gets a second
    // file, named after the picture plus the scaling suffix.
    if (size < 81920)
        QCOMPARE(image.thumb1000LocalPath(), image.localPath());
    else
        QVERIFY(image.thumb1000LocalPath().endsWith(QStringLiteral("large.png@800w_800h.jpg")));
    // The large preview is fitted into 800 by 800 with its proportions kept: 1600 x 1200 is halved
    // to 800 x 600. The small picture keeps the size stored in the message.
    QCOMPARE(MessagePictures::loadMsgImage(&image).size(), size < 81920 ? QSize(1600, 1200) : QSize(800, 600));
}

void tst_MessagePictures::viewerEventsForOtherMessagesIgnored()
{
    ImageMessage shown;
    shown.setID(QStringLiteral("shown"));
    MessagePictures::showImages(QList<FileMessage *>{&shown}, 0);
    // Showing the images may itself report progress, so the marker is put back before the foreign
    // events are sent.
    g_viewer->progress = 1000;
    KXFileInfo other;
    other.m_keyId = QStringLiteral("other");
    other.m_msgId = QStringLiteral("other");
    MessagePictures::onDownloadProgress(other, 40);
    MessagePictures::onDownloadFinished(other, 200);
    QCOMPARE(g_viewer->progress, 1000);
    QCOMPARE(g_viewer->updates, 0);
    // The same status with matching IDs must get through; without this half, a handler that
    // ignored everything would pass.
    KXFileInfo mine;
    mine.m_keyId = QStringLiteral("shown");
    mine.m_msgId = QStringLiteral("shown");
    MessagePictures::onDownloadFinished(mine, 200);
    QCOMPARE(g_viewer->progress, -1);
    QCOMPARE(g_viewer->updates, 1);
    // The viewer's list holds a pointer to a local message, so it is replaced before that message
    // goes out of scope.
    MessagePictures::showImages(QList<FileMessage *>{}, 0);
}

void tst_MessagePictures::imageSizeAskedWithoutWaiting()
{
    QTemporaryDir storeDir;
    KXObjectStoreFake store;
    QVERIFY2(store.start(storeDir.path(), QStringLiteral("id"), QStringLiteral("secret")), qPrintable(store.errorString()));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. These 24 bytes stop after the PNG width and height fields, 0x30 = 48 and 0x10 = 16,
    // which is all that is needed to learn the size.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x30\0\0\0\x10", 24);
    QVERIFY(store.putObject(QStringLiteral("bucket"), QStringLiteral("message/unsized.png"), png));
    KXOssInterface *oss = KXOssInterface::GetInstance();
    QVERIFY(oss->InitOss(store.endpoint(), QStringLiteral("id"), QStringLiteral("secret"), QStringLiteral("bucket"),
                         QStringLiteral("img.example.com")));
    // Locals are destroyed in reverse order: the interface is shut down first, then the store
    // goes, then its directory. The guard also covers an early return from a failed check.
    const auto stopStore = qScopeGuard([oss] { oss->UninitOss(); });

    IContextService *context = KXPlatform::instance()->getContextService();
    KXSession session;
    session.setID(QStringLiteral("organ_0_12_1001_5_30001@muc.kx.tools"));
    session.setType(KXSessionChat);
    context->OnAddSession(session);
    ImageMessage received;
    received.setID(QStringLiteral("unsized"));
    received.setType(5);
    received.setSenderId(QStringLiteral("200"));
    received.setTime(1765000000000ull);
    received.setSessionId(session.getID());
    received.setUrl(QStringLiteral("message/unsized.png"));
    context->OnAddMessage(received, false);
    // The pointer comes from the context, because the checks below follow the stored message and
    // not the local one. The cast relies on type 5 being stored as an ImageMessage.
    auto *image = static_cast<ImageMessage *>(context->GetKXMessage(session.getID(), received.getID()));
    QVERIFY(image);

    // The call returns at once; the size is written back on this thread
    // only when events run, and then the picture itself is fetched.
    QVERIFY(!MessagePictures::downloadMsgThumbImage(image));
    QCOMPARE(image->fileState(), int(FileMessage::FileDownloading));
    QCOMPARE(image->picWidth(), 0u);
    {
        // A message that is gone when its size arrives is left alone.
        ImageMessage gone;
        gone.setID(QStringLiteral("gone"));
        gone.setUrl(QStringLiteral("message/unsized.png"));
        QVERIFY(!MessagePictures::downloadMsgThumbImage(&gone));
    }
    QTRY_COMPARE(image->picWidth(), 48u);
    QCOMPARE(image->picHeight(), 16u);
    // The byte count is that of the stored object. At 24 bytes it is far below the limit for a
    // separate preview, hence the equal paths checked next.
    QCOMPARE(image->size(), 24);
    QCOMPARE(image->thumb1000LocalPath(), image->localPath());
    QTRY_VERIFY(QFileInfo::exists(image->localPath()));
    QVERIFY(!oss->getTaskItem(QStringLiteral("gone")));
}

void tst_MessagePictures::previewRedrawFollowsShownMessage_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("still shown") << false;
    QTest::newRow("other images shown meanwhile") << true;
}

// A partial preview is drawn on the pool from values while the viewer may
// free its temporary message by showing other images: the picture reaches
// the viewer only while that message is still shown (several rounds, for
// the sanitizer build).
void tst_MessagePictures::previewRedrawFollowsShownMessage()
{
    QFETCH(bool, replaced);
    const QString first = m_dir.filePath(QStringLiteral("first.png"));
    const QString second = m_dir.filePath(QStringLiteral("second.png"));
    QImage(8, 8, QImage::Format_ARGB32).save(first);
    QImage(8, 8, QImage::Format_ARGB32).save(second);
    for (int round = 0; round < 3; ++round) {
        MessagePictures::showImages(QStringList{first}, 0);
        // Taken after showImages, so that only pictures drawn from the progress report on are
        // counted.
        const int before = g_viewer->views;
        KXFileInfo file;
        file.m_keyId = first;
        file.m_msgId = first;
        MessagePictures::onDownloadProgress(file, 30);
        if (replaced)
            MessagePictures::showImages(QStringList{second}, 0);
        // The order matters: the pool must finish first, so that its result is already posted when
        // processEvents delivers it on this thread. The other way round, the count could be read
        // too early.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::processEvents();
        QCOMPARE(g_viewer->views - before, replaced ? 0 : 1);
    }
    MessagePictures::showImages(QList<FileMessage *>{}, 0);
}

QTEST_MAIN(tst_MessagePictures)
#include "tst_MessagePictures.moc"
