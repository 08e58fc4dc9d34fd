/*
 * A chat input that takes text and images and gives its content back as a list of parts. Clipboard
 * content enters through doPaste(): an image is saved to the paste folder and inserted from there,
 * HTML has its images filtered, and other text goes in as plain text. Each image in the document
 * carries a name, a file path or a generated resource name, and getRichTextParts() and
 * toRichText() hand out that name. Saved pastes are listed in m_pastedFiles and deleted with the
 * widget, so their paths must be used before that. Dropped files are not inserted but reported by
 * a signal.
 */
#include "ui/CKXRichEdit.h"

#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>
#include <QUuid>

namespace {

// Side of the square that insertImage() passes to GetImageScaleSize(); it concerns the display
// only, and the saved file is not scaled.
constexpr int kInlineImageSide = 120;
// Pasted images left behind by a client that did not end normally.
constexpr qint64 kStalePasteAgeSecs = 24 * 60 * 60;
// The character that QTextDocument keeps for a line break inside a paragraph, as typed with
// Shift+Enter.
constexpr QChar kLineSeparator = QChar(0x2028);

// QMenu shows the text after the tab in its shortcut column; this is a label only and binds no
// key.
QString withShortcut(const QString &label, QKeySequence::StandardKey key)
{
    return label + "\t" + QKeySequence(key).toString(QKeySequence::NativeText);
}

QString flushedText(QString text)
{
    return text.replace(kLineSeparator, QLatin1Char('\n'));
}

// type is 0 for text and 1 for an image, whose text is then the image's name.
KXTextPart makePart(int type, const QString &text)
{
    KXTextPart part;
    part.type = type;
    part.text = text;
    return part;
}

// The local file an image name refers to, or an empty text when the name
// is no local file (remote URLs, data URLs, resource names).
QString localImagePath(const QString &name)
{
    const QUrl url(name);
    if (url.isLocalFile())
        return url.toLocalFile();
    // An absolute path without a scheme is taken as it is; a relative name falls through to the
    // empty text.
    if (url.scheme().isEmpty() && QFileInfo(name).isAbsolute())
        return name;
    return QString();
}

bool isInPasteFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString folder = QFileInfo(CKXRichEdit::pasteFolder()).canonicalFilePath();
    // Both sides are canonical, so ".." and symbolic links are resolved before the comparison.
    // Only files directly in the folder match, not those in a subfolder. An empty folder text
    // means that it could not be resolved, and then nothing matches.
    return !folder.isEmpty() && QFileInfo(info.canonicalPath()).canonicalFilePath() == folder;
}

void removeStalePastedImages()
{
    // The clean-up runs once per process, when the first input is made.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Clients with the same application name and temporary path share the folder, so a newer file
    // may belong to one that is still running. Only files last changed more than 86400 seconds ago
    // are removed.
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-kStalePasteAgeSecs);
    const QFileInfoList files = QDir(CKXRichEdit::pasteFolder()).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (file.lastModified() < limit)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace

KXTextPart::KXTextPart()
    : type(0)
{
}

KXTextPart::KXTextPart(const KXTextPart &other) = default;
KXTextPart &KXTextPart::operator=(const KXTextPart &other) = default;
KXTextPart::~KXTextPart() = default;

CKXRichEdit::CKXRichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptDrops(true);
    // With this policy Qt emits the signal connected below instead of showing the standard menu;
    // the menu built there pastes through doPaste().
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CKXRichEdit::on_customContextMenuRequested);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    removeStalePastedImages();
}

CKXRichEdit::~CKXRichEdit()
{
    // The parts handed out name these files; the owner sends them while the
    // conversation's input lives, so they go when the input goes.
    for (const QString &file : qAsConst(m_pastedFiles))
        QFile::remove(file);
}

QString CKXRichEdit::pasteFolder()
{
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("kxclient");
    const QString folder = QDir::tempPath() + "/" + app + "-paste";
    // Made on demand, with rights for the owner. When the folder cannot be made its path is
    // returned all the same, and pasteImage() then fails to open its file.
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Leaves out files that have gone from the disk, while m_pastedFiles keeps their names.
QStringList CKXRichEdit::pastedFiles() const
{
    QStringList existing;
    for (const QString &file : m_pastedFiles) {
        if (QFileInfo::exists(file))
            existing.append(file);
    }
    return existing;
}

void CKXRichEdit::doPaste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (mime) {
        // The order decides when the clipboard offers several forms of one copy: a picture copied
        // from a browser may come with HTML too, and only the image is pasted.
        if (mime->hasImage()) {
            pasteImage(mime);
        } else if (mime->hasHtml()) {
            pasteHtml(mime->html());
        } else {
            const QString text = mime->text();
            if (!text.isEmpty())
                textCursor().insertFragment(QTextDocumentFragment::fromPlainText(text));
        }
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool CKXRichEdit::pasteImage(const QMimeData *mime)
{
    // This file only lends its unique name and shows that the folder can be written. It is deleted
    // when the method ends, while the .jpg beside it stays.
    QTemporaryFile temporary(pasteFolder() + "/pasteXXXXXX");
    if (!temporary.open())
        return false;
    const QString path = temporary.fileName() + QUuid::createUuid().toString() + ".jpg";
    temporary.close();
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    // QImage picks the JPEG format from the file ending. Data that cannot be converted or saved is
    // neither recorded nor inserted.
    if (image.isNull() || !image.save(path))
        return false;
    // Recorded before the insertion, so the destructor removes the file even if insertImage()
    // cannot read it back.
    m_pastedFiles.append(path);
    insertImage(path);
    return true;
}

void CKXRichEdit::pasteHtml(const QString &html)
{
    // An <img> of pasted HTML would be sent as an image part, that is its
    // file uploaded: only images this client saved itself may stay; any
    // other image (a local file anywhere, a remote or data URL) is dropped.
    QTextDocument pasted;
    // The filtering works on a separate document, so the dropped images do not reach the input or
    // its undo history.
    pasted.setHtml(html);
    struct PastedImage
    {
        int position;
        int length;
        QString keptPath; // empty: the image is dropped
    };
    // The images are collected first and changed afterwards, because edits would disturb the block
    // and fragment iterators.
    QList<PastedImage> images;
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() != QTextFormat::ImageObject)
                continue;
            const QString path = localImagePath(fragment.charFormat().toImageFormat().name());
            images.append({fragment.position(), fragment.length(), isInPasteFolder(path) ? path : QString()});
        }
    }
    // Back to front, so that removals leave the earlier positions valid.
    for (int i = images.size() - 1; i >= 0; --i) {
        // With images at positions 2 and 5, removing the one at 5 leaves 2 valid; the other way
        // round, the second would have moved to 4.
        const PastedImage &image = images.at(i);
        QTextCursor cursor(&pasted);
        cursor.setPosition(image.position);
        // The selection spans the whole fragment, which is longer than one character when equal
        // images stand side by side.
        cursor.setPosition(image.position + image.length, QTextCursor::KeepAnchor);
        if (image.keptPath.isEmpty()) {
            cursor.removeSelectedText();
        } else {
            // With the cursor at the end of the selection, charFormat() is the format of the image
            // itself. Its size and other properties are kept, and the name becomes a plain path
            // even if it was a file URL.
            QTextImageFormat format = cursor.charFormat().toImageFormat();
            format.setName(image.keptPath);
            cursor.setCharFormat(format);
        }
    }
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
}

// The base check does not count a clipboard that holds only an image, which doPaste() can take, so
// that case is added.
bool CKXRichEdit::canPaste() const
{
    if (QTextEdit::canPaste())
        return true;
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return mime && mime->hasImage();
}

void CKXRichEdit::insertImage(const QString &path)
{
    const QImage image = ReadImage(path);
    if (image.isNull())
        return;
    const QSize size = GetImageScaleSize(QSize(kInlineImageSide, kInlineImageSide), image.size());
    const QImage shown =
        size == image.size() ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The scaled copy is what the document shows, but its name stays the path, so
    // getRichTextParts() leads to the full-size file.
    textCursor().insertImage(shown, path);
}

void CKXRichEdit::insertImage(const QImage &image)
{
    if (image.isNull())
        return;
    const QSize size = GetImageScaleSize(QSize(kInlineImageSide, kInlineImageSide), image.size());
    // A fresh name for each image, so that a later one does not replace an earlier resource. No
    // file stands behind it: the part for this image carries the generated name.
    const QString name = QStringLiteral("image%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    // The resource keeps the full size and the format below sets the shown one. Both must use the
    // same name, or the document finds no picture to draw.
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    textCursor().insertImage(format);
}

QList<KXTextPart> CKXRichEdit::getRichTextParts()
{
    QList<KXTextPart> parts;
    // An empty input still holds one empty paragraph, which is no message.
    if (document()->isEmpty())
        return parts;
    QString text;
    bool firstText = true;
    QTextFrame *root = document()->rootFrame();
    for (auto frameIt = root->begin(); !frameIt.atEnd(); ++frameIt) {
        const QTextBlock block = frameIt.currentBlock();
        // The iterator also stops at child frames, such as tables, where currentBlock() is
        // invalid.
        if (!block.isValid())
            continue;
        // An empty paragraph has no fragments, so the loop below would miss it. The paragraphs
        // "a", an empty one and "b" give "a", two line breaks and "b".
        if (block.begin() == block.end())
            text += "\n";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() == QTextFormat::NoObject) {
                // The break goes before the new text and not after the old one, so the text does
                // not end in an extra break. After an image the text is empty, and the next part
                // starts without one.
                if (!firstText && !text.isEmpty())
                    text += "\n";
                text += fragment.text();
                firstText = false;
            } else if (format.objectType() == QTextFormat::ImageObject) {
                // Text gathered so far is closed first to keep the document order: "hi", a picture
                // and "bye" give the types 0, 1, 0.
                if (!text.isEmpty()) {
                    parts.append(makePart(0, flushedText(text)));
                    text.clear();
                }
                // Equal images side by side share one fragment: one part each.
                for (int i = 0; i < fragment.length(); ++i)
                    parts.append(makePart(1, format.toImageFormat().name()));
            }
        }
    }
    // Text after the last image has no image to close it in the loop.
    if (!text.isEmpty())
        parts.append(makePart(0, flushedText(text)));
    return parts;
}

// Writes the content as one string in which an image named p.jpg reads "/i[p.jpg]". Unlike
// getRichTextParts(), it adds nothing between paragraphs and leaves line separators as they are.
QString CKXRichEdit::toRichText()
{
    QString result;
    QTextFrame *root = document()->rootFrame();
    for (auto frameIt = root->begin(); !frameIt.atEnd(); ++frameIt) {
        const QTextBlock block = frameIt.currentBlock();
        if (!block.isValid())
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() == QTextFormat::ImageObject) {
                for (int i = 0; i < fragment.length(); ++i)
                    result += "/i[" + format.toImageFormat().name() + "]";
            } else {
                result += fragment.text();
            }
        }
    }
    return result;
}

void CKXRichEdit::on_paste()
{
    doPaste();
}

void CKXRichEdit::on_delete()
{
    // Checked here because a QTextCursor changes the document even when the widget is read-only.
    if (!(textInteractionFlags() & Qt::TextEditable))
        return;
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
}

// The interaction flags decide which entries exist; the selection, undo state and clipboard decide
// which of them are enabled.
void CKXRichEdit::on_customContextMenuRequested(const QPoint &pos)
{
    const Qt::TextInteractionFlags flags = textInteractionFlags();
    const bool editable = flags & Qt::TextEditable;
    const bool selectable =
        flags & (Qt::TextEditable | Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const bool hasSelection = textCursor().hasSelection();

    auto *menu = new QMenu;
    // The menu deletes itself after closing, so it must not be used once exec() has returned.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (editable) {
        QAction *undoAction = menu->addAction(withShortcut("撤消(&U)", QKeySequence::Undo), this, &QTextEdit::undo);
        undoAction->setEnabled(document()->isUndoAvailable());
        QAction *redoAction = menu->addAction(withShortcut("恢复(&R)", QKeySequence::Redo), this, &QTextEdit::redo);
        redoAction->setEnabled(document()->isRedoAvailable());
        menu->addSeparator();
        menu->addAction(withShortcut("剪切(&T)", QKeySequence::Cut), this, &QTextEdit::cut)->setEnabled(hasSelection);
    }
    if (selectable)
        menu->addAction(withShortcut("复制(&C)", QKeySequence::Copy), this, &QTextEdit::copy)->setEnabled(hasSelection);
    if (editable) {
        // Takes the same way as Ctrl+V, so images and HTML are handled alike from the menu and the
        // keyboard.
        menu->addAction(withShortcut("粘贴(&P)", QKeySequence::Paste), this, &CKXRichEdit::on_paste)
            ->setEnabled(canPaste());
        menu->addAction("删除", this, &CKXRichEdit::on_delete)->setEnabled(hasSelection);
    }
    if (selectable) {
        menu->addSeparator();
        menu->addAction(withShortcut("选择全部", QKeySequence::SelectAll), this, &QTextEdit::selectAll)
            ->setEnabled(!document()->isEmpty());
    }
    menu->exec(mapToGlobal(pos));
}

void CKXRichEdit::keyPressEvent(QKeyEvent *event)
{
    // Caught before the base class can run its own paste. Ctrl must be the only modifier:
    // Ctrl+Shift+V goes on to the base.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_V) {
        doPaste();
        return;
    }
    // Keys with Alt alone are dropped here, while Ctrl+Alt combinations still reach the base.
    if (event->modifiers() == Qt::AltModifier)
        return;
    QTextEdit::keyPressEvent(event);
}

void CKXRichEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are taken. The base is not called, so dragged plain text is
    // refused.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CKXRichEdit::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    if (event->mimeData()->hasUrls())
        event->accept();
    else
        event->ignore();
}

void CKXRichEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasUrls())
        return;
    QStringList files;
    // Gives one entry per URL; a URL that is no local file yields an empty text, which receivers
    // must expect.
    for (const QUrl &url : mime->urls())
        files.append(url.toLocalFile());
    event->acceptProposedAction();
    // The signal shares its name with this handler; the QStringList argument selects the signal.
    emit dropEvent(files);
}
