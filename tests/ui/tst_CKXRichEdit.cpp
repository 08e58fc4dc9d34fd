/*
 * Feeds a CKXRichEdit through the clipboard, key presses, direct insertion and drops, then checks
 * the parts it reports, the image files it keeps and its scroll position. Two things are shared by
 * the tests: the paste folder, which initTestCase() redirects into a temporary directory, and the
 * application clipboard, which init() clears before a test. describe() flattens a part list into
 * one string for comparison. Pasted files belong to the editor that saved them, so a test that
 * needs such a file must keep that editor alive.
 */
#include "ui/CKXRichEdit.h"

#include "tests/ui/KXTestChatItems.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QUrl>
#include <QtTest>

// Registers the type with Qt's meta-type system; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(KXTextPart)

class tst_CKXRichEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pasteImageSavesFile();
    void pastedFilesRemovedWithInput();
    void pasteEmptyClipboard();
    void pasteHtmlImages_data();
    void pasteHtmlImages();
    void pastePlainText();
    void controlShiftVIsStandard();
    void parts_data();
    void parts();
    void richText();
    void dropFiles();

private:
    // Removed together with the test object, and with it the images pasted during the run.
    QTemporaryDir m_tmp;
};

namespace {

// Joins parts as "type:text", where type 0 is text and type 1 an image path, for example
// "0:ab|1:/x.jpg|0:cd". An empty list gives an empty string.
QString describe(const QList<KXTextPart> &parts)
{
    QStringList out;
    for (const KXTextPart &part : parts)
        out.append(QString::number(part.type) + ":" + part.text);
    return out.join("|");
}

QImage picture(int w = 300, int h = 200)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

QStringList folderEntries()
{
    return QDir(CKXRichEdit::pasteFolder()).entryList(QDir::Files);
}

} // namespace

void tst_CKXRichEdit::initTestCase()
{
    useFallbackFont();
    // Makes QStandardPaths answer with test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // Pasted images land in a temporary folder of this run only.
    QVERIFY(m_tmp.isValid());
    // Must come before the first paste; the check that follows proves that the paste folder really
    // moved.
    QVERIFY(qputenv("TMPDIR", QFile::encodeName(m_tmp.path())));
    QVERIFY(CKXRichEdit::pasteFolder().startsWith(m_tmp.path()));
}

void tst_CKXRichEdit::init()
{
    QApplication::clipboard()->clear();
}

void tst_CKXRichEdit::pasteImageSavesFile()
{
    CKXRichEdit edit(nullptr);
    // Thirty lines in a box this low overflow it, so top and bottom are different scroll positions
    // and the final check means something.
    edit.resize(200, 60);
    edit.show();
    for (int i = 0; i < 30; ++i)
        edit.append("line");
    edit.verticalScrollBar()->setValue(0);
    // Counted before and after, so files left by other tests do not matter.
    const QStringList before = folderEntries();
    QApplication::clipboard()->setImage(picture());
    edit.doPaste();

    const QStringList files = edit.pastedFiles();
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().endsWith(".jpg"));
    QCOMPARE(QFileInfo(files.first()).absolutePath(), QFileInfo(CKXRichEdit::pasteFolder()).absoluteFilePath());
    QCOMPARE(folderEntries().size(), before.size() + 1);
    const QList<KXTextPart> parts = edit.getRichTextParts();
    // The image comes last because the appended lines precede it.
    QCOMPARE(parts.last().type, 1);
    QCOMPARE(parts.last().text, files.first());
    QCOMPARE(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
}

void tst_CKXRichEdit::pastedFilesRemovedWithInput()
{
    QString saved;
    {
        CKXRichEdit edit(nullptr);
        QApplication::clipboard()->setImage(picture());
        edit.doPaste();
        // value(0) gives an empty string when nothing was saved, so the next check fails cleanly
        // instead of indexing an empty list.
        saved = edit.pastedFiles().value(0);
        QVERIFY(QFileInfo::exists(saved));
    }
    QVERIFY(!QFileInfo::exists(saved));
}

void tst_CKXRichEdit::pasteEmptyClipboard()
{
    CKXRichEdit edit(nullptr);
    edit.resize(200, 60);
    edit.show();
    for (int i = 0; i < 30; ++i)
        edit.append("line");
    const QString before = edit.toPlainText();
    edit.verticalScrollBar()->setValue(0);
    // With nothing to insert, the paste still scrolls to the end; only the text must stay
    // unchanged.
    edit.doPaste();
    QCOMPARE(edit.toPlainText(), before);
    QCOMPARE(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
}

void tst_CKXRichEdit::pasteHtmlImages_data()
{
    QTest::addColumn<QString>("source"); // "own", "outside", "outside-url", "data"
    QTest::addColumn<bool>("kept");
    QTest::newRow("image saved by the client") << "own" << true;
    QTest::newRow("any other local file") << "outside" << false;
    QTest::newRow("file URL outside") << "outside-url" << false;
    QTest::newRow("remote image") << "remote" << false;
    QTest::newRow("link in the paste folder to a file elsewhere") << "link" << false;
}

void tst_CKXRichEdit::pasteHtmlImages()
{
    QFETCH(QString, source);
    QFETCH(bool, kept);

    QTemporaryDir elsewhere;
    const QString outsideFile = elsewhere.filePath("secret.png");
    QVERIFY(picture(10, 10).save(outsideFile));

    // Stays alive to the end of the test, because an editor deletes its pasted files when it is
    // destroyed and the "own" row needs this one.
    CKXRichEdit owner(nullptr);
    QApplication::clipboard()->setImage(picture(10, 10));
    owner.doPaste();
    const QString ownFile = owner.pastedFiles().value(0);
    QVERIFY(!ownFile.isEmpty());

    QString src;
    if (source == "own")
        src = ownFile;
    else if (source == "outside")
        src = outsideFile;
    else if (source == "outside-url")
        src = QUrl::fromLocalFile(outsideFile).toString();
    else if (source == "link") {
        // The link's path lies inside the paste folder while its target does not, so a check on
        // the path alone would accept it; the expected result is refusal.
        src = CKXRichEdit::pasteFolder() + "/link.jpg";
        // QFile::link() fails if the name is already taken, so a leftover link is removed first.
        QFile::remove(src);
        QVERIFY(QFile::link(outsideFile, src));
    } else
        src = "http://127.0.0.1:1/x.png";

    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setHtml("<html><body><p>ab<img src=\"" + src.toHtmlEscaped() + "\" />cd</p></body></html>");
    QApplication::clipboard()->setMimeData(mime);
    CKXRichEdit edit(nullptr);
    edit.doPaste();
    // A refused image leaves no gap: the text on both sides becomes the single part "0:abcd"
    // instead of three parts.
    const QString expected = kept ? "0:ab|1:" + ownFile + "|0:cd" : "0:abcd";
    QCOMPARE(describe(edit.getRichTextParts()), expected);
    if (source == "link")
        QFile::remove(src);
}

void tst_CKXRichEdit::pastePlainText()
{
    CKXRichEdit edit(nullptr);
    // Looks like markup but is offered as plain text, so the tags must arrive literally and the
    // line feed must survive.
    QApplication::clipboard()->setText("<b>x</b>\ny");
    // Goes through the key handler rather than calling doPaste() directly.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.toPlainText(), QString("<b>x</b>\ny"));
}

void tst_CKXRichEdit::controlShiftVIsStandard()
{
    CKXRichEdit edit(nullptr);
    QApplication::clipboard()->setImage(picture());
    // With Shift held as well, the key must not trigger the image paste, so no file is saved
    // although an image is on the clipboard.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(edit.pastedFiles().isEmpty());
    QTest::keyClick(&edit, Qt::Key_X, Qt::AltModifier);
    QVERIFY(edit.toPlainText().isEmpty());
}

void tst_CKXRichEdit::parts_data()
{
    QTest::addColumn<QString>("script"); // "i" inserts an image, "P" a paragraph, "S" a soft break
    QTest::addColumn<QString>("parts");

    QTest::newRow("text around an image") << "abicd" << "0:ab|1:IMG|0:cd";
    QTest::newRow("two paragraphs") << "aPb" << "0:a\nb";
    QTest::newRow("leading empty paragraph") << "Pab" << "0:\nab";
    QTest::newRow("soft line break") << "aSb" << "0:a\nb";
    // Neighbouring images stay separate parts with no empty text part between them.
    QTest::newRow("two images side by side") << "ii" << "1:IMG|1:IMG";
    QTest::newRow("empty") << "" << "";
}

void tst_CKXRichEdit::parts()
{
    QFETCH(QString, script);
    QFETCH(QString, parts);

    QTemporaryDir dir;
    const QString image = dir.filePath("pic.png");
    QVERIFY(picture().save(image));
    CKXRichEdit edit(nullptr);
    // One character is one editing step, so i, P and S cannot be used as ordinary text in a
    // script.
    for (const QChar ch : script) {
        if (ch == 'i')
            edit.insertImage(image);
        else if (ch == 'P')
            edit.textCursor().insertBlock();
        else if (ch == 'S')
            edit.textCursor().insertText(QString(QChar(0x2028)));
        else
            edit.textCursor().insertText(QString(ch));
    }
    // The table cannot know the temporary path, so IMG stands in for it until now.
    QCOMPARE(describe(edit.getRichTextParts()), QString(parts).replace("IMG", image));
}

void tst_CKXRichEdit::richText()
{
    QTemporaryDir dir;
    const QString image = dir.filePath("pic.png");
    QVERIFY(picture(400, 100).save(image));
    CKXRichEdit edit(nullptr);
    edit.insertPlainText("ab");
    edit.insertImage(image);
    edit.insertPlainText("cd");
    QCOMPARE(edit.toRichText(), "ab/i[" + image + "]cd");

    // A file that does not exist must insert nothing, so the text is the same as before.
    edit.insertImage(dir.filePath("missing.png"));
    QCOMPARE(edit.toRichText(), "ab/i[" + image + "]cd");

    CKXRichEdit fromImage(nullptr);
    fromImage.insertImage(picture(240, 60));
    const QList<KXTextPart> parts = fromImage.getRichTextParts();
    QCOMPARE(parts.size(), 1);
    QTextCursor cursor(fromImage.document());
    // A cursor's character format describes the character before it, so the cursor has to step
    // past the image first.
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    // The 240 by 60 image is shown at half size, 120 by 30, with its proportions kept.
    QCOMPARE(QSizeF(format.width(), format.height()), QSizeF(120, 30));
}

void tst_CKXRichEdit::dropFiles()
{
    CKXRichEdit edit(nullptr);
    edit.setPlainText("keep");
    // The class has a signal and an event handler of the same name, so the overload must be picked
    // by its argument type.
    QSignalSpy spy(&edit, qOverload<const QStringList &>(&CKXRichEdit::dropEvent));

    QMimeData text;
    text.setText("plain");
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Drag events reach a scroll area through its viewport, so they are sent there and not to the
    // editor itself.
    QApplication::sendEvent(edit.viewport(), &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData files;
    // Deliberately not in alphabetical order, to show that the paths are reported as given.
    files.setUrls({QUrl::fromLocalFile("/tmp/b.txt"), QUrl::fromLocalFile("/tmp/a.txt")});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"/tmp/b.txt", "/tmp/a.txt"}));
    // The dropped files are only announced by the signal; the text stays untouched.
    QCOMPARE(edit.toPlainText(), QString("keep"));
}

QTEST_MAIN(tst_CKXRichEdit)
#include "tst_CKXRichEdit.moc"
