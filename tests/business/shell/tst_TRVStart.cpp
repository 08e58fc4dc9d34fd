/*
 * Checks what the client sets up at its start: the origins it trusts, the application names, and
 * the Chinese texts and dates of Qt itself. The configuration written in initTestCase is the input
 * of the origin table, so its addresses and the rows belong together. The translation and date
 * tests install the translators themselves and then read the results through Qt, from the
 * translation lookup, the default locale and a real file dialog. Those settings are global to the
 * process and stay in force for later tests.
 */
#include "business/shell/TRVStart.h"

#include "business/context/RunConfig.h"

#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"
#include "support/browser/KXOriginPolicy.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <algorithm>

class tst_TRVStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void trustedOrigins_data();
    void trustedOrigins();
    void productNameReachesTitles();
    void qtTextsAreChinese_data();
    void qtTextsAreChinese();
    void datesAreChinese();

private:
    QTemporaryDir m_dir;
};

void tst_TRVStart::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger *config = KXConfiger::instance();
    config->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    config->setApiUrl(QStringLiteral("http://127.0.0.1:8101/trv2"));
    config->setAboutUrl(QStringLiteral("https://about.example.com/about.html"));
    // This address and the next have schemes that must not earn trust by being configured; the row
    // "file outside it" asks for a page below the update address and expects a refusal.
    config->setHelpUrl(QStringLiteral("javascript:alert(1)"));
    config->setAutoUpdateUrl(QStringLiteral("file:///etc/update"));
}

void tst_TRVStart::trustedOrigins_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("trusted");

    QTest::newRow("API service")          << "http://127.0.0.1:8101/trv2/page.html" << true;
    // Scheme, host and port must all match: this row differs from the API address only in its
    // port, and "about host over http" only in its scheme.
    QTest::newRow("API host, other port") << "http://127.0.0.1:8102/" << false;
    QTest::newRow("about page host")      << "https://about.example.com/other" << true;
    QTest::newRow("about host over http") << "http://about.example.com/" << false;
    QTest::newRow("somebody else")        << "https://example.org/" << false;
    QTest::newRow("file the client wrote") << "@/static/pages/index.html" << true;
    QTest::newRow("file outside it")      << "file:///etc/update/index.html" << false;
    // The first ".." leaves "static" and the second leaves the application folder, so the path
    // ends outside although it begins inside.
    QTest::newRow("climbing out")         << "@/static/../../etc/passwd" << false;
}

void tst_TRVStart::trustedOrigins()
{
    QFETCH(QString, url);
    QFETCH(bool, trusted);

    // The temporary folder's name is known only at run time, so "@" in the table stands for the
    // application folder.
    if (url.startsWith(QLatin1Char('@')))
        url = QUrl::fromLocalFile(KXAppPaths::appDir() + url.mid(1)).toString();
    QCOMPARE(TRV::trustedOrigins().isTrusted(QUrl(url)), trusted);
}

void tst_TRVStart::productNameReachesTitles()
{
    // A configuration without "AppTitle", as a fresh installation has: the
    // windows' titles and the about text start with the product's name.
    TRV::RunConfig *config = TRV::RunConfig::instance();
    config->setProductName(QStringLiteral("产品名"));
    config->setConfigFile(QStringLiteral("kx.ini"));
    // Makes sure of the precondition: with a configured title the next checks would not show where
    // the name comes from.
    QVERIFY(KXConfiger::instance()->getValue(QStringLiteral("AppTitle")).isEmpty());
    TRV::applyApplicationNames();
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("产品名"));
    // The internal name stays "TRV"; only the displayed name follows the product.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("TRV"));
}

void tst_TRVStart::qtTextsAreChinese_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");

    // Context and text together are the lookup key, so they have to match Qt's own source texts
    // exactly, "&" and ":" included.
    QTest::newRow("file dialog's folder box") << "QFileDialog" << "Look in:";
    QTest::newRow("file dialog's name box")   << "QFileDialog" << "File &name:";
    QTest::newRow("open button")              << "QPlatformTheme" << "Open";
    QTest::newRow("cancel button")            << "QPlatformTheme" << "Cancel";
    QTest::newRow("text field's copy")        << "QLineEdit" << "&Copy";
    QTest::newRow("text field's paste")       << "QLineEdit" << "&Paste";
}

void tst_TRVStart::qtTextsAreChinese()
{
    QFETCH(QString, context);
    QFETCH(QString, text);
    if (!QFileInfo::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath)
                           + QStringLiteral("/qtbase_zh_CN.qm")))
        QSKIP("Qt's translations are not installed (scripts/setup installs them)");
    // The function runs once per table row; the flag keeps the translators from being installed
    // again for each of them.
    static bool installed = false;
    if (!installed) {
        TRV::installTranslators(QCoreApplication::instance());
        installed = true;
    }

    // translate() returns the source text when it finds no translation, which is why an unchanged
    // text counts as a failure.
    const QString shown = QCoreApplication::translate(context.toLatin1().constData(), text.toLatin1().constData());
    QVERIFY2(shown != text, qPrintable(shown));
    // One character from the block of common Chinese ideographs is enough, as translations may
    // also hold Latin shortcut letters.
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; }),
             qPrintable(shown));
}

void tst_TRVStart::datesAreChinese()
{
    // Whatever the computer's locale (C here): month names, the dates of
    // date fields and of the file dialogs are written in Chinese.
    TRV::installTranslators(QCoreApplication::instance());

    // A file's date as the file dialog's detail view writes it.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("报价单.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Qt can set a file's time only while the file is open, so this comes before close().
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 27), QTime(15, 30)), QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialog(nullptr, QString(), folder.path());
    // A native dialog has no Qt child widgets, and the tree view below could not be found in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(view);
    // The file system model reads the folder in the background, so the single row may appear only
    // after some turns of the event loop.
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
    // Column 3 of the file system model is the modification date; 15:30 has to appear as 3:30 in
    // the afternoon.
    QCOMPARE(view->model()->index(0, 3, view->rootIndex()).data().toString(), QStringLiteral("2026/12/27 下午3:30"));
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    QCOMPARE(QLocale().monthName(12), QStringLiteral("十二月"));
}

QTEST_MAIN(tst_TRVStart)
#include "tst_TRVStart.moc"
