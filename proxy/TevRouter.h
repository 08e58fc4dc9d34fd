#pragma once

#include <string>
#include <string_view>

// The route table of tev-server and the lookup with its redirects. Pure, so it
// is safe from any thread.
class TevRouter
{
public:
    enum class Target { NotFound, Redirect, Static, Proxy, CacheSet, CacheGet };

    struct Match
    {
        Target target = Target::NotFound;
        int proxyIndex = -1;  // Proxy: 0 tev, 1 gor, 2 lun, 3 dak
        std::string rest;     // Static, Proxy: the path below the prefix, with its leading "/"
        std::string location; // Redirect: the route's path (unescaped, no query)
        int redirectStatus = 0;
    };

    // path is the decoded request path. A path that matches a route only
    // after cleaning (doubled or dot segments), without regard to letter case,
    // or with its trailing slash toggled, is answered with a redirect: 301 for
    // GET, 307 for the rest so that the method and body are kept.
    static Match match(std::string_view method, std::string_view path);

    // The path with doubled slashes and dot segments resolved; always absolute,
    // keeps a trailing slash.
    static std::string cleanPath(std::string_view path);

    // Handler names in registration order, for the debug route list.
    static std::string routeList();

private:
    static bool lookup(std::string_view method, std::string_view path, bool ignoreCase, Match *match);
};
