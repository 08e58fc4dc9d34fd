#include "business/chat/ReadMessage.h"

ReadMessage::ReadMessage()
{
    setType(16);
}


// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(ReadMessage) == sizeof(ChatMessage), "a view adds no data");
