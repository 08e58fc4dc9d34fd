#pragma once

#include <QDateTime>
#include <QString>

class CKXChatViewItem;
class KXMessage;

// The transcript item that shows a message: a new item without parent, or
// null for a null message, a hidden or empty notice and a type without an
// item. The item reads the message whenever it paints, so the message must
// outlive it (messages of the context store do). GUI thread only.
//
// A text that is exactly a sticker code shows as the sticker; the message
// itself is left as it is, so what is stored and forwarded stays the code.
CKXChatViewItem *createChatViewItem(KXMessage *message);

// The time label of a message time (milliseconds since 1970, UTC), read in
// UTC+8 whatever the computer's zone: "HH:mm" today (or in the future),
// "昨天 HH:mm", "前天 HH:mm", else "yyyy-MM-dd hh:mm".
QString chatTimeLabel(quint64 msecsSinceEpoch, const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());
