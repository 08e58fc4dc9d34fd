/*
 * Answers requests for files below one root folder, with listings for folders that have no
 * index.html. serve checks the path and tries a single kernel lookup confined to the folder; what
 * that cannot settle goes to serveResolved, which compares real paths. Both open the file, check
 * on the descriptor that it is a regular one, and pass that descriptor to serveFile, which builds
 * the answer. The root's own descriptor is cached per thread, so concurrent requests share no
 * changing state here.
 */
#include "proxy/TevStaticFiles.h"

#include "proxy/TevText.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace http = tev::http;

// An empty result means that the path does not exist or cannot be resolved. Otherwise links and
// dot segments are gone, which isInside relies on.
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

// Time 0 gives "Thu, 01 Jan 1970 00:00:00 GMT". The day and month names follow the process locale,
// which is English unless setlocale changes it.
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
    // Once decoded, an escaped slash cannot be told from a real separator, so it has to be caught
    // in the raw text. Lowering the case first covers %2F as well as %2f.
    if (rawLower.find("%2f") != std::string::npos || rawLower.find("%5c") != std::string::npos
        || rawLower.find("%00") != std::string::npos)
        return false;
    // A NUL would cut the name short where it is passed on as a C string.
    if (rest.find('\\') != std::string_view::npos || rest.find('\0') != std::string_view::npos)
        return false;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t slash = rest.find('/', pos);
        if (slash == std::string_view::npos)
            slash = rest.size();
        const std::string_view segment = rest.substr(pos, slash - pos);
        // Whole segments are compared, so a name such as a..b passes. Dot segments are refused
        // rather than resolved.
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

    // The common case, a plain file, costs one lookup that the kernel keeps
    // below the folder. Folders, links leaving the folder or absolute ones,
    // and kernels without openat2 take the slower walk that resolves every
    // link and compares the real paths.
    const int rootFd = rootDescriptor();
    if (rootFd < 0)
        return tev::notFound();
    // The dot makes the path relative to rootFd: /css/a.css becomes ./css/a.css, and an empty rest
    // becomes ./, the folder itself.
    std::string relative(rest.empty() ? std::string_view("/") : rest);
    relative.insert(0, ".");
    open_how how{};
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the file type can be
    // checked only afterwards.
    how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how));
    const int openError = errno;
    if (fd < 0) {
        // EXDEV reports a lookup that would leave the folder, ENOSYS a kernel without the call,
        // EAGAIN a rename or mount that raced with the lookup; EPERM can come from a system call
        // filter. The slower walk decides these, while other errors such as ENOENT mean 404.
        if (openError == EXDEV || openError == ENOSYS || openError == EPERM || openError == EAGAIN)
            return serveResolved(rest, headOnly, ifModifiedSince);
        return tev::notFound();
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // info was zeroed, so after a failed fstat it does not look like a folder and the answer
        // is 404.
        if (S_ISDIR(info.st_mode))
            return serveResolved(rest, headOnly, ifModifiedSince);
        return tev::notFound(); // never read a device or a pipe
    }
    return serveFile(fd, info, contentType(rest), headOnly, ifModifiedSince);
}

// The descriptor is only lent: the caller must not close it, and a later call on the same thread
// may. The result is negative when the folder cannot be opened.
int TevStaticFiles::rootDescriptor() const
{
    // Each io thread keeps the folder open for a second at a time, so that a
    // folder created, replaced or removed meanwhile is seen soon.
    struct Cached
    {
        const TevStaticFiles *owner = nullptr;
        int fd = -1;
        std::chrono::steady_clock::time_point opened;

        ~Cached()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };
    // One slot per thread needs no lock, but two objects used in turn on a thread reopen their
    // folders at each change of owner.
    thread_local Cached cached;
    const auto now = std::chrono::steady_clock::now();
    // A failed open leaves fd negative, so the next request tries again without waiting for the
    // interval.
    if (cached.owner != this || cached.fd < 0 || now - cached.opened >= kRootReopenInterval) {
        if (cached.fd >= 0)
            ::close(cached.fd);
        cached.owner = this;
        cached.opened = now;
        cached.fd = ::open(m_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return cached.fd;
}

tev::Response TevStaticFiles::serveResolved(std::string_view rest, bool headOnly,
                                            std::string_view ifModifiedSince) const
{
    // The root is resolved too, since a link in its own path would make isInside compare unlike
    // paths.
    const std::string root = realPath(m_root);
    if (root.empty())
        return tev::notFound();
    const std::string resolved = realPath(root + std::string(rest));
    if (resolved.empty() || !isInside(resolved, root))
        return tev::notFound();

    struct stat info{};
    if (::stat(resolved.c_str(), &info) != 0)
        return tev::notFound();
    std::string file = resolved;
    const char *type = contentType(rest);
    if (S_ISDIR(info.st_mode)) {
        // Without the final slash a browser would resolve relative links in the index page or
        // listing against the parent folder. With /static as m_urlPrefix, a rest of /docs is sent
        // to /static/docs/.
        if (rest.empty() || rest.back() != '/')
            return tev::redirect(http::status::moved_permanently,
                                 TevText::escapePath(m_urlPrefix + std::string(rest) + "/"));
        // index.html may be a link if its target stays below the root. When it is missing, leads
        // outside or is not a regular file, the listing takes its place.
        const std::string index = realPath(resolved + "/index.html");
        struct stat indexInfo{};
        if (index.empty() || !isInside(index, root) || ::stat(index.c_str(), &indexInfo) != 0
            || !S_ISREG(indexInfo.st_mode)) {
            tev::StringResponse res = listing(resolved);
            if (headOnly)
                res.body().clear(); // Content-Length stays that of the listing
            return res;
        }
        file = index;
        type = contentType(index);
    }
    // The real path has no links left; one swapped in meanwhile is not followed.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return tev::notFound();
    // Asked again on the open descriptor, because the file may have been replaced since the stat
    // above; size and date now belong to what will be read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return tev::notFound(); // never read a device or a pipe
    }
    return serveFile(fd, info, type, headOnly, ifModifiedSince);
}

// Takes over fd, which is either closed here or handed to the file body, so callers must not touch
// it afterwards.
tev::Response TevStaticFiles::serveFile(int fd, const struct stat &info, const char *type, bool headOnly,
                                        std::string_view ifModifiedSince) const
{
    const std::string modified = httpDate(info.st_mtime);
    // The dates are compared as text, so an If-Modified-Since later than the file's date still
    // gets the whole file. HEAD gets 200 even when they agree.
    if ((!ifModifiedSince.empty() && ifModifiedSince == modified) || headOnly) {
        ::close(fd);
        if (!headOnly) {
            tev::StringResponse res{http::status::not_modified, 11};
            res.set(http::field::last_modified, modified);
            return res;
        }
        tev::StringResponse head{http::status::ok, 11};
        head.set(http::field::content_type, type);
        head.set(http::field::last_modified, modified);
        // Set by hand, because the body is empty and the length has to be that of the file.
        head.content_length(static_cast<std::uint64_t>(info.st_size));
        return head;
    }

    if (info.st_size <= static_cast<off_t>(kSmallFileBytes)) {
        // Read at once: one read instead of the file body's machinery.
        std::string body(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        // pread may return less than asked, so the loop runs until the size from fstat is reached.
        // If the file has shrunk, a result of 0 ends it early; the body is then cut to what was
        // read, and prepare_payload announces that length.
        while (done < body.size()) {
            const ssize_t n = ::pread(fd, body.data() + done, body.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        body.resize(done);
        tev::StringResponse res{http::status::ok, 11};
        res.set(http::field::content_type, type);
        res.set(http::field::last_modified, modified);
        res.body() = std::move(body);
        res.prepare_payload();
        return res;
    }

    tev::FileResponse res{http::status::ok, 11};
    res.set(http::field::content_type, type);
    res.set(http::field::last_modified, modified);
    boost::beast::file file;
    // From here the Beast file owns fd and closes it, also when reset fails, which is why that
    // path has no close of its own.
    file.native_handle(fd);
    boost::beast::error_code ec;
    res.body().reset(std::move(file), ec);
    if (ec)
        return tev::notFound();
    res.prepare_payload();
    return res;
}

// A folder that cannot be opened gives an empty list. The names are sorted by byte value, so upper
// case comes before lower case.
tev::StringResponse TevStaticFiles::listing(const std::string &dir) const
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (dirent *entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info{};
            // stat follows links, so a link to a folder gets the slash too; a broken link is
            // listed as a plain name.
            const bool isDir = ::stat((dir + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            names.push_back(isDir ? name + "/" : name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string body = "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n";
    // The href is escaped first as a URL path and then as an HTML attribute; the visible name
    // needs the HTML step alone. The links are relative and depend on the final slash that
    // serveResolved enforces.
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
    // The dot must lie behind the last slash: /v1.2/readme has no extension and gets the fallback
    // type. So does a.tar.gz, because .gz is not in the table.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string ext = TevText::toLower(fileName.substr(dot));
        for (const auto &[suffix, type] : types) {
            if (suffix == ext)
                return type;
        }
    }
    return "application/octet-stream";
}
