#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

// Follows the pointer while the capture area is chosen: about four times
// enlarged pixels around it, the size of the window under it and the colour
// of the pixel under it. Flips above or left of the pointer near the edges.
class QtMagnifier : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kZoomWidth = 122;
    static constexpr int kZoomHeight = 90;

    QtMagnifier(std::shared_ptr<QPixmap> grab, QWidget *parent);

    void setRectSize(int width, int height);
    void followCursor(const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<QPixmap> m_grab;
    QImage m_grabImage; // for reading single pixels
    int m_width = -1;
    int m_height = -1;
    QPoint m_cursor;
};
