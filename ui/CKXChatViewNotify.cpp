/*
 * Re-emits each call as the signal matching its argument types.
 */
#include "ui/CKXChatViewNotify.h"

void CKXChatViewNotify::notify(int id, CKXChatViewItem *item)
{
    emit itemNotify(id, item);
}

void CKXChatViewNotify::notify(const QString &link)
{
    emit linkNotify(link);
}
