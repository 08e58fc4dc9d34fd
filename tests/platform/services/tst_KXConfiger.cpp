/*
 * Tests the configuration object: the ini file it creates or reads, the values it keeps in memory,
 * and the texts it derives from the domain, the tools host and the client type. State passes from
 * slot to slot: the server set at the end of startWithFileReadsKeysNotReady() is what
 * domainTextsFollowTheDomain() starts from. The business base URL is kept from its first use, so
 * no slot before businessBaseUrlIsCached() may ask for it. The static businessBaseUrlOf() is free
 * of this state and can be tested in any order.
 */
#include "platform/services/KXConfiger.h"

#include "tests/fixtures/KXTestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// The configuration is one object per process, so the slots run in order:
// a first start without a file, then a start with a file, then the values
// that do not depend on the file.
class tst_KXConfiger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStartCreatesFileNotReady();
    void startWithFileReadsKeysNotReady();
    void domainTextsFollowTheDomain();
    void setToolsHostIgnoresEmpty();
    void businessBaseUrl_data();
    void businessBaseUrl();
    void businessBaseUrlIsCached();
    void clientTypeLabel_data();
    void clientTypeLabel();
    void enableDevTools_data();
    void enableDevTools();

private:
    QString writeConfig(const QString &name, const QByteArray &content);

    QTemporaryDir m_dir;
    KXConfiger *m_config = nullptr;
};

// Returns an empty path if the file cannot be opened or the content is not taken in full, which
// the caller checks before using it.
QString tst_KXConfiger::writeConfig(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.path() + QStringLiteral("/") + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

void tst_KXConfiger::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    m_config = KXConfiger::instance();
    QCOMPARE(KXConfiger::instance(), m_config);
}

void tst_KXConfiger::firstStartCreatesFileNotReady()
{
    const QString path = m_dir.path() + QStringLiteral("/config/deeper/kx.ini");
    // Neither config nor deeper exists yet, so init() has to create the folders as well as the
    // file.
    m_config->init(path);

    QVERIFY(QFileInfo(path).isFile());
    QSettings file(path, QSettings::IniFormat);
    // QSettings returns its keys sorted, so the order here does not depend on the order of
    // writing. The comparison also fails if a further key is written.
    QCOMPARE(file.allKeys(), (QStringList{QStringLiteral("ApiUrl"), QStringLiteral("AutoUpdateUrl")}));
    QCOMPARE(file.value(QStringLiteral("ApiUrl")).toString(), QString());
    QCOMPARE(file.value(QStringLiteral("AutoUpdateUrl")).toString(), QString());

    QVERIFY(!m_config->isImConfigReady());
    QCOMPARE(m_config->getBaseDomain(), QString());
    QCOMPARE(m_config->getImPort(), 0u);
    // With no domain set, just the fixed prefix is left.
    QCOMPARE(m_config->getMucDomain(), QStringLiteral("@muc."));
}

void tst_KXConfiger::startWithFileReadsKeysNotReady()
{
    const QString path = writeConfig(QStringLiteral("existing.ini"),
                                     "[General]\n"
                                     "ApiUrl=https://api.example.test/\n"
                                     "AutoUpdateUrl=https://update.example.test\n"
                                     "ToolsHost=http://tools.example.test/page\n"
                                     "ClientType=1\n"
                                     "AppSlogan=让沟通更简单\n"
                                     "edition=pro\n");
    QVERIFY(!path.isEmpty());
    m_config->init(path);

    QCOMPARE(m_config->getApiUrl(), QStringLiteral("https://api.example.test/"));
    QCOMPARE(m_config->getAutoUpdateUrl(), QStringLiteral("https://update.example.test"));
    QCOMPARE(m_config->getToolsHost(), QStringLiteral("http://tools.example.test/page"));
    // The file holds 1 and the getter returns the label for it; clientTypeLabel() shows that
    // getValue() still gives the stored text.
    QCOMPARE(m_config->getClientType(), QStringLiteral("试运行"));
    QCOMPARE(m_config->getAppSlogan(), QStringLiteral("让沟通更简单"));
    QCOMPARE(m_config->getValue(QStringLiteral("edition")), QStringLiteral("pro"));
    QCOMPARE(m_config->getValue(QStringLiteral("NoSuchKey")), QString());
    // A complete file is not enough: the flag turns true with the setImServer() call further down.
    QVERIFY(!m_config->isImConfigReady());

    // Memory-only values stay out of the file; owned keys are written.
    m_config->setAppSlogan(QStringLiteral("另一个"));
    m_config->setHelpUrl(QStringLiteral("https://help.example.test"));
    QSettings file(path, QSettings::IniFormat);
    // Must be set before the values are read. Without a codec QSettings takes raw bytes beyond
    // ASCII as Latin-1, and the Chinese slogan would not match.
    file.setIniCodec(QTextCodec::codecForLocale());
    QCOMPARE(file.value(QStringLiteral("AppSlogan")).toString(), QStringLiteral("让沟通更简单"));
    QCOMPARE(file.value(QStringLiteral("HelpUrl")).toString(), QStringLiteral("https://help.example.test"));

    m_config->setImServer(QStringLiteral("kx.example.test"), QStringLiteral("im.example.test"), 5222);
    QVERIFY(m_config->isImConfigReady());
    QCOMPARE(m_config->getImHost(), QStringLiteral("im.example.test"));
    QCOMPARE(m_config->getImPort(), 5222u);
}

void tst_KXConfiger::domainTextsFollowTheDomain()
{
    // The domain is the one that the previous slot passed to setImServer().
    QCOMPARE(m_config->getDomain(), QStringLiteral("@kx.example.test"));
    QCOMPARE(m_config->getDomainSub(), QStringLiteral("@kx.example.test/tavo"));
    QCOMPARE(m_config->getMucDomain(), QStringLiteral("@muc.kx.example.test"));
    QCOMPARE(m_config->getMucBaseDomain(), QStringLiteral("muc.kx.example.test"));

    m_config->setImServer(QString(), QString(), 0);
    QCOMPARE(m_config->getDomain(), QStringLiteral("@"));
    QCOMPARE(m_config->getDomainSub(), QStringLiteral("@/tavo"));
    QCOMPARE(m_config->getMucDomain(), QStringLiteral("@muc."));
    QCOMPARE(m_config->getMucBaseDomain(), QStringLiteral("muc."));
    // Clearing the server does not take the flag back, so ready means that a server was set at
    // some time, not that one is set now.
    QVERIFY(m_config->isImConfigReady());
}

void tst_KXConfiger::setToolsHostIgnoresEmpty()
{
    m_config->setToolsHost(QStringLiteral("http://localhost:4321/index.html#/home"));
    m_config->setToolsHost(QString());
    QCOMPARE(m_config->getToolsHost(), QStringLiteral("http://localhost:4321/index.html#/home"));
}

void tst_KXConfiger::businessBaseUrl_data()
{
    QTest::addColumn<QString>("toolsHost");
    QTest::addColumn<QString>("expected");

    // Cut right after the hash: the sign stays and /home/x goes.
    QTest::newRow("hash kept at the end") << "http://localhost:4321/index.html#/home/x"
                                          << "http://localhost:4321/index.html#";
    // The search for a slash starts at index 10, past the two of the scheme at 5 and 6. Here it
    // finds the one at index 21, and the first 21 characters remain.
    QTest::newRow("first slash after the scheme") << "http://localhost:4321/app/page"
                                                  << "http://localhost:4321";
    QTest::newRow("no slash from index 10") << "http://localhost:4321" << "http://localhost:4321";
    // Five characters long, so there is nothing to search from index 10 and the text comes back
    // whole.
    QTest::newRow("slash before index 10 only") << "a/b/c" << "a/b/c";
    QTest::newRow("empty") << "" << "";
}

void tst_KXConfiger::businessBaseUrl()
{
    QFETCH(QString, toolsHost);
    QFETCH(QString, expected);
    QCOMPARE(KXConfiger::businessBaseUrlOf(toolsHost), expected);
}

void tst_KXConfiger::businessBaseUrlIsCached()
{
    m_config->setToolsHost(QStringLiteral("http://localhost:4321/index.html"));
    QCOMPARE(m_config->getBusinessBaseUrl(), QStringLiteral("http://localhost:4321"));
    // A new tools host after the first call does not change the base URL, which was worked out
    // from the old one.
    m_config->setToolsHost(QStringLiteral("http://localhost:9999/other"));
    QCOMPARE(m_config->getBusinessBaseUrl(), QStringLiteral("http://localhost:4321"));
}

void tst_KXConfiger::clientTypeLabel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("label");

    QTest::newRow("0") << "0" << "测试";
    QTest::newRow("1") << "1" << "试运行";
    // Within the labels 2 is a gap and gives an empty text, whereas the unknown numbers and the
    // texts that are no number below fall back to the label of 0.
    QTest::newRow("2 has no label") << "2" << "";
    QTest::newRow("3") << "3" << "开发";
    QTest::newRow("7") << "7" << "测试";
    QTest::newRow("negative") << "-1" << "测试";
    QTest::newRow("not a number") << "abc" << "测试";
    QTest::newRow("empty") << "" << "测试";
}

void tst_KXConfiger::clientTypeLabel()
{
    QFETCH(QString, stored);
    QFETCH(QString, label);
    m_config->setClientType(stored);
    QCOMPARE(m_config->getClientType(), label);
    // The stored text survives as it was given: 7 shows the label of 0 but is still read back as
    // 7.
    QCOMPARE(m_config->getValue(QStringLiteral("ClientType")), stored);
}

void tst_KXConfiger::enableDevTools_data()
{
    QTest::addColumn<QString>("devTools");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    // The value is compared as text, so a 1 with a space beside it does not switch the tools on,
    // though it would convert to the number 1.
    QTest::newRow("leading space") << " 1" << false;
    QTest::newRow("trailing space") << "1 " << false;
    QTest::newRow("11") << "11" << false;
    QTest::newRow("word") << "true" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_KXConfiger::enableDevTools()
{
    QFETCH(QString, devTools);
    QFETCH(bool, enabled);
    // The row's name goes into the file name, so no row reads the file of another.
    const QString path = m_dir.path() + QStringLiteral("/devtools-%1.ini").arg(QTest::currentDataTag());
    {
        // The block ends before init() so that the QSettings destructor writes the file first.
        // QSettings also quotes values that begin or end with a space, which lets those rows
        // survive the trip through the file.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("DevTools"), devTools);
    }
    m_config->init(path);
    QCOMPARE(m_config->enableDevTools(), enabled);
}

QTEST_GUILESS_MAIN(tst_KXConfiger)
#include "tst_KXConfiger.moc"
