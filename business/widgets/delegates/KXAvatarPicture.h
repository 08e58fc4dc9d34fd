#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Avatar pictures for the contact-row painters.
namespace KXAvatarPicture {

// The picture at path (format guessed from the file, then from its bytes),
// else the fallback picture (empty: none), else a null image.
QImage load(const QString &path, const QString &fallback);

// The default picture of an avatar kind for the contact-row painters; kind
// -7 (a person) has one only where withPerson is set. Empty: none.
QString defaultFor(int kind, bool withPerson);

// load() made grey when asked, scaled to the mask's size and clipped by the
// mask's alpha; a null pixmap when there is no picture or no mask. Results
// are cached by path, the file's size and time of change, fallback and
// greyness, so a row repaints without decoding its file again, and a file
// that changes on disk is read again.
QPixmap masked(const QString &path, const QString &fallback, bool grey, const QImage &mask);

} // namespace KXAvatarPicture

// The wrapped size of text in font: every carriage return becomes a line
// feed and a line feed is inserted where a line would grow wider than
// maxWidth (text is changed in place). Line height is the larger of the
// font's and minLineHeight; a single character wider than maxWidth stops
// the walk.
QSize calcWrappedTextSize(int maxWidth, QString &text, const QFont &font, int minLineHeight);
