#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextEdit>

class QImage;
class QMimeData;

// One part of the input's content: text, or an image by its name in the
// document (the image file's path for files and pasted images).
class KXTextPart
{
public:
    KXTextPart();
    KXTextPart(const KXTextPart &other);
    KXTextPart &operator=(const KXTextPart &other);
    ~KXTextPart();

    int type;     // 0 text, 1 image
    QString text;
};

// The chat input: pasted images become image files shown inline, dropped
// files go to the owner through dropEvent(), and the content comes back as
// ordered text and image parts. Images pasted here are saved into
// pasteFolder() and removed again when the input is destroyed. GUI thread only.
class CKXRichEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit CKXRichEdit(QWidget *parent);
    ~CKXRichEdit() override;

    void doPaste();
    bool canPaste() const;
    void insertImage(const QString &path);
    void insertImage(const QImage &image);
    QList<KXTextPart> getRichTextParts();
    QString toRichText();

    // The folder of the client's own temporary files into which pasted
    // images are saved; the only local place an image in pasted HTML may
    // come from.
    static QString pasteFolder();
    QStringList pastedFiles() const; // files saved by this input that still exist

signals:
    void dropEvent(const QStringList &files);

public slots:
    void on_customContextMenuRequested(const QPoint &pos);
    void on_paste();
    void on_delete();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool pasteImage(const QMimeData *mime);
    void pasteHtml(const QString &html);

    QStringList m_pastedFiles;
};
