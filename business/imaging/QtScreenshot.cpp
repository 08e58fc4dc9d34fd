/*
 * Runs one capture from the frozen desktop to the returned picture. capture() builds the overlay
 * and waits in a nested event loop. Mouse events go first to the context's current state object,
 * and update() then brings the helper widgets in line with the context's state and rectangles.
 * Closing the window emits quit(), and at that moment capture() takes the result out of the
 * context, before the overlay is deleted.
 */
#include "business/imaging/QtScreenshot.h"

#include "business/imaging/IOperatingState.h"
#include "business/imaging/QtBorderWidget.h"
#include "business/imaging/QtCaptureCursors.h"
#include "business/imaging/QtMagnifier.h"
#include "business/imaging/QtResizeByMouseExtender.h"
#include "business/imaging/QtScreeshotMenus.h"
#include "platform/os/KXScreenSource.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>

namespace {

Q_LOGGING_CATEGORY(lcCapture, "kx.business.imaging")

QtScreenshot *g_running = nullptr;

} // namespace

std::shared_ptr<QPixmap> QtScreenshot::capture(const KXScreenSource &source)
{
    // g_running is set in the constructor and cleared in the destructor. WA_DeleteOnClose only
    // schedules the deletion, so a new capture is refused until shortly after the old window has
    // closed.
    if (g_running)
        return {};
    auto *overlay = new QtScreenshot(source);
    if (overlay->m_context.grab()->isNull()) {
        // Nothing to cut a picture from: no display answered the grab.
        qCWarning(lcCapture) << "no desktop picture to capture from";
        // The constructor has already shown the window; closing it also frees it through
        // WA_DeleteOnClose.
        overlay->close();
        return {};
    }
    std::shared_ptr<QPixmap> result;
    QEventLoop loop;
    // The overlay deletes itself once closed: the result is taken as it closes.
    connect(overlay, &QtScreenshot::quit, &loop, [&result, &loop, overlay] {
        result = overlay->m_context.result();
        loop.quit();
    });
    loop.exec();
    return result;
}

QtScreenshot *QtScreenshot::running()
{
    return g_running;
}

QtScreenshot::QtScreenshot(const KXScreenSource &source, QWidget *parent)
    : QWidget(parent), m_sizeLabel(new QLabel(this)),
      m_context(this, source.grabDesktop(), source.topLevelWindows())
{
    g_running = this;
    m_toolBar = new QtScreeshotMenus(&m_context, this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Moves must arrive with no button held, because the magnifier follows the hovering pointer.
    setAttribute(Qt::WA_MouseTracking);
    m_defaultCursor = QtCaptureCursors::defaultCursor();
    setCursor(m_defaultCursor);
    initBackground();
    // Sized before it is shown: a window shown at no size of its own would
    // first be fitted around its children until the full-screen state lands.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    m_context.switchState(ScreenshotContext::Selecting);
    m_magnifier = new QtMagnifier(m_context.grab(), this);
    m_border = new QtBorderWidget(&m_context, this);
    m_border->setGeometry(rect());
    m_border->show();
    m_sizeLabel->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);color: rgb(255, 255, 255); "));
    m_sizeLabel->setFont(QFont(QStringLiteral("微软雅黑"), 10));
    // The extender gets the context's own rectangle, so a resize changes the selection in place
    // and resized() only has to refresh the rest.
    m_extender = new QtResizeByMouseExtender(this, m_context.selection());
    connect(m_extender, &QtResizeByMouseExtender::resized, this, &QtScreenshot::update);
    m_extender->setEnabled(false);
    const QPoint cursor = mapFromGlobal(source.cursorPosition());
    qCDebug(lcCapture) << "cursor at start" << cursor;
    // A made-up move gives the current state and update() the pointer position before the user
    // touches the mouse. It has to stay last: update() uses the magnifier, border and extender
    // without null checks.
    QMouseEvent move(QEvent::MouseMove, cursor, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    mouseMoveEvent(&move);
}

QtScreenshot::~QtScreenshot()
{
    // The constructor overwrites g_running unconditionally, so an overlay clears it only while it
    // still points to itself.
    if (g_running == this)
        g_running = nullptr;
}

void QtScreenshot::initBackground()
{
    m_background = *m_context.grab();
    if (m_background.isNull())
        return;
    QPainter painter(&m_background);
    // Only this copy is darkened; the grab stays bright for paintEvent() to cut from. At alpha 160
    // a white channel drops from 255 to 95.
    painter.fillRect(m_background.rect(), QColor(0, 0, 0, kDimAlpha));
}

void QtScreenshot::update()
{
    const int state = m_context.state();
    const QRect selection = *m_context.selection();
    IOperatingState *current = m_context.currentState();
    setCursor(current && selection.contains(m_lastMousePos) ? current->cursor() : m_defaultCursor);
    // The state numbers are ordered: anything above Selecting is Moving or a tool, and only then
    // is there a selection to resize.
    m_extender->setEnabled(state > ScreenshotContext::Selecting);
    m_magnifier->setVisible(state == ScreenshotContext::Selecting);
    const QRect window = *m_context.windowRect();
    m_magnifier->setRectSize(window.width(), window.height());
    m_magnifier->followCursor(m_lastMousePos);
    if (state == ScreenshotContext::Moving) {
        m_sizeLabel->setText(QStringLiteral("%1×%2").arg(selection.width()).arg(selection.height()));
        m_sizeLabel->adjustSize();
        m_sizeLabel->raise();
        m_sizeLabel->show();
        // The label sits above the selection, or inside it when there is no room: with top 10 and
        // a label 20 high, y is -10, so 10 is used.
        const int y = selection.top() - m_sizeLabel->height();
        m_sizeLabel->move(selection.left(), y < 0 ? selection.top() : y);
    } else {
        m_sizeLabel->hide();
    }
    m_toolBar->setVisible(state >= ScreenshotContext::Moving);
    if (state >= ScreenshotContext::Moving) {
        const int x = selection.right() - m_toolBar->width();
        // Below the selection is tried first, then above, then inside its top edge. With a height
        // of 1080, a bar 60 high and a selection from 40 to 1050, y is 1056 and overflows, above
        // gives -26, so the bar lands at 40.
        int y = selection.bottom() + kToolBarGap;
        if (y + m_toolBar->height() > height()) {
            y = selection.top() - kToolBarGap - m_toolBar->height();
            if (y < 0)
                y = selection.top();
        }
        m_toolBar->move(x, y);
    }
    // Raised on every pass, so both stay above siblings created or raised since the last one.
    m_border->raise();
    m_magnifier->raise();
    // The qualified call is required: a plain update() would call this slot again without end.
    QWidget::update();
}

void QtScreenshot::mousePressEvent(QMouseEvent *event)
{
    if (IOperatingState *state = m_context.currentState())
        state->mousePressEvent(event);
    // Stored after the state has handled the press, so its press handler still reads the values of
    // the previous press, while later moves read the new ones.
    m_context.setPressPos(event->pos());
    m_context.setSelectionOriginAtPress(m_context.selection()->topLeft());
    update();
}

void QtScreenshot::mouseMoveEvent(QMouseEvent *event)
{
    m_lastMousePos = event->pos();
    if (IOperatingState *state = m_context.currentState())
        state->mouseMoveEvent(event);
    update();
}

void QtScreenshot::mouseReleaseEvent(QMouseEvent *event)
{
    if (IOperatingState *state = m_context.currentState())
        state->mouseReleaseEvent(event);
    update();
}

void QtScreenshot::keyPressEvent(QKeyEvent *event)
{
    // Closing without finish() leaves the context's result null, so capture() returns an empty
    // pointer.
    if (event->key() == Qt::Key_Escape)
        close();
}

void QtScreenshot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
    // The same rectangle is target and source, so widget coordinates must match grab pixels. A
    // valid selection hides the window candidate.
    const QRect selection = *m_context.selection();
    const QRect window = *m_context.windowRect();
    if (selection.isValid())
        painter.drawPixmap(selection, *m_context.grab(), selection);
    else if (window.isValid())
        painter.drawPixmap(window, *m_context.grab(), window);
}

void QtScreenshot::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit quit();
}
