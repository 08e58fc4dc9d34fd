/*
 * Builds JavaScript source from C++ values. call() checks the function path, turns each argument
 * into source with literal() and joins them into one call expression. literal() sends a plain
 * string to stringLiteral() and leaves other values to QJsonDocument, so strings nested in arrays
 * or objects take the second way.
 */
#include "support/browser/KXScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

QString KXScript::literal(const QJsonValue &value)
{
    if (value.isString())
        return stringLiteral(value.toString());
    // A JSON array of one element, unwrapped: QJsonDocument takes no scalar
    // at the top level.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The number 5 is written as "[5]"; cutting the first and last byte leaves "5". Both are ASCII
    // brackets, so no UTF-8 sequence is split.
    QString text = QString::fromUtf8(json.mid(1, json.size() - 2));
    // Valid in JSON, but line terminators inside a JavaScript string literal
    // in older engines.
    text.replace(QChar(0x2028), QLatin1String("\\u2028"));
    // Compact JSON can hold these characters only inside strings, so replacing them throughout
    // changes no value.
    text.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return text;
}

QString KXScript::stringLiteral(const QString &text)
{
    // Two passes, measuring and then writing in place: payloads of tens of
    // megabytes with many quotes stay fast.
    static const char hex[] = "0123456789abcdef";
    auto shortEscape = [](ushort u) -> char {
        switch (u) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '\b':
            return 'b';
        case '\f':
            return 'f';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        case '\t':
            return 't';
        default:
            return 0;
        }
    };
    // Both passes go by this one test; if they differed, the measured length would not fit what is
    // written.
    auto needsEscape = [](ushort u) { return u < 0x20 || u == '"' || u == '\\' || u == 0x2028 || u == 0x2029; };

    const QChar *data = text.constData();
    const int size = text.size();
    // The 2 is for the enclosing quotes. The three characters a, " and U+0001 need 3 + 2 + 1 + 5 =
    // 11 places.
    int length = size + 2;
    for (int i = 0; i < size; ++i) {
        const ushort u = data[i].unicode();
        if (needsEscape(u))
            length += shortEscape(u) ? 1 : 5; // \x or \uXXXX
    }
    // The buffer starts uninitialized, so the second pass must fill exactly length characters.
    QString out(length, Qt::Uninitialized);
    QChar *to = out.data();
    *to++ = QLatin1Char('"');
    for (int i = 0; i < size; ++i) {
        const ushort u = data[i].unicode();
        if (!needsEscape(u)) {
            *to++ = data[i];
            continue;
        }
        *to++ = QLatin1Char('\\');
        if (const char letter = shortEscape(u)) {
            *to++ = QLatin1Char(letter);
            continue;
        }
        *to++ = QLatin1Char('u');
        // Writes four hex digits, highest first: U+2028 gives 2, 0, 2, 8.
        for (int shift = 12; shift >= 0; shift -= 4)
            *to++ = QLatin1Char(hex[(u >> shift) & 0xF]);
    }
    *to++ = QLatin1Char('"');
    return out;
}

QString KXScript::call(const QString &function, std::initializer_list<QJsonValue> arguments)
{
    // The function name goes into the script unquoted, so anything but a dotted path of
    // identifiers yields an empty string instead of a call.
    if (!isFunctionPath(function))
        return QString();
    QStringList parts;
    for (const QJsonValue &argument : arguments)
        parts << literal(argument);
    return function + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool KXScript::isIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        // ASCII only, and a digit may not come first: "a1" passes, "1a" does not.
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

bool KXScript::isFunctionPath(const QString &path)
{
    // split() keeps empty parts, so "", ".a" and "a..b" are refused by isIdentifier().
    const QStringList parts = path.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        if (!isIdentifier(part))
            return false;
    }
    return true;
}
