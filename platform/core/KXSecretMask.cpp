#include "platform/core/KXSecretMask.h"

#include <QRegularExpression>
#include <QStringView>

#include <cstring>

namespace {

// Parts of names that mark a credential; compared in lower case.
const char *const kSecretWords[] = {
    "password", "passwd", "pwd", "token", "secret", "accesskey", "credential",
    "verifycode", "smscode", "validcode", "checkcode", "authcode", "captcha",
    // bank account numbers and bank codes
    "accountno", "accntnum", "cardno", "bankcode", "bankaccount",
};

// Short names that would match too much as parts of other names.
const char *const kSecretNames[] = {
    "vcode", // a verification code
};

constexpr int kMaxNameLength = 64;

// Nesting levels of JSON text: 0 is plain JSON ("name"), 1 is JSON carried
// inside a JSON string, where every quote is escaped (\"name\").
int quoteLength(int level)
{
    return level + 1;
}

bool isQuoteAt(const QString &text, int pos, int level)
{
    if (level == 0)
        return pos < text.size() && text.at(pos) == QLatin1Char('"');
    return pos + 1 < text.size() && text.at(pos) == QLatin1Char('\\') && text.at(pos + 1) == QLatin1Char('"');
}

// Index just past the quote that closes a string whose content starts at
// contentStart, or -1. Counting the backslashes in front of a quote tells an
// escaped quote from the closing one: an even run closes a plain string; in
// text one level down every backslash and quote gained an escape, so there a
// run of 4k+1 closes and 4k+3 is an escaped quote.
int stringEnd(const QString &text, int contentStart, int level)
{
    int run = 0;
    for (int i = contentStart; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            ++run;
            continue;
        }
        if (c == QLatin1Char('"') && (level == 0 ? run % 2 == 0 : run % 4 == 1))
            return i + 1;
        run = 0;
    }
    return -1;
}

bool endsLiteral(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('}') || c == QLatin1Char(']')
            || c == QLatin1Char('\\') || c == QLatin1Char('"');
}

// When a member name of the given level starts at pos, its name and the index
// of its value (after the colon); otherwise an empty name. The name is a view
// into text: every quote of a scanned text passes through here.
QStringView memberAt(const QString &text, int pos, int level, int *valueStart)
{
    if (!isQuoteAt(text, pos, level))
        return QStringView();
    const int nameStart = pos + quoteLength(level);
    int i = nameStart;
    while (i < text.size() && i - nameStart <= kMaxNameLength && text.at(i) != QLatin1Char('"')
           && text.at(i) != QLatin1Char('\\'))
        ++i;
    if (i == nameStart || !isQuoteAt(text, i, level))
        return QStringView();
    const QStringView name = QStringView(text).mid(nameStart, i - nameStart);
    i += quoteLength(level);
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i >= text.size() || text.at(i) != QLatin1Char(':'))
        return QStringView();
    ++i;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    *valueStart = i;
    return name;
}

// The end of the value at start when it is to be masked, or -1 when there is
// nothing to hide (empty string, null, true, false, an object or array whose
// own members are looked at one by one).
int maskedValueEnd(const QString &text, int start, int level)
{
    if (isQuoteAt(text, start, level)) {
        const int contentStart = start + quoteLength(level);
        const int end = stringEnd(text, contentStart, level);
        if (end < 0) // unterminated: hide the rest rather than leak it
            return text.size();
        return end - contentStart > quoteLength(level) ? end : -1;
    }
    int end = start;
    while (end < text.size() && !endsLiteral(text.at(end)))
        ++end;
    const QStringRef literal = text.midRef(start, end - start);
    if (literal.isEmpty() || literal.startsWith(QLatin1Char('{')) || literal.startsWith(QLatin1Char('['))
        || literal == QLatin1String("null") || literal == QLatin1String("true")
        || literal == QLatin1String("false"))
        return -1;
    return end;
}

// The common case without allocating: an ASCII name of bounded length,
// lowered into a buffer and searched bytewise. Any other name takes the
// general path. Returns -1 when the name is not of that kind.
int isSecretAsciiName(QStringView name)
{
    char lower[kMaxNameLength + 1];
    if (name.size() > kMaxNameLength)
        return -1;
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c == 0 || c > 0x7f)
            return -1;
        lower[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    lower[name.size()] = 0;
    for (const char *word : kSecretWords) {
        if (std::strstr(lower, word))
            return 1;
    }
    for (const char *secretName : kSecretNames) {
        if (std::strcmp(lower, secretName) == 0)
            return 1;
    }
    return 0;
}

bool isSecretNameView(QStringView name)
{
    const int ascii = isSecretAsciiName(name);
    if (ascii >= 0)
        return ascii == 1;
    return KXSecretMask::isSecretName(name.toString());
}

} // namespace

QString KXSecretMask::mask()
{
    return QStringLiteral("******");
}

bool KXSecretMask::isSecretName(const QString &name)
{
    const int ascii = isSecretAsciiName(name);
    if (ascii >= 0)
        return ascii == 1;
    const QString lower = name.toLower();
    for (const char *word : kSecretWords) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    for (const char *secretName : kSecretNames) {
        if (lower == QLatin1String(secretName))
            return true;
    }
    return false;
}

QString KXSecretMask::maskJson(const QString &text)
{
    QString result;
    int copied = 0;
    int pos = 0;
    while (pos < text.size()) {
        if (text.at(pos) != QLatin1Char('"')) {
            ++pos;
            continue;
        }
        const bool escaped = pos > 0 && text.at(pos - 1) == QLatin1Char('\\');
        const int level = escaped ? 1 : 0;
        const int start = escaped ? pos - 1 : pos;
        int valueStart = 0;
        const QStringView name = memberAt(text, start, level, &valueStart);
        if (name.isEmpty() || !isSecretNameView(name)) {
            ++pos;
            continue;
        }
        const int valueEnd = maskedValueEnd(text, valueStart, level);
        if (valueEnd < 0) {
            pos = valueStart;
            continue;
        }
        const QString quote = level == 0 ? QStringLiteral("\"") : QStringLiteral("\\\"");
        result += text.midRef(copied, valueStart - copied);
        result += quote + mask() + quote;
        copied = valueEnd;
        pos = valueEnd;
    }
    if (copied == 0)
        return text;
    result += text.midRef(copied);
    return result;
}

QString KXSecretMask::maskUrl(const QString &url)
{
    static const QRegularExpression item(QStringLiteral("([?&;])([^=&#;]+)=([^&#;]*)"));
    // Most addresses carry no query: nothing for the expression to find.
    if (!url.contains(QLatin1Char('?')) && !url.contains(QLatin1Char('&')) && !url.contains(QLatin1Char(';')))
        return url;
    QString result;
    int copied = 0;
    QRegularExpressionMatchIterator it = item.globalMatch(url);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength(3) == 0 || !isSecretName(match.captured(2)))
            continue;
        result += url.midRef(copied, match.capturedStart(3) - copied);
        result += mask();
        copied = match.capturedEnd(3);
    }
    result += url.midRef(copied);
    return result;
}

QString KXSecretMask::maskText(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://[^\\s\"'<>\\\\]+"));
    const QString json = maskJson(text);
    QString result;
    int copied = 0;
    QRegularExpressionMatchIterator it = address.globalMatch(json);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += json.midRef(copied, match.capturedStart() - copied);
        result += maskUrl(match.captured());
        copied = match.capturedEnd();
    }
    if (copied == 0)
        return json;
    result += json.midRef(copied);
    return result;
}
