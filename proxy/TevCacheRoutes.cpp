/*
 * Serves cache store and lookup over HTTP. A store request's body is decoded by media type, as a
 * query string or by splitting multipart parts, into name and value pairs from which the key,
 * value and duration are taken; a lookup takes its key from the query string. Both routes answer
 * HTTP 200 with a small JSON object whatever the outcome, so clients must read its "status"
 * member: 1 for success, 0 for failure.
 */
#include "proxy/TevCacheRoutes.h"

#include "proxy/tools/Cache.h"

namespace {

namespace http = tev::http;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Value of a parameter such as boundary="x" in a header value; empty if absent.
std::string headerParameter(std::string_view value, std::string_view name)
{
    // The text before the first ';' is skipped, so the media type or disposition itself can't
    // match. In form-data; name="key" the only parameter examined is name="key", which yields key.
    std::size_t pos = value.find(';');
    while (pos != std::string_view::npos) {
        const std::size_t next = value.find(';', pos + 1);
        std::string_view param = trim(value.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1));
        const std::size_t eq = param.find('=');
        if (eq != std::string_view::npos && TevText::iequals(trim(param.substr(0, eq)), name)) {
            std::string_view v = trim(param.substr(eq + 1));
            // The size test comes first because front() and back() need a non-empty view, and it
            // keeps a lone quote from counting as both ends of a pair.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            return std::string(v);
        }
        pos = next;
    }
    return {};
}

// Walks the body from delimiter to delimiter and collects the parts that are plain fields. A part
// that isn't ended by a further delimiter is dropped, while the fields gathered before it are
// still returned.
TevText::Pairs multipartFields(std::string_view body, const std::string &boundary)
{
    TevText::Pairs fields;
    // With an empty boundary the delimiter would be just "--" and match any double dash in the
    // content.
    if (boundary.empty())
        return fields;
    const std::string delimiter = "--" + boundary;
    std::size_t pos = body.find(delimiter);
    while (pos != std::string_view::npos) {
        pos += delimiter.size();
        if (body.substr(pos, 2) == "--")
            break; // closing delimiter
        const std::size_t headersStart = body.find("\r\n", pos);
        if (headersStart == std::string_view::npos)
            break;
        const std::size_t headersEnd = body.find("\r\n\r\n", headersStart);
        if (headersEnd == std::string_view::npos)
            break;
        // The CRLF before the next delimiter belongs to the delimiter, not to the value, so values
        // keep only their own line breaks.
        const std::size_t contentEnd = body.find("\r\n" + delimiter, headersEnd + 4);
        if (contentEnd == std::string_view::npos)
            break;
        const std::string_view headers = body.substr(headersStart + 2, headersEnd - headersStart - 2);
        std::string name;
        bool isFile = false;
        std::size_t line = 0;
        while (line < headers.size()) {
            std::size_t end = headers.find("\r\n", line);
            if (end == std::string_view::npos)
                end = headers.size();
            const std::string_view header = headers.substr(line, end - line);
            const std::size_t colon = header.find(':');
            if (colon != std::string_view::npos
                && TevText::iequals(trim(header.substr(0, colon)), "Content-Disposition")) {
                const std::string_view value = header.substr(colon + 1);
                name = headerParameter(value, "name");
                // File uploads carry a filename parameter; such parts are skipped below, as are
                // parts without a name.
                isFile = value.find("filename=") != std::string_view::npos;
            }
            line = end + 2;
        }
        if (!name.empty() && !isFile)
            fields.emplace_back(name, std::string(body.substr(headersEnd + 4, contentEnd - headersEnd - 4)));
        // Steps over the CRLF to the delimiter itself, which the top of the loop then skips.
        pos = contentEnd + 2;
    }
    return fields;
}

} // namespace

TevText::Pairs TevCacheRoutes::formFields(const tev::Request &request)
{
    const std::string_view contentType = request[http::field::content_type];
    // Parameters are cut off before comparing, so "multipart/form-data; boundary=x" still matches.
    // Without a ';' the whole value is used.
    const std::string_view mediaType = trim(contentType.substr(0, contentType.find(';')));
    if (TevText::iequals(mediaType, "application/x-www-form-urlencoded"))
        return TevText::parseQuery(request.body());
    if (TevText::iequals(mediaType, "multipart/form-data"))
        return multipartFields(request.body(), headerParameter(contentType, "boundary"));
    return {};
}

tev::StringResponse TevCacheRoutes::set(const tev::Request &request) const
{
    const TevText::Pairs fields = formFields(request);
    const std::string key = TevText::firstValue(fields, "key");
    const std::string value = TevText::firstValue(fields, "value");
    // A duration that can't be parsed is passed on as 0 rather than refusing the request.
    const std::int64_t duration = TevText::parseDuration(TevText::firstValue(fields, "time")).value_or(0);
    if (!m_cache.Set(key, value, duration))
        return tev::textResponse(http::status::ok, "{\"msg\":\"cache full\",\"status\":0}", tev::kJsonType);
    return tev::textResponse(http::status::ok, "{\"status\":1}", tev::kJsonType);
}

tev::StringResponse TevCacheRoutes::get(std::string_view query) const
{
    const std::string key = TevText::firstValue(TevText::parseQuery(query), "key");
    if (const auto value = m_cache.Get(key))
        return tev::textResponse(http::status::ok, "{\"data\":" + TevText::jsonString(*value) + ",\"status\":1}",
                                 tev::kJsonType);
    // The key is client input, so the finished message goes through jsonString as a whole instead
    // of being pasted between quotes.
    return tev::textResponse(http::status::ok,
                             "{\"msg\":" + TevText::jsonString("该key:" + key + "不存在") + ",\"status\":0}",
                             tev::kJsonType);
}
