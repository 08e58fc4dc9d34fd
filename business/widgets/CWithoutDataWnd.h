#pragma once

#include <QWidget>

// The surface of a page's no-data panel: one picture and one text on an
// otherwise empty widget. Built only by CWidgetBase.
class CWithoutDataWnd : public QWidget
{
public:
    explicit CWithoutDataWnd(QWidget *parent);
};
