/*
 * Maps a request's method and path to a handler by scanning a constant table, and turns near
 * misses into redirects. match first asks lookup for the path as it came; when that fails it tries
 * rewritten forms of the path and, if one finds a route, returns that route's location instead of
 * its target. A method the route does not accept counts as no match, so the outcome is NotFound
 * and not a separate method error.
 */
#include "proxy/TevRouter.h"

#include "proxy/TevText.h"

#include <vector>

namespace {

// Bit i belongs to names[i] in routeList, so a new method needs the next bit, a row in methodBit
// and an entry at that position in names.
constexpr unsigned kGet = 1, kHead = 2, kPost = 4, kPut = 8, kPatch = 16, kOptions = 32,
                   kDelete = 64, kConnect = 128, kTrace = 256;
constexpr unsigned kAllMethods = kGet | kHead | kPost | kPut | kPatch | kOptions | kDelete | kConnect | kTrace;

struct Route
{
    const char *prefix; // a catch-all route when it is followed by "/*"
    bool catchAll;
    unsigned methods;
    TevRouter::Target target;
    int proxyIndex;
    const char *handler;
};

// The first matching row wins. proxyIndex is a position in TevServer's m_proxies, which is filled
// in the order of the addresses given.
const Route kRoutes[] = {
    {"/static", true, kGet | kHead, TevRouter::Target::Static, -1, "static files"},
    {"/v1", true, kAllMethods, TevRouter::Target::Proxy, 0, "tevsrv"},
    {"/gorv1", true, kAllMethods, TevRouter::Target::Proxy, 1, "gorsrv"},
    {"/lunv1", true, kAllMethods, TevRouter::Target::Proxy, 2, "lunsrv"},
    {"/dakv1", true, kAllMethods, TevRouter::Target::Proxy, 3, "daksrv"},
    {"/cache/set", false, kPost, TevRouter::Target::CacheSet, -1, "cache write"},
    {"/cache/get", false, kGet, TevRouter::Target::CacheGet, -1, "cache read"},
};

// Case-sensitive; an unknown method such as "get" gives 0, which shares no bit with any route.
unsigned methodBit(std::string_view method)
{
    static const std::pair<std::string_view, unsigned> table[] = {
        {"GET", kGet}, {"HEAD", kHead}, {"POST", kPost}, {"PUT", kPut}, {"PATCH", kPatch},
        {"OPTIONS", kOptions}, {"DELETE", kDelete}, {"CONNECT", kConnect}, {"TRACE", kTrace}};
    for (const auto &[name, bit] : table) {
        if (name == method)
            return bit;
    }
    return 0;
}

bool startsWith(std::string_view text, std::string_view prefix, bool ignoreCase)
{
    if (text.size() < prefix.size())
        return false;
    const std::string_view head = text.substr(0, prefix.size());
    return ignoreCase ? TevText::iequals(head, prefix) : head == prefix;
}

} // namespace

bool TevRouter::lookup(std::string_view method, std::string_view path, bool ignoreCase, Match *match)
{
    const unsigned bit = methodBit(method);
    for (const Route &route : kRoutes) {
        if (!(route.methods & bit))
            continue;
        const std::string_view prefix = route.prefix;
        if (route.catchAll) {
            // The length test comes first so that the index is in range. The slash keeps /v1beta
            // from matching /v1. A bare /v1 fails here too, and match then redirects it to /v1/.
            if (path.size() > prefix.size() && path[prefix.size()] == '/'
                && startsWith(path, prefix, ignoreCase)) {
                match->target = route.target;
                match->proxyIndex = route.proxyIndex;
                match->rest = std::string(path.substr(prefix.size()));
                // The prefix comes from the table and the rest from the request, so /V1/Chat,
                // found without regard to case, yields /v1/Chat.
                match->location = std::string(prefix) + match->rest;
                return true;
            }
        } else if (path.size() == prefix.size() && startsWith(path, prefix, ignoreCase)) {
            match->target = route.target;
            match->location = std::string(prefix);
            return true;
        }
    }
    return false;
}

TevRouter::Match TevRouter::match(std::string_view method, std::string_view path)
{
    Match result;
    // A path already below a catch-all prefix ends here uncleaned: /v1//x goes to the proxy with
    // rest //x.
    if (lookup(method, path, false, &result))
        return result;
    if (method == "CONNECT" || path.empty() || path == "/")
        return Match{};

    const int redirectStatus = method == "GET" ? 301 : 307;
    const auto toggled = [](std::string_view p) {
        return p.size() > 1 && p.back() == '/' ? std::string(p.substr(0, p.size() - 1))
                                               : std::string(p) + "/";
    };

    Match found;
    const std::string cleaned = cleanPath(path);
    // POST /cache/set/ is found by the first entry as /cache/set, GET /STATIC//a.js by the second
    // as /static/a.js, and /V1 by the third as /v1/.
    const std::pair<std::string, bool> candidates[] = {
        {toggled(path), false}, {cleaned, true}, {toggled(cleaned), true}};
    for (const auto &[candidate, ignoreCase] : candidates) {
        if (lookup(method, candidate, ignoreCase, &found)) {
            Match redirect;
            redirect.target = Target::Redirect;
            redirect.location = found.location;
            redirect.redirectStatus = redirectStatus;
            return redirect;
        }
    }
    return Match{};
}

std::string TevRouter::cleanPath(std::string_view path)
{
    std::vector<std::string_view> segments;
    std::size_t pos = 0;
    // The bound is inclusive, so a path ending in a slash yields a last empty segment, which is
    // dropped. /a//b/../c/ leaves a and c; a ".." with nothing before it is ignored.
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view segment = path.substr(pos, slash - pos);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        pos = slash + 1;
    }
    std::string out;
    for (const std::string_view segment : segments) {
        out += '/';
        out.append(segment);
    }
    // A last dot segment names a folder, so it counts as a trailing slash: /a/b/.. becomes /a/.
    // When no segment is left, the result is a single slash.
    const bool trailing = !path.empty()
        && (path.back() == '/' || path.substr(path.size() >= 2 ? path.size() - 2 : 0) == "/."
            || path.substr(path.size() >= 3 ? path.size() - 3 : 0) == "/..");
    if (out.empty() || trailing)
        out += '/';
    return out;
}

std::string TevRouter::routeList()
{
    static const char *names[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "OPTIONS", "DELETE", "CONNECT", "TRACE"};
    std::string out;
    for (const Route &route : kRoutes) {
        for (unsigned i = 0; i < 9; ++i) {
            if (!(route.methods & (1u << i)))
                continue;
            std::string line = "[TEV-debug] ";
            line += names[i];
            // Pads to eight columns: GET gets five spaces, CONNECT one. A name longer than eight
            // would make the unsigned count wrap round.
            line.append(8 - std::string_view(names[i]).size(), ' ');
            line += std::string(route.prefix) + (route.catchAll ? "/*" : "") + " --> " + route.handler + "\n";
            out += line;
        }
    }
    return out;
}
