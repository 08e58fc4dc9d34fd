#include "proxy/TevStaticFiles.h"

#include "proxy/TevText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

namespace http = tev::http;

std::string realPath(const std::string &path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

bool isInside(const std::string &path, const std::string &root)
{
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0
                            && path[root.size()] == '/');
}

std::string httpDate(std::time_t t)
{
    std::tm gmt{};
    gmtime_r(&t, &gmt);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &gmt);
    return std::string(buffer, n);
}

} // namespace

TevStaticFiles::TevStaticFiles(std::string root, std::string urlPrefix)
    : m_root(std::move(root))
    , m_urlPrefix(std::move(urlPrefix))
{
}

bool TevStaticFiles::isSafeRequestPath(std::string_view rawPath, std::string_view rest)
{
    const std::string rawLower = TevText::toLower(rawPath);
    if (rawLower.find("%2f") != std::string::npos || rawLower.find("%5c") != std::string::npos
        || rawLower.find("%00") != std::string::npos)
        return false;
    if (rest.find('\\') != std::string_view::npos || rest.find('\0') != std::string_view::npos)
        return false;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t slash = rest.find('/', pos);
        if (slash == std::string_view::npos)
            slash = rest.size();
        const std::string_view segment = rest.substr(pos, slash - pos);
        if (segment == "." || segment == "..")
            return false;
        pos = slash + 1;
    }
    return true;
}

tev::Response TevStaticFiles::serve(std::string_view rawPath, std::string_view rest, bool headOnly,
                                    std::string_view ifModifiedSince) const
{
    if (!isSafeRequestPath(rawPath, rest))
        return tev::textResponse(http::status::bad_request, "400 bad request path");

    const std::string root = realPath(m_root);
    if (root.empty())
        return tev::notFound();
    const std::string resolved = realPath(root + std::string(rest));
    if (resolved.empty() || !isInside(resolved, root))
        return tev::notFound();

    struct stat info{};
    if (::stat(resolved.c_str(), &info) != 0)
        return tev::notFound();
    if (S_ISDIR(info.st_mode)) {
        if (rest.empty() || rest.back() != '/')
            return tev::redirect(http::status::moved_permanently,
                                 TevText::escapePath(m_urlPrefix + std::string(rest) + "/"));
        const std::string index = realPath(resolved + "/index.html");
        struct stat indexInfo{};
        if (!index.empty() && isInside(index, root) && ::stat(index.c_str(), &indexInfo) == 0
            && S_ISREG(indexInfo.st_mode))
            return serveFile(index, indexInfo.st_size, indexInfo.st_mtime, headOnly, ifModifiedSince);
        tev::StringResponse res = listing(resolved);
        if (headOnly)
            res.body().clear(); // Content-Length stays that of the listing
        return res;
    }
    if (!S_ISREG(info.st_mode))
        return tev::notFound(); // never open a device or a pipe
    return serveFile(resolved, info.st_size, info.st_mtime, headOnly, ifModifiedSince);
}

tev::Response TevStaticFiles::serveFile(const std::string &path, long long size, long modifiedTime,
                                        bool headOnly, std::string_view ifModifiedSince) const
{
    const std::string modified = httpDate(static_cast<std::time_t>(modifiedTime));
    if (!ifModifiedSince.empty() && ifModifiedSince == modified) {
        tev::StringResponse res{http::status::not_modified, 11};
        res.set(http::field::last_modified, modified);
        return res;
    }

    if (headOnly) {
        tev::StringResponse head{http::status::ok, 11};
        head.set(http::field::content_type, contentType(path));
        head.set(http::field::last_modified, modified);
        head.content_length(static_cast<std::uint64_t>(size));
        return head;
    }
    tev::FileResponse res{http::status::ok, 11};
    res.set(http::field::content_type, contentType(path));
    res.set(http::field::last_modified, modified);
    boost::beast::error_code ec;
    res.body().open(path.c_str(), boost::beast::file_mode::scan, ec);
    if (ec)
        return tev::notFound();
    res.prepare_payload();
    return res;
}

tev::StringResponse TevStaticFiles::listing(const std::string &dir) const
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (dirent *entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info{};
            const bool isDir = ::stat((dir + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            names.push_back(isDir ? name + "/" : name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string body = "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n";
    for (const std::string &name : names)
        body += "<a href=\"" + TevText::htmlEscape(TevText::escapePath(name)) + "\">" + TevText::htmlEscape(name)
            + "</a>\n";
    body += "</pre>\n";
    return tev::textResponse(http::status::ok, std::move(body), "text/html; charset=utf-8");
}

const char *TevStaticFiles::contentType(std::string_view fileName)
{
    static const std::pair<std::string_view, const char *> types[] = {
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".json", "application/json"},
        {".map", "application/json"}, {".txt", "text/plain; charset=utf-8"},
        {".xml", "text/xml; charset=utf-8"}, {".svg", "image/svg+xml"}, {".png", "image/png"},
        {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
        {".ico", "image/x-icon"}, {".webp", "image/webp"}, {".woff", "font/woff"},
        {".woff2", "font/woff2"}, {".ttf", "font/ttf"}, {".wasm", "application/wasm"},
        {".mp3", "audio/mpeg"}, {".mp4", "video/mp4"}, {".pdf", "application/pdf"},
    };
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string ext = TevText::toLower(fileName.substr(dot));
        for (const auto &[suffix, type] : types) {
            if (suffix == ext)
                return type;
        }
    }
    return "application/octet-stream";
}
