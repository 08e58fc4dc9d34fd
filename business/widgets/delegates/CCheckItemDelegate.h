#pragma once

#include "business/widgets/delegates/CSelectItemDelegate.h"

// A CSelectItemDelegate with the check-box pictures.
class CCheckItemDelegate : public CSelectItemDelegate
{
    Q_OBJECT
public:
    explicit CCheckItemDelegate(QObject *parent);
};
