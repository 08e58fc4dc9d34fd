/*
 * Turns raw request text into plain values, and values back into text that may stand in a URL, a
 * JSON reply or a page. One file-local helper reads hex digits for percentDecode, which parseQuery
 * calls on both halves of each pair; the other checks UTF-8 for jsonString. The functions share no
 * changing state, only constant tables, so they can be called in any order. Malformed input shows
 * in the result: percentDecode and parseDuration answer nullopt, parseQuery drops the pair and
 * jsonString writes a replacement character.
 */
#include "proxy/TevText.h"

#include <cctype>
#include <limits>

namespace {

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, so callers test the sign
// before combining two digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is invalid.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80)
        return 1;
    // The lead byte's high bits give the sequence length, and the bits left over start the code
    // point. A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up matches no pattern
    // and is invalid.
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // from reading past the view.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Each length has a smallest code point, so C0 80, which decodes to 0, is refused as overlong.
    // Surrogates such as ED A0 80 (U+D800) and values above U+10FFFF are refused as well.
    const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

std::optional<std::string> TevText::percentDecode(std::string_view text, bool plusAsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: for "%4" i + 2 equals the size 2, so it is
            // refused, while "%41" has size 3 and becomes "A".
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Works byte by byte, so a two-byte UTF-8 character such as C3 A9 becomes %C3%A9. A "%" is escaped
// too, as %25, so a path that is already escaped comes out escaped twice.
std::string TevText::escapePath(std::string_view path)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            out.push_back(c);
        else {
            out.push_back('%');
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        }
    }
    return out;
}

// Each turn cuts off the part before the next "&" and leaves the rest in query. "a&b=1&&c=x=y"
// gives (a, ""), (b, "1") and (c, "x=y"): empty parts are skipped, a missing "=" means an empty
// value, and only the first "=" splits.
TevText::Pairs TevText::parseQuery(std::string_view query)
{
    Pairs pairs;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty())
            continue;
        const std::size_t eq = part.find('=');
        // Splitting comes before decoding, so an encoded %26 or %3D stays part of its key or
        // value.
        auto key = percentDecode(part.substr(0, eq), true);
        auto value = percentDecode(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1), true);
        if (key && value)
            pairs.emplace_back(std::move(*key), std::move(*value));
    }
    return pairs;
}

// A missing key and a key with an empty value both give an empty string. With duplicates the
// earliest pair wins.
std::string TevText::firstValue(const Pairs &pairs, std::string_view key)
{
    for (const auto &[k, v] : pairs) {
        if (k == key)
            return v;
    }
    return {};
}

std::optional<std::int64_t> TevText::parseDuration(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // A single 0 is the one number allowed without a unit; as the sign is already gone, "+0" and
    // "-0" pass too.
    if (s == "0")
        return 0;
    if (s.empty())
        return std::nullopt;

    struct Unit { std::string_view name; std::int64_t nanos; };
    static const Unit units[] = {{"ns", 1}, {"us", 1000}, {"\xC2\xB5s", 1000}, {"\xCE\xBCs", 1000},
                                 {"ms", 1000000}, {"s", 1000000000LL}, {"m", 60000000000LL},
                                 {"h", 3600000000000LL}};
    // Each turn reads one number with its unit and adds it up: "1h30m" adds 3600000000000 and then
    // 1800000000000, giving 5400000000000. Units may come in any order and may repeat.
    long double total = 0;
    while (!s.empty()) {
        std::size_t i = 0;
        long double value = 0;
        bool digits = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i] - '0');
            digits = true;
            ++i;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            long double scale = 0.1L;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                value += (s[i] - '0') * scale;
                scale /= 10;
                digits = true;
                ++i;
            }
        }
        // "5." and ".5" both count as numbers before a unit; a lone "." does not.
        if (!digits)
            return std::nullopt;
        std::size_t u = i;
        // The unit runs to the next digit or dot and must match a name as a whole, so "m" is never
        // taken from "ms".
        while (u < s.size() && s[u] != '.' && !std::isdigit(static_cast<unsigned char>(s[u])))
            ++u;
        const std::string_view unitName = s.substr(i, u - i);
        const Unit *unit = nullptr;
        for (const Unit &candidate : units) {
            if (candidate.name == unitName)
                unit = &candidate;
        }
        if (!unit)
            return std::nullopt;
        total += value * unit->nanos;
        // Checked after each addition, since converting a floating value outside the integer's
        // range is undefined. The sign is applied only at the end, to the finished magnitude.
        if (total > static_cast<long double>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        s.remove_prefix(u);
    }
    // The cast drops any fraction of a nanosecond, so "1.5ns" gives 1.
    const auto nanos = static_cast<std::int64_t>(total);
    return negative ? -nanos : nanos;
}

std::string TevText::jsonString(std::string_view s)
{
    static const char *hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == '<' || c == '>' || c == '&') {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
            }
            ++i;
            continue;
        }
        const std::size_t n = utf8Length(s, i);
        // Only one byte is skipped, so the next one is examined afresh: C3 followed by "A" gives
        // one replacement and then "A".
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        const std::string_view seq = s.substr(i, n);
        if (seq == "\xE2\x80\xA8")
            out += "\\u2028";
        else if (seq == "\xE2\x80\xA9")
            out += "\\u2029";
        else
            out.append(seq);
        i += n;
    }
    out.push_back('"');
    return out;
}

// Reads the input once and appends to a separate string, so the "&" of an inserted entity is not
// escaped again.
std::string TevText::htmlEscape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&#34;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string TevText::toLower(std::string_view text)
{
    std::string out(text);
    // tolower needs a value in the range of unsigned char; a plain char may be negative for bytes
    // from 0x80 up.
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool TevText::iequals(std::string_view a, std::string_view b)
{
    // Equal lengths are what make b[i] valid in the loop below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
