/*
 * Sends operations as a web page would and follows their effects: answers given to the page's
 * callback, message boxes, files on disk, objects in the store and events posted to the shell. The
 * shell, the store and the desktop's file opener are replaced once for the whole run, while the
 * page, the box answerer and the file picker are made anew for each test. File dialogs and message
 * boxes are handled by those helpers, so a test can send an operation and then look at what they
 * collected. Uploads and downloads finish in the background, which is why their results are waited
 * for.
 */
#include "business/cef3/JsFileOperations.h"

#include "business/cef3/CPhpDialog.h"
#include "business/cef3/JsPageOperations.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/ExcelHelper.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/cef3/KXPageRig.h"
#include "tests/fixtures/KXLogCapture.h"
#include "tests/fixtures/KXObjectStoreFake.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// The store interface is set up with this bucket, so objects placed in the fake or read from it
// must use the same name.
const QString kBucket = QStringLiteral("files");

// Picks the given path in the client's file dialogs as they come up; an
// existing file is replaced without asking.
class KXFilePicker : public QObject
{
    Q_OBJECT
public:
    // A file dialog runs its own event loop inside the operation that opened it, so the test
    // cannot go on to answer it. The timer still fires in that loop and does so instead.
    KXFilePicker()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Other modal windows, such as message boxes, fail the cast and are left alone.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Noted before the choice is made, so cancelled dialogs are listed too.
            captions << dialog->windowTitle();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // Without this an existing target would bring up a question that nobody answers.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(path);
            // QFileDialog makes accept() protected while QDialog has it public; the call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        m_timer.start();
    }
    QString path; // empty: cancel
    QStringList captions;

private:
    QTimer m_timer;
};

// Where the desktop would open things.
class KXDesktop : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices calls the handler by name through the meta-object system, so the method
    // must stay invokable, keep this name and take a single QUrl.
    Q_INVOKABLE void openUrl(const QUrl &url) { opened << url.toLocalFile(); }
    QStringList opened;
};

// A missing or unreadable file gives empty data, so a comparison with real content also proves
// that the file is there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first; false means that the file could not be opened or was not taken
// in full.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// The page operations on files, the clipboard, the log and other pages,
// sent by a page of the recording browser through the client's operation
// table, against the object-store fake.
class tst_JsFileOperations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void readClipboard_data();
    void readClipboard();
    void clipboardOfBackgroundPageStaysUnread();
    void pickedSpreadsheetIsReadAndMayBeUploaded();
    void uploadFile_data();
    void uploadFile();
    void downloadDocChecksEveryTransfer();
    void openDocNeverOpensPrograms();
    void writeLogKeepsParameters();
    void pageOperationsPostTheirEvents_data();
    void pageOperationsPostTheirEvents();
    void openurlShowsDialog();
    void foreignPageGetsNothing();
    void answerDoesNotFollowPageAway();

private:
    QString ownFile(const QString &name) const;

    QTemporaryDir m_dir;
    QTemporaryDir m_storeDir;
    // Stands for the user's own folders, apart from the client's files, so that paths in it are
    // subject to the rule on picked files.
    QTemporaryDir m_userDir;
    KXChatTestRig m_rig;
    KXPageShell m_shell;
    KXObjectStoreFake m_store;
    KXDesktop m_desktop;
    // These three are replaced by init(), so no answers, texts or captions carry over from one
    // test to the next.
    std::unique_ptr<KXPageRig> m_page;
    std::unique_ptr<KXBoxAnswerer> m_boxes;
    std::unique_ptr<KXFilePicker> m_picker;
    KXBrowserFrame *m_frame = nullptr;
};

void tst_JsFileOperations::initTestCase()
{
    // Keeps standard locations away from the real user's data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_rig.start(m_dir.path()));
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    // Must be the same number as the context's, as ownFile() builds the client's file folder from
    // it.
    KXOssInterface::GetInstance()->setOwnPhone(QStringLiteral("13800000000"));
    m_shell.own = m_rig.shell.own;
    IChatShell::install(&m_shell);
    QVERIFY2(m_store.start(m_storeDir.path()), qPrintable(m_store.errorString()));
    // The endpoint is known only once the fake store has started, so this has to follow start().
    QVERIFY(KXOssInterface::GetInstance()->InitOss(m_store.endpoint(), QString(), QString(), kBucket, QString()));
    // File addresses go to m_desktop from here on, so no real program is launched.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "openUrl");
}

void tst_JsFileOperations::init()
{
    QVERIFY(m_store.reset());
    m_shell.clear();
    m_shell.window = nullptr;
    m_desktop.opened.clear();
    // Destroys the old page before the new one is built; the assignment alone would have both
    // alive for a moment.
    m_page.reset();
    m_page = std::make_unique<KXPageRig>();
    m_frame = m_page->openPage();
    QVERIFY(m_frame);
    m_frame->show();
    // The clipboard may be read only by a page in the active window, so the tests start with the
    // page in front.
    QApplication::setActiveWindow(m_frame);
    QVERIFY(QTest::qWaitForWindowActive(m_frame));
    m_boxes = std::make_unique<KXBoxAnswerer>();
    m_picker = std::make_unique<KXFilePicker>();
}

void tst_JsFileOperations::cleanupTestCase()
{
    // The handler and the shell installed below point to members of this object, so both are
    // withdrawn before it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    m_picker.reset();
    m_boxes.reset();
    m_page.reset();
    KXOssInterface::GetInstance()->UninitOss();
    IChatShell::install(nullptr);
}

// For pic.png this is rec/files/13800000000/pic.png, resolved by KXAppPaths::path(). Files in this
// folder may be uploaded without the user having picked them.
QString tst_JsFileOperations::ownFile(const QString &name) const
{
    return KXAppPaths::path(QStringLiteral("rec/files/13800000000/") + name);
}

void tst_JsFileOperations::readClipboard_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("expected"); // "png" for a picture

    QTest::newRow("text") << QString() << false << QStringLiteral("copied text");
    QTest::newRow("image asked, image there") << QStringLiteral("img") << true << QStringLiteral("png");
    // The content type is matched without regard to case, and a request for an image never falls
    // back to the text: the answer is empty.
    QTest::newRow("image asked, only text") << QStringLiteral("IMG") << false << QString();
}

void tst_JsFileOperations::readClipboard()
{
    QFETCH(QString, contentType);
    QFETCH(bool, image);
    QFETCH(QString, expected);

    auto *data = new QMimeData;
    // The text is present in the picture row as well, which shows that img takes the image and not
    // the text beside it.
    data->setText(QStringLiteral("copied text"));
    if (image) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        data->setImageData(picture);
    }
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    m_page->send(QStringLiteral("readClipboard"), {{"contentType", contentType}, {"callback", "clip"}});

    const QString answer = m_page->lastAnswer(QStringLiteral("clip"));
    if (expected == QLatin1String("png")) {
        QVERIFY(answer.startsWith(QStringLiteral("data:image/png;base64,")));
        QImage back;
        // What follows the comma is the base64 data; decoding it proves a real PNG and not just
        // the right prefix.
        QVERIFY(back.loadFromData(QByteArray::fromBase64(answer.section(',', 1).toLatin1()), "PNG"));
        QCOMPARE(back.size(), QSize(4, 4));
    } else {
        QCOMPARE(answer, expected);
    }
    // Whatever was read, the clipboard is empty afterwards.
    QVERIFY(QApplication::clipboard()->text().isEmpty());
    const QMimeData *left = QApplication::clipboard()->mimeData();
    QVERIFY(!left || !left->hasImage());
}

void tst_JsFileOperations::clipboardOfBackgroundPageStaysUnread()
{
    QApplication::clipboard()->setText(QStringLiteral("secret"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_page->send(QStringLiteral("readClipboard"), {{"callback", "clip"}});
    QCOMPARE(m_page->lastAnswer(QStringLiteral("clip")), QStringLiteral("<none>"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("secret"));
}

void tst_JsFileOperations::pickedSpreadsheetIsReadAndMayBeUploaded()
{
    const QString path = m_userDir.filePath(QStringLiteral("prices.xlsx"));
    ExcelHelper::save(path, {QStringLiteral("first"), {{"part", "price"}, {"A-1", "12.5"}}});
    m_picker->path = path;
    m_page->send(QStringLiteral("readExcel"), {{"callback", "sheet"}});
    QCOMPARE(m_picker->captions, QStringList{QStringLiteral("导入数据")});
    // One call of the callback carries two arguments, the rows as JSON and the path. Should there
    // be no call, value(0) gives an empty list and the size check fails cleanly.
    const QStringList answer = m_page->answers(QStringLiteral("sheet")).value(0);
    QCOMPARE(answer.size(), 2);
    // Cells arrive as strings, so the price is "12.5" and not a number.
    QCOMPARE(QJsonDocument::fromJson(answer.at(0).toUtf8()).toVariant(),
             QVariant(QVariantList{QVariantList{"part", "price"}, QVariantList{"A-1", "12.5"}}));
    // Canonical paths make the comparison independent of symbolic links in the temporary folder.
    QCOMPARE(QFileInfo(answer.at(1)).canonicalFilePath(), QFileInfo(path).canonicalFilePath());

    // The file the user picked may go to the store; one next to it may not.
    const QString sibling = m_userDir.filePath(QStringLiteral("other.xlsx"));
    QVERIFY(writeFile(sibling, "x"));
    m_page->send(QStringLiteral("uploadFile"), {{"localPath", sibling}, {"url", "up/other.xlsx"}, {"callback", "up"}});
    // The refusal is answered at once with an empty string, and a box names the path.
    QCOMPARE(m_page->lastAnswer(QStringLiteral("up")), QString());
    m_page->send(QStringLiteral("uploadFile"), {{"localPath", path}, {"url", "up/prices.xlsx"}, {"callback", "up"}});
    // The previous answer under this callback was empty, so the wait ends only when the upload has
    // reported its key.
    QTRY_COMPARE(m_page->lastAnswer(QStringLiteral("up")), QStringLiteral("up/prices.xlsx"));
    QCOMPARE(m_store.object(kBucket, QStringLiteral("up/prices.xlsx")), readAll(path));
    // Only the refused file led to a box; the successful upload adds none.
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("php 上传文件localPath:") + sibling});

    // A cancelled dialog: no answer.
    m_picker->path.clear();
    m_page->send(QStringLiteral("readExcel"), {{"callback", "cancelled"}});
    QCOMPARE(m_page->answers(QStringLiteral("cancelled")).size(), 0);
}

void tst_JsFileOperations::uploadFile_data()
{
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("clipText");
    QTest::addColumn<QString>("clipHtml");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("box");

    // The real folder is known only at run time, so <own> is a marker that uploadFile() replaces.
    const QString picture = QStringLiteral("<own>/pic.png");
    // Text starting with OSS_OBJ: names an object already stored: the rest is the answer, and
    // neither the page's address nor the picture in the HTML is used.
    QTest::newRow("copied picture message: its address")
            << "Clipboard" << "up/x" << "OSS_OBJ:message/100_1.png" << "<img src=\"file:///" + picture + "\">"
            << "message/100_1.png" << "";
    // The extension is taken from the file, so the address up/pic becomes the key up/pic.png.
    QTest::newRow("own picture file on the clipboard")
            << "clipboard" << "up/pic" << "" << "<p><img src=\"file:///" + picture + "\"></p>" << "up/pic.png" << "";
    // A path that is merely clipboard text does not count as a file, or a page could have other
    // files uploaded by that route.
    QTest::newRow("a path as clipboard text, outside the client's files")
            << "clipboard" << "up/pw" << "/etc/hostname" << "" << "" << "剪贴板中没有文件up/pw";
    QTest::newRow("empty clipboard") << "clipboard" << "up/e" << "" << "" << "" << "剪贴板中没有文件up/e";
    QTest::newRow("blank address") << "clipboard" << " " << "" << "" << "" << "php 上传文件url: ";
    QTest::newRow("another server") << "clipboard" << "http://127.0.0.1:1/x" << "" << ""
                                    << "" << "php 上传文件url:http://127.0.0.1:1/x";
    // A key may not climb out with .. even though it begins inside an ordinary folder.
    QTest::newRow("key leaving its folder") << "clipboard" << "up/../../x" << "" << "" << ""
                                            << "php 上传文件url:up/../../x";
    // Exists on the machine but was not chosen in a file dialog, so it is refused with a box that
    // names it.
    QTest::newRow("file the user never picked") << "/etc/hostname" << "up/h" << "" << "" << ""
                                                << "php 上传文件localPath:/etc/hostname";
}

void tst_JsFileOperations::uploadFile()
{
    QFETCH(QString, localPath);
    QFETCH(QString, url);
    QFETCH(QString, clipText);
    QFETCH(QString, clipHtml);
    QFETCH(QString, answer);
    QFETCH(QString, box);

    const QString picture = ownFile(QStringLiteral("pic.png"));
    QVERIFY(writeFile(picture, "png bytes"));
    auto *data = new QMimeData;
    if (!clipText.isEmpty())
        data->setText(clipText);
    if (!clipHtml.isEmpty())
        data->setHtml(QString(clipHtml).replace(QStringLiteral("<own>/pic.png"), picture.mid(1)));
    QApplication::clipboard()->setMimeData(data);

    m_page->send(QStringLiteral("uploadFile"), {{"localPath", localPath}, {"url", url}, {"callback", "up"}});
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("up")) != QLatin1String("<none>"));
    QCOMPARE(m_page->lastAnswer(QStringLiteral("up")), answer);
    QCOMPARE(m_boxes->texts, box.isEmpty() ? QStringList() : QStringList{box});
    const auto puts = m_store.requests(QStringLiteral("PUT"));
    // Neither a refusal nor an address already in the store may cause a PUT; init() has reset the
    // fake, so earlier tests do not count here.
    if (answer.isEmpty() || answer.startsWith(QLatin1String("message/"))) {
        QVERIFY(puts.isEmpty());
    } else {
        QCOMPARE(m_store.object(kBucket, answer), QByteArray("png bytes"));
    }
}

void tst_JsFileOperations::downloadDocChecksEveryTransfer()
{
    QVERIFY(m_store.putObject(kBucket, QStringLiteral("docs/a.pdf"), "pdf bytes"));
    const QString folder = m_userDir.filePath(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    m_picker->path = folder;
    // The first name is cut down to a.pdf, so its folders cannot lead out of the chosen one; the
    // second entry has no name and is skipped; the third brings its content along and needs no
    // transfer.
    const QVariantList files{QVariantMap{{"fileName", "../../elsewhere/a.pdf"}, {"fileUrl", m_store.url(kBucket, "docs/a.pdf")}},
                             QVariantMap{{"fileName", ""}, {"fileContent", "nameless"}},
                             QVariantMap{{"fileName", "notes.txt"}, {"fileContent", "列表 text"}}};
    m_page->send(QStringLiteral("downloadDoc"), {{"files", files}});
    QTRY_COMPARE(m_boxes->texts, QStringList{QStringLiteral("文档导出完成")});
    QCOMPARE(m_boxes->titles, QStringList{QString()});
    // Several entries ask once for a folder and not once for each file.
    QCOMPARE(m_picker->captions, QStringList{QStringLiteral("选择存储位置")});
    QCOMPARE(readAll(folder + QStringLiteral("/a.pdf")), QByteArray("pdf bytes"));
    // Inline text is saved in the local 8-bit encoding, so it is decoded the same way here.
    QCOMPARE(QString::fromLocal8Bit(readAll(folder + QStringLiteral("/notes.txt"))), QStringLiteral("列表 text"));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

    // One entry: saved where the user says. A failed transfer fails the
    // export even though an earlier file sits at the target.
    const QString target = m_userDir.filePath(QStringLiteral("kept.pdf"));
    QVERIFY(writeFile(target, "earlier export"));
    m_picker->path = target;
    QVERIFY(m_store.setFault(kBucket, QStringLiteral("docs/gone.pdf"), KXObjectStoreFake::Fail, 10, 0, -1, 404));
    m_page->send(QStringLiteral("downloadDoc"),
                 {{"files", QVariantList{QVariantMap{{"fileName", "gone.pdf"}, {"fileUrl", m_store.url(kBucket, "docs/gone.pdf")}}}}});
    QTRY_COMPARE(m_boxes->texts.size(), 2);
    QCOMPARE(m_boxes->texts.last(), QStringLiteral("文档导出失败"));
    // A single entry asks for a file name and not for a folder, which the different caption shows.
    QCOMPARE(m_picker->captions.last(), QStringLiteral("另存为"));

    // An empty list is treated like a missing one: a box appears at once and no dialog opens.
    m_page->send(QStringLiteral("downloadDoc"), {{"files", QVariantList{}}});
    QCOMPARE(m_boxes->texts.last(), QStringLiteral("php 下载文档缺少参数files"));
}

void tst_JsFileOperations::openDocNeverOpensPrograms()
{
    QVERIFY(m_store.putObject(kBucket, QStringLiteral("docs/report.pdf"), "%PDF-1.4"));
    QVERIFY(m_store.putObject(kBucket, QStringLiteral("docs/setup.sh"), "#!/bin/sh\necho hi\n"));
    const QString docs = ownFile(QStringLiteral("doc/"));

    // Inline text is written to a .txt file in the client's doc folder and opened before send()
    // returns, so no wait is needed.
    m_page->send(QStringLiteral("openDoc"), {{"fileContent", "备忘 memo"}});
    QCOMPARE(m_desktop.opened.size(), 1);
    QVERIFY(m_desktop.opened.first().startsWith(docs));
    QVERIFY(m_desktop.opened.first().endsWith(QStringLiteral(".txt")));
    QCOMPARE(QString::fromLocal8Bit(readAll(m_desktop.opened.first())), QStringLiteral("备忘 memo"));

    // A stored document is fetched without holding the window; it opens
    // once it is in.
    m_page->send(QStringLiteral("openDoc"), {{"fileUrl", m_store.url(kBucket, "docs/report.pdf")}});
    QCOMPARE(m_desktop.opened.size(), 1);
    QTRY_COMPARE(m_desktop.opened.size(), 2);
    // The local copy keeps the file name it has in the store.
    QCOMPARE(m_desktop.opened.last(), docs + QStringLiteral("report.pdf"));

    // Refused documents: a program the store has, and one it lacks. Both
    // are fetched in the background; a document sent after them shows that
    // the window went on meanwhile.
    m_page->send(QStringLiteral("openDoc"), {{"fileUrl", m_store.url(kBucket, "docs/setup.sh")}});
    m_page->send(QStringLiteral("openDoc"), {{"fileUrl", m_store.url(kBucket, "docs/missing.pdf")}});
    m_page->send(QStringLiteral("openDoc"), {{"fileContent", "second memo"}});
    // The memo was sent last but is the third document opened: neither fetch before it has held it
    // up.
    QCOMPARE(m_desktop.opened.size(), 3);
    // Once the script is on disk its download is over, so its absence from the opened files is a
    // refusal and not a delay.
    QTRY_VERIFY(QFileInfo::exists(docs + QStringLiteral("setup.sh")));
    // Without content or address there is nothing to open.
    m_page->send(QStringLiteral("openDoc"), {});
    // Lets pending events run, so that an opening queued after the download would show in the
    // count.
    QTest::qWait(0);
    QCOMPARE(m_desktop.opened.size(), 3);
    QVERIFY(!m_desktop.opened.contains(docs + QStringLiteral("setup.sh")));
    // The document the store lacks is said, once.
    QTRY_COMPARE(m_boxes->texts, QStringList{QStringLiteral("文档下载失败，无法打开")});
}

void tst_JsFileOperations::writeLogKeepsParameters()
{
    // Set up before the operation is sent, as it gathers the lines logged while it exists.
    KXLogCapture log("php log:");
    m_page->send(QStringLiteral("writeLog"), {{"page", "orders"}, {"count", 3}});
    const QStringList lines = log.take();
    QCOMPARE(lines.size(), 1);
    // Checks that names and values, the number included, reach the one log line; their layout is
    // left open.
    for (const char *part : {"page", "orders", "count", "3"})
        QVERIFY2(lines.first().contains(QLatin1String(part)), qPrintable(lines.first()));
}

void tst_JsFileOperations::pageOperationsPostTheirEvents_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QStringList>("argument"); // of the posted script; none: no script

    // The apostrophe would end a script string in single quotes if passed on carelessly. The map
    // sorts its keys, so id comes before tab in the expected JSON.
    const QVariantMap object{{"tab", "orders"}, {"id", "o'1"}};
    QTest::newRow("business page, object") << "openBusinessPage" << QVariantMap{{"callback", "openIt"}, {"params", object}}
                                           << 1006u << QStringList{"{\"id\":\"o'1\",\"tab\":\"orders\"}"};
    // The business page takes objects only: plain text turns into an empty argument, though the
    // script is still posted.
    QTest::newRow("business page, text") << "openBusinessPage" << QVariantMap{{"callback", "openIt"}, {"params", "plain"}}
                                         << 1006u << QStringList{""};
    // The mine page passes text on unchanged and turns a list into JSON.
    QTest::newRow("mine page, text") << "openMinePage" << QVariantMap{{"callback", "openIt"}, {"params", "plain"}}
                                     << 1007u << QStringList{"plain"};
    QTest::newRow("mine page, list") << "openMinePage" << QVariantMap{{"callback", "openIt"}, {"params", QVariantList{1, "a"}}}
                                     << 1007u << QStringList{"[1,\"a\"]"};
    // An empty list means that no script is expected, unlike the list with one empty string above,
    // which expects a script with an empty argument.
    QTest::newRow("tags") << "openTagManagementPage" << QVariantMap{} << 1010u << QStringList{};
    QTest::newRow("friends") << "refreshFriends" << QVariantMap{} << 1012u << QStringList{};
    QTest::newRow("offline customers") << "refreshofflineclientlist" << QVariantMap{} << 1015u << QStringList{};
    QTest::newRow("offline list") << "showOfflineList" << QVariantMap{} << 1016u << QStringList{};
}

void tst_JsFileOperations::pageOperationsPostTheirEvents()
{
    QFETCH(QString, operation);
    QFETCH(QVariantMap, params);
    QFETCH(uint, code);
    QFETCH(QStringList, argument);

    m_page->send(operation, params);
    QCOMPARE(m_shell.events().size(), 1);
    const KXPageShell::Event event = m_shell.events().first();
    QCOMPARE(event.code, code);
    // The expected script is built with the client's own pageScript(), so this checks which
    // argument was chosen and not how it is quoted.
    QCOMPARE(event.info, argument.isEmpty() ? QString() : JsPageOperations::pageScript(QStringLiteral("openIt"), argument.first()));
    // Nothing goes back to the sending page.
    QCOMPARE(m_page->answers(QStringLiteral("openIt")).size(), 0);
}

void tst_JsFileOperations::openurlShowsDialog()
{
    QWidget window;
    m_shell.window = &window;
    QSize minimum;
    // Starts as true so that the check below fails if the timer code never reaches the dialog.
    bool printBar = true;
    QString address;
    // The operation returns only when its modal dialog closes, so the dialog is examined from a
    // timer that fires in the dialog's own event loop. The values are copied out because the
    // dialog is gone afterwards.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<CPhpDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<CPhpDialog *>(QApplication::activeModalWidget());
        minimum = dialog->minimumSize();
        printBar = dialog->findChild<QCheckBox *>() && dialog->findChild<QCheckBox *>()->isVisible();
        if (auto *frame = qobject_cast<KXBrowserFrame *>(dialog->contentWidget()))
            address = frame->currentUrl();
        // Ends the modal loop and lets the send below return.
        dialog->close();
    });
    const QString url = QString::fromLatin1(KXPageRig::kOwnOrigin) + QStringLiteral("/static/o.html");
    // The height is left out, so the default kDialogHeight applies; print set to 0 keeps the print
    // bar hidden.
    m_page->send(QStringLiteral("openurl"), {{"url", url}, {"width", "wide"}, {"print", 0}, {"frameless", 1}});
    // A width that is no number leaves only the dialog's own margins.
    QVERIFY(minimum.width() < 100);
    QCOMPARE(minimum.height(), JsPageOperations::kDialogHeight);
    QVERIFY(!printBar);
    QCOMPARE(address, url);

    // The window has not been shown in this test before, so its visibility is due to this
    // operation.
    m_page->send(QStringLiteral("activeMainWindow"), {});
    QVERIFY(window.isVisible());
    // The window lives on the stack, so the shell must not keep its address beyond this test.
    m_shell.window = nullptr;
}

void tst_JsFileOperations::foreignPageGetsNothing()
{
    m_frame = m_page->openPage(QString::fromLatin1(KXPageRig::kForeignOrigin));
    QVERIFY(m_frame);
    m_frame->show();
    QApplication::setActiveWindow(m_frame);
    QApplication::clipboard()->setText(QStringLiteral("secret"));
    // Answers reach the page as scripts, so an unchanged count means that not even an empty answer
    // was given.
    const int before = m_page->view()->scripts().size();
    m_page->send(QStringLiteral("getUserInfo"), {{"callback", "me"}});
    m_page->send(QStringLiteral("readClipboard"), {{"callback", "clip"}});
    m_page->send(QStringLiteral("openBusinessPage"), {{"callback", "openIt"}, {"params", QVariantMap{}}});
    m_page->send(QStringLiteral("openDoc"), {{"fileContent", "x"}});
    m_page->send(QStringLiteral("getSessions"), {{"callback", "got"}});
    // Refused as they arrive: nothing was started that could answer later.
    QCOMPARE(m_page->view()->scripts().size(), before);
    QVERIFY(m_shell.events().isEmpty());
    QVERIFY(m_desktop.opened.isEmpty());
    // A read would have emptied the clipboard, so the remaining text shows that none took place.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("secret"));
}

void tst_JsFileOperations::answerDoesNotFollowPageAway()
{
    const QString picture = ownFile(QStringLiteral("away.png"));
    QVERIFY(writeFile(picture, "png"));
    auto *data = new QMimeData;
    // Two slashes suffice here, as the absolute path brings the third with it.
    data->setHtml(QStringLiteral("<img src=\"file://%1\">").arg(picture));
    QApplication::clipboard()->setMimeData(data);
    // The upload answers from a pool task; the page has gone to a foreign
    // address by then.
    m_page->send(QStringLiteral("uploadFile"), {{"localPath", "clipboard"}, {"url", "up/away"}, {"callback", "up"}});
    // Capturing starts before the page moves away, so the message about the dropped answer cannot
    // be missed.
    KXLogCapture log("kx.business.cef3");
    m_page->view()->navigate(QUrl(QString::fromLatin1(KXPageRig::kForeignOrigin) + "/x.html"));
    QStringList lines;
    // take() hands over lines only once, so each poll adds the new ones to the list before it is
    // searched.
    QTRY_VERIFY((lines += log.take(), !lines.filter(QStringLiteral("answer dropped")).isEmpty()));
    // Leaving the page does not stop the upload: the object is stored, and only the answer is
    // withheld.
    QCOMPARE(m_store.object(kBucket, QStringLiteral("up/away.png")), QByteArray("png"));
    QCOMPARE(m_page->answers(QStringLiteral("up")).size(), 0);
}

QTEST_MAIN(tst_JsFileOperations)
#include "tst_JsFileOperations.moc"
