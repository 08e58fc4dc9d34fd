#include "business/chat/QuoteMessage.h"

QuoteMessage::QuoteMessage()
{
    setType(9);
}

