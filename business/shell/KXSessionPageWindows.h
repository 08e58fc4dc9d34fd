#pragma once

#include "business/chat/SessionPageWindows.h"

// The windows the session chat page opens from other areas of the client:
// the organisation details, the transfer, quote and group-chat dialogs, the
// title editor and the member panel. install() hands them to the chat page;
// the client calls it once before the first page is made. GUI thread only.
class KXSessionPageWindows
{
public:
    static SessionPageWindows makers();
    static void install();
};
