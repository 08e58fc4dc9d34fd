/*
 * Shows a list of picture files one at a time in a frameless window with overlaid controls.
 * setImages and the previous and next buttons set m_currentIndex, updateViewImage decodes that
 * file off the GUI thread, and setViewImage sizes the window and passes the picture to the canvas
 * below. Answers are matched against m_currentIndex, so a slow one cannot replace a newer choice.
 * The bounding rectangle has to be set before a picture arrives, because the window is sized and
 * centred within it. Code that changes the scale also has to refresh the label that states it.
 */
#include "business/imaging/QtImageViewer.h"

#include "business/imaging/QtResizeByMouseExtender.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "support/kx_base/GuiThreadCall.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/FileOpener.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace QtImageViewerLocal {

// A picture decoded on the pool; verdict: whether the file decoded.
struct Decoded
{
    QImage image;
    // Stays at no answer until the read has run; then a null image makes it refused and any other
    // image agreed.
    WriteVerdict verdict = WriteVerdict::noAnswer();
};

} // namespace QtImageViewerLocal

namespace {

Q_LOGGING_CATEGORY(lcViewer, "kx.business.imaging")

const QString kResources = QStringLiteral(":/ImageView/Resources/");
constexpr int kOpenCopyLimit = 200; // copies kept for "open with" before the oldest go
constexpr int kToolsSideRoom = 20;  // beside the tool bar, so that it never touches the window's edges
// The widest scale text: the canvas zooms up to ten times.
const QString kWidestScale = QStringLiteral("1000%");

// Takes file names relative to kResources. The four values go into one arg() call, which fills the
// places in a single pass, so a percent sign in a name is not taken for another place.
QString buttonStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QPushButton{border:none;border-image:url(%1%2);}"
                          "QPushButton:hover{border-image:url(%1%3);}"
                          "QPushButton:pressed{border-image:url(%1%4);}")
        .arg(kResources, normal, hover, pressed);
}

// The stem names three files: "save" stands for save.png, save_hover.png and save_click.png. The
// object name matters beyond styling, since the click slots are connected by it.
QPushButton *imageButton(QWidget *parent, const char *name, const QString &stem, const QString &tip = QString())
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(buttonStyle(stem + QStringLiteral(".png"), stem + QStringLiteral("_hover.png"),
                                      stem + QStringLiteral("_click.png")));
    button->setToolTip(tip);
    button->setMaximumSize(24, 24);
    button->setMinimumSize(24, 24);
    return button;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedSize(1, 24);
    line->setStyleSheet(QStringLiteral("background-color: rgba(176, 176, 176, 200);"));
    return line;
}

// The usual suffixes of each decoded format.
QStringList suffixesOf(const QByteArray &format)
{
    // The first suffix in a list is the one openablePath puts on a copy, the others are merely
    // accepted, so the order counts.
    if (format == "jpeg" || format == "jpg")
        return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe")};
    if (format == "tiff" || format == "tif")
        return {QStringLiteral("tif"), QStringLiteral("tiff")};
    return {QString::fromLatin1(format)};
}

} // namespace

// Pointers to the controls, null until buildForm has run. The widgets belong to their Qt parents,
// not to this struct.
struct QtImageViewer::Form
{
    QPushButton *pushButtonViewSource = nullptr;
    QWidget *widgetClose = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QWidget *prevWidget = nullptr;
    QPushButton *pushButtonPrev = nullptr;
    QWidget *widgetProgress = nullptr;
    QLabel *labelProgress = nullptr;
    QWidget *nextWidget = nullptr;
    QPushButton *pushButtonNext = nullptr;
    QWidget *widgetTools = nullptr;
    QPushButton *pushButtonSave = nullptr;
    QPushButton *pushButtonOpenWith = nullptr;
    QPushButton *pushButtonZoomOut = nullptr;
    QLabel *labelScale = nullptr;
    QPushButton *pushButtonZoomIn = nullptr;
    QPushButton *pushButtonActualScale = nullptr;
    QPushButton *pushButtonFullScreen = nullptr;
    QPushButton *pushButtonRotate = nullptr;
};

QtImageViewer::QtImageViewer(QWidget *parent)
    : QtImageCanvas(parent), m_form(new Form)
{
    // Comes first, because the lines below reach through m_form to widgets that buildForm creates.
    buildForm();
    auto *movie = new QMovie(kResources + QStringLiteral("loading.gif"), QByteArray(), this);
    movie->setScaledSize(QSize(70, 70));
    m_form->labelProgress->setMovie(movie);
    movie->start();
    // A child of the label that plays the movie, so the percentage lies on top of the animation.
    m_percentLabel = new QLabel(m_form->labelProgress);
    m_percentLabel->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: white"));
    // Hidden explicitly, because Qt shows child widgets together with their window unless they
    // were hidden before.
    m_form->widgetProgress->hide();
    m_form->pushButtonViewSource->hide();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::ClosedHandCursor);
    // Child widgets inherit the window's closed hand, so the buttons need their own cursor; this
    // has to follow buildForm to find them.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setCursor(Qt::ArrowCursor);
    hideControls();
    // The tool bar's Leave event goes to the tool bar itself; the filter lets the viewer see it.
    m_form->widgetTools->installEventFilter(this);
    m_extender = new QtResizeByMouseExtender(this);
    QSize smallest = QApplication::desktop()->geometry().size();
    // Keeps the desktop's proportions: 1920x1080 gives 500x281, where the width is the limit.
    smallest.scale(500, 300, Qt::KeepAspectRatio);
    // The tool bar must fit across: on a 5:4 screen the desktop's shape alone
    // gave 375 pixels, narrower than the tools.
    smallest = smallest.expandedTo(QSize(m_form->widgetTools->sizeHint().width() + 2 * kToolsSideRoom, 0));
    // Replaces the provisional minimum from buildForm, and is later the smallest size
    // calcWindowSize starts from.
    setMinimumSize(smallest);
    resetBoundingRect();
    // Opening a file and asking for a name are held as callables, so either can be replaced
    // without touching the slots that use them. With no shared FileOpener, a local one serves this
    // single call.
    m_openFile = [](const QString &path) {
        if (FileOpener *opener = FileOpener::instance()) {
            opener->open(path);
            return;
        }
        FileOpener opener(false, false);
        opener.open(path);
    };
    m_askSaveName = [](QWidget *parent, const QString &caption, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
    };
}

QtImageViewer::~QtImageViewer() = default;

// Lays out three rows: close and source buttons on top, side buttons and progress in the middle,
// tools at the bottom. Object names have to be set before the connection by name at the end, and
// must match the on_ slots; a widget renamed alone loses its slot without a build error.
void QtImageViewer::buildForm()
{
    resize(600, 400);
    setMinimumSize(400, 280);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    // As wide as the close button's holder on the other side, so the source button between the two
    // stretches stays centred.
    auto *strut = new QWidget(this);
    strut->setFixedSize(40, 42);
    top->addWidget(strut);
    top->addStretch();
    m_form->pushButtonViewSource = new QPushButton(QStringLiteral("查看源图"), this);
    m_form->pushButtonViewSource->setObjectName(QStringLiteral("pushButtonViewSource"));
    m_form->pushButtonViewSource->setFixedHeight(32);
    m_form->pushButtonViewSource->setFont(QFont(QStringLiteral("微软雅黑"), 12));
    m_form->pushButtonViewSource->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;background-color:rgba(1, 12, 24, 100);border-radius:5px;padding:0 10px;}"
        "QPushButton:hover{color:rgb(86, 182, 255);background-color:rgba(1, 12, 24, 120);}"
        "QPushButton:pressed{color:rgb(60, 133, 255);}"));
    top->addWidget(m_form->pushButtonViewSource);
    top->addStretch();
    m_form->widgetClose = new QWidget(this);
    m_form->widgetClose->setObjectName(QStringLiteral("widgetClose"));
    m_form->widgetClose->setFixedSize(40, 42);
    m_form->pushButtonClose = new QPushButton(m_form->widgetClose);
    m_form->pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_form->pushButtonClose->setGeometry(0, 0, 40, 40);
    m_form->pushButtonClose->setStyleSheet(
        buttonStyle(QStringLiteral("close_normal_picfile.png"), QStringLiteral("close_hover.png"),
                    QStringLiteral("close_click.png")));
    top->addWidget(m_form->widgetClose);
    layout->addLayout(top);
    layout->addStretch();

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(10, 0, 10, 0);
    // The holder stays in the layout while its button is hidden. This keeps the row from shifting
    // and gives mouseMoveEvent a geometry to test against. The button is centred in height: 8 + 54
    // + 8 is 70.
    const auto sideButton = [this](QWidget *&holder, QPushButton *&button, const char *holderName,
                                   const char *name, const QString &stem) {
        holder = new QWidget(this);
        holder->setObjectName(QLatin1String(holderName));
        holder->setFixedSize(54, 70);
        button = new QPushButton(holder);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(0, 8, 54, 54);
        button->setStyleSheet(buttonStyle(stem + QStringLiteral("_normal.png"), stem + QStringLiteral("_hover.png"),
                                          stem + QStringLiteral("_click.png")));
    };
    sideButton(m_form->prevWidget, m_form->pushButtonPrev, "prevWidget", "pushButtonPrev", QStringLiteral("left"));
    sideButton(m_form->nextWidget, m_form->pushButtonNext, "nextWidget", "pushButtonNext", QStringLiteral("right"));
    m_form->widgetProgress = new QWidget(this);
    m_form->widgetProgress->setObjectName(QStringLiteral("widgetProgress"));
    // The same 70 pixels are used for the movie's scaled size and for centring the percentage in
    // showProgress; change them together.
    m_form->widgetProgress->setFixedSize(70, 70);
    // The selector names this one widget, so the labels inside do not take on the circle as well.
    m_form->widgetProgress->setStyleSheet(
        QStringLiteral("#widgetProgress{border-image:url(%1bg_circle.png);}").arg(kResources));
    m_form->labelProgress = new QLabel(m_form->widgetProgress);
    m_form->labelProgress->setObjectName(QStringLiteral("labelProgress"));
    m_form->labelProgress->setGeometry(0, 0, 70, 70);
    m_form->labelProgress->setAlignment(Qt::AlignCenter);
    middle->addWidget(m_form->prevWidget);
    middle->addStretch();
    middle->addWidget(m_form->widgetProgress);
    middle->addStretch();
    middle->addWidget(m_form->nextWidget);
    layout->addLayout(middle);
    layout->addStretch();

    auto *bottom = new QHBoxLayout;
    // Holds the row at 42 pixels while the tool bar is hidden, since a hidden widget takes no room
    // in a layout.
    auto *bottomStrut = new QWidget(this);
    bottomStrut->setFixedSize(1, 42);
    bottom->addWidget(bottomStrut);
    bottom->addStretch();
    m_form->widgetTools = new QWidget(this);
    m_form->widgetTools->setObjectName(QStringLiteral("widgetTools"));
    m_form->widgetTools->setAttribute(Qt::WA_StyledBackground);
    m_form->widgetTools->setStyleSheet(
        QStringLiteral("#widgetTools{border-radius:5px;background-color:rgba(1, 12, 24, 120);}"));
    auto *tools = new QHBoxLayout(m_form->widgetTools);
    tools->setSpacing(15);
    tools->setContentsMargins(20, 9, 20, 0);
    m_form->pushButtonSave = imageButton(this, "pushButtonSave", QStringLiteral("save"), QStringLiteral("保存图片"));
    m_form->pushButtonOpenWith = imageButton(this, "pushButtonOpenWith", QStringLiteral("openwith"),
                                             QStringLiteral("使用默认图片查看器打开"));
    m_form->pushButtonZoomOut = imageButton(this, "pushButtonZoomOut", QStringLiteral("zoomout"), QStringLiteral("缩小图片"));
    m_form->labelScale = new QLabel(QStringLiteral("23%"), this);
    m_form->labelScale->setObjectName(QStringLiteral("labelScale"));
    m_form->labelScale->setStyleSheet(QStringLiteral("color: white;"));
    m_form->labelScale->setFont(QFont(QStringLiteral("微软雅黑"), 12));
    // The only part of the tool bar that gives way: squeezed, it cut "100%"
    // to "10". It keeps room for the widest scale.
    m_form->labelScale->setAlignment(Qt::AlignCenter);
    // Measured after the font is set, or the width would belong to another font. The constructor's
    // minimum window width builds on it through the tool bar's size hint.
    m_form->labelScale->setMinimumWidth(m_form->labelScale->fontMetrics().horizontalAdvance(kWidestScale));
    m_form->pushButtonZoomIn = imageButton(this, "pushButtonZoomIn", QStringLiteral("zoomin"), QStringLiteral("放大图片"));
    m_form->pushButtonActualScale = imageButton(this, "pushButtonActualScale", QStringLiteral("100"), QStringLiteral("实际大小"));
    m_form->pushButtonFullScreen = new QPushButton(this);
    m_form->pushButtonFullScreen->setObjectName(QStringLiteral("pushButtonFullScreen"));
    // The checked state is the record of full screen that applyFullScreen reads, and it also
    // selects the icon.
    m_form->pushButtonFullScreen->setCheckable(true);
    m_form->pushButtonFullScreen->setFixedSize(24, 24);
    m_form->pushButtonFullScreen->setToolTip(QStringLiteral("全屏显示"));
    m_form->pushButtonFullScreen->setStyleSheet(
        QStringLiteral("QPushButton{border:none;border-image:url(%1fullscreen_in.png);}"
                       "QPushButton:hover{border-image:url(%1fullscreen_in_hover.png);}"
                       "QPushButton:pressed{border-image:url(%1fullscreen_in_click.png);}"
                       "QPushButton:checked{border-image:url(%1fullscreen_out.png);}"
                       "QPushButton:checked:hover{border-image:url(%1fullscreen_out_hover.png);}"
                       "QPushButton:checked:pressed{border-image:url(%1fullscreen_out_click.png);}")
            .arg(kResources));
    m_form->pushButtonRotate = imageButton(this, "pushButtonRotate", QStringLiteral("rotate"), QStringLiteral("向右旋转"));
    // Adding to this layout moves the controls from the viewer to widgetTools as their parent, so
    // hiding or disabling the bar covers them too. The order here is the order from left to right.
    tools->addWidget(m_form->pushButtonSave);
    tools->addWidget(m_form->pushButtonOpenWith);
    tools->addWidget(separator(this));
    tools->addWidget(m_form->pushButtonZoomOut);
    tools->addWidget(m_form->labelScale);
    tools->addWidget(m_form->pushButtonZoomIn);
    tools->addWidget(m_form->pushButtonActualScale);
    tools->addWidget(separator(this));
    tools->addWidget(m_form->pushButtonFullScreen);
    tools->addWidget(m_form->pushButtonRotate);
    bottom->addWidget(m_form->widgetTools);
    bottom->addStretch();
    layout->addLayout(bottom);

    // Slots follow the on_<object>_<signal> names, as a designer form's would.
    QMetaObject::connectSlotsByName(this);
}

// Fits the desktop's proportions into the primary screen's available area, 20 pixels short in
// height, and centres the result. A 1920x1080 desktop with 1920x1040 available gives 1813x1020 at
// offset 53, 10. Without a primary screen the former rectangle stays.
void QtImageViewer::resetBoundingRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QSize size = QApplication::desktop()->geometry().size();
    size.scale(available.width(), available.height() - 20, Qt::KeepAspectRatio);
    m_boundingRect = QRect(available.left() + (available.width() - size.width()) / 2,
                           available.top() + (available.height() - size.height()) / 2, size.width(), size.height());
}

// An empty list changes nothing, and an index outside the list falls back to the first picture: 5
// with three paths becomes 0.
void QtImageViewer::setImages(const QStringList &paths, int index)
{
    if (paths.isEmpty())
        return;
    m_imageList = paths;
    m_currentIndex = index >= 0 && index < paths.size() ? index : 0;
    updateViewImage();
}

// Changes the list entry only; the picture on screen stays until that index is loaded again. An
// index out of range is ignored.
void QtImageViewer::setPathAt(int index, const QString &path)
{
    if (index >= 0 && index < m_imageList.size())
        m_imageList[index] = path;
}

void QtImageViewer::showOver(QWidget *mainWindow)
{
    // A visible main window bounds the viewer, 10 pixels in on each side; a hidden or null one
    // leaves the screen as the bound.
    if (mainWindow && mainWindow->isVisible())
        setBoundingRect(mainWindow->geometry().adjusted(10, 10, -10, -10));
    else
        resetBoundingRect();
    setAutoResize(true);
    show();
    activateWindow();
}

void QtImageViewer::updateViewImage()
{
    // Sent before the checks, so listeners learn of the index even when its entry has no file to
    // load.
    emit viewIndexChanged();
    if (m_currentIndex < 0 || m_currentIndex >= m_imageList.size())
        return;
    const QString path = m_imageList.at(m_currentIndex);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Copied for the comparison on arrival: if the user has moved from index 2 to 3 before picture
    // 2 is decoded, its answer no longer matches and is dropped.
    const int index = m_currentIndex;
    // Large photographs take a while to decode: off the window's thread. The
    // viewer may be gone or on another picture by then. A file that does not
    // decode says so in place of the picture, never as the one shown before.
    ReadAnswer::inPlace(this, [this](const WriteVerdict &verdict) { imageFailed(verdict); })
            .about([this, index] { return index == m_currentIndex; })
            .fetch(
                    [path] {
                        // The bytes decide the format, not the name, so a PNG named a.jpg still
                        // decodes. This function captures just the path and touches no viewer
                        // state, as it runs off the GUI thread.
                        QImageReader reader(path);
                        reader.setDecideFormatFromContent(true);
                        QtImageViewerLocal::Decoded decoded;
                        decoded.image = reader.read();
                        decoded.verdict = decoded.image.isNull()
                                ? WriteVerdict::refused(QStringLiteral("文件无法读取"))
                                : WriteVerdict::agreed();
                        return decoded;
                    },
                    [this, index](const QtImageViewerLocal::Decoded &decoded) { imageLoaded(decoded.image, index); });
}

void QtImageViewer::imageFailed(const WriteVerdict &verdict)
{
    // Forgets the last size, so the next picture that decodes sizes the window anew even if it is
    // as large as the one before the failure.
    m_shownSize = QSize();
    setImage(QImage());
    // The failure text takes the place of the percentage until updateScaleLabel next writes there.
    m_form->labelScale->setText(ReadAnswer::failureText(QStringLiteral("图片"), verdict));
}

void QtImageViewer::imageLoaded(const QImage &image, int index)
{
    if (index != m_currentIndex)
        return;
    setViewImage(image);
}

// Sizes the window first, because setImage fits the picture to the widget's size at that moment.
// An unchanged picture size leaves the window alone, so paging through equal pictures keeps the
// place and size the user gave it. The tooltips count from one: index 1 of 5 reads 2/5.
void QtImageViewer::setViewImage(const QImage &image)
{
    if (m_autoResize && image.size() != m_shownSize) {
        const QSize s = calcWindowSize(image.size(), m_boundingRect.size(), minimumSize());
        setGeometry(m_boundingRect.left() + (m_boundingRect.width() - s.width()) / 2,
                    m_boundingRect.top() + (m_boundingRect.height() - s.height()) / 2, s.width(), s.height());
    }
    m_shownSize = image.size();
    setImage(image);
    updateScaleLabel();
    const QString position = QStringLiteral("%1/%2").arg(m_currentIndex + 1).arg(m_imageList.size());
    m_form->pushButtonNext->setToolTip(position);
    m_form->pushButtonPrev->setToolTip(position);
}

// Works on sizes alone, in three cases: a picture within the minimum gets the minimum, one beyond
// the bounds is shrunk to fit, and one in between keeps its size inside a window shaped towards
// the bounds. The result may be narrower than the minimum, which Qt then enforces in setGeometry.
QSize QtImageViewer::calcWindowSize(const QSize &picture, const QSize &bounding, const QSize &minimum)
{
    if (minimum.width() >= picture.width() && minimum.height() >= picture.height())
        return minimum;
    if (picture.width() > bounding.width() || picture.height() > bounding.height()) {
        // Adds 120 pixels of width if that stays below the bounds: 4000x3000 within 1800x1000 is
        // fitted to 1333x1000 and gives 1453x1000.
        const QSize fitted = picture.scaled(bounding, Qt::KeepAspectRatio);
        const int width = fitted.width() + 120 < bounding.width() ? fitted.width() + 120 : fitted.width();
        return QSize(width, fitted.height());
    }
    // The smallest size of the bounds' shape that covers the picture. Within 1800x1000, a picture
    // of 600x800 gives 1440x800, cut to 720x800 by the 120 pixel allowance; one of 800x400 gives
    // 800x444.
    const QSize covering = bounding.scaled(picture, Qt::KeepAspectRatioByExpanding);
    const int width = picture.width() + 120 < covering.width() ? picture.width() + 120 : covering.width();
    return QSize(width, covering.height());
}

// Both limits are exclusive: 1572864 bytes read 1.5M, exactly 1048576 read 1024.0K, and 1024 or
// fewer give an empty string.
QString QtImageViewer::sizeText(qint64 bytes)
{
    if (bytes > 1048576)
        return QString::number(double(bytes) / 1048576, 'f', 1) + QLatin1Char('M');
    if (bytes > 1024)
        return QString::number(double(bytes) / 1024, 'f', 1) + QLatin1Char('K');
    return QString();
}

void QtImageViewer::showViewSourceButton(qint64 bytes)
{
    m_form->pushButtonViewSource->setText(QStringLiteral("查看源图(%1)").arg(sizeText(bytes)));
    m_form->pushButtonViewSource->show();
}

void QtImageViewer::hideViewSourceButton()
{
    m_form->pushButtonViewSource->hide();
}

// A value from 0 to 100 shows the progress circle, and any other, such as -1, takes it away. The
// tool bar is disabled for as long as the circle is shown.
void QtImageViewer::showProgress(int value)
{
    if (value >= 0 && value <= 100) {
        m_percentLabel->setText(QString::number(value) + QLatin1Char('%'));
        // The label has to take the size of its new text before the centring below reads its width
        // and height.
        m_percentLabel->adjustSize();
        m_percentLabel->move((70 - m_percentLabel->width()) / 2, (70 - m_percentLabel->height()) / 2);
        if (m_form->widgetProgress->isHidden())
            m_form->widgetProgress->show();
    } else {
        m_form->widgetProgress->hide();
    }
    // Asks isHidden rather than isVisible, which would also be false while the whole window is not
    // shown.
    m_form->widgetTools->setEnabled(m_form->widgetProgress->isHidden());
}

void QtImageViewer::hideControls()
{
    // The close button stays: a frameless window has no other visible way out.
    m_form->pushButtonPrev->hide();
    m_form->pushButtonNext->hide();
    m_form->widgetTools->hide();
}

void QtImageViewer::updateScaleLabel()
{
    // The scale comes from whole pixels: a picture 1000 wide drawn at 333 reads 33%.
    m_form->labelScale->setText(QString::number(qRound(scale() * 100)) + QLatin1Char('%'));
}

// The wheel and both zoom buttons arrive here through the virtual call, so the label is refreshed
// in one place. setScale and rotateImage do not pass through it, and their slots refresh the label
// themselves.
void QtImageViewer::zoomImage(const QPoint &anchor, bool zoomIn)
{
    QtImageCanvas::zoomImage(anchor, zoomIn);
    updateScaleLabel();
}

void QtImageViewer::on_pushButtonClose_clicked()
{
    close();
}

void QtImageViewer::on_pushButtonPrev_clicked()
{
    if (m_imageList.size() <= 1)
        return;
    // Wraps round: from index 0 of 5 it goes to 4. Lists of one or none were turned away above, so
    // nothing is decoded again for them.
    m_currentIndex = m_currentIndex <= 0 ? m_imageList.size() - 1 : m_currentIndex - 1;
    updateViewImage();
}

void QtImageViewer::on_pushButtonNext_clicked()
{
    if (m_imageList.size() <= 1)
        return;
    // The other way round, index 4 of 5 goes to 0.
    m_currentIndex = m_currentIndex + 1 >= m_imageList.size() ? 0 : m_currentIndex + 1;
    updateViewImage();
}

// Copies the file as it lies on disk, so turning or zooming on screen does not affect what is
// saved.
void QtImageViewer::on_pushButtonSave_clicked()
{
    if (m_currentIndex < 0 || m_currentIndex >= m_imageList.size())
        return;
    const QFileInfo source(m_imageList.at(m_currentIndex));
    const QString proposed = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                             + QStringLiteral("/图片")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString name = source.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Offers the source's own suffix: a.png gives the filter *.png.
    const QString filter = QStringLiteral("*.") + (dot < 0 ? QString() : name.mid(dot + 1));
    const QString target = m_askSaveName(this, QStringLiteral("另存为"), proposed, filter);
    // An empty name means that the dialog was cancelled.
    if (target.isEmpty())
        return;
    // QFile::copy never overwrites an existing file.
    if (!QFile::copy(source.absoluteFilePath(), target))
        qCDebug(lcViewer) << "picture not saved";
}

// Returns a path whose suffix agrees with the file's content: the file itself if it already does,
// else a renamed copy. An empty string means that the content is no readable picture or that the
// copy failed.
QString QtImageViewer::openablePath(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !reader.canRead())
        return QString();
    const QFileInfo file(path);
    const QStringList suffixes = suffixesOf(format);
    if (suffixes.contains(file.suffix().toLower()))
        return file.absoluteFilePath();
    // A peer's picture may carry any name: the desktop picks its handler by
    // the suffix, so the content's own suffix goes on a copy of ours.
    const QString folder = KXAppPaths::path(QStringLiteral("rec/view"));
    QDir().mkpath(folder);
    // Hashes the source's path, not its content, so the same file maps to the same copy name each
    // time and different folders do not collide on equal file names.
    const QByteArray digest =
        QCryptographicHash::hash(file.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString copy = folder + QLatin1Char('/') + QString::fromLatin1(digest) + QLatin1Char('.') + suffixes.first();
    // QFile::copy fails if the target exists, so a copy left from an earlier opening has to go
    // first.
    QFile::remove(copy);
    if (!QFile::copy(file.absoluteFilePath(), copy))
        return QString();
    // Sorted by modification time, newest first, so the entries from index 200 on are the oldest:
    // with 203 files, three are removed.
    const QFileInfoList old = QDir(folder).entryInfoList(QDir::Files, QDir::Time);
    for (int i = kOpenCopyLimit; i < old.size(); ++i)
        QFile::remove(old.at(i).absoluteFilePath());
    return copy;
}

void QtImageViewer::on_pushButtonOpenWith_clicked()
{
    if (m_currentIndex < 0 || m_currentIndex >= m_imageList.size())
        return;
    // The list entry is not handed to the opener directly; what goes on is the path that
    // openablePath returns.
    const QString path = openablePath(m_imageList.at(m_currentIndex));
    if (path.isEmpty()) {
        qCWarning(lcViewer) << "not opening a file that is no picture";
        return;
    }
    m_openFile(path);
}

void QtImageViewer::on_pushButtonZoomOut_clicked()
{
    zoomOut();
}

void QtImageViewer::on_pushButtonZoomIn_clicked()
{
    zoomIn();
}

void QtImageViewer::on_pushButtonActualScale_clicked()
{
    setScale(1.0);
    updateScaleLabel();
}

void QtImageViewer::applyFullScreen()
{
    // Expects the button to be in its new state already: a click toggles it before the slot runs.
    // Resizing by mouse is switched off in full screen and comes back with the normal window.
    if (m_form->pushButtonFullScreen->isChecked()) {
        showFullScreen();
        m_extender->setEnabled(false);
    } else {
        showNormal();
        m_extender->setEnabled(true);
    }
}

void QtImageViewer::on_pushButtonFullScreen_clicked()
{
    applyFullScreen();
}

void QtImageViewer::on_pushButtonRotate_clicked()
{
    // Turning fits the picture again, which may change the scale: 600x300 at 100% in a 600x400
    // widget becomes 200x400 after the turn, 67%.
    rotateImage();
    updateScaleLabel();
}

void QtImageViewer::on_pushButtonViewSource_clicked()
{
    // Loads nothing itself; the request goes to whoever is connected to the signal.
    emit viewSourceImage();
}

bool QtImageViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Covers the cursor leaving the bar past the window's bottom edge. Leaving it in another
    // direction is left to mouseMoveEvent and leaveEvent. The event is passed on, not consumed.
    if (watched == m_form->widgetTools && event->type() == QEvent::Leave) {
        if (QCursor::pos().y() >= mapToGlobal(QPoint(0, 0)).y() + height())
            hideControls();
    }
    return QtImageCanvas::eventFilter(watched, event);
}

void QtImageViewer::mouseDoubleClickEvent(QMouseEvent *)
{
    // toggle() does not emit clicked, so the slot will not run and the new state has to be applied
    // here.
    m_form->pushButtonFullScreen->toggle();
    applyFullScreen();
}

// Lets the canvas pan or drag first, then shows the controls near the cursor. The canvas turns
// mouse tracking on, so this also runs with no button held.
void QtImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    QtImageCanvas::mouseMoveEvent(event);
    const QPoint p = event->pos();
    const int W = width();
    const int H = height();
    // The zone is 15% of the width but reaches at least 20 pixels past the holder, whose right
    // edge is 63: a width of 600 gives 90, a width of 500 gives 83 instead of 75.
    m_form->pushButtonPrev->setVisible(p.x() < qMax(int(W * 0.15), m_form->prevWidget->geometry().right() + 20));
    m_form->pushButtonNext->setVisible(p.x() > qMin(int(W * 0.85), m_form->nextWidget->geometry().left() - 20));
    // Shown in the bottom quarter, below 300 in a height of 400. While progress has the bar
    // disabled, its visibility is left as it is.
    if (m_form->widgetTools->isEnabled())
        m_form->widgetTools->setVisible(p.y() > H * 0.75);
}

void QtImageViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    // Accepts other keys too, so they do not travel on to a parent widget.
    event->accept();
}

void QtImageViewer::leaveEvent(QEvent *)
{
    hideControls();
}

void QtImageViewer::hideEvent(QHideEvent *)
{
}
