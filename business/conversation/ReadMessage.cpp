#include "business/conversation/ReadMessage.h"

#include "business/constants/KXBusiConstants.h"

ReadMessage::ReadMessage()
{
    setType(KXMessageType::ReadReceipt);
}


// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(ReadMessage) == sizeof(ChatMessage), "a view adds no data");
