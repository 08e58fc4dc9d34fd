#include "business/services/KXTools.h"

#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QPixmap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

private:
    QTemporaryDir m_dir;
};

void tst_KXTools::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
}

void tst_KXTools::noProgramDoesNothing()
{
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
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString before = KXConfiger::instance()->getToolsHost();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("启动本地服务失败服务路径：") + program));
    KXTools::startLocalServer();
    QVERIFY(!KXTools::isLocalServerRunning());
    QCOMPARE(KXConfiger::instance()->getToolsHost(), before);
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
    QTRY_VERIFY(!answers(port));
}

void tst_KXTools::freePortIsLoopback()
{
    QString port;
    QVERIFY(KXTools::getAvailableListenPort(port));
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, port.toUShort()));
}

void tst_KXTools::fileVersionFormat_data()
{
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<quint32>("ls");
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << quint32(0x00010002) << quint32(0x00030004) << QStringLiteral("1.2.3.4");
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
    KXTools::setCaptureFunction([] { return std::make_shared<QPixmap>(); });
    QVERIFY(KXTools::snapshot());
    KXTools::setCaptureFunction(nullptr);
}

QTEST_MAIN(tst_KXTools)
#include "tst_KXTools.moc"
