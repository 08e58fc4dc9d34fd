/*
 * Styles itself through a type selector, which ordinary child pages do not match.
 */
#include "business/widgets/CStyleSheetStackedWidget.h"

CStyleSheetStackedWidget::CStyleSheetStackedWidget(QWidget *parent) : QStackedWidget(parent)
{
    setStyleSheet(QStringLiteral("CStyleSheetStackedWidget{border:0px; background:transparent;}"));
}
