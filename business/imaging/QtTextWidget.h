#pragma once

#include <QColor>
#include <QTextEdit>

// A text box on a capture: no scroll bars, no wrapping; it grows with its
// text up to its maximum size, and shows a dashed frame while it has the
// focus or the pointer (also in a picture rendered at that moment).
class QtTextWidget : public QTextEdit
{
    Q_OBJECT
public:
    explicit QtTextWidget(QWidget *parent = nullptr);

    void setFontSizeAndColor(int size, const QColor &color);
    int fontSize() const { return m_fontSize; }
    QColor color() const { return m_color; }

public slots:
    void onTextChanged();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_fontSize = 12;
    QColor m_color;
    bool m_hovered = false;
};
