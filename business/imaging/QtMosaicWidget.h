#pragma once

#include "business/imaging/QtDrawingWidget.h"

#include <QImage>
#include <QVector>

#include <vector>

// A patch of mosaic over a capture: the brush paints, in a circle as wide
// as the palette's mosaic size, the average colour of the cell each pixel
// lies in. The cells average the frozen desktop with every non-mosaic
// layer below this one, and are computed again when the palette's level or
// the layers below change. Covers the whole grab; appends itself to the
// capture's layers when made.
class QtMosaicWidget : public QtDrawingWidget
{
    Q_OBJECT
public:
    explicit QtMosaicWidget(ScreenshotContext *context);

    void addPoint(const QPoint &point) override;
    bool updateCells(); // true when the cells were computed anew
    QImage buildSource() const;
    int layersBelow() const;
    int cellSize() const { return m_cellSize; }
    const QImage &image() const { return m_image; }

    // The opaque average of the image's pixels inside the rectangle; opaque
    // black for an empty area.
    static QRgb averageColor(const QImage &image, const QRect &rect);
    // Cell averages of the whole image, row by row, cells of the given side.
    static QVector<QRgb> cellAverages(const QImage &image, int cellSize, int *columns);
    static int cellSizeForLevel(int level);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb cellColor(int x, int y) const;

    int m_layersBelow = -1;
    int m_cellSize = 0;
    ScreenshotContext *m_context;
    QImage m_image;
    QVector<QRgb> m_cells;
    int m_cellColumns = 0;
    std::vector<bool> m_painted;
};
