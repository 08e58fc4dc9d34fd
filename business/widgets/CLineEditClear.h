#pragma once

#include "business/widgets/CLineEditSearch.h"

// A CLineEditSearch whose button is invisible while the edit is empty.
class CLineEditClear : public CLineEditSearch
{
public:
    explicit CLineEditClear(QWidget *parent = nullptr);
};
