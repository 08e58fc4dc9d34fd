#pragma once

#include <QStackedWidget>

// A page stack without border or background.
class CStyleSheetStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit CStyleSheetStackedWidget(QWidget *parent = nullptr);
};
