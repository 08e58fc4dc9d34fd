#pragma once

#include <QString>

class KXMessage;
class KXFileInfo;
struct PushMessage;

// What the notice cards and views share beyond their forms: the shortening
// of contents, tool tips that show server text as it is, and the stored
// notice behind a card. GUI thread.
class NoticeCardSupport
{
public:
    // The text shortened to width pixels in the cards' content font
    // ("微软雅黑", 14 px), ending in "…" when it did not fit.
    static QString elided(const QString &text, int width);
    static bool isElided(const QString &text); // ends in "…" (U+2026)

    // The stored notice of the card's notice, looked up afresh by its seq (the
    // context's notices, then the push conversation of its kind): the pointer
    // a notice was made with dies when a newer notice replaces it. Null when
    // neither holds it; owned by the context.
    static KXMessage *storedNotice(const PushMessage &notice);
    // Marks the stored notice closed for good ("isDeleted" 1) and saves it;
    // false when no stored notice is found.
    static bool markDeleted(const PushMessage &notice);

    // The download that makes a notice's icon available to avatars; an empty
    // url when the icon names nothing to fetch. An organisation or union
    // icon goes to that id's logo file; an icon named by a complete address
    // goes to a file named by the address's digest in the avatar folder,
    // never to a path taken from the address.
    static KXFileInfo iconDownload(const PushMessage &notice);
};

// Queues the download of the notice's icon (see iconDownload); returns at once.
void downloadNoticeIcon(const PushMessage &notice);
