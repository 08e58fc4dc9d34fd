#include "proxy/TevFieldLine.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// Text (visible ASCII, blanks and tabs) is told apart by textEnd() below.
enum CharClass : unsigned char {
    kToken = 1,   // RFC 7230 tchar, as the full parser takes it
    kVisible = 2, // visible ASCII
};

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0x21; c < 0x7f; ++c)
        classes[c] = kVisible;
    for (const char c : std::string_view("!#$%&'*+-.^_`|~0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        classes[static_cast<unsigned char>(c)] |= kToken;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

bool is(char c, CharClass charClass)
{
    return (kClasses[static_cast<unsigned char>(c)] & charClass) != 0;
}

// The bytes of the eight at p that are not visible ASCII or blanks (control
// characters, tabs among them, DEL and bytes beyond ASCII), as the high bit
// of each. Each test is exact about its first match, since a borrow only runs
// on from a byte that matched itself; later bits may be wrong.
std::uint64_t oddBytes(const char *p)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t below20 = (word - kOnes * 0x20) & ~word & kHigh;
    const std::uint64_t del = word ^ (kOnes * 0x7f);
    const std::uint64_t isDel = (del - kOnes) & ~del & kHigh;
    return (word & kHigh) | below20 | isDel;
}

// Where the text (visible ASCII, blanks, tabs) that starts at p ends: at the
// first other character, or at end. Eight characters are looked at at once;
// on a little-endian machine the first odd one among them is the lowest bit
// set.
const char *textEnd(const char *p, const char *end)
{
    for (;;) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (end - p >= 8) {
            const std::uint64_t odd = oddBytes(p);
            if (odd == 0) {
                p += 8;
                continue;
            }
            p += __builtin_ctzll(odd) / 8;
        } else
#endif
        {
            while (p < end && static_cast<unsigned char>(*p) >= 0x20 && static_cast<unsigned char>(*p) < 0x7f)
                ++p;
            if (p == end)
                return p;
        }
        if (*p != '\t')
            return p;
        ++p;
    }
}

} // namespace

bool TevFieldLine::visible(char c)
{
    return is(c, kVisible);
}

bool TevFieldLine::plainText(std::string_view text)
{
    const char *const end = text.data() + text.size();
    return textEnd(text.data(), end) == end;
}

TevFieldLine::Next TevFieldLine::read(const char *&p, const char *end)
{
    if (end - p < 2)
        return Next::Declined;
    if (p[0] == '\r' && p[1] == '\n') {
        p += 2;
        return Next::EndOfHead;
    }
    const char *const begin = p;
    const char *q = begin;
    while (q < end && is(*q, kToken))
        ++q;
    name = std::string_view(begin, static_cast<std::size_t>(q - begin));
    if (name.empty() || end - q < 3 || q[0] != ':' || q[1] != ' ')
        return Next::Declined;
    // Nothing before the value can be a CR, and the value holds none, so the
    // first character that is not text must be the line's CR.
    const char *const valueBegin = q + 2;
    const char *const cr = textEnd(valueBegin, end);
    if (end - cr < 2 || cr[0] != '\r' || cr[1] != '\n' || cr == valueBegin || !is(cr[-1], kVisible)
        || !is(*valueBegin, kVisible))
        return Next::Declined;
    value = std::string_view(valueBegin, static_cast<std::size_t>(cr - valueBegin));
    p = cr + 2;
    line = std::string_view(begin, static_cast<std::size_t>(p - begin));
    return Next::Field;
}

void TevFieldLine::addToRuns(std::string_view *runs, std::size_t &count, std::string_view line)
{
    if (count > 0) {
        std::string_view &last = runs[count - 1];
        if (last.data() + last.size() == line.data()) {
            last = std::string_view(last.data(), last.size() + line.size());
            return;
        }
    }
    runs[count++] = line;
}

bool TevFieldLine::length(std::string_view value, std::uint64_t &length)
{
    if (value.size() > 12)
        return false;
    const auto [last, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    return ec == std::errc() && last == value.data() + value.size();
}

TevFieldLine::Kind TevFieldLine::kind() const
{
    // Looked up by length first: most names are none of these, and most of
    // those are told apart by their length alone.
    //
    // known is of lower-case letters and '-', as long as the name. Setting
    // the 0x20 bit of a token character makes an upper-case letter lower
    // case; no other token character becomes a letter or '-' by it.
    const auto named = [this](std::string_view known) {
        for (std::size_t i = 0; i < known.size(); ++i) {
            if ((name[i] | 0x20) != known[i])
                return false;
        }
        return true;
    };
    switch (name.size()) {
    case 2:
        return named("te") ? Kind::HopByHop : Kind::Plain;
    case 4:
        return named("host") ? Kind::Host : Kind::Plain;
    case 5: // a field named "close" is one a Connection field may name
        return named("close") ? Kind::RequestOption : Kind::Plain;
    case 6:
        return named("expect") ? Kind::RequestOption : Kind::Plain;
    case 7:
        return named("trailer") || named("upgrade") ? Kind::HopByHop : Kind::Plain;
    case 10:
        return named("connection") ? Kind::Connection : named("keep-alive") ? Kind::KeepAlive : Kind::Plain;
    case 14:
        return named("content-length") ? Kind::ContentLength : Kind::Plain;
    case 15:
        return named("x-forwarded-for") ? Kind::ForwardedFor : Kind::Plain;
    case 16:
        return named("proxy-connection") ? Kind::HopByHop : Kind::Plain;
    case 17:
        return named("transfer-encoding") ? Kind::HopByHop : Kind::Plain;
    case 18:
        return named("proxy-authenticate") ? Kind::HopByHop : Kind::Plain;
    case 19:
        return named("proxy-authorization") ? Kind::HopByHop : Kind::Plain;
    default:
        return Kind::Plain;
    }
}
