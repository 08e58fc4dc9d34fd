#pragma once

#include <QFont>
#include <QWidget>

// The client's hover tip: a frameless, translucent, on-top window with a
// dark rounded box, an arrow on one side and white text. Direction: 0 right
// of the anchor, 1 below, 2 left, 3 above; the arrow points at the anchor.
// Takes no focus and no input.
class KXToolTip : public QWidget
{
public:
    KXToolTip(int direction, const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    // Below 100 counts as 100.
    void setMaxWidth(int width);
    // Moves the arrow's point onto the global point and shows the tip.
    void showAt(const QPoint &global);

    // The hover tip of a button: an empty text creates no tip and leaves an
    // existing tip's text alone; a new tip has no parent (the button owns it).
    static void configure(KXToolTip *&tip, int direction, const QString &text, int maxWidth);

    // The top-left corner for an anchor point and a tip size.
    static QPoint placement(int direction, const QPoint &anchor, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSize();

    int m_direction;
    QFont m_font;
    QString m_text;
    int m_arrowSize = 6;
    int m_marginX = 6;
    int m_marginY = 4;
    int m_maxWidth = 300;
};
