#pragma once

#include "proxy/TevHttp.h"

#include <string>
#include <string_view>

// Serves the files under one folder. A request path never leaves the folder:
// dot segments, encoded separators, backslashes and NUL bytes are refused,
// and a name whose real path (links resolved) lies outside the folder is
// answered as missing. Safe from any thread.
class TevStaticFiles
{
public:
    // root need not exist yet; it is resolved on every request.
    explicit TevStaticFiles(std::string root, std::string urlPrefix = "/static");

    // rawPath: the request path as received (no query); rest: the decoded
    // path below the prefix, starting with "/".
    tev::Response serve(std::string_view rawPath, std::string_view rest, bool headOnly,
                        std::string_view ifModifiedSince) const;

    static bool isSafeRequestPath(std::string_view rawPath, std::string_view rest);
    static const char *contentType(std::string_view fileName);

private:
    tev::Response serveFile(const std::string &path, long long size, long modifiedTime, bool headOnly,
                            std::string_view ifModifiedSince) const;
    tev::StringResponse listing(const std::string &dir) const;

    std::string m_root;
    std::string m_urlPrefix;
};
