/*
 * The table and item links stay null until they are set.
 */
#include "ui/CKXTableContentWidget.h"

CKXTableContentWidget::CKXTableContentWidget(QWidget *parent)
    : QWidget(parent)
{
}

CKXTableContentWidget::~CKXTableContentWidget() = default;
