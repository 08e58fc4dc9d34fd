/*
 * Checks how RunConfig takes the application code, title and key from an INI file in the config
 * folder, and what it falls back to where the file or a key is absent. The tests write small files
 * into a temporary application folder, pass their names to setConfigFile and read the results
 * back, partly through KXConfiger, which has to agree. Both are singletons, so a value set in one
 * row stays until it is replaced.
 */
#include "business/context/RunConfig.h"

#include "platform/core/KXAppPaths.h"
#include "platform/os/KXDebugger.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class tst_RunConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void configFile_data();
    void configFile();
    void editionsOffUnlessSet();
    void productNameWhereTheFileHasNoTitle_data();
    void productNameWhereTheFileHasNoTitle();
    void clientFactoriesByDefault();

private:
    QTemporaryDir m_dir;
};

// The application folder is redirected before any path is asked for. The config folder has to
// exist because QFile creates a file but not its parent folders.
void tst_RunConfig::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    QVERIFY(QDir().mkpath(KXAppPaths::path(QStringLiteral("config"))));
}

void tst_RunConfig::configFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");

    // Empty content means that configFile() writes no file, so this row runs against a name that
    // does not exist yet.
    QTest::newRow("no file")      << "missing.ini" << QByteArray() << "TRV" << "";
    QTest::newRow("no app keys")  << "plain.ini" << QByteArray("[General]\nApiUrl=http://127.0.0.1/\n") << "TRV" << "";
    QTest::newRow("code, title")  << "kxp.ini" << QByteArray("[General]\nAppCode=KXP\nAppTitle=恒通\n") << "KXP" << "恒通";
}

void tst_RunConfig::configFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, code);
    QFETCH(QString, title);

    // The file object ends with this block, which closes it and flushes the content before
    // setConfigFile reads it.
    if (!content.isEmpty()) {
        QFile ini(KXAppPaths::path(QStringLiteral("config/") + file));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(content);
    }
    // The length of the file name merely serves as a number that differs from row to row: 11 for
    // missing.ini, 9 for plain.ini, 7 for kxp.ini.
    TRV::RunConfig::instance()->setVersionCode(file.size());
    TRV::RunConfig::instance()->setConfigFile(file);
    QCOMPARE(KXConfiger::instance()->getVersionCode(), file.size());
    QCOMPARE(TRV::RunConfig::instance()->configFile(), file);
    QCOMPARE(TRV::RunConfig::appCode(), code);
    QCOMPARE(TRV::RunConfig::appTitle(), title);
    QVERIFY(TRV::RunConfig::appKey().endsWith(QLatin1Char('/') + code));
    QCOMPARE(KXConfiger::instance()->getAppKey(), TRV::RunConfig::appKey());
    // Holds for missing.ini too: the file is there afterwards although the test never wrote it.
    QVERIFY(QFile::exists(KXAppPaths::path(QStringLiteral("config/") + file)));
}

void tst_RunConfig::editionsOffUnlessSet()
{
    QVERIFY(!TRV::RunConfig::instance()->isBuyer());
    QVERIFY(!TRV::RunConfig::instance()->isSingleGroup());
    // Compared with the debugger's presence instead of false, so the test also passes when it is
    // run under a debugger.
    QCOMPARE(KXConfiger::instance()->debugMode(), KXDebugger::isDebuggerPresent());
}

void tst_RunConfig::productNameWhereTheFileHasNoTitle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");

    QTest::newRow("no title")    << "untitled.ini" << QByteArray("[General]\nAppCode=KXP\n") << "产品名";
    // A key that is present but empty counts as no title, so the product name is used here as
    // well.
    QTest::newRow("empty title") << "blank.ini" << QByteArray("[General]\nAppTitle=\n") << "产品名";
    QTest::newRow("own title")   << "titled.ini" << QByteArray("[General]\nAppTitle=恒通\n") << "恒通";
}

void tst_RunConfig::productNameWhereTheFileHasNoTitle()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);

    QFile ini(KXAppPaths::path(QStringLiteral("config/") + file));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(content);
    // The object lives on to the end of the test, so it is closed by hand. Otherwise the content
    // could still sit in its buffer when setConfigFile reads the file.
    ini.close();
    TRV::RunConfig *config = TRV::RunConfig::instance();
    config->setProductName(QStringLiteral("产品名"));
    config->setConfigFile(file);
    QCOMPARE(TRV::RunConfig::appTitle(), title);
    // Clears the name in the singleton; with it set, a file without a title would no longer give
    // the empty title that configFile() expects.
    config->setProductName(QString());
}

// The host sets none of them: the client's own windows and hooks are made.
void tst_RunConfig::clientFactoriesByDefault()
{
    const TRV::RunConfig *config = TRV::RunConfig::instance();
    QVERIFY(config->mainWindowFactory());
    QVERIFY(config->loginDialogFactory());
    QVERIFY(config->aboutDialogFactory());
    QVERIFY(config->busiProcessFactory());
    // Of the five hooks checked here, only this one is empty by default.
    QVERIFY(!config->appInitHandler());
}

QTEST_GUILESS_MAIN(tst_RunConfig)
#include "tst_RunConfig.moc"
