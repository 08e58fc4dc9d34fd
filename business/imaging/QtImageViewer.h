#pragma once

#include "business/imaging/QtImageCanvas.h"
#include "business/services/IImageViewer.h"

#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class WriteVerdict;
class QPushButton;
class QtResizeByMouseExtender;

// The client's picture viewer: a frameless translucent window showing one
// entry of a list of local files at a time, with paging, zoom, rotation,
// save, "open with" and full screen, and a progress disc while a picture
// downloads. Entries may stay empty until the caller fills them on
// viewIndexChanged(). Files are decoded on the global thread pool; a
// decode that ends after the user has moved to another entry is dropped.
// Closing only hides the window. GUI thread only.
class QtImageViewer : public QtImageCanvas, public IImageViewer
{
    Q_OBJECT
public:
    // Hands a local file to the desktop's default program.
    using FileOpenFunction = std::function<void(const QString &path)>;
    using SaveNameFunction = std::function<QString(QWidget *parent, const QString &caption,
                                                   const QString &proposed, const QString &filter)>;

    explicit QtImageViewer(QWidget *parent = nullptr);
    ~QtImageViewer() override;

    int currentIndex() const override { return m_currentIndex; }
    QStringList &imageList() { return m_imageList; }
    void setImages(const QStringList &paths, int index);
    void setBoundingRect(const QRect &rect) { m_boundingRect = rect; }
    QRect boundingRect() const { return m_boundingRect; }
    void resetBoundingRect();
    void setAutoResize(bool on) { m_autoResize = on; }
    void showViewSourceButton(qint64 bytes);
    void hideViewSourceButton();

    // Pure: the window size for a picture of the given size inside the
    // bounding size, never below the minimum.
    static QSize calcWindowSize(const QSize &picture, const QSize &bounding, const QSize &minimum);
    static QString sizeText(qint64 bytes);

    // A file whose content is a picture, under a name whose suffix matches
    // its format; a copy under such a name in the client's folder when the
    // original name does not match; empty when it is no picture.
    static QString openablePath(const QString &path);

    void setFileOpener(FileOpenFunction open) { m_openFile = std::move(open); }
    void setSaveNameAsker(SaveNameFunction ask) { m_askSaveName = std::move(ask); }

    // IImageViewer
    void setImagePaths(const QStringList &paths, int index) override { setImages(paths, index); }
    void setPathAt(int index, const QString &path) override;
    void setSourceSize(qint64 bytes) override { showViewSourceButton(bytes); }
    bool isVisible() const override { return QWidget::isVisible(); }
    void showOver(QWidget *mainWindow) override;

    void zoomImage(const QPoint &anchor, bool zoomIn) override;

signals:
    void viewSourceImage();
    void viewIndexChanged();

public slots:
    void showProgress(int value) override;
    void setViewImage(const QImage &image) override;
    void updateViewImage() override;

private slots:
    void on_pushButtonClose_clicked();
    void on_pushButtonPrev_clicked();
    void on_pushButtonNext_clicked();
    void on_pushButtonSave_clicked();
    void on_pushButtonOpenWith_clicked();
    void on_pushButtonZoomOut_clicked();
    void on_pushButtonZoomIn_clicked();
    void on_pushButtonActualScale_clicked();
    void on_pushButtonFullScreen_clicked();
    void on_pushButtonRotate_clicked();
    void on_pushButtonViewSource_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();
    void hideControls();
    void updateScaleLabel();
    void imageFailed(const WriteVerdict &verdict); // the current picture did not decode
    void applyFullScreen();
    void imageLoaded(const QImage &image, int index);

    struct Form;
    std::unique_ptr<Form> m_form;
    int m_currentIndex = 0;
    QStringList m_imageList;
    QtResizeByMouseExtender *m_extender = nullptr;
    bool m_autoResize = false;
    QRect m_boundingRect;
    QLabel *m_percentLabel = nullptr;
    QSize m_shownSize;
    FileOpenFunction m_openFile;
    SaveNameFunction m_askSaveName;
};
