/*
 * Hands the parent to QWidget, which then owns the panel.
 */
#include "business/widgets/CWithoutDataWnd.h"

CWithoutDataWnd::CWithoutDataWnd(QWidget *parent) : QWidget(parent) {}
