#pragma once

#include "business/imaging/ScreenshotContext.h"

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <memory>

class KXScreenSource;
class QLabel;
class QtBorderWidget;
class QtMagnifier;
class QtResizeByMouseExtender;
class QtScreeshotMenus;

// The screen capture: a frameless, always-on-top, full-screen window over a
// frozen picture of the desktop. The user clicks a window or drags out an
// area, adjusts it, annotates it and finishes, saves or leaves. Deletes
// itself when closed. GUI thread only.
class QtScreenshot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDimAlpha = 160;
    static constexpr int kToolBarGap = 6;

    // Runs one capture in a nested event loop and returns the finished
    // picture; empty when the user left, when a capture is already open, or
    // when the source has no desktop picture.
    static std::shared_ptr<QPixmap> capture(const KXScreenSource &source);
    static QtScreenshot *running(); // the open overlay, null when none

    // Freezes the source's desktop and window list.
    explicit QtScreenshot(const KXScreenSource &source, QWidget *parent = nullptr);
    ~QtScreenshot() override;

    ScreenshotContext &context() { return m_context; }
    QtScreeshotMenus *toolBar() const { return m_toolBar; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    QtMagnifier *magnifier() const { return m_magnifier; }

signals:
    void quit();

public slots:
    // Cursor, resize extender, magnifier, size label and tool bar follow
    // the state and the selection; then a repaint.
    void update();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void initBackground();

    QPixmap m_background;
    QtMagnifier *m_magnifier = nullptr;
    QLabel *m_sizeLabel;
    ScreenshotContext m_context;
    QCursor m_defaultCursor;
    QtScreeshotMenus *m_toolBar = nullptr;
    QtResizeByMouseExtender *m_extender = nullptr;
    QtBorderWidget *m_border = nullptr;
    QPoint m_lastMousePos;
};
