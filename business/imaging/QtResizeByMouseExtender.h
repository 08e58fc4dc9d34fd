#pragma once

#include <QCursor>
#include <QObject>
#include <QRect>

#include <memory>

class QWidget;

// Gives a frameless top-level window (widget mode) or a rectangle drawn
// inside a widget (rectangle mode, the rectangle shared with its owner)
// resize bands 5 pixels wide on every edge and corner: hovering there shows
// a resize cursor and hides the move from the widget, dragging with the
// left button resizes. The limits are taken once, at construction. A child
// of the widget; GUI thread only.
class QtResizeByMouseExtender : public QObject
{
    Q_OBJECT
public:
    enum Region { Top, Bottom, Left, Right, TopLeft, BottomLeft, BottomRight, TopRight, None };

    static constexpr int kBand = 5;
    static constexpr int kMinRectSide = 16;

    explicit QtResizeByMouseExtender(QWidget *widget, std::shared_ptr<QRect> rect = {});

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    Region hitTest(const QPoint &screenPos, bool setCursor);
    void resizeTo(const QPoint &screenPos);

signals:
    void resized();

private:
    Region m_region = None;
    QCursor m_savedCursor;
    std::shared_ptr<QRect> m_rect;
    QWidget *m_widget;
    int m_minWidth;
    int m_minHeight;
    int m_maxWidth;
    int m_maxHeight;
    bool m_enabled = true;
};
