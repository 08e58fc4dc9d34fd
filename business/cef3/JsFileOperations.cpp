/*
 * Carries out the file and clipboard commands of a page: a command reads its parameters, asks the
 * user where a choice is needed, does the work and reports through the page's callback or a
 * message where one is due. Names and paths from a page are not taken as they come: they are cut
 * to their last component, checked as object keys or matched against files already picked. That
 * set of picked files is shared state: readExcel adds to it and uploadFile consults it. Transfers
 * go through ReadAnswer, which keeps the work apart from the answers that follow it.
 */
#include "business/cef3/JsFileOperations.h"

#include "business/cef3/JsOperations.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/services/WriteVerdict.h"
#include "support/kx_base/GuiThreadCall.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXSecretMask.h"
#include "platform/core/KXUtils.h"
#include "platform/services/ExcelHelper.h"
#include "platform/services/FileOpener.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXMessageBox.h"

#include <QBuffer>
#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <mutex>

Q_LOGGING_CATEGORY(lcPhpLog, "php log:")

namespace {

Q_LOGGING_CATEGORY(lcFileOperations, "kx.business.cef3")

const QString kErrorTitle = QStringLiteral("错误提示");
const QString kFilePrefix = QStringLiteral("file:///");
const QString kObjectPrefix = QStringLiteral("OSS_OBJ:");

// Guards g_picked, which holds canonical paths. Nothing removes an entry, so a file picked once
// stays accepted until the process ends.
std::mutex g_pickedMutex;
QSet<QString> g_picked;

void showBox(const QString &text)
{
    CKXMessageBox::information(nullptr, kErrorTitle, text, CKXMessageBox::Ok, CKXMessageBox::Ok, true);
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// The last component of a name a page gives, after "/" or "\".
QString lastComponent(const QString &name)
{
    // lastIndexOf gives -1 when a separator is missing, so a plain name comes back whole. For
    // "a/b\c.txt" the separators are at 1 and 3, and the part from 4 on is "c.txt"; a name ending
    // in a separator gives an empty string.
    const int cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1);
}

// Pictures the client copied itself live in its own file tree.
bool isOwnFile(const QString &path)
{
    // Canonical paths have links and ".." resolved and are empty for files that do not exist, so
    // neither can make a file outside the tree look like one inside. The slash added to the root
    // keeps a sibling folder such as "files2" from matching "files".
    const QString root = QDir(KXAppPaths::path(QStringLiteral("rec/files"))).canonicalPath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !canonical.isEmpty() && canonical.startsWith(root + QLatin1Char('/'));
}

// The local file named by the clipboard: the file reference of a copied
// picture, or a path as text.
QString clipboardFile(const QMimeData *data)
{
    QString candidate;
    if (data->hasHtml()) {
        candidate = data->html();
        const int start = candidate.indexOf(kFilePrefix);
        if (start > 0) {
            const int end = candidate.indexOf(QLatin1Char('"'), start);
            candidate = candidate.mid(start, end < 0 ? -1 : end - start);
        }
    } else {
        candidate = data->text();
    }
    if (candidate.startsWith(kFilePrefix))
        candidate = candidate.mid(kFilePrefix.size());
    if (candidate.isEmpty())
        return QString();
    // "file:///" leaves the path without its leading slash.
    for (const QString &path : {candidate, QLatin1Char('/') + candidate}) {
        // The path is tried as it stands first, which suits C:/a.png; the second try turns
        // home/a.png into /home/a.png.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// Writes in the local 8-bit encoding and, without the Text flag, leaves line ends as the page sent
// them. An existing file is emptied on opening, so a failed write does not bring the old text
// back.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toLocal8Bit();
    return file.write(bytes) == bytes.size();
}

// Succeeds only if the transfer reports success and the target is a file afterwards. It returns
// when the transfer is over, so its callers run it as the work of a fetch.
bool download(const QString &address, const QString &target)
{
    KXFileInfo info;
    info.m_url = address;
    info.m_localPath = target;
    info.m_override = true;
    return KXOssInterface::GetInstance()->DownloadFile(info, OssConfigInfo()) && QFileInfo(target).isFile();
}

// Never a program or a script, whatever the page calls it.
void openDocument(const QString &document)
{
    // A document that may not be opened simply stays on disk; the caller is not told.
    if (FileOpener::mayOpen(document))
        FileOpener::openWithDesktop(document);
}

} // namespace

void JsFileOperations::notePicked(const QString &path)
{
    // Resolved before the lock is taken, so the file system is not touched while other threads
    // wait. A path that does not exist has no canonical form and is not noted.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(g_pickedMutex);
    g_picked.insert(canonical);
}

bool JsFileOperations::wasPicked(const QString &path)
{
    // Resolving here as in notePicked() lets another spelling of a picked file match, for example
    // one through "..". A file deleted since then gives an empty path and is refused.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    std::lock_guard<std::mutex> lock(g_pickedMutex);
    return !canonical.isEmpty() && g_picked.contains(canonical);
}

bool JsFileOperations::isObjectKey(const QString &url)
{
    // An object key is a relative name such as "doc/a.png". Blank text, "/a.png", "D:a.png" and
    // anything that begins with "http" in any case are refused, and so is a key such as
    // "httpdocs/a.png".
    if (url.trimmed().isEmpty() || url.contains(QStringLiteral("://")) || url.startsWith(QLatin1String("http"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1Char('/')) || url.startsWith(QLatin1Char('\\')) || url.contains(QLatin1Char(':')))
        return false;
    // Whole components are compared, after both separators are made alike: "doc\..\a.png" is
    // refused, while "doc/a..b.png" passes.
    const QStringList parts = QString(url).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral("..")) && !parts.contains(QStringLiteral("."));
}

void JsFileOperations::readClipboard(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    // Pages in the background never see what the user copied.
    if (!browser || !browser->isVisible() || !browser->window()->isActiveWindow()) {
        qCWarning(lcFileOperations) << "clipboard read refused: the page is not in front";
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    QString content;
    if (const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard)) {
        // Only "IMG", in any case, asks for a picture; any other value, or none, asks for text. A
        // picture request with no picture on the clipboard leaves content empty.
        if (params.value(QStringLiteral("contentType")).toString().toUpper() != QLatin1String("IMG")) {
            content = data->text();
        } else if (data->hasImage()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG", 20);
            content = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        }
    }
    // Must come after the reading: the clipboard owns the mime data, and clearing ends its life.
    // The content is a copy by now, and a second read does not find it again.
    clipboard->clear(QClipboard::Clipboard);
    table.answer(browser, params.value(QStringLiteral("callback")).toString(), {content});
}

void JsFileOperations::readExcel(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    const QString path = QFileDialog::getOpenFileName(browser, QStringLiteral("导入数据"), desktopFolder(),
                                                      QStringLiteral("表格(*.xls *.xlsx)"));
    // A cancelled dialog ends the command without an answer to the page.
    if (path.isEmpty())
        return;
    if (QFileInfo(path).size() > kMaxSheetBytes) {
        showBox(QStringLiteral("您的文件过大(超过10M)，建议您分批处理或者删除多余的列！"));
        return;
    }
    QList<ExcelHelper::Sheet> sheets;
    ExcelHelper::read(path, sheets);
    // Every workbook has a sheet: none means the file could not be read.
    if (sheets.isEmpty()) {
        showBox(QStringLiteral("读取文件出错！"));
        return;
    }
    // Noted only after a successful read. The page gets the path back below and may then pass it
    // to uploadFile as localPath.
    notePicked(path);
    QVariantList rows;
    // Only the first sheet is sent. The QVariant around each row keeps it as a nested array,
    // because appending a bare QVariantList would add its cells one by one. Rows (a, 1) and (b, 2)
    // become [["a",1],["b",2]].
    for (const QList<QVariant> &row : sheets.first().second)
        rows << QVariant(QVariantList(row.begin(), row.end()));
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(rows).toJson(QJsonDocument::Compact));
    table.answer(browser, params.value(QStringLiteral("callback")).toString(), {json, path});
}

void JsFileOperations::uploadFile(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    QString localPath = params.value(QStringLiteral("localPath")).toString();
    QString url = params.value(QStringLiteral("url")).toString();
    const QString callback = params.value(QStringLiteral("callback")).toString();
    // Tells both sides: the user sees the text, and the page's callback gets an empty string in
    // place of an address.
    const auto refuse = [&](const QString &text) {
        showBox(text);
        table.answer(browser, callback, {QString()});
    };
    // Into the configured bucket only: an address would send the file
    // wherever the page likes.
    if (!isObjectKey(url)) {
        refuse(QStringLiteral("php 上传文件url:") + url);
        return;
    }
    if (localPath.toLower() == QLatin1String("clipboard")) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        const QString text = data ? data->text() : QString();
        // Such text names an object already stored, so nothing is uploaded: "OSS_OBJ:doc/a.png"
        // answers "doc/a.png" at once.
        if (text.startsWith(kObjectPrefix)) {
            table.answer(browser, callback, {text.mid(kObjectPrefix.size())});
            return;
        }
        const QString file = data ? clipboardFile(data) : QString();
        // The clipboard counts as a source only for files in the client's own tree; a file copied
        // from elsewhere is refused even though it exists.
        if (file.isEmpty() || !isOwnFile(file)) {
            refuse(QStringLiteral("剪贴板中没有文件") + url);
            return;
        }
        localPath = file;
        const QString suffix = QFileInfo(file).suffix();
        // The key takes over the file's type: "img/1" with a copied a.png becomes "img/1.png", and
        // the page is answered with that longer key.
        if (!suffix.isEmpty())
            url += QLatin1Char('.') + suffix;
    } else if (!QFileInfo(localPath).isFile() || !wasPicked(localPath)) {
        // A path named by the page must be a file that notePicked() has recorded during this run.
        refuse(QStringLiteral("php 上传文件localPath:") + localPath);
        return;
    }
    // The answers below keep this plain pointer, so the table has to outlive the upload.
    JsOperations *answering = &table;
    // The page that asked may be gone by the end of the upload: only a
    // frame that lives hears of it. An upload that failed goes back to the
    // page's callback without an address, for the page to say where it
    // waits for the file.
    ReadAnswer::inPlace(browser,
                        [answering, browser, callback](const WriteVerdict &) {
                            answering->answer(browser, callback, {QString()});
                        })
            .fetch(
                    [localPath, url] {
                        // The work uses its own copies of the two strings and leaves the frame to
                        // the answers.
                        KXFileInfo info;
                        info.setFile(localPath);
                        info.m_url = url;
                        return KXOssInterface::GetInstance()->UploadFile(info) ? WriteVerdict::agreed()
                                                                               : WriteVerdict::noAnswer();
                    },
                    [answering, browser, callback, url](const WriteVerdict &) {
                        answering->answer(browser, callback, {url});
                    });
}

void JsFileOperations::downloadDoc(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    const QVariantList files = params.value(QStringLiteral("files")).toList();
    if (files.isEmpty()) {
        showBox(QStringLiteral("php 下载文档缺少参数files"));
        return;
    }
    QString chosenFile;
    QString folder;
    // A single file gets a save dialog in which the user may rename it; several share one folder
    // and keep their names. Cancelling either dialog ends the command without a message.
    if (files.size() == 1) {
        const QString name = lastComponent(files.first().toMap().value(QStringLiteral("fileName")).toString());
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // "report.tar.gz" gives the filter "*.gz". A name without a dot, or with its only dot in
        // front, gets no filter.
        const QString filter = dot > 0 ? QStringLiteral("*") + name.mid(dot) : QString();
        chosenFile = QFileDialog::getSaveFileName(browser, QStringLiteral("另存为"), desktopFolder() + QLatin1Char('/') + name,
                                                  filter);
        if (chosenFile.isEmpty())
            return;
    } else {
        folder = QFileDialog::getExistingDirectory(browser, QStringLiteral("选择存储位置"), desktopFolder(),
                                                   QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return;
    }
    JsOperations *reporting = &table;
    const QPointer<KXBrowserFrame> page(browser);
    const auto exported = [files, chosenFile, folder] {
        int saved = 0;
        int failed = 0;
        for (const QVariant &entry : files) {
            const QVariantMap file = entry.toMap();
            const QString name = file.value(QStringLiteral("fileName")).toString();
            // An entry without a name, or below without both address and content, is skipped and
            // counts neither as saved nor as failed.
            if (name.isEmpty())
                continue;
            const QString target = chosenFile.isEmpty() ? KXAppPaths::childPath(folder, lastComponent(name)) : chosenFile;
            const QString address = file.value(QStringLiteral("fileUrl")).toString();
            const QString content = file.value(QStringLiteral("fileContent")).toString();
            if (address.isEmpty() && content.isEmpty())
                continue;
            // Each transfer's own result counts: a file left at the target
            // by an earlier export proves nothing.
            const bool done = !target.isEmpty() && (address.isEmpty() ? writeText(target, content) : download(address, target));
            // The conditional yields the counter itself, so the increment lands on one of the two.
            ++(done ? saved : failed);
        }
        // Two saved and one skipped is a success. Two saved and one failed is reported as a
        // failure though the two stay on disk, and so is a list in which every entry was skipped.
        return saved > 0 && failed == 0 ? WriteVerdict::agreed() : WriteVerdict::noAnswer();
    };
    // The files are on disk whatever became of the page: the result is told
    // over the page while it lives, else on its own.
    const auto tell = [reporting, page](const QString &text) {
        reporting->showError(page.data(), QString(), text);
    };
    ReadAnswer::handedOn([tell](const WriteVerdict &) { tell(QStringLiteral("文档导出失败")); })
            .fetch(exported, [tell](const WriteVerdict &) { tell(QStringLiteral("文档导出完成")); },
                   [](const WriteVerdict &) {});
}

void JsFileOperations::openDoc(JsOperations &, const QVariantMap &params, KXBrowserFrame *browser)
{
    const QString address = params.value(QStringLiteral("fileUrl")).toString();
    const QString content = params.value(QStringLiteral("fileContent")).toString();
    const QString folder = KXBusiUtils::GetUserPath(QStringLiteral("doc"));
    if (folder.isEmpty())
        return;
    // An address takes precedence; the content is used only without one.
    if (address.isEmpty()) {
        if (content.isEmpty())
            return;
        // A fresh name for each text keeps a document that is still open from being overwritten by
        // the next.
        const QString document = folder + KXUtils::createObjGuid() + QStringLiteral(".txt");
        if (!writeText(document, content)) {
            qCWarning(lcFileOperations) << "document not written:" << QFileInfo(document).fileName();
            return;
        }
        openDocument(document);
        return;
    }
    const QString document = KXAppPaths::childPath(folder, lastComponent(address));
    // The user asked for the document: one that did not come is said, over
    // the page while it lives.
    const QPointer<KXBrowserFrame> page(browser);
    const auto notFetched = [address, page](const WriteVerdict &) {
        qCWarning(lcFileOperations) << "document not fetched:" << lastComponent(address);
        WriteAnswer::tell(page, QStringLiteral("文档下载失败，无法打开"));
    };
    if (document.isEmpty()) {
        // No usable local name means no download, so the failure path is called directly and the
        // user gets the same message.
        notFetched(WriteVerdict::noAnswer());
        return;
    }
    // The download runs on the pool; the document opens once it is in.
    ReadAnswer::handedOn(notFetched)
            .fetch([address, document] { return download(address, document) ? WriteVerdict::agreed()
                                                                             : WriteVerdict::noAnswer(); },
                   [document](const WriteVerdict &) { openDocument(document); }, [](const WriteVerdict &) {});
}

void JsFileOperations::writeLog(JsOperations &, const QVariantMap &params, KXBrowserFrame *)
{
    // The parameters are first printed into a string so that masking covers the complete text
    // before any of it reaches the log. noquote() then keeps the log from quoting and escaping
    // that string again.
    QString text;
    QDebug(&text) << params;
    qCDebug(lcPhpLog).noquote() << KXSecretMask::maskText(text);
}
