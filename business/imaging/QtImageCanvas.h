#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

// Draws one picture inside a display rectangle over a dark translucent
// backdrop: fits it to the widget, zooms in steps about a point, shows it
// at actual size, turns it by quarter turns, pans a picture larger than the
// widget without ever opening a gap at a border, and drags the whole window
// when the picture fits. GUI thread only.
class QtImageCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxScale = 10.0;
    static constexpr double kMinScale = 0.05;
    static constexpr double kZoomFactor = 1.1;

    explicit QtImageCanvas(QWidget *parent = nullptr);

    void setImage(const QImage &image); // fits it anew
    void rotateImage();                 // a quarter turn clockwise, then fits
    void setScale(double factor);       // centred; nothing without a picture
    double scale() const;               // 0 without a picture
    void zoomIn();                      // one step about the widget's centre
    void zoomOut();

    QRect displayRect() const { return m_displayRect; }
    bool fits() const { return m_fits; }
    const QImage &displayedImage() const { return m_displayed; }

    virtual void fitImage();
    virtual void adjustImagePosition();
    virtual void zoomImage(const QPoint &anchor, bool zoomIn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateFits();

    QImage m_source;
    QColor m_background{1, 12, 24, 220};
    QImage m_displayed;
    QPixmap m_cached;          // the whole scaled picture, or the part in view of a huge one
    QRect m_partDisplay;       // for a part: the display rectangle it was cut for, else null
    QRect m_partVisible;
    QPoint m_partAt;
    QRect m_displayRect;
    bool m_fits = false;
    QPoint m_windowAtPress;
    QPoint m_pressPos;
    QPoint m_screenPressPos;
    QPoint m_rectAtPress;
    bool m_pressOnPicture = false;
};
