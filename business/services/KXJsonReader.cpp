/*
 * Checks a JSON text in one recursive descent and records a node for each value and key, holding
 * its kind and its range in the text rather than a decoded copy. Nodes lie in text order: a
 * container comes first, then its content, and next gives the index past all of it, so readers go
 * from child to child by jumping along next. In an object a key's node is directly followed by its
 * value's, hence the key + 1 throughout. The accessors decode from the original text at each call,
 * so they need a successful parse() and a text that is still there.
 */
#include "business/services/KXJsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

namespace KXJsonReaderLocal {

// Longest run of digits that always fits a qint64.
constexpr int kMaxPlainDigits = 18;

// Takes both letter cases, so 'e' and 'E' give 14.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" escape starting at text; -1 for a bad one.
int escapedUnit(const QChar *text, int available)
{
    // The length is tested first, so a text that ends right after the backslash is not read past
    // its end.
    if (available < 6 || text[1] != QLatin1Char('u'))
        return -1;
    int unit = 0;
    for (int i = 2; i < 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            return -1;
        // For the digits 00e9 unit goes 0, 0, 14 and then 14 * 16 + 9 = 233.
        unit = unit * 16 + digit;
    }
    return unit;
}

// ASCII digits only; QChar::isDigit() would also take those of other scripts, which JSON does not
// allow in numbers.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace KXJsonReaderLocal

// An array or a bare value at the top is refused before a node is made. Anything but whitespace
// after the closing brace fails too. After a failure the nodes made so far remain, but they
// describe only part of the text.
bool KXJsonReader::parse(const QString &text)
{
    m_text = text.constData();
    m_size = text.size();
    m_pos = 0;
    // Indexes start again at 0, so the top object becomes node 0, which root() relies on.
    m_nodes.clear();
    skipSpace();
    if (m_pos >= m_size || m_text[m_pos] != QLatin1Char('{'))
        return false;
    if (!parseValue(0))
        return false;
    skipSpace();
    return m_pos == m_size;
}

void KXJsonReader::skipSpace()
{
    while (m_pos < m_size) {
        const ushort c = m_text[m_pos].unicode();
        // The four characters that JSON counts as whitespace; QChar::isSpace() would also pass
        // others, such as a no-break space.
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return;
        ++m_pos;
    }
}

// Appends the node of the value at m_pos, then those of its content, and leaves m_pos just after
// the value. On false, m_pos and the nodes stay half done and the failure passes up through all
// levels to parse().
bool KXJsonReader::parseValue(int depth)
{
    skipSpace();
    if (m_pos >= m_size)
        return false;
    // Kept as an index because nested values make m_nodes grow, which can invalidate a reference
    // or pointer to a node.
    const int index = int(m_nodes.size());
    const QChar c = m_text[m_pos];
    // The last field, index + 1, is already right for a value without content; containers replace
    // it at the end.
    m_nodes.push_back({Null, false, m_pos, m_pos, index + 1});
    bool ok = true;
    switch (c.unicode()) {
    case '{':
    case '[': {
        // Bounds the recursion: the top object has depth 0, so 64 containers may be nested and the
        // 65th is refused.
        if (depth >= kMaxDepth)
            return false;
        const bool object = c == QLatin1Char('{');
        const QChar close = object ? QLatin1Char('}') : QLatin1Char(']');
        m_nodes[size_t(index)].kind = object ? Object : Array;
        ++m_pos;
        skipSpace();
        // Only an empty container closes here. Inside the loop the closing bracket is looked for
        // after a value, so a trailing comma, as in [1,], fails.
        if (m_pos < m_size && m_text[m_pos] == close) {
            ++m_pos;
            break;
        }
        for (;;) {
            if (object) {
                skipSpace();
                if (m_pos >= m_size || m_text[m_pos] != QLatin1Char('"'))
                    return false;
                const int key = int(m_nodes.size());
                // Placed before the value is parsed, so that the value's node gets index key + 1;
                // the range is filled in once the string has been scanned.
                m_nodes.push_back({String, false, 0, 0, key + 1});
                bool escaped = false;
                const int begin = m_pos + 1;
                if (!parseString(&escaped, true))
                    return false;
                m_nodes[size_t(key)].escaped = escaped;
                m_nodes[size_t(key)].begin = begin;
                // parseString() stops after the closing quote, so m_pos - 1 is the quote itself:
                // for "ab" opening at 5, begin is 6 and end is 8.
                m_nodes[size_t(key)].end = m_pos - 1;
                skipSpace();
                if (m_pos >= m_size || m_text[m_pos] != QLatin1Char(':'))
                    return false;
                ++m_pos;
            }
            if (!parseValue(depth + 1))
                return false;
            skipSpace();
            if (m_pos >= m_size)
                return false;
            if (m_text[m_pos] == close) {
                ++m_pos;
                break;
            }
            if (m_text[m_pos] != QLatin1Char(','))
                return false;
            ++m_pos;
        }
        break;
    }
    case '"': {
        bool escaped = false;
        ok = parseString(&escaped);
        Node &node = m_nodes[size_t(index)];
        node.kind = String;
        node.escaped = escaped;
        node.begin += 1; // after the opening quote
        node.end = m_pos - 1;
        return ok;
    }
    case 't':
        return parseLiteral("true", True);
    case 'f':
        return parseLiteral("false", False);
    case 'n':
        return parseLiteral("null", Null);
    default:
        // Any other first character is tried as a number, and parseNumber() refuses it unless it
        // is a minus sign or a digit.
        m_nodes[size_t(index)].kind = Number;
        ok = parseNumber();
        // Has to be set before number() is called below, which takes its range from the node.
        m_nodes[size_t(index)].end = m_pos;
        // A number out of a double's range makes the whole text unreadable
        // to QJsonDocument, and so to this reader.
        return ok && number(index).isValid();
    }
    m_nodes[size_t(index)].end = m_pos;
    // Everything pushed since index lies inside this container. {"a":[1,2]} makes node 0 the
    // object, 1 the key, 2 the array, 3 and 4 the numbers; array and object both get next = 5.
    m_nodes[size_t(index)].next = int(m_nodes.size());
    return ok;
}

// Scans from the opening quote to just past the closing one and checks without decoding. *escaped
// is only ever set to true here, so the caller has to pass it in as false.
bool KXJsonReader::parseString(bool *escaped, bool key)
{
    using namespace KXJsonReaderLocal;
    ++m_pos; // the opening quote
    while (m_pos < m_size) {
        // Characters that need no look are passed in a loop of their own.
        const QChar *text = m_text;
        const int size = m_size;
        int pos = m_pos;
        while (pos < size) {
            // The unsigned subtraction checks a whole range at once: 'a' (0x61) gives 4 and
            // passes, while a quote (0x22) wraps round to a huge value and goes on to the other
            // tests. Quotes, backslashes, control characters, surrogates and 0xFEFF fail them all
            // and are dealt with after the loop.
            const uint u = text[pos].unicode();
            // Lower-case letters and most other scripts lie between the
            // backslash and the surrogates: one comparison for them.
            if (u - 0x5Du < 0xD800u - 0x5Du || (u >= 0x20 && u < 0x5C && u != '"') || (u >= 0xE000 && u != 0xFEFF)) {
                ++pos;
                continue;
            }
            break;
        }
        m_pos = pos;
        if (m_pos >= m_size)
            break;
        const ushort c = m_text[m_pos].unicode();
        if (c == '"') {
            ++m_pos;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c == '\\') {
            *escaped = true;
            if (m_pos + 1 >= m_size)
                return false;
            switch (m_text[m_pos + 1].unicode()) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                // Passing both characters together keeps an escaped quote from ending the string.
                m_pos += 2;
                continue;
            default:
                break;
            }
            // An unknown escape such as \x also ends up here and fails, as escapedUnit() gives -1
            // without a 'u'.
            const int unit = escapedUnit(m_text + m_pos, m_size - m_pos);
            if (unit < 0 || QChar::isLowSurrogate(uint(unit)))
                return false;
            m_pos += 6;
            if (QChar::isHighSurrogate(uint(unit))) {
                // Only a whole pair: a lone half is read differently by other
                // parsers. QJsonDocument tells an escaped pair in a key from the
                // same character written out, so such keys are left to it.
                if (key)
                    return false;
                const int low = escapedUnit(m_text + m_pos, m_size - m_pos);
                if (low < 0 || !QChar::isLowSurrogate(uint(low)))
                    return false;
                m_pos += 6;
            }
            continue;
        }
        // QJsonDocument drops a byte order mark at places of its own choosing.
        if (QChar::isLowSurrogate(c) || c == 0xFEFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (m_pos + 1 >= m_size || !m_text[m_pos + 1].isLowSurrogate())
                return false;
            // Steps onto the low half, and the increment below passes it, so the low half of a
            // proper pair never meets the test above.
            ++m_pos;
        }
        ++m_pos;
    }
    return false;
}

// Checks the grammar and moves m_pos past the number; the value is worked out by number(). A
// character that cannot continue the number ends it without an error.
bool KXJsonReader::parseNumber()
{
    using namespace KXJsonReaderLocal;
    if (m_text[m_pos] == QLatin1Char('-'))
        ++m_pos;
    if (m_pos >= m_size || !isDigit(m_text[m_pos]))
        return false;
    // A leading zero stands alone: in 012 the scan stops before the 1, and the enclosing container
    // then fails for want of a comma or closing bracket.
    if (m_text[m_pos] == QLatin1Char('0')) {
        ++m_pos;
    } else {
        while (m_pos < m_size && isDigit(m_text[m_pos]))
            ++m_pos;
    }
    if (m_pos < m_size && m_text[m_pos] == QLatin1Char('.')) {
        ++m_pos;
        if (m_pos >= m_size || !isDigit(m_text[m_pos]))
            return false;
        while (m_pos < m_size && isDigit(m_text[m_pos]))
            ++m_pos;
    }
    if (m_pos < m_size && (m_text[m_pos] == QLatin1Char('e') || m_text[m_pos] == QLatin1Char('E'))) {
        ++m_pos;
        if (m_pos < m_size && (m_text[m_pos] == QLatin1Char('+') || m_text[m_pos] == QLatin1Char('-')))
            ++m_pos;
        if (m_pos >= m_size || !isDigit(m_text[m_pos]))
            return false;
        while (m_pos < m_size && isDigit(m_text[m_pos]))
            ++m_pos;
    }
    return true;
}

bool KXJsonReader::parseLiteral(const char *word, Kind kind)
{
    // parseValue() has just pushed this literal's node, so it is the last one.
    const int index = int(m_nodes.size()) - 1;
    // What follows the word is left to the enclosing container: in truex it refuses the x.
    for (const char *c = word; *c; ++c, ++m_pos) {
        if (m_pos >= m_size || m_text[m_pos] != QLatin1Char(*c))
            return false;
    }
    m_nodes[size_t(index)].kind = kind;
    m_nodes[size_t(index)].end = m_pos;
    return true;
}

// The index is not checked, here or in the other accessors, so a -1 from member(), firstKey() or
// nextKey() must be caught by the caller.
KXJsonReader::Kind KXJsonReader::kind(int node) const
{
    return m_nodes[size_t(node)].kind;
}

bool KXJsonReader::isEmptyObject(int node) const
{
    const Node &n = m_nodes[size_t(node)];
    return n.kind != Object || n.next == node + 1;
}

int KXJsonReader::firstKey(int node) const
{
    const Node &n = m_nodes[size_t(node)];
    return (n.kind == Object && n.next > node + 1) ? node + 1 : -1;
}

int KXJsonReader::nextKey(int node, int key) const
{
    // The value's next skips whatever is nested in it. In {"a":[1,2],"b":3} key 1 has its value at
    // 2, whose next is 5, the key "b"; after that comes 7, the object's own next, and the answer
    // is -1.
    const int after = m_nodes[size_t(key + 1)].next;
    return after < m_nodes[size_t(node)].next ? after : -1;
}

bool KXJsonReader::keyIs(int key, QLatin1String name) const
{
    const Node &n = m_nodes[size_t(key)];
    if (n.escaped)
        return string(key) == name;
    const int size = n.end - n.begin;
    if (size != name.size())
        return false;
    const char *latin = name.data();
    const QChar *text = m_text + n.begin;
    for (int i = 0; i < size; ++i) {
        // Without uchar, Latin-1 bytes from 0x80 up could turn negative where char is signed and
        // would match no code unit.
        if (text[i].unicode() != uchar(latin[i]))
            return false;
    }
    return true;
}

int KXJsonReader::member(int node, QLatin1String key) const
{
    const Node &n = m_nodes[size_t(node)];
    if (n.kind != Object)
        return -1;
    int found = -1;
    // Runs to the last member instead of stopping at a match, so {"a":1,"a":2} gives the node of
    // 2. Keys inside nested values are jumped over.
    for (int k = node + 1; k < n.next; k = m_nodes[size_t(k + 1)].next) {
        if (keyIs(k, key))
            found = k + 1;
    }
    return found;
}

QString KXJsonReader::string(int node) const
{
    using namespace KXJsonReaderLocal;
    const Node &n = m_nodes[size_t(node)];
    if (n.kind != String)
        return QString();
    if (!n.escaped)
        return QString(m_text + n.begin, n.end - n.begin);
    QString out;
    // Enough for the whole result, since an escape of two or six units yields just one.
    out.reserve(n.end - n.begin);
    for (int i = n.begin; i < n.end; ++i) {
        const QChar c = m_text[i];
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        // No bounds test is needed: parseString() has made sure that each backslash is followed by
        // a complete escape.
        const ushort e = m_text[i + 1].unicode();
        switch (e) {
        case 'b': out.append(QLatin1Char('\b')); break;
        case 'f': out.append(QLatin1Char('\f')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'u':
            out.append(QChar(ushort(escapedUnit(m_text + i, n.end - i))));
            // Six units are passed in all: four here, one after the switch and one by the loop.
            // The halves of a surrogate pair are appended one after the other and form the
            // character together.
            i += 4;
            break;
        default: // '"', '\\', '/'
            out.append(QChar(e));
            break;
        }
        ++i;
    }
    return out;
}

bool KXJsonReader::stringEquals(int node, const QString &text) const
{
    const Node &n = m_nodes[size_t(node)];
    if (n.kind != String)
        return false;
    if (n.escaped)
        return string(node) == text;
    const int size = n.end - n.begin;
    // Comparing the sizes first keeps memcmp() from reading past the end of text.
    return size == text.size() && std::memcmp(m_text + n.begin, text.constData(), size_t(size) * sizeof(QChar)) == 0;
}

QVariant KXJsonReader::number(int node) const
{
    using namespace KXJsonReaderLocal;
    const Node &n = m_nodes[size_t(node)];
    const bool negative = m_text[n.begin] == QLatin1Char('-');
    const int first = n.begin + (negative ? 1 : 0);
    // The sign is not counted. Eighteen digits reach at most 999999999999999999, well below the
    // qint64 limit of about 9.2e18, so neither the sum nor the negation can overflow.
    bool plain = n.end - first <= kMaxPlainDigits;
    qint64 value = 0;
    for (int i = first; plain && i < n.end; ++i) {
        if (!isDigit(m_text[i]))
            plain = false;
        else
            value = value * 10 + (m_text[i].unicode() - '0');
    }
    if (plain)
        return QVariant(qlonglong(negative ? -value : value));
    // Fractions, exponents and long digit runs: QJsonDocument decides
    // whether they read as a whole number or a double, so it reads them.
    QJsonParseError error;
    // The brackets give fromJson() an array as its top level. toLatin1() loses nothing, as
    // parseNumber() lets only ASCII through.
    const QByteArray array = "[" + QString(m_text + n.begin, n.end - n.begin).toLatin1() + "]";
    const QJsonDocument document = QJsonDocument::fromJson(array, &error);
    if (error.error != QJsonParseError::NoError)
        return QVariant();
    return document.array().at(0).toVariant();
}

QVariant KXJsonReader::variant(int node) const
{
    const Node &n = m_nodes[size_t(node)];
    switch (n.kind) {
    case Null:
        // A valid variant holding a null pointer, unlike the invalid one that number() gives for a
        // failure.
        return QVariant::fromValue(nullptr);
    case False:
        return false;
    case True:
        return true;
    case Number:
        return number(node);
    case String:
        return string(node);
    case Array: {
        QVariantList list;
        for (int child = node + 1; child < n.next; child = m_nodes[size_t(child)].next)
            list.append(variant(child));
        return list;
    }
    case Object: {
        QVariantMap map;
        // insert() replaces an earlier entry, so a repeated key keeps its last value here as it
        // does in member().
        for (int key = node + 1; key < n.next; key = m_nodes[size_t(key + 1)].next)
            map.insert(string(key), variant(key + 1));
        return map;
    }
    }
    return QVariant();
}

QString KXJsonReader::text(int node) const
{
    if (m_nodes[size_t(node)].kind == String)
        return string(node);
    return variant(node).toString();
}
