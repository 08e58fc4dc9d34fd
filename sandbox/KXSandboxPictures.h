#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// The pictures of the demo service's object store, drawn as PNG files: menu
// icons as line drawings of what their page does, logos as a disc of a
// colour with the first character of the name on it.
//
// Letters need fonts, which Qt gives only to a GUI application (kxsandbox
// runs one on the offscreen platform); in a program without one a logo is
// the plain disc. Threads: the thread of the application object.
class KXSandboxPictures
{
public:
    enum class Glyph
    {
        Logo,     // a disc with the initial
        Message,  // a speech bubble
        Contacts, // two people
        Tools,    // a tool box
        Mine,     // one person
        Orders,   // a sheet with lines
        Payments, // a coin with the yuan sign
        News,     // a newspaper
        Inquiry,  // a magnifying glass
        Quote,    // a price tag
        Mall,     // a shopping bag
    };

    struct Picture
    {
        QString key; // object key in the bucket
        QColor colour;
        int size = 30; // pixels, square
        Glyph glyph = Glyph::Logo;
        QString initial; // a logo's letter; empty: the disc alone
    };

    KXSandboxPictures() = delete;

    static QByteArray png(const Picture &picture);
    // Whether logos get their letter in this program.
    static bool canLetter();
};
