#pragma once

#include <QString>

// Makes a font file available to this application's text rendering. Needs a
// QGuiApplication and, like QFontDatabase, its thread.
class KXFontRegistry
{
public:
    // The font's id, -1 without a QGuiApplication or when the file holds no
    // usable font. A file added before is removed first, so it is added once.
    static int addFont(const QString &fontFile);

    // Removes the font added from fontFile, then deletes resourceFile when one
    // is given (whether or not the font was added). False when no font of
    // that file was added.
    static bool removeFont(const QString &fontFile, const QString &resourceFile = QString());

    static bool removeFont(int id);
};
