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
extern const QStringList VIDEO_SUFFIXES;
