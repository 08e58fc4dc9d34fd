#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// An overlay over its parent (or, with onTopLevel, the parent's whole
// window): a snapshot of what lies beneath tinted by a translucent colour,
// on which the owner lays out widgets. It restacks itself above children
// added later (which hides it until the next show) and follows the covered
// widget's size while visible. Starts hidden.
class QLightBoxWidget : public QWidget
{
public:
    QLightBoxWidget(QWidget *parent, bool onTopLevel = false);

    void setColor(const QColor &color) { m_color = color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    bool m_updating = false;
    QPixmap m_background;
    QColor m_color;
};
