/*
 * Checks the log4cxx appender that sorts log lines into kinds and passes the matching ones on as a
 * Qt signal. The sorting is tested alone through the static classify, then as a whole: a
 * configuration file is written, LoggerHelper loads it, the appender is attached to the root
 * logger, and lines logged through Qt categories are watched with a signal spy. The root logger
 * and the Qt message handler are process-wide, so what one test configures stays until the next
 * initialisation or the final cleanup.
 */
#include "business/shell/ClassLogInfo.h"

#include "support/kx_base/LoggerHelper.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <log4cxx/fileappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/patternlayout.h>

namespace {

// The category name decides the outcome: "api" lines are passed on, "sqlite" lines are not.
Q_LOGGING_CATEGORY(lcTestApi, "api")
Q_LOGGING_CATEGORY(lcTestSqlite, "sqlite")

const QString kPubsub = QStringLiteral("pubsub.kx.test");

} // namespace

class tst_ClassLogInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void classify_data();
    void classify();
    void attachNeedsFileAppender();
    void attachedAppenderPassesLoggedLines();
    void debugForm();

private:
    QString writeConfig(bool withFile);

    QTemporaryDir m_dir;
};

void tst_ClassLogInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_ClassLogInfo::cleanupTestCase()
{
    // Puts Qt's default handler back before log4cxx is reset, so later Qt messages no longer go
    // towards a logger without appenders. The reset also closes the log file while its temporary
    // folder still exists.
    qInstallMessageHandler(nullptr);
    log4cxx::LogManager::resetConfiguration();
}

// Returns the path of the written file, or an empty string if it cannot be opened. The two
// variants have separate names, so neither overwrites the other.
QString tst_ClassLogInfo::writeConfig(bool withFile)
{
    const QString path = m_dir.filePath(withFile ? QStringLiteral("file.conf") : QStringLiteral("console.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    if (withFile) {
        // The appender name "file" is the one attachedAppenderPassesLoggedLines looks up, and the
        // DEBUG level lets its qCDebug lines through.
        file.write("log4j.rootLogger=DEBUG, console, file\n"
                   "log4j.appender.file=org.apache.log4j.FileAppender\n"
                   "log4j.appender.file.File=" + m_dir.filePath(QStringLiteral("kx.log")).toUtf8() + "\n"
                   "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
                   "log4j.appender.file.layout.ConversionPattern=%c %m%n\n");
    } else {
        file.write("log4j.rootLogger=DEBUG, console\n");
    }
    // Both variants get the console appender, so the one without a file still has an appender and
    // differs just in lacking a FileAppender.
    file.write("log4j.appender.console=org.apache.log4j.ConsoleAppender\n"
               "log4j.appender.console.layout=org.apache.log4j.PatternLayout\n"
               "log4j.appender.console.layout.ConversionPattern=%c %m%n\n");
    return path;
}

void tst_ClassLogInfo::classify_data()
{
    QTest::addColumn<QString>("logger");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");

    // The result for a line that belongs to no kind.
    const int none = -1;
    QTest::newRow("api line") << "api" << "api request( 0.1 s)  URL- http://a/b" << int(ClassLogInfo::Api);
    // QDebug puts quotes around strings by default, so a stanza may reach the log with a leading
    // quote and has to be recognised either way.
    QTest::newRow("quoted chat stanza")
        << "gloox" << "\"<message from='bob@kx.test/pc' to='alice@kx.test'><body/></message>\""
        << int(ClassLogInfo::Chat);
    QTest::newRow("quoted pubsub stanza")
        << "gloox" << "\"<message from='pubsub.kx.test' to='alice@kx.test'><event/></message>\""
        << int(ClassLogInfo::Notify);
    QTest::newRow("unquoted chat stanza")
        << "gloox" << "<message from='bob@kx.test/pc' type='chat'><body>[redacted]</body></message>"
        << int(ClassLogInfo::Chat);
    QTest::newRow("unquoted pubsub stanza")
        << "gloox" << "<message from='pubsub.kx.test'><event/></message>" << int(ClassLogInfo::Notify);
    // The pubsub address is matched in its single-quoted form, so the same address in double
    // quotes falls back to chat.
    QTest::newRow("pubsub address in double quotes is chat")
        << "gloox" << "<message from=\"pubsub.kx.test\"><event/></message>" << int(ClassLogInfo::Chat);
    // The closing quote is part of the match: an address that merely begins with the pubsub name
    // does not count as a notification.
    QTest::newRow("other service is chat")
        << "gloox" << "<message from='pubsub.kx.test.evil'><event/></message>" << int(ClassLogInfo::Chat);
    QTest::newRow("presence") << "gloox" << "\"<presence from='bob@kx.test'/>\"" << none;
    QTest::newRow("iq") << "gloox" << "\"<iq type='get' id='1'/>\"" << none;
    QTest::newRow("stanza not at the start") << "gloox" << "sent: <message/>" << none;
    QTest::newRow("API in capitals") << "API" << "line" << none;
    QTest::newRow("GLOOX in capitals") << "GLOOX" << "<message/>" << none;
    QTest::newRow("other logger") << "sqlite" << "<message/>" << none;
    QTest::newRow("no logger") << "" << "line" << none;
}

void tst_ClassLogInfo::classify()
{
    QFETCH(QString, logger);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QCOMPARE(ClassLogInfo::classify(logger, message, kPubsub), kind);
}

void tst_ClassLogInfo::attachNeedsFileAppender()
{
    LoggerHelper::initialize(writeConfig(false));
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    // Counted after the configuration is loaded, so the second count shows whether a refused
    // attach left something behind.
    const size_t before = root->getAllAppenders().size();

    QVERIFY(!ClassLogInfo::attachToRootLogger(kPubsub));
    QCOMPARE(root->getAllAppenders().size(), before);
}

void tst_ClassLogInfo::attachedAppenderPassesLoggedLines()
{
    LoggerHelper::initialize(writeConfig(true));
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    auto file = std::dynamic_pointer_cast<log4cxx::FileAppender>(root->getAppender(LOG4CXX_STR("file")));
    QVERIFY(file);
    // Checked before attaching, because attachToRootLogger is expected to switch immediate
    // flushing off; without this the later check could pass for a file that had it off from the
    // start.
    QVERIFY(file->getImmediateFlush());

    const std::shared_ptr<ClassLogInfo> appender = ClassLogInfo::attachToRootLogger(kPubsub);
    QVERIFY(appender);
    QVERIFY(root->isAttached(appender));
    QCOMPARE(appender->getLayout(), file->getLayout());
    QVERIFY(!file->getImmediateFlush());

    QSignalSpy spy(appender.get(), &ClassLogInfo::dataChanged);
    // Logged first and expected to raise no signal, so the single recorded signal must be the api
    // line.
    qCDebug(lcTestSqlite) << "select 1";
    qCDebug(lcTestApi).noquote() << "api request( 0.2 s)  URL- http://127.0.0.1/x";
    QCOMPARE(spy.count(), 1);
    // The expected text is the message and a newline; the category prefix that the shared layout's
    // %c would add is not in it.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("api request( 0.2 s)  URL- http://127.0.0.1/x\n"));
    QCOMPARE(spy.at(0).at(1).toInt(), int(ClassLogInfo::Api));
}

void tst_ClassLogInfo::debugForm()
{
    // The expected text includes referencecount:1, so this must remain the sole shared pointer to
    // the appender; keeping a copy would change the output.
    auto appender = std::make_shared<ClassLogInfo>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%m%n")), kPubsub);
    appender->setName(LOG4CXX_STR("viewer"));
    QString text;
    QDebug stream(&text);
    // The extra word tests the stream's state: there are no added spaces inside the brackets, yet
    // "after" is set off by spaces, so debug() has to leave automatic spacing on.
    appender->debug(stream) << "after";
    QCOMPARE(text, QStringLiteral("ClassLogInfo(name:viewer filter:0x0 isactive:true isclosed:false "
                                  "layout:PatternLayout referencecount:1 threshold:ALL) after "));
}

// Runs with a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(tst_ClassLogInfo)
#include "tst_ClassLogInfo.moc"
