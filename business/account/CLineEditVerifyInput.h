#pragma once

#include "business/account/CVerifyInputBase.h"

// A verified input of the account forms: an edit of EditWidth x Height with
// the tip to its right; Password hides what is typed.
template<int EditWidth, int Height, int Password>
class CLineEditVerifyInput : public CVerifyInputBase
{
public:
    explicit CLineEditVerifyInput(QWidget *parent = nullptr)
        : CVerifyInputBase(parent, EditWidth, Height, Password != 0)
    {
        layOut(nullptr);
    }
};
