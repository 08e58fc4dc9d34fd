#pragma once

#include <QString>
#include <QStringList>

// Constants that every source file of the client library shares. Read-only
// after the library is loaded, so any thread may read them.
//
// Extensions are lower case, without the leading dot, and no extension
// stands in two lists, so the order in which callers search them never
// changes the file kind they find.
extern const QStringList AUDIO_SUFFIXES;
extern const QStringList WORD_SUFFIXES;
extern const QStringList EXCEL_SUFFIXES;
// The built-in stickers: a chat message whose whole text is one of these
// codes shows the sticker. A code's position is the sticker's number, so the
// order is part of what other clients understand.
extern const QStringList FACE_CODES;
extern const QStringList PICTURE_SUFFIXES;
extern const QString USER_INI_FILE;
// The reason of a login refused because the account is logged in on this
// machine already: the shell's login hooks give it, and the login dialog
// shows it in a box instead of under the inputs.
extern const QString ALREADY_LOGGED_IN_TEXT;
extern const QStringList VIDEO_SUFFIXES;

// The message type numbers (KXMessage::getType / setType) as the client and
// its peers write them. An unscoped enum in a namespace, as the platform
// events are, so a value reads KXMessageType::Notice and still passes where
// an unsigned is expected.
namespace KXMessageType {

enum Type : unsigned {
    Text = 2,
    Echo = 3,
    Emoticon = 4, // travels as a text message
    Image = 5,
    File = 6,
    Audio = 7,
    Inquiry = 8,
    Quote = 9,
    Order = 10,
    GoodsLink = 11,
    Notice = 12,
    Card = 13,
    Pay = 14,
    Pack = 15,
    ReadReceipt = 16,
};

} // namespace KXMessageType
