#pragma once

#include <QColor>
#include <QWidget>

class ScreenshotContext;

// Draws the capture's frame over the overlay: the window under the pointer
// while nothing is selected, else the selection with eight handles. Lets
// every mouse event through.
class QtBorderWidget : public QWidget
{
    Q_OBJECT
public:
    static const QColor &borderColor();

    QtBorderWidget(ScreenshotContext *context, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScreenshotContext *m_context;
};
