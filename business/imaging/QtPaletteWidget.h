#pragma once

#include <QColor>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QSlider;

// The settings strip under a capture drawing tool: line width, font size,
// mosaic level and colour. It stores and shows them and announces every
// change with sizeOrColorChanged(); it draws nothing. The colour lives in
// the colour label's style sheet and is read back from it. GUI thread only.
class QtPaletteWidget : public QWidget
{
    Q_OBJECT
public:
    enum Mode { ShapeMode = 0, TextMode = 1, MosaicMode = 2 };

    explicit QtPaletteWidget(QWidget *parent = nullptr);

    void setMode(int mode); // other values change nothing
    QColor color() const;   // invalid when the style holds no rgb triple
    void setColor(const QColor &color); // emits nothing
    int fontSize() const;
    void setFontSize(int size); // sizes outside the list change nothing
    int lineWidth() const;      // 2, 3 or 5
    int mosaicSize() const { return lineWidth() * 3; }
    int mosaicLevel() const;

signals:
    void sizeOrColorChanged();

public slots:
    void onColorButtonClicked();
    void onSizeChanged();

private:
    QButtonGroup *m_lineGroup;
    QComboBox *m_comboBox;
    QSlider *m_slider;
    QLabel *m_labelColor;
    QWidget *m_widgetFontSize;
    QWidget *m_widgetLineWidth;
    QWidget *m_widgetBlur;
    QWidget *m_widgetColor;
};
