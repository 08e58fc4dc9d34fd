#pragma once

#include "business/widgets/delegates/CSelectItemDelegate.h"

// A CSelectItemDelegate with the radio pictures.
class CRadioItemDelegate : public CSelectItemDelegate
{
    Q_OBJECT
public:
    explicit CRadioItemDelegate(QObject *parent);
};
