#include "support/browser/KXWebEngineRuntime.h"

#include "support/browser/KXBrowserView.h"
#include "support/browser/KXWebEngineView.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXTevServerProcess.h"
#include "tests/fixtures/KXXvfbDisplay.h"

#include <QtTest>

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QTimer>
#include <QWebEngineView>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>

#include <memory>

namespace {

// A page that also fetches a picture with the token in its address, as the
// service's pages pass theirs on.
const char kPage[] = R"(<!doctype html><html><body><img src="dot.png" id="dot"><script>
document.getElementById('dot').src = 'dot.png' + location.search;
</script></body></html>)";

// A page whose whole top is a picture picker, as the 我的 page's 更换头像.
const char kPickerPage[] = R"(<!doctype html><html><body style="margin:0">
<input type="file" accept="image/png,image/jpeg" style="position:absolute;left:0;top:0;width:300px;height:200px">
</body></html>)";

// Every file under the folders that hold the browser's profile and caches
// whose bytes contain the text.
QStringList filesHolding(const QByteArray &text)
{
    QStringList roots{QDir::homePath()};
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        if (qEnvironmentVariableIsSet(variable))
            roots << qEnvironmentVariable(variable);
    }
    QStringList found;
    for (const QString &root : roots) {
        QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                found << file.fileName();
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class tst_KXWebEngineRuntime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesLeaveNoTokenOnDisk();
    void filePickerIsTheClientsDialog();

private:
    bool loadPage(KXBrowserView &view, const QString &address);

    std::unique_ptr<KXTevServerProcess> m_server;
    quint16 m_port = 0;
};

void tst_KXWebEngineRuntime::initTestCase()
{
    m_server = std::make_unique<KXTevServerProcess>(QStringLiteral(TEV_SERVER_PATH));
    QFile page(m_server->staticDir() + QStringLiteral("/page.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(kPage);
    page.close();
    QFile picker(m_server->staticDir() + QStringLiteral("/picker.html"));
    QVERIFY(picker.open(QIODevice::WriteOnly));
    picker.write(kPickerPage);
    picker.close();
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(m_server->staticDir() + QStringLiteral("/dot.png")));
    m_port = KXTestEnv::freeLoopbackPort();
    QVERIFY(m_server->start({QStringLiteral("-port=%1").arg(m_port),
                             QStringLiteral("-pid=%1").arg(QCoreApplication::applicationPid()),
                             QStringLiteral("-pfile=%1")
                                     .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())},
                            {}, m_port));
}

void tst_KXWebEngineRuntime::cleanupTestCase()
{
    if (m_server) {
        m_server->interrupt();
        m_server->waitFinished();
    }
}

bool tst_KXWebEngineRuntime::loadPage(KXBrowserView &view, const QString &address)
{
    QSignalSpy finished(&view, &KXBrowserView::sgLoadFinished);
    view.load(QUrl(address));
    return finished.wait(60000) && finished.first().first().toBool();
}

void tst_KXWebEngineRuntime::pagesLeaveNoTokenOnDisk()
{
    const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const QString base = QStringLiteral("http://127.0.0.1:%1/static/page.html").arg(m_port);
    {
        KXWebEngineRuntime runtime;
        QWidget window;
        window.resize(300, 200);
        window.show();
        std::unique_ptr<KXBrowserView> view = runtime.createView();
        QSignalSpy created(view.get(), &KXBrowserView::sgCreated);
        view->create(&window);
        QVERIFY(created.count() == 1 || created.wait(60000));
        view->setGeometry(QRect(0, 0, 300, 200));
        QVERIFY(loadPage(*view, base + QStringLiteral("?token=") + QString::fromLatin1(token)));
        // A second page: by its end the first one's answers have long been
        // stored wherever the engine stores them.
        QVERIFY(loadPage(*view, base + QStringLiteral("?second=1")));
        QVERIFY(loadPage(*view, base + QStringLiteral("?token=") + QString::fromLatin1(token)));
        QVERIFY(loadPage(*view, base + QStringLiteral("?third=1")));
    }
    QCoreApplication::processEvents();
    QCOMPARE(filesHolding(token), QStringList());
}

void tst_KXWebEngineRuntime::filePickerIsTheClientsDialog()
{
    // The user clicks the page's file input: the dialog that opens is the
    // client's, with its Chinese title and filter, not the engine's own
    // ("Accepted types").
    KXWebEngineRuntime runtime;
    QWidget window;
    window.resize(300, 200);
    window.show();
    std::unique_ptr<KXBrowserView> view = runtime.createView();
    QSignalSpy created(view.get(), &KXBrowserView::sgCreated);
    view->create(&window);
    QVERIFY(created.count() == 1 || created.wait(60000));
    view->setGeometry(QRect(0, 0, 300, 200));
    QVERIFY(loadPage(*view, QStringLiteral("http://127.0.0.1:%1/static/picker.html").arg(m_port)));
    QWidget *surface = static_cast<KXWebEngineView *>(view.get())->widget()->focusProxy();
    QVERIFY(surface);

    // Answers every dialog until the application ends: a click that was
    // still on its way may open a second one after this test.
    const auto seen = std::make_shared<QStringList>();
    auto *answer = new QTimer(qApp);
    answer->setInterval(10);
    connect(answer, &QTimer::timeout, [seen] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            if (seen->isEmpty())
                *seen << dialog->windowTitle() << dialog->nameFilters();
            dialog->reject();
        }
    });
    answer->start();
    // Clicked again until the page is laid out and takes the click.
    QTRY_VERIFY_WITH_TIMEOUT(((seen->isEmpty() ? QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(150, 100))
                                               : void()),
                              !seen->isEmpty()),
                             60000);
    const QStringList shown = *seen;
    QCOMPARE(shown.value(0), QStringLiteral("选择文件"));
    QVERIFY2(shown.value(1).startsWith(QStringLiteral("图片 (")), qPrintable(shown.value(1)));
    QCOMPARE(shown.value(2), QStringLiteral("所有文件 (*)"));
}

int main(int argc, char **argv)
{
    // A home of its own: the engine's profile and caches go there, and the
    // search for the token reads only what this test made.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(variable)));
    KXXvfbDisplay xvfb;
    if (!xvfb.startForBrowser())
        return 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_KXWebEngineRuntime test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KXWebEngineRuntime.moc"
