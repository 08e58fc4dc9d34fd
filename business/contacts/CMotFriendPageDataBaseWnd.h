#pragma once

#include "business/contacts/CFriendPageDataBaseWnd.h"

// The contact entry area with a transparent frame, for pages that paint
// their own background.
class CMotFriendPageDataBaseWnd : public CFriendPageDataBaseWnd
{
    Q_OBJECT
public:
    explicit CMotFriendPageDataBaseWnd(QWidget *parent = nullptr);
};
