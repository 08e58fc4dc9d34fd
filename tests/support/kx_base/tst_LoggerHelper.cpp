/*
 * Checks the path from Qt's logging categories through LoggerHelper to log4j-style appenders and
 * their files. Each test writes a configuration into a temporary folder, initialises the logger
 * from it, logs through Qt's macros and reads the resulting file back. The message handler, the
 * category levels and the filter rules belong to the whole process, so tests that change them put
 * them back or set the logger up anew.
 */
#include "support/kx_base/LoggerHelper.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// The category's name is also the name of the logger that takes its messages: "api" has no logger
// in the default configuration and follows the root.
Q_LOGGING_CATEGORY(lcTestApi, "api")
Q_LOGGING_CATEGORY(lcTestSqlite, "sqlite")

QString readFile(const QString &path)
{
    // A file that can't be opened reads as an empty string, so a test looking for a line fails
    // with an empty log rather than an error of its own.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test function and, for
// the table-driven ones, around each row.
class tst_LoggerHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routesCategoriesToLoggers();
    void chineseTextSurvivesAsciiLocale();
    void categoryLevelsFollowLoggers();
    void browserCategoriesStayQuiet_data();
    void browserCategoriesStayQuiet();
    void setLogFileSuffix_data();
    void setLogFileSuffix();
    void suffixReplacesThePreviousOne();
    void suffixMovesEveryFileAppender();
    void missingConfigurationFallsBackToConsole();

private:
    // Writes a configuration with a root file appender (logs/kx.log) plus
    // extra lines, and initialises the logger from it.
    bool configure(const QString &extra = QString());
    QString logDir() const { return m_dir->path() + QStringLiteral("/logs"); }

    // The handler that was in place before any test initialised the logger; cleanup() reinstalls
    // it.
    QtMessageHandler m_testHandler = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_LoggerHelper::initTestCase()
{
    // Qt offers no plain getter for the handler: installing null returns the current one, and the
    // next line puts it straight back.
    m_testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(m_testHandler);
}

void tst_LoggerHelper::init()
{
    // A new folder for each run, so lines left by an earlier test can't satisfy a later one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(logDir()));
}

void tst_LoggerHelper::cleanup()
{
    // Goes first, so that Qt messages no longer pass to the logger while its folder is being
    // removed.
    qInstallMessageHandler(m_testHandler);
    m_dir.reset();
}

bool tst_LoggerHelper::configure(const QString &extra)
{
    const QString path = m_dir->path() + QStringLiteral("/kx4_logs.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Both arguments are filled in by one arg() call, which doesn't search the inserted text
    // again. A "%1" inside the extra lines would therefore stay as it is, and callers fill in
    // their own. Pattern codes such as %c and %m have no digit and are left alone.
    const QString config = QStringLiteral(
            "log4j.rootLogger=DEBUG, file\n"
            "log4j.appender.file=org.apache.log4j.FileAppender\n"
            "log4j.appender.file.File=%1/kx.log\n"
            "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
            "log4j.appender.file.layout.ConversionPattern=%c %p %m%n\n"
            "%2")
            .arg(logDir(), extra);
    file.write(config.toUtf8());
    // Closing flushes the buffered text; the logger opens the file by its path and must find it
    // complete.
    file.close();
    return LoggerHelper::initialize(path);
}

void tst_LoggerHelper::routesCategoriesToLoggers()
{
    QVERIFY(configure(QStringLiteral("log4j.logger.sqlite=WARN\n")));
    qCInfo(lcTestApi).noquote() << "接口调用 完成";
    qCDebug(lcTestSqlite).noquote() << "below the logger's level";
    qCWarning(lcTestSqlite).noquote() << "数据库 警告";

    const QString log = readFile(logDir() + QStringLiteral("/kx.log"));
    // The pattern "%c %p %m%n" puts category, level and message on one line, so this also checks
    // the mapping of Qt's info type to INFO.
    QVERIFY2(log.contains(QStringLiteral("api INFO 接口调用 完成\n")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("sqlite WARN 数据库 警告\n")), qPrintable(log));
    QVERIFY(!log.contains(QLatin1String("below the logger's level")));
}

void tst_LoggerHelper::categoryLevelsFollowLoggers()
{
    QVERIFY(configure(QStringLiteral("log4j.logger.sqlite=WARN\n")));
    // Levels reach the Qt categories as well, so a disabled qCDebug() is skipped at the call
    // instead of being formatted and then dropped.
    QVERIFY(QLoggingCategory::defaultCategory()->isDebugEnabled());
    QVERIFY(lcTestApi().isDebugEnabled());
    QVERIFY(!lcTestSqlite().isDebugEnabled());
    QVERIFY(!lcTestSqlite().isInfoEnabled());
    QVERIFY(lcTestSqlite().isWarningEnabled());

    // A second set-up with a quieter root: the levels follow it, and a
    // category whose own logger still wants debug keeps it.
    const QString path = m_dir->path() + QStringLiteral("/quiet.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The reverse of the first set-up: the root is raised to INFO while sqlite is lowered to
    // DEBUG.
    file.write(QStringLiteral("log4j.rootLogger=INFO, file\n"
                              "log4j.appender.file=org.apache.log4j.FileAppender\n"
                              "log4j.appender.file.File=%1/kx.log\n"
                              "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n"
                              "log4j.appender.file.layout.ConversionPattern=%c %p %m%n\n"
                              "log4j.logger.sqlite=DEBUG\n")
                       .arg(logDir())
                       .toUtf8());
    file.close();
    QVERIFY(LoggerHelper::initialize(path));
    QVERIFY(!QLoggingCategory::defaultCategory()->isDebugEnabled());
    QVERIFY(QLoggingCategory::defaultCategory()->isInfoEnabled());
    QVERIFY(!lcTestApi().isDebugEnabled());
    QVERIFY(lcTestSqlite().isDebugEnabled());
    qDebug() << "root debug dropped";
    qCDebug(lcTestSqlite) << "sqlite debug kept";
    const QString log = readFile(logDir() + QStringLiteral("/kx.log"));
    // The line lands in the root's file although the root is at INFO: the root's level applies to
    // loggers without one of their own, not to what others pass up to its appender.
    QVERIFY2(log.contains(QStringLiteral("sqlite DEBUG sqlite debug kept")), qPrintable(log));
    QVERIFY(!log.contains(QLatin1String("root debug dropped")));

    // Back to a debug root for the other tests.
    QVERIFY(configure());
    QVERIFY(QLoggingCategory::defaultCategory()->isDebugEnabled());
}

void tst_LoggerHelper::browserCategoriesStayQuiet_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("quiet");

    QTest::newRow("web channel")           << "qt.webchannel" << true;
    QTest::newRow("web engine context")    << "qt.webenginecontext" << true;
    QTest::newRow("web engine subsystem")  << "qt.webengine.render" << true;
    QTest::newRow("pages' console")        << "js" << true;
    QTest::newRow("other Qt category")     << "qt.network.ssl" << false;
    QTest::newRow("the client's own")      << "kx.support.browser" << false;
    // Shares the first two letters with "js" but is another category, so matching by bare prefix
    // would silence it wrongly.
    QTest::newRow("a name merely like js") << "json" << false;
}

void tst_LoggerHelper::browserCategoriesStayQuiet()
{
    QFETCH(QString, category);
    QFETCH(bool, quiet);
    // Debug output turned on for everything, as a developer would.
    QVERIFY(configure());
    // Set after the logger's own set-up, so the browser categories must stay quiet even against
    // rules that come later and match everything.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\n*.info=true"));
    // QLoggingCategory keeps the pointer it is given and makes no copy, so the bytes must outlive
    // the probe.
    const QByteArray name = category.toLatin1();
    QLoggingCategory probe(name.constData());
    QCOMPARE(probe.isDebugEnabled(), !quiet);
    QCOMPARE(probe.isInfoEnabled(), !quiet);
    QVERIFY(probe.isWarningEnabled());
    // Filter rules hold for the whole process and would otherwise carry over into the next tests.
    QLoggingCategory::setFilterRules(QString());
}

void tst_LoggerHelper::chineseTextSurvivesAsciiLocale()
{
    QVERIFY(configure());
    // A null locale only queries. The result is copied because a later setlocale() may overwrite
    // the buffer it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // In the "C" locale a conversion that depends on the locale loses Chinese text, so the line
    // survives only if the encoding is independent of it.
    std::setlocale(LC_ALL, "C");
    qCInfo(lcTestApi).noquote() << "中文 under C";
    std::setlocale(LC_ALL, previous.c_str());

    const QString log = readFile(logDir() + QStringLiteral("/kx.log"));
    QVERIFY2(log.contains(QStringLiteral("中文 under C")), qPrintable(log));
}

void tst_LoggerHelper::setLogFileSuffix_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("account") << "alice" << "kx_alice.log";
    QTest::newRow("chinese") << "张三" << "kx_张三.log";
    // Both dots and the slash each become "_"; with the one that joins the suffix to "kx" that
    // makes four.
    QTest::newRow("parent folder") << "../x" << "kx____x.log";
    QTest::newRow("separators") << "a/b\\c:d" << "kx_a_b_c_d.log";
}

void tst_LoggerHelper::setLogFileSuffix()
{
    QFETCH(QString, suffix);
    QFETCH(QString, fileName);
    QVERIFY(configure());
    // Written before the switch: it must stay in kx.log, as the suffix redirects later lines and
    // doesn't move earlier ones.
    qCInfo(lcTestApi).noquote() << "before";

    LoggerHelper::setLogFileSuffix(suffix);
    qCInfo(lcTestApi).noquote() << "after 之后";

    const QString target = logDir() + QLatin1Char('/') + fileName;
    QCOMPARE(LoggerHelper::currentLogFile(), target);
    QVERIFY(readFile(target).contains(QStringLiteral("api INFO after 之后")));
    const QString original = readFile(logDir() + QStringLiteral("/kx.log"));
    QVERIFY(original.contains(QLatin1String("before")));
    QVERIFY(!original.contains(QLatin1String("after")));
    // Nothing was written outside the log folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("kx4_logs.conf"), QStringLiteral("logs")}));
}

void tst_LoggerHelper::suffixReplacesThePreviousOne()
{
    QVERIFY(configure());
    LoggerHelper::setLogFileSuffix(QStringLiteral("a"));
    LoggerHelper::setLogFileSuffix(QStringLiteral("b"));
    // The suffix is applied to the configured name, not to the current one; otherwise this would
    // be kx_a_b.log.
    QCOMPARE(LoggerHelper::currentLogFile(), logDir() + QStringLiteral("/kx_b.log"));
    // An empty suffix leads back to the configured name, without a trailing underscore.
    LoggerHelper::setLogFileSuffix(QString());
    QCOMPARE(LoggerHelper::currentLogFile(), logDir() + QStringLiteral("/kx.log"));
}

void tst_LoggerHelper::suffixMovesEveryFileAppender()
{
    // A category with a file of its own, as a configuration may give "api".
    QVERIFY(configure(QStringLiteral(
            "log4j.logger.api=DEBUG, apiFile\n"
            "log4j.additivity.api=false\n"
            "log4j.appender.apiFile=org.apache.log4j.FileAppender\n"
            "log4j.appender.apiFile.File=%1/api.log\n"
            "log4j.appender.apiFile.layout=org.apache.log4j.PatternLayout\n"
            "log4j.appender.apiFile.layout.ConversionPattern=%m%n\n")
                              .arg(logDir())));
    // With additivity off, api lines go to their own appender alone, so the test passes only if
    // that appender is switched as well as the root's.
    LoggerHelper::setLogFileSuffix(QStringLiteral("alice"));
    qCInfo(lcTestApi).noquote() << "api line";

    QVERIFY(readFile(logDir() + QStringLiteral("/api_alice.log")).contains(QLatin1String("api line")));
    QVERIFY(!readFile(logDir() + QStringLiteral("/api.log")).contains(QLatin1String("api line")));
}

void tst_LoggerHelper::missingConfigurationFallsBackToConsole()
{
    QVERIFY(!LoggerHelper::initialize(m_dir->path() + QStringLiteral("/missing.conf")));
    // No file is reported even when an earlier test in the same process had one configured.
    QVERIFY(LoggerHelper::currentLogFile().isEmpty());
    LoggerHelper::setLogFileSuffix(QStringLiteral("alice")); // nothing to move; must not fail
    QVERIFY(LoggerHelper::currentLogFile().isEmpty());
}

QTEST_GUILESS_MAIN(tst_LoggerHelper)
#include "tst_LoggerHelper.moc"
