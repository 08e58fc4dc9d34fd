#pragma once

#include "business/widgets/editors/CPopUpFrame.h"

// The pop-up window of the searchable drop-down; hides itself when its
// window loses the keyboard focus.
class CComboBoxPopFrame : public CPopUpFrame
{
public:
    explicit CComboBoxPopFrame(QWidget *parent = nullptr);
};
