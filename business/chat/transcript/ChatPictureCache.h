#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Pictures the transcript's bubbles draw, made once and shared. A long
// conversation shows the same few stickers, icons, avatars and photos in
// thousands of bubbles: each is read, scaled and shaped once instead of by
// every bubble or at every paint, and the copies share one buffer.
//
// An entry is the picture `make` turned the file into, under a kind naming
// what was made (two kinds of one file are two entries). A file on disk is
// made again when its modification time or size changes, so a picture that
// arrives or is replaced later is seen; resource files (":…") never change.
// A file that cannot be read gives a null image, remembered the same way.
// The least recently used entries go beyond a fixed budget; pictures already
// handed out stay valid. GUI thread only.
class ChatPictureCache
{
public:
    using Maker = std::function<QImage(const QString &path)>;

    static QImage picture(const QString &kind, const QString &path, const Maker &make);
    static QImage plain(const QString &path); // the file as QImage(path) reads it
};
