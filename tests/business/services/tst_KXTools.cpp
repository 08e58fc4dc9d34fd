/*
 * Exercises KXTools with real processes, sockets and the clipboard: starting and stopping a local
 * server, finding a free port, formatting version numbers and taking snapshots. initTestCase()
 * sets up a temporary application directory, the configuration and the platform singletons; the
 * tests then place programs in that directory, call KXTools and look at the effects. Directory and
 * settings are shared and Qt Test runs the slots in the order declared, so the tests for the
 * server depend on what the ones before them leave behind.
 */
#include "business/services/KXTools.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXOssInterface.h"
#include "business/conversation/KXCodecImpl.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// True if something accepts a connection on the loopback port within a second. Nothing is sent, so
// this shows a listener and not that it works.
bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

} // namespace

class tst_KXTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void noProgramDoesNothing();
    void serverThatNeverAnswersIsNotStarted();
    void startsAnsweringServerAndStopsIt();
    void freePortIsLoopback();
    void fileVersionFormat_data();
    void fileVersionFormat();
    void captureThroughSeam();
    void snapshotBuiltInOrByProgram();

private:
    QTemporaryDir m_dir;
};

void tst_KXTools::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    KXOssInterface::GetInstance()->setOwnPhone(QStringLiteral("13800000000"));
}

void tst_KXTools::noProgramDoesNothing()
{
    // A start that fails must leave the configured host as it was. No tev-server exists in m_dir
    // yet, so this slot has to run before the two that add one.
    const QString before = KXConfiger::instance()->getToolsHost();
    KXTools::startLocalServer();
    QVERIFY(!KXTools::isLocalServerRunning());
    QCOMPARE(KXConfiger::instance()->getToolsHost(), before);
}

void tst_KXTools::serverThatNeverAnswersIsNotStarted()
{
    const QString program = m_dir.filePath(QStringLiteral("tev-server"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script ends at once with status 0: the process can be started, yet nothing ever listens
    // on the port.
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    // Without the execute permission the script could not be run at all, and the test would cover
    // a different failure.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString before = KXConfiger::instance()->getToolsHost();
    // Has to come before the call; Qt Test also fails the test if this warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("启动本地服务失败服务路径：") + program));
    KXTools::startLocalServer();
    QVERIFY(!KXTools::isLocalServerRunning());
    QCOMPARE(KXConfiger::instance()->getToolsHost(), before);
    // The next test creates a link of the same name, and QFile::link() does not replace an
    // existing file.
    QVERIFY(QFile::remove(program));
}

void tst_KXTools::startsAnsweringServerAndStopsIt()
{
    QVERIFY(QFile::link(QStringLiteral(TEV_SERVER_PATH), m_dir.filePath(QStringLiteral("tev-server"))));
    KXTools::startLocalServer();
    QVERIFY(KXTools::isLocalServerRunning());
    const quint16 port = KXTools::localServerPort().toUShort();
    QVERIFY(port > 0);
    QCOMPARE(KXConfiger::instance()->getToolsHost(), QStringLiteral("http://localhost:%1").arg(port));
    QVERIFY(answers(port));

    KXTools::release();
    QVERIFY(!KXTools::isLocalServerRunning());
    // The port may still answer for a moment after release(), hence the repeated check instead of
    // a single one.
    QTRY_VERIFY(!answers(port));
}

void tst_KXTools::freePortIsLoopback()
{
    QString port;
    QVERIFY(KXTools::getAvailableListenPort(port));
    QTcpServer server;
    // Listening works only if getAvailableListenPort() has let go of the port it found.
    QVERIFY(server.listen(QHostAddress::LocalHost, port.toUShort()));
}

void tst_KXTools::fileVersionFormat_data()
{
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<quint32>("ls");
    QTest::addColumn<QString>("text");
    // Each 32-bit word holds two 16-bit parts, the high one first: 0x00010002 gives 1.2 and
    // 0x00030004 gives 3.4.
    QTest::newRow("small") << quint32(0x00010002) << quint32(0x00030004) << QStringLiteral("1.2.3.4");
    // 0x012c is 300; keeping only its low byte would give 44.
    QTest::newRow("above 255 kept whole") << quint32(0x00010002) << quint32(0x012c0004) << QStringLiteral("1.2.300.4");
}

void tst_KXTools::fileVersionFormat()
{
    QFETCH(quint32, ms);
    QFETCH(quint32, ls);
    QFETCH(QString, text);
    QCOMPARE(KXTools::formatFileVersion(ms, ls), text);
}

void tst_KXTools::captureThroughSeam()
{
    QVERIFY(!KXTools::snapshot());
    // The pixmap is empty on purpose: the check below is on the pointer, so an empty picture still
    // counts as a result.
    KXTools::setCaptureFunction([] { return std::make_shared<QPixmap>(); });
    QVERIFY(KXTools::snapshot());
    KXTools::setCaptureFunction(nullptr);
}

// Without a program set, the built-in capture; with one, that program beside
// the client, once at a time, the window serving events meanwhile. Either
// way the clipboard is emptied first.
void tst_KXTools::snapshotBuiltInOrByProgram()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    KXTools::setCaptureFunction([] {
        auto shot = std::make_shared<QPixmap>(3, 2);
        shot->fill(Qt::red);
        return shot;
    });
    KXTools::startSnapshot();
    QCOMPARE(clipboard->image().size(), QSize(3, 2));
    KXTools::setCaptureFunction(nullptr);

    const QString starts = m_dir.filePath(QStringLiteral("starts.txt"));
    const QString done = m_dir.filePath(QStringLiteral("done"));
    QFile script(m_dir.filePath(QStringLiteral("capture.sh")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Each run adds a line to starts.txt, which thus counts the starts, and then waits until done
    // exists. Both names are relative, so the script must run with m_dir as its working directory.
    script.write("#!/bin/sh\necho started >> starts.txt\nwhile [ ! -e done ]; do sleep 0.05; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const auto setProgram = [this](const QString &name) {
        const QString path = m_dir.filePath(QStringLiteral("kx.ini"));
        // The temporary QSettings writes the file when it is destroyed at the end of this
        // statement, so init() below reads the new value.
        QSettings(path, QSettings::IniFormat).setValue(QLatin1String(KXTools::kSnapshotProgramKey), name);
        KXConfiger::instance()->init(path);
    };
    // Outside the application directory: refused.
    setProgram(QStringLiteral("../capture.sh"));
    QTest::ignoreMessage(QtWarningMsg, "snapshot program not found: ../capture.sh");
    KXTools::startSnapshot();
    QVERIFY(!QFile::exists(starts));

    setProgram(QStringLiteral("capture.sh"));
    clipboard->setText(QStringLiteral("before"));
    int nested = 0;
    // Fires only while the outer startSnapshot() below serves events, so nested reaching 1 proves
    // that it does. Creating done is what lets the script end; without it the outer call would
    // keep waiting.
    QTimer::singleShot(0, this, [&] {
        KXTools::startSnapshot(); // a capture runs: back at once
        ++nested;
        QFile(done).open(QIODevice::WriteOnly);
    });
    KXTools::startSnapshot();
    QCOMPARE(nested, 1);
    QFile started(starts);
    QVERIFY(started.open(QIODevice::ReadOnly));
    // A single line shows that the nested call started no second program.
    QCOMPARE(started.readAll(), QByteArray("started\n"));
    QVERIFY(clipboard->text().isEmpty());
    setProgram(QString());
}

// The clipboard and QPixmap need a QGuiApplication, which the guiless main does not create.
QTEST_MAIN(tst_KXTools)
#include "tst_KXTools.moc"
