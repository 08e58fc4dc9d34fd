#pragma once

#include "ui/IListItemWidgetData.h"

// The texts, pictures and numbers of the message page's conversation rows.
// Holds nothing: every answer is computed from the row's session (or, for
// the sticked-organisation row, from the data context) when asked.
class CListItemWidgetData : public IListItemWidgetData
{
public:
    QString getAvatar(CKXListItem *item) override;
    QString getTitle(CKXListItem *item) override;
    QString getSubTitle(CKXListItem *item) override;
    QString getLastMessage(CKXListItem *item) override;
    QString getUnionName(CKXListItem *item) override;
    QString getTime(CKXListItem *item) override;
    int getUnreadCount(CKXListItem *item) override;

    // The picture and title of a notice conversation of that notice type;
    // empty for a type without a conversation of its own.
    static QString pushAvatar(int noticeType);
    static QString pushTitle(int noticeType);
};
