/*
 * Hands sample files to FileOpener while a recorder stands in for the desktop's "file" URL
 * handler, so a test can see which files were passed on. initTestCase writes the samples once,
 * into a temporary application directory and a second one outside it; the slots open them and
 * compare the recorder's list with what they expect. That list is shared by the slots and emptied
 * by init() before each slot and data row. The samples are shared too, so a slot that changed one
 * would disturb those after it.
 */
#include "platform/services/FileOpener.h"

#include "platform/core/KXFileInfo.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXUrlRecorder.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QtTest>

class tst_FileOpener : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void open_data();
    void open();
    void chosenFileOpensWhereItLies_data();
    void chosenFileOpensWhereItLies();
    void mp3PlaysInTheBuiltInPlayer();
    void trustedRootMayBeAdded();
    void openFileAnnouncesAndDeletes();
    void nullOnlyDeletesTheOpener();
    void globalInstance();
    void noProgramOnTheDesktopIsHandedOn();

private:
    QString write(const QString &relative, const QByteArray &content);
    QTemporaryDir m_app;
    // Lies beside m_app, not under it, so a path in here is outside the application directory.
    QTemporaryDir m_outside;
    KXUrlRecorder m_recorder;
};

// Makes the missing folders first, because QFile::open() does not create them. An existing file is
// overwritten. Returns an empty string if the file cannot be opened; otherwise the content is on
// disk on return, as the local QFile closes with the function.
QString tst_FileOpener::write(const QString &relative, const QByteArray &content)
{
    const QString path = m_app.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

void tst_FileOpener::initTestCase()
{
    QVERIFY(m_app.isValid() && m_outside.isValid());
    KXTestEnv::useAppDir(m_app.path());
    // Qt calls the recorder by the method name given here as a string, so a renamed openUrl would
    // still compile but record nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "openUrl");

    write(QStringLiteral("rec/files/u/report.pdf"), "%PDF-1.4\n");
    write(QStringLiteral("rec/files/u/song.MP3"), "ID3");
    write(QStringLiteral("rec/files/u/run.sh"), "echo hi\n");
    write(QStringLiteral("rec/files/u/notes.txt"), "#!/bin/sh\necho hi\n");
    write(QStringLiteral("rec/files/u/app.desktop"), "[Desktop Entry]\nExec=xterm\n");
    // The literal is split after \x7f because a hex escape takes in the hex digits that follow,
    // and the E of ELF is one. The length 7 covers that byte, the three letters and the three
    // bytes after them.
    write(QStringLiteral("rec/files/u/program.pdf"), QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'));
    const QString marked = write(QStringLiteral("rec/files/u/marked.txt"), "plain");
    // Name and content are those of a plain text file, which leaves the owner's execute bit as the
    // reason for the refusal that open_data() expects.
    QFile::setPermissions(marked, QFile::permissions(marked) | QFileDevice::ExeOwner);
    QFile outside(m_outside.filePath(QStringLiteral("secret.pdf")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("%PDF-1.4\n");
    outside.close();
    // The link itself lies in the client's folder and its target does not. A check of the path's
    // text alone would let it through.
    QVERIFY(QFile::link(outside.fileName(), m_app.filePath(QStringLiteral("rec/files/u/link.pdf"))));
    // Named as a document but starting with a script line: chosenFileOpensWhereItLies() needs a
    // file that is refused even when the user picked it.
    QFile program(m_outside.filePath(QStringLiteral("tool.pdf")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\necho hi\n");
    program.close();
}

void tst_FileOpener::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void tst_FileOpener::init()
{
    m_recorder.urls.clear();
}

void tst_FileOpener::open_data()
{
    QTest::addColumn<QString>("path"); // relative to the application directory unless absolute
    QTest::addColumn<bool>("playMedia");
    QTest::addColumn<QString>("opened"); // empty: nothing reaches the handler

    const QString pdf = QStringLiteral("rec/files/u/report.pdf");
    QTest::newRow("document") << pdf << true << pdf;
    // Once the C++ escapes are resolved this is rec, two backslashes, files, two slashes, u, one
    // backslash, report.pdf. It must reach the handler as the same URL as the row above.
    QTest::newRow("mixed and doubled separators") << QStringLiteral("rec\\\\files//u\\report.pdf") << true << pdf;
    // playMedia is true here, so a URL at the handler shows that the suffix is compared with its
    // case: voice.mp3 goes to the player further down, song.MP3 does not.
    QTest::newRow("upper-case MP3 is not media") << QStringLiteral("rec/files/u/song.MP3") << true
                                                 << QStringLiteral("rec/files/u/song.MP3");
    QTest::newRow("missing file") << QStringLiteral("rec/files/u/none.pdf") << true << QString();
    QTest::newRow("outside the client's folders") << m_outside.filePath(QStringLiteral("secret.pdf")) << true << QString();
    QTest::newRow("link leading outside") << QStringLiteral("rec/files/u/link.pdf") << true << QString();
    QTest::newRow("shell script") << QStringLiteral("rec/files/u/run.sh") << true << QString();
    QTest::newRow("script by content") << QStringLiteral("rec/files/u/notes.txt") << true << QString();
    QTest::newRow("desktop entry") << QStringLiteral("rec/files/u/app.desktop") << true << QString();
    QTest::newRow("program named as a document") << QStringLiteral("rec/files/u/program.pdf") << true << QString();
    QTest::newRow("marked executable") << QStringLiteral("rec/files/u/marked.txt") << true << QString();
}

void tst_FileOpener::open()
{
    QFETCH(QString, path);
    QFETCH(bool, playMedia);
    QFETCH(QString, opened);

    FileOpener opener(false, playMedia);
    // Absolute rows go in as they are; the others are joined by hand, which leaves their odd
    // separators for the opener to deal with.
    opener.open(QDir::isAbsolutePath(path) ? path : m_app.path() + QLatin1Char('/') + path);
    if (opened.isEmpty()) {
        QVERIFY(m_recorder.urls.isEmpty());
    } else {
        // The whole list is compared, so a file handed on twice fails as well.
        QCOMPARE(m_recorder.urls, QList<QUrl> {QUrl::fromLocalFile(m_app.filePath(opened))});
    }
}

void tst_FileOpener::chosenFileOpensWhereItLies_data()
{
    QTest::addColumn<QString>("name"); // in the folder outside the client's
    QTest::addColumn<bool>("opens");

    QTest::newRow("document") << "secret.pdf" << true;
    QTest::newRow("program named as a document") << "tool.pdf" << false;
    QTest::newRow("missing file") << "none.pdf" << false;
}

// A file the user picked opens where it lies, unless it would run; the same
// path handed to open() (a name from a peer, a server or a page) is refused.
void tst_FileOpener::chosenFileOpensWhereItLies()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    const QString path = m_outside.filePath(name);
    FileOpener opener(false, false);
    opener.open(path);
    // Checked before openChosen() runs, so that a URL found at the end can have come from
    // openChosen() alone.
    QVERIFY(m_recorder.urls.isEmpty());
    QVERIFY(!FileOpener::mayOpen(path));
    opener.openChosen(path);
    QCOMPARE(FileOpener::mayOpenChosen(path), opens);
    QCOMPARE(m_recorder.urls, opens ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
}

void tst_FileOpener::mp3PlaysInTheBuiltInPlayer()
{
    // One block of 192 bytes, zero but for the first four, repeated eight times: 1536 bytes in the
    // file.
    QByteArray frame(192, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x54);
    frame[3] = char(0xC0);
    const QString mp3 = write(QStringLiteral("rec/files/u/voice.mp3"), frame.repeated(8));

    FileOpener player(false, true);
    QSignalSpy status(&player, &FileOpener::mediaStatusChanged);
    player.open(mp3);
    // The emptiness test must come first, since constLast() needs an entry. Waits up to ten
    // seconds for the latest status to be StatusEnded; the recorder must still be empty then, as
    // the player took the file.
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && status.constLast().at(0).value<MediaStatus>() == StatusEnded, 10000);
    QVERIFY(m_recorder.urls.isEmpty());

    // The same file with playMedia off goes to the desktop's handler instead.
    FileOpener handler(false, false);
    handler.open(mp3);
    QCOMPARE(m_recorder.urls, QList<QUrl> {QUrl::fromLocalFile(mp3)});
}

void tst_FileOpener::trustedRootMayBeAdded()
{
    const QString outside = m_outside.filePath(QStringLiteral("secret.pdf"));
    QTemporaryDir other;
    QFile chosen(other.filePath(QStringLiteral("chosen.pdf")));
    QVERIFY(chosen.open(QIODevice::WriteOnly));
    chosen.write("%PDF-1.4\n");
    chosen.close();
    // A static call, made before the opener exists: the root belongs to the class and not to one
    // opener. The file in m_outside stays refused, because the new root covers its own directory
    // and not its neighbours.
    FileOpener::addTrustedRoot(other.path());
    FileOpener opener;
    opener.open(chosen.fileName());
    opener.open(outside);
    QCOMPARE(m_recorder.urls, QList<QUrl> {QUrl::fromLocalFile(chosen.fileName())});
}

void tst_FileOpener::openFileAnnouncesAndDeletes()
{
    FileOpener opener;
    QSignalSpy before(&opener, &FileOpener::openning);
    QSignalSpy after(&opener, &FileOpener::openned);
    auto *info = new KXFileInfo;
    info->m_localPath = m_app.filePath(QStringLiteral("rec/files/u/report.pdf"));
    opener.on_open_file(info);
    // No event loop runs between the call and these checks, so both signals and the hand-over must
    // happen inside on_open_file().
    QCOMPARE(before.count(), 1);
    QCOMPARE(after.count(), 1);
    QCOMPARE(m_recorder.urls.size(), 1);
}

void tst_FileOpener::nullOnlyDeletesTheOpener()
{
    // Must be on the heap, because the call below makes the opener delete itself. QTRY_COMPARE
    // runs the event loop, so a deferred deletion is seen too.
    auto *opener = new FileOpener(true, true);
    QSignalSpy destroyed(opener, &QObject::destroyed);
    QSignalSpy before(opener, &FileOpener::openning);
    opener->on_open_file(nullptr);
    QVERIFY(before.isEmpty());
    QTRY_COMPARE(destroyed.count(), 1);
}

void tst_FileOpener::globalInstance()
{
    // Holds because the openers of earlier slots are gone: those on the stack ended with their
    // slot, and nullOnlyDeletesTheOpener() waited for its own to be destroyed.
    QVERIFY(!FileOpener::instance());
    auto *first = new FileOpener;
    {
        FileOpener second;
        // The first opener stays the global one while it lives; a later one does not replace it.
        // Once the first is deleted there is none until another is constructed.
        QCOMPARE(FileOpener::instance(), first);
    }
    delete first;
    QVERIFY(!FileOpener::instance());
    FileOpener third;
    QCOMPARE(FileOpener::instance(), &third);
}

// Without a handler for the file (this platform has none once the test's
// recorder is gone) the opener says so to whoever was installed.
void tst_FileOpener::noProgramOnTheDesktopIsHandedOn()
{
    QStringList told;
    FileOpener::setNotOpenedHandler([&told](const QString &name) { told << name; });
    // Runs on an early return from a failed check as well. The handler holds a reference to the
    // local list told, so it must be removed before that list dies; the guard is declared after
    // the list and therefore ends first. It also puts the recorder back.
    const auto restore = qScopeGuard([this] {
        FileOpener::setNotOpenedHandler(nullptr);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "openUrl");
    });
    FileOpener opener;
    opener.open(m_app.filePath(QStringLiteral("rec/files/u/report.pdf")));
    QCOMPARE(told, QStringList());
    QCOMPARE(m_recorder.urls.size(), 1);

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    opener.open(m_app.filePath(QStringLiteral("rec/files/u/report.pdf")));
    QCOMPARE(told, QStringList{QStringLiteral("report.pdf")});
    // The direct call fails and tells the handler a second time, hence two entries.
    QVERIFY(!FileOpener::openWithDesktop(m_app.filePath(QStringLiteral("rec/files/u/report.pdf"))));
    QCOMPARE(told.size(), 2);
    // A refused file never reaches the desktop, so nothing is said of it here.
    opener.open(m_app.filePath(QStringLiteral("rec/files/u/run.sh")));
    QCOMPARE(told.size(), 2);
}

QTEST_MAIN(tst_FileOpener)
#include "tst_FileOpener.moc"
