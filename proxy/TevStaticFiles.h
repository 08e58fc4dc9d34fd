#pragma once

#include "proxy/TevHttp.h"

#include <chrono>
#include <string>
#include <string_view>

struct stat;

// Serves the files under one folder. A request path never leaves the folder:
// dot segments, encoded separators, backslashes and NUL bytes are refused,
// and a name whose real path (links resolved) lies outside the folder is
// answered as missing. Safe from any thread.
class TevStaticFiles
{
public:
    // root need not exist yet; it is looked up again at least every second.
    explicit TevStaticFiles(std::string root, std::string urlPrefix = "/static");

    // rawPath: the request path as received (no query); rest: the decoded
    // path below the prefix, starting with "/".
    tev::Response serve(std::string_view rawPath, std::string_view rest, bool headOnly,
                        std::string_view ifModifiedSince) const;

    static bool isSafeRequestPath(std::string_view rawPath, std::string_view rest);
    static const char *contentType(std::string_view fileName);

    // Files up to this size are read whole into the answer.
    static constexpr std::size_t kSmallFileBytes = 64 * 1024;

private:
    static constexpr std::chrono::seconds kRootReopenInterval{1};

    // The folder, opened for lookups below it; -1 when it is missing.
    int rootDescriptor() const;
    tev::Response serveResolved(std::string_view rest, bool headOnly, std::string_view ifModifiedSince) const;
    // Takes fd over.
    tev::Response serveFile(int fd, const struct stat &info, const char *type, bool headOnly,
                            std::string_view ifModifiedSince) const;
    tev::StringResponse listing(const std::string &dir) const;

    std::string m_root;
    std::string m_urlPrefix;
};
