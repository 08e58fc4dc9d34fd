/*
 * Rewrites HTML so that only listed tags and attributes remain. sanitize walks the text once from
 * left to right: it escapes the text before each '<', then lets readTag parse the tag or
 * skipMarkup jump over a comment or declaration. Tags are written anew from the parsed name and
 * the kept attributes, not copied from the input. For elements dropped with their content,
 * skipPast moves the position behind the end tag. Anything left unterminated runs to the end of
 * the text, and end tags are not matched against start tags.
 */
#include "business/services/KXHtmlSanitizer.h"

#include <QRegularExpression>
#include <QSet>

namespace KXHtmlSanitizerLocal {

// Kept, with the attributes below.
const QSet<QString> &keptTags()
{
    static const QSet<QString> tags{
            QStringLiteral("p"),      QStringLiteral("br"),   QStringLiteral("div"),  QStringLiteral("span"),
            QStringLiteral("b"),      QStringLiteral("i"),    QStringLiteral("u"),    QStringLiteral("s"),
            QStringLiteral("strong"), QStringLiteral("em"),   QStringLiteral("font"), QStringLiteral("h1"),
            QStringLiteral("h2"),     QStringLiteral("h3"),   QStringLiteral("h4"),   QStringLiteral("h5"),
            QStringLiteral("h6"),     QStringLiteral("ul"),   QStringLiteral("ol"),   QStringLiteral("li"),
            QStringLiteral("table"),  QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tr"),
            QStringLiteral("td"),     QStringLiteral("th"),   QStringLiteral("hr"),   QStringLiteral("sub"),
            QStringLiteral("sup"),    QStringLiteral("blockquote"), QStringLiteral("pre"), QStringLiteral("center"),
            QStringLiteral("small"),  QStringLiteral("big"),  QStringLiteral("code")};
    return tags;
}

// Removed together with everything up to their end tag. Elements without
// content (embed, frame, img, link, meta, base) are simply not kept.
const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> tags{
            QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("iframe"),
            QStringLiteral("frameset"), QStringLiteral("object"),   QStringLiteral("applet"),
            QStringLiteral("noscript"),
            QStringLiteral("template"), QStringLiteral("head"),     QStringLiteral("title"),
            QStringLiteral("svg"),      QStringLiteral("math"),     QStringLiteral("textarea"),
            QStringLiteral("select"),   QStringLiteral("xml"),      QStringLiteral("noembed"),
            QStringLiteral("noframes")};
    return tags;
}

const QSet<QString> &keptAttributes()
{
    static const QSet<QString> names{
            QStringLiteral("align"),  QStringLiteral("valign"),      QStringLiteral("color"),
            QStringLiteral("face"),   QStringLiteral("size"),        QStringLiteral("colspan"),
            QStringLiteral("rowspan"), QStringLiteral("width"),      QStringLiteral("height"),
            QStringLiteral("bgcolor"), QStringLiteral("border"),     QStringLiteral("cellpadding"),
            QStringLiteral("cellspacing"), QStringLiteral("style")};
    return names;
}

// A style that could fetch something or run something goes entirely.
bool styleIsSafe(const QString &value)
{
    // The backslash is on the list because a CSS escape could spell the other words in a form this
    // pattern does not match. One hit costs the whole style: "color:red; background:URL (x)" loses
    // its colour too.
    static const QRegularExpression unsafe(QStringLiteral("url\\s*\\(|expression|@import|behavior|javascript|\\\\"),
                                           QRegularExpression::CaseInsensitiveOption);
    return !unsafe.match(value).hasMatch();
}

// The colon counts, so a prefixed name such as o:p is read as one name; as it is not a kept tag,
// it goes while its text stays.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// '&' that starts a character reference stays; any other becomes "&amp;".
QString escaped(const QString &text, bool quotes)
{
    // The semicolon is required, so "&copy;" passes but "&copy" gets its ampersand escaped. The
    // longest match is 34 characters, which the window of 41 taken below covers.
    static const QRegularExpression reference(
            QStringLiteral("\\A&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&'))
            out += reference.match(text.midRef(i, 41)).hasMatch() ? QStringLiteral("&") : QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (quotes && c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

struct Tag
{
    QString name; // lower case
    bool closing = false;
    QString attributes; // rebuilt, kept ones only, each with a leading space
    int end = 0;        // index after the '>'
};

// Reads the tag whose '<' is at start; false when it is not a tag.
bool readTag(const QString &html, int start, Tag &tag)
{
    int i = start + 1;
    if (i < html.size() && html.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    // Only an ASCII letter can start a tag name. For "a < b" or "<3" this returns false, and
    // sanitize writes the sign as text.
    if (i >= html.size() || !html.at(i).isLetter() || html.at(i).unicode() > 127)
        return false;
    const int nameStart = i;
    while (i < html.size() && isNameChar(html.at(i)))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    // Each round moves i forward: a stray '=' gives an empty attribute name but is itself consumed
    // below, so malformed input cannot stall the loop.
    while (i < html.size() && html.at(i) != QLatin1Char('>')) {
        const QChar c = html.at(i);
        if (c.isSpace() || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        const int attrStart = i;
        while (i < html.size() && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>')
               && html.at(i) != QLatin1Char('=') && html.at(i) != QLatin1Char('/'))
            ++i;
        const QString name = html.mid(attrStart, i - attrStart).toLower();
        // Spaces may stand on either side of the '=', as in "size = 3". After an attribute without
        // a value this just moves on to the next name.
        while (i < html.size() && html.at(i).isSpace())
            ++i;
        QString value;
        if (i < html.size() && html.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < html.size() && html.at(i).isSpace())
                ++i;
            if (i < html.size() && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
                // Inside quotes a '>' belongs to the value and does not end the tag. Without a
                // closing quote the value takes the rest of the text.
                const QChar quote = html.at(i);
                const int close = html.indexOf(quote, i + 1);
                const int valueEnd = close < 0 ? html.size() : close;
                value = html.mid(i + 1, valueEnd - i - 1);
                i = close < 0 ? html.size() : close + 1;
            } else {
                // A slash does not end an unquoted value, although it does end an attribute name.
                const int valueStart = i;
                while (i < html.size() && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>'))
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        // End tags lose their attributes. Values are written in double quotes whatever the input
        // used, so a double quote from a single-quoted value must be escaped or it would end the
        // value early. The two-argument arg fills both places at once, so a "%1" inside a value
        // stays as it is.
        if (!tag.closing && keptAttributes().contains(name)
            && (name != QLatin1String("style") || styleIsSafe(value)))
            tag.attributes += QStringLiteral(" %1=\"%2\"").arg(name, escaped(value, true));
    }
    tag.end = i < html.size() ? i + 1 : html.size();
    return true;
}

// Index after the end tag of name that follows from, or the end of the text.
int skipPast(const QString &html, int from, const QString &name)
{
    const QString endTag = QStringLiteral("</") + name;
    int at = from;
    while ((at = html.indexOf(endTag, at, Qt::CaseInsensitive)) >= 0) {
        const int after = at + endTag.size();
        if (after >= html.size() || !isNameChar(html.at(after))) {
            const int close = html.indexOf(QLatin1Char('>'), after);
            return close < 0 ? html.size() : close + 1;
        }
        at = after;
    }
    return html.size();
}

// Index after a comment, declaration or processing instruction at start.
int skipMarkup(const QString &html, int start)
{
    if (html.midRef(start, 4) == QLatin1String("<!--")) {
        const int end = html.indexOf(QStringLiteral("-->"), start + 4);
        return end < 0 ? html.size() : end + 3;
    }
    const int end = html.indexOf(QLatin1Char('>'), start);
    return end < 0 ? html.size() : end + 1;
}

} // namespace KXHtmlSanitizerLocal

QString KXHtmlSanitizer::sanitize(const QString &html)
{
    QString out;
    out.reserve(html.size());
    int i = 0;
    while (i < html.size()) {
        const int lt = html.indexOf(QLatin1Char('<'), i);
        // Quotes stay as they are here, since they have no special meaning between tags.
        out += KXHtmlSanitizerLocal::escaped(html.mid(i, (lt < 0 ? html.size() : lt) - i), false);
        if (lt < 0)
            break;
        // A '<' at the very end gives a null character, so it reaches readTag, fails there and is
        // escaped.
        const QChar next = lt + 1 < html.size() ? html.at(lt + 1) : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            i = KXHtmlSanitizerLocal::skipMarkup(html, lt);
            continue;
        }
        // A fresh Tag for each round, because readTag sets closing only to true and appends to
        // attributes.
        KXHtmlSanitizerLocal::Tag tag;
        if (!KXHtmlSanitizerLocal::readTag(html, lt, tag)) {
            out += QStringLiteral("&lt;");
            i = lt + 1;
            continue;
        }
        // Set before the tests below, so that each continue resumes behind this tag.
        i = tag.end;
        if (KXHtmlSanitizerLocal::droppedWithContent().contains(tag.name)) {
            // Only a start tag skips content. A stray end tag is just left out; skipping from it
            // would swallow text up to the next end tag of that name.
            if (!tag.closing)
                i = KXHtmlSanitizerLocal::skipPast(html, i, tag.name);
            continue;
        }
        // Only the tag itself goes: a link loses its tags but its text is still copied by the
        // following rounds.
        if (!KXHtmlSanitizerLocal::keptTags().contains(tag.name))
            continue;
        out += tag.closing ? QStringLiteral("</%1>").arg(tag.name)
                           : QStringLiteral("<%1%2>").arg(tag.name, tag.attributes);
    }
    return out;
}
