#pragma once

#include <QString>

class CKXChatViewItem;

// Implemented by the client: transcript entries ask it about their sender.
// Owned by the view's configuration.
class IChatViewModelAccess
{
public:
    virtual ~IChatViewModelAccess() {}
    virtual QString getAvatar(CKXChatViewItem *item) = 0;    // path of the avatar image file
    virtual bool isAvatarActive(CKXChatViewItem *item) = 0;  // false: draw the avatar gray
    virtual QString getNick(CKXChatViewItem *item) = 0;
    virtual QString getOrganAbbr(CKXChatViewItem *item) = 0;
    virtual QString getTitlePrefix(CKXChatViewItem *item) = 0;
    virtual int getSendStatus(CKXChatViewItem *item) = 0;    // -1: message not found
};
