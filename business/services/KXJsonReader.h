#pragma once

#include <QLatin1String>
#include <QString>
#include <QVariant>

#include <vector>

// Reads one JSON object from a text in a single pass, without converting it
// to UTF-8 or building a document, and hands out only the values asked for.
//
// It takes the plain form only: JSON whitespace, the standard escapes,
// properly paired surrogates (not escaped ones in keys), no control
// characters or byte order marks inside strings, nesting at most kMaxDepth
// deep. parse() is false for anything else, including texts
// that QJsonDocument would still accept; a caller then reads the text with
// QJsonDocument. Whatever parse() accepts reads exactly as QJsonDocument reads
// it: the variant forms are those of QJsonValue::toVariant(), and a key that
// appears twice in an object means its last value.
//
// The reader refers to the text given to parse(): the text must outlive it.
// Node indexes are valid until the next parse(). Not thread-safe; cheap to
// make, and reusable across texts.
class KXJsonReader
{
public:
    enum Kind : quint8 { Null, False, True, Number, String, Array, Object };

    static constexpr int kMaxDepth = 64;

    bool parse(const QString &text); // true: text is one object in the plain form
    static constexpr int root() { return 0; } // after a successful parse()

    Kind kind(int node) const;
    bool isEmptyObject(int node) const; // also true for a node that is not an object
    // The value of the last member called key of the object at node; -1 when
    // there is none or node is not an object.
    int member(int node, QLatin1String key) const;
    // The members of the object at node in text order, as key nodes; -1 at
    // the end. A key's value is the node after it.
    int firstKey(int node) const;
    int nextKey(int node, int key) const;
    static int valueOf(int key) { return key + 1; }

    QString string(int node) const;   // a string or key node; empty for any other
    bool stringEquals(int node, const QString &text) const; // string(node) == text, without making it
    bool keyIs(int key, QLatin1String name) const;
    QVariant variant(int node) const; // as QJsonValue::toVariant() gives it
    // The text form: a string as it is, any other value as its variant's
    // toString() (a number as digits, an object or array as nothing).
    QString text(int node) const;

private:
    struct Node
    {
        Kind kind;
        bool escaped; // a string with escapes, decoded when read
        int begin;    // strings: the first character after the quote
        int end;      // strings: the closing quote
        int next;     // the node after this one and everything inside it
    };

    bool parseValue(int depth);
    bool parseString(bool *escaped, bool key = false);
    bool parseNumber();
    bool parseLiteral(const char *word, Kind kind);
    void skipSpace();
    QVariant number(int node) const;

    const QChar *m_text = nullptr;
    int m_size = 0;
    int m_pos = 0;
    std::vector<Node> m_nodes;
};
