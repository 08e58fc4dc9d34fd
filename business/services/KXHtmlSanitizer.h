#pragma once

#include <QString>

// Turns an HTML fragment written by another company (a group's introduction,
// agreement or announcement) into markup that only formats text: paragraphs,
// line breaks, emphasis, fonts, lists and tables survive with their layout
// attributes; scripts, styles, frames, embedded objects, forms, links,
// pictures and every event handler are removed, the first kinds together
// with their content. Stray '<' and '&' become text. Pure and thread-safe.
class KXHtmlSanitizer
{
public:
    static QString sanitize(const QString &html);
};
