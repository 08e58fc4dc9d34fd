/*
 * Makes the inherited area borderless and transparent; the type selector also matches subclasses.
 */
#include "business/contacts/CMotFriendPageDataBaseWnd.h"

CMotFriendPageDataBaseWnd::CMotFriendPageDataBaseWnd(QWidget *parent) : CFriendPageDataBaseWnd(parent)
{
    setStyleSheet(QStringLiteral("CFriendPageDataBaseWnd{border:0px;background-color:transparent}"));
}
