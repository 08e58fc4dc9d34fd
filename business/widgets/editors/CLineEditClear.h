#pragma once

#include "business/widgets/editors/CLineEditSearch.h"

// A CLineEditSearch whose button is invisible while the edit is empty.
class CLineEditClear : public CLineEditSearch
{
public:
    explicit CLineEditClear(QWidget *parent = nullptr);
};
