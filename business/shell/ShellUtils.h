#pragma once

#include <QSize>
#include <QString>

class QProcess;

// Small helpers that several windows share. (Wrapped text is measured by
// calcWrappedTextSize of the widgets, beside the delegates that draw it.)

// The size of a grid of count equal tiles in areaWidth, and its rows and
// columns; a height of 40 when not a single tile fits or there are none.
QSize gridLayoutSize(int areaWidth, int count, int itemWidth, int itemHeight, int spacing, int *rows,
                     int *columns);

// Shows pictures in the client's own viewer: images holds the paths, each
// preceded by a double quote, and one closing quote; index is the first one
// shown. viewer is the caller's process of an outside viewer, ended first.
void openImageViewer(QProcess &viewer, const QString &images, int index);

// Where the file of an object-store key lies, or will lie, on this machine.
QString getOssLocalPath(const QString &key);
