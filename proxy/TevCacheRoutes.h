#pragma once

#include "proxy/TevHttp.h"
#include "proxy/TevText.h"

#include <string_view>

class Cache;

// The "/cache/set" and "/cache/get" routes over one shared cache.
class TevCacheRoutes
{
public:
    explicit TevCacheRoutes(Cache &cache) : m_cache(cache) {}

    // Form fields "key", "value", "time" of the body (URL-encoded or multipart).
    tev::StringResponse set(const tev::Request &request) const;
    // Query parameter "key".
    tev::StringResponse get(std::string_view query) const;

    // Fields of a URL-encoded or multipart/form-data body; none for other types.
    static TevText::Pairs formFields(const tev::Request &request);

private:
    Cache &m_cache;
};
