#pragma once

#include "business/conversation/ChatMessage.h"

class NoticeMessage : public ChatMessage
{
public:
    // Who is shown the notice; stored in "subtype" by name.
    enum DisplayType {
        All = 0,   // "all"
        Own = 1,   // "own": its sender only
        Other = 2, // "other": everybody but its sender
        None = 3,  // "none"
    };

    NoticeMessage();
    NoticeMessage(const KXMessage &message); // shares the parameters

    QString text() const;
};
