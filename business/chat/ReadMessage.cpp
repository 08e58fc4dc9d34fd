#include "business/chat/ReadMessage.h"

ReadMessage::ReadMessage()
{
    setType(16);
}

