/*
 * Runs the about window against a scripted API fake and a recording browser runtime, so neither a
 * real service nor a real browser takes part. The text and logo tests set a run value or a file,
 * build the window and read its labels by object name. The agreement tests script the reply of one
 * route, click the link and wait for a page dialog or an error box; the agreement itself is read
 * back from the file the page loads. One rig, started before the first test, carries the fake for
 * them all, so the tests that count requests reset it first.
 */
#include "business/account/KXAgreementPage.h"
#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/shell/CTRVAboutWnd.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXAccountTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QTextCodec>

#include <memory>

namespace {

const char kAgreementPath[] = "/trv2/sys101";

QString agreementReply(const QString &html)
{
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"content", html}});
}

// The name must belong to an existing label, as the pointer found is used directly.
QString labelText(const QWidget &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QLatin1String(name))->text();
}

// Decodes the saved page as GBK, the encoding it is expected in. A file that can't be opened gives
// a null string, which contains no text at all, so a check that something is absent means little
// unless a check that something is present goes with it.
QString agreementFileText()
{
    QFile page(QDir(KXAgreementPage::folder()).filePath(KXAgreementPage::fileName()));
    if (!page.open(QIODevice::ReadOnly))
        return QString();
    return QTextCodec::codecForName("GBK")->toUnicode(page.readAll());
}

} // namespace

// The about dialog: its texts from the run values, the logo, and the user
// agreement fetched from the API fake into a page dialog.
class tst_CTRVAboutWnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versionText_data();
    void versionText();
    void textsFromRunValues_data();
    void textsFromRunValues();
    void logo();
    void agreementOpensEachTime();
    void agreementFailureShowsError_data();
    void agreementFailureShowsError();
    void agreementHeldKeepsTheWindowTurning();

private:
    KXAccountTestRig m_rig;
};

void tst_CTRVAboutWnd::initTestCase()
{
    // An empty string means the rig started; otherwise it holds the reason.
    const QString failure = m_rig.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The name and version expected by the later tests come from here, so a change must be made in
    // both places.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("配件通"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.4.0"));
}

void tst_CTRVAboutWnd::versionText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // Without a label the version stands alone, with no empty brackets behind it.
    QTest::newRow("production") << "" << "3.4.0";
    QTest::newRow("test") << "测试" << "3.4.0(测试)";
    QTest::newRow("trial") << "试运行" << "3.4.0(试运行)";
}

void tst_CTRVAboutWnd::versionText()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QCOMPARE(CTRVAboutWnd::versionText(QStringLiteral("3.4.0"), label), text);
}

void tst_CTRVAboutWnd::textsFromRunValues_data()
{
    QTest::addColumn<QString>("clientType");
    QTest::addColumn<QString>("version");
    QTest::newRow("production") << "2" << "3.4.0";
    QTest::newRow("test") << "0" << "3.4.0(测试)";
    QTest::newRow("development") << "3" << "3.4.0(开发)";
    // A type that is not known gets the test label, so it can't be taken for production, which
    // shows the bare number.
    QTest::newRow("unknown type") << "9" << "3.4.0(测试)";
}

void tst_CTRVAboutWnd::textsFromRunValues()
{
    QFETCH(QString, clientType);
    QFETCH(QString, version);
    // Set before the window is built, because the labels are read right after construction. The
    // configuration is one shared instance, so the value outlasts this test.
    KXConfiger::instance()->setClientType(clientType);
    CTRVAboutWnd about;
    QCOMPARE(labelText(about, "labelSoftVer"), version);
    QCOMPARE(labelText(about, "labelSoftName"), QStringLiteral("配件通"));
    const QString explain = labelText(about, "labelExplain");
    // No placeholder may be left in the explanation, and the product name has to appear in it
    // exactly twice.
    QVERIFY(!explain.contains(QLatin1String("APP_TITLE")));
    QCOMPARE(explain.count(QStringLiteral("配件通")), 2);
    QVERIFY(about.minimumWidth() == 600 && about.minimumHeight() == 435);
}

void tst_CTRVAboutWnd::logo()
{
    {
        // This window has to come before the picture is written, as it checks the look without
        // one.
        CTRVAboutWnd about;
        QVERIFY(about.findChild<QLabel *>(QStringLiteral("labelLogo"))->pixmap(Qt::ReturnByValue).isNull());
    }
    QDir().mkpath(KXAppPaths::path(QStringLiteral("Resources")));
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(KXAppPaths::path(QStringLiteral("Resources/aboutlogo.png"))));
    CTRVAboutWnd about;
    // The 120 x 90 picture is stretched to a square; keeping its proportions would give 52 x 39.
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labelLogo"))->pixmap(Qt::ReturnByValue).size(), QSize(52, 52));
}

void tst_CTRVAboutWnd::agreementOpensEachTime()
{
    // Declared before the window so that it outlives the window and the browser views of its page
    // dialogs.
    KXRecordingBrowserRuntime runtime;
    CTRVAboutWnd about;
    QPushButton *link = about.findChild<QPushButton *>(QStringLiteral("pushButtonUserProtocol"));
    m_rig.fake.reset();
    QVERIFY(m_rig.fake.setRoute(kAgreementPath, KXJsonApiFake::Json, agreementReply(QStringLiteral("<p>第一版</p>"))));
    link->click();
    QTRY_COMPARE(about.findChildren<CPhpDialog *>().size(), 1);
    QVERIFY(agreementFileText().contains(QStringLiteral("<p>第一版</p>")));
    QVERIFY(m_rig.fake.setRoute(kAgreementPath, KXJsonApiFake::Json, agreementReply(QStringLiteral("<p>第二版</p>"))));
    QVERIFY(link->isEnabled());
    link->click();
    // The first page dialog is still open, so the second click brings the count from 1 to 2
    // instead of reusing it.
    QTRY_COMPARE(about.findChildren<CPhpDialog *>().size(), 2);
    QVERIFY(agreementFileText().contains(QStringLiteral("<p>第二版</p>")));
    // The new text replaces the file's content as a whole. The check above has already shown that
    // the file could be read.
    QVERIFY(!agreementFileText().contains(QStringLiteral("第一版")));

    // Two equal entries show that the second click asked the service again and did not fall back
    // on the saved file.
    QCOMPARE(KXApiTestTools::sentParams(m_rig.fake, kAgreementPath),
             (QList<QVariantMap>{QVariantMap{{"difference", 1}}, QVariantMap{{"difference", 1}}}));
    const QList<CPhpDialog *> dialogs = about.findChildren<CPhpDialog *>();
    QCOMPARE(dialogs.size(), 2);
    for (CPhpDialog *dialog : dialogs) {
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("配件通服务协议")));
        QVERIFY(qobject_cast<KXBrowserFrame *>(dialog->contentWidget()));
    }
    QCOMPARE(runtime.views().size(), 2);
    for (KXRecordingBrowserView *view : runtime.views()) {
        QTRY_COMPARE(view->loads().size(), 1);
        QVERIFY(view->loads().first().isLocalFile());
        QVERIFY(view->loads().first().toLocalFile().endsWith(KXAgreementPage::fileName()));
    }
}

void tst_CTRVAboutWnd::agreementFailureShowsError_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // A refusal is an answer and gets a text of its own, while a closed connection and a JSON text
    // cut off halfway share the no-answer text.
    QTest::newRow("refused") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
                             << QStringLiteral("服务协议加载失败：失败");
    QTest::newRow("no answer") << KXJsonApiFake::Close << QString()
                               << QStringLiteral("服务协议加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("broken reply") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":")
                                  << QStringLiteral("服务协议加载失败：服务器没有应答，请检查网络。");
}

// The agreement that could not be read is told over the window, once, and
// no empty page opens; the link then reads it again.
void tst_CTRVAboutWnd::agreementFailureShowsError()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);
    KXRecordingBrowserRuntime runtime;
    // A named object, so that it lives to the end of the test; a temporary would be gone before
    // the click.
    const KXApiTestTools::OneAttempt quick;
    CTRVAboutWnd about;
    QVERIFY(m_rig.fake.setRoute(kAgreementPath, behaviour, body));
    // Has to exist before the click, since it answers and records the message box that the failure
    // brings up.
    KXBoxAnswerer answerer;
    QPushButton *link = about.findChild<QPushButton *>(QStringLiteral("pushButtonUserProtocol"));
    link->click();
    QTRY_COMPARE(answerer.texts, QStringList({text}));
    QCOMPARE(answerer.titles, QStringList({QStringLiteral("提示")}));
    QVERIFY(about.findChildren<CPhpDialog *>().isEmpty());
    QTRY_VERIFY(link->isEnabled()); // the user may try again
    QVERIFY(m_rig.fake.setRoute(kAgreementPath, KXJsonApiFake::Json, agreementReply(QStringLiteral("<p>再读</p>"))));
    link->click();
    QTRY_COMPARE(about.findChildren<CPhpDialog *>().size(), 1);
    // Still the one text from the failure: the successful second try adds no box.
    QCOMPARE(answerer.texts.size(), 1);
}

// While the service holds the agreement the dialog's loop turns and the link
// waits; the page opens once the answer came.
void tst_CTRVAboutWnd::agreementHeldKeepsTheWindowTurning()
{
    KXRecordingBrowserRuntime runtime;
    CTRVAboutWnd about;
    QPushButton *link = about.findChild<QPushButton *>(QStringLiteral("pushButtonUserProtocol"));
    m_rig.fake.reset();
    QVERIFY(m_rig.fake.setRoute(kAgreementPath, KXJsonApiFake::Hold, agreementReply(QStringLiteral("<p>迟到</p>")),
                                20));
    link->click();
    // Waits until the request has reached the fake; before that, the checks on the disabled link
    // and the missing page would say nothing about a held answer.
    QTRY_COMPARE(m_rig.fake.requests(kAgreementPath).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!link->isEnabled());
    QVERIFY(about.findChildren<CPhpDialog *>().isEmpty());

    QVERIFY(m_rig.fake.release(kAgreementPath));
    QTRY_COMPARE(about.findChildren<CPhpDialog *>().size(), 1);
    QVERIFY(agreementFileText().contains(QStringLiteral("<p>迟到</p>")));
    // Checked without waiting: by the time the page dialog exists, the link must be usable again.
    QVERIFY(link->isEnabled());
    QCOMPARE(m_rig.fake.requests(kAgreementPath).size(), 1);
}

QTEST_MAIN(tst_CTRVAboutWnd)
#include "tst_CTRVAboutWnd.moc"
