#pragma once

#include <QJsonValue>
#include <QString>

#include <initializer_list>

// Builds every script the client runs in a page. Values go in as JSON
// literals (strings escaped for quotes, backslashes, control characters and
// U+2028/U+2029), never spliced in as raw text, so a page receives exactly the
// text the client meant and no value can end the literal early. Pure
// functions; thread-safe.
class KXScript
{
public:
    // A JavaScript expression for the value: a JSON literal that is also a
    // valid JavaScript literal.
    static QString literal(const QJsonValue &value);
    // literal() of a string, without the detour through a JSON document:
    // a payload of megabytes stays a single pass.
    static QString stringLiteral(const QString &text);

    // "function(arg1,arg2,...)" with each argument as a literal. function is
    // a dotted path of plain identifiers ("cb", "window.jsBundle.openTab");
    // an empty string comes back for any other name, so callers run nothing.
    static QString call(const QString &function, std::initializer_list<QJsonValue> arguments);

    // Plain identifier: a letter, "_" or "$", then letters, digits, "_" or
    // "$" (ASCII only). The check for callback names that pages send.
    static bool isIdentifier(const QString &name);
    // Identifiers joined by single dots.
    static bool isFunctionPath(const QString &path);
};
