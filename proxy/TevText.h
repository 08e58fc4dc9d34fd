#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text helpers for URLs, forms and replies. Pure functions, safe from any thread.
class TevText
{
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Percent-decoding; with plusAsSpace (forms) '+' is a blank. nullopt for a
    // malformed escape.
    static std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);
    // Escapes what may not stand in a URL path (keeps "/" and unreserved characters).
    static std::string escapePath(std::string_view path);
    // "a=1&b=2" of a query or URL-encoded form, in order; pairs with a bad escape are skipped.
    static Pairs parseQuery(std::string_view query);
    static std::string firstValue(const Pairs &pairs, std::string_view key);

    // Duration text such as "90s", "1.5h", "-2h45m" in nanoseconds; nullopt when
    // it does not parse (a bare number other than 0 included) or overflows.
    static std::optional<std::int64_t> parseDuration(std::string_view text);

    // A JSON string literal; <, >, &, U+2028 and U+2029 are escaped so the reply
    // is safe inside a page, and invalid UTF-8 becomes U+FFFD.
    static std::string jsonString(std::string_view text);
    static std::string htmlEscape(std::string_view text);
    static std::string toLower(std::string_view text);
    static bool iequals(std::string_view a, std::string_view b);
};
