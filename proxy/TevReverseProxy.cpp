/*
 * Passes client requests on to one back-end and fits its answers for the client. The constructor
 * parses the address once; the result, or the error text, serves all later calls. Both forward()
 * overloads check the address with usableUrl() and send through the shared client: one has the
 * parsed request changed by rewrite(), the other has TevRequestHead write out its text. Answers of
 * both come back through answerTo(), which turns a failed exchange into a 502 and runs other
 * answers, unless read in place, through adaptResponse(). dropFields() does the field removal for
 * both directions.
 */
#include "proxy/TevReverseProxy.h"

#include "proxy/TevLog.h"
#include "proxy/TevProxyClient.h"
#include "proxy/TevRequestHead.h"
#include "proxy/TevText.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

namespace http = tev::http;

constexpr http::field kHopByHop[] = {http::field::connection, http::field::proxy_connection,
                                     http::field::keep_alive, http::field::proxy_authenticate,
                                     http::field::proxy_authorization, http::field::te,
                                     http::field::trailer, http::field::transfer_encoding,
                                     http::field::upgrade};
// Up to this many tokens are kept without a heap allocation; further ones go to a vector, so none
// is lost.
constexpr std::size_t kMaxNamedTokens = 16;

// Only the success of the decoding counts; the decoded text is thrown away and callers keep the
// escaped form.
bool validEscapes(std::string_view text)
{
    return TevText::percentDecode(text).has_value();
}

bool hopByHop(http::field name)
{
    for (const http::field hop : kHopByHop) {
        if (name == hop)
            return true;
    }
    return false;
}

// The tokens of the Connection fields, which name further hop-by-hop
// headers. The views point into the fields' values.
class NamedTokens
{
public:
    template<class Fields>
    explicit NamedTokens(const Fields &fields)
    {
        for (const auto &field : fields) {
            if (field.name() == http::field::connection)
                addTokens(field.value());
        }
    }

    bool names(std::string_view name) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (boost::beast::iequals(m_fixed[i], name))
                return true;
        }
        for (const std::string_view token : m_more) {
            if (boost::beast::iequals(token, name))
                return true;
        }
        return false;
    }

private:
    // Splits at commas, trims blanks and tabs, and skips empty items: "close, X-Foo,," gives
    // "close" and "X-Foo". Without a comma, find() returns npos and substr() takes all that is
    // left.
    void addTokens(std::string_view value)
    {
        while (!value.empty()) {
            const std::size_t comma = value.find(',');
            std::string_view token = value.substr(0, comma);
            while (!token.empty() && (token.front() == ' ' || token.front() == '\t'))
                token.remove_prefix(1);
            while (!token.empty() && (token.back() == ' ' || token.back() == '\t'))
                token.remove_suffix(1);
            if (!token.empty()) {
                if (m_count < kMaxNamedTokens)
                    m_fixed[m_count++] = token;
                else
                    m_more.push_back(token);
            }
            value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        }
    }

    std::string_view m_fixed[kMaxNamedTokens];
    std::size_t m_count = 0;
    std::vector<std::string_view> m_more;
};

// Erases the hop-by-hop fields, those that Connection names, and those for
// which drop(field) is true, in one walk over the fields. drop sees every
// field that is not hop-by-hop, in order, before it is erased. Connection
// fields go last, as the named tokens point into them.
template<class Fields, class Drop>
void dropFields(Fields &fields, Drop &&drop)
{
    const NamedTokens named(fields);
    bool connection = false;
    // The order of the tests matters: drop comes last, so a field that Connection names is erased
    // without drop seeing it. In rewrite() this means that the value of such a field is not
    // collected. erase() returns the next position, hence no step forward after it.
    for (auto it = fields.begin(); it != fields.end();) {
        const http::field name = it->name();
        if (name == http::field::connection) {
            connection = true;
            ++it;
        } else if (hopByHop(name) || named.names(it->name_string()) || drop(*it)) {
            it = fields.erase(it);
        } else {
            ++it;
        }
    }
    // The second walk is skipped when the first met no Connection field.
    for (auto it = fields.begin(); connection && it != fields.end();) {
        if (it->name() == http::field::connection)
            it = fields.erase(it);
        else
            ++it;
    }
}

// Sets Content-Length where dropFields() removed it: the field goes last,
// as Beast's content_length() puts it. Transfer-Encoding, which that would
// also clear of "chunked", is hop-by-hop and gone already.
template<class Fields>
void appendContentLength(Fields &fields, std::uint64_t length)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, length).ptr;
    // insert() adds a field and replaces none, so an old Content-Length left in place would go out
    // beside the new one.
    fields.insert(http::field::content_length, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Answers with an empty 502 and logs the reason, which the client does not get to see. done runs
// before this returns.
void badGateway(const TevReverseProxy::Done &done, const std::string &error)
{
    TevLog::line("http: proxy error: " + error);
    tev::StringResponse res{http::status::bad_gateway, 11};
    res.content_length(0);
    done(std::move(res), nullptr, nullptr);
}

} // namespace

// The predicate refuses every field, so just the hop-by-hop fields and those named by Connection
// go.
template<class Fields>
void TevReverseProxy::dropHopByHop(Fields &fields)
{
    dropFields(fields, [](const auto &) { return false; });
}

// An address that does not parse does not make construction fail: the message is kept, and
// usableUrl() throws it at each forward().
TevReverseProxy::TevReverseProxy(std::string address, TevProxyClient &client)
    : m_address(std::move(address))
    , m_client(client)
{
    try {
        m_url = parseUrl(m_address);
        m_target = std::make_shared<const TevProxyClient::Target>(m_url->scheme == "https", m_url->hostName,
                                                                  m_url->port);
    } catch (const std::invalid_argument &e) {
        m_parseError = e.what();
    }
}

TevReverseProxy::BackendUrl TevReverseProxy::parseUrl(const std::string &address)
{
    // host is later written into the request head as it stands, so a CR or LF must not get
    // through. The cast keeps bytes above 0x7f, negative where char is signed, from counting as
    // control characters.
    for (const char c : address) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' ')
            throw std::invalid_argument("parse \"" + address + "\": invalid character in URL");
    }
    BackendUrl url;
    std::string_view rest = address;
    const std::size_t colon = rest.find(':');
    const std::size_t firstSpecial = rest.find_first_of("/?#");
    if (colon != std::string_view::npos && (firstSpecial == std::string_view::npos || colon < firstSpecial)) {
        const std::string_view scheme = rest.substr(0, colon);
        if (scheme.empty())
            throw std::invalid_argument("parse \"" + address + "\": missing protocol scheme");
        bool valid = std::isalpha(static_cast<unsigned char>(scheme[0]));
        for (const char c : scheme)
            valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
        if (!valid)
            throw std::invalid_argument("parse \"" + address + "\": first path segment in URL cannot contain colon");
        url.scheme = TevText::toLower(scheme);
        rest.remove_prefix(colon + 1);
    }
    rest = rest.substr(0, rest.find('#'));
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
        rest.remove_prefix(authority.size());
        // The last "@" ends the user info, so an earlier one counts as part of it.
        const std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            if (!validEscapes(authority.substr(0, at)))
                throw std::invalid_argument("parse \"" + address + "\": invalid userinfo");
            authority.remove_prefix(at + 1);
        }
        url.host = std::string(authority);
        std::string_view portPart;
        // In brackets the colons belong to the address, so the port is looked for only after the
        // "]".
        if (!authority.empty() && authority.front() == '[') {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos)
                throw std::invalid_argument("parse \"" + address + "\": missing ']' in host");
            url.hostName = std::string(authority.substr(1, close - 1));
            portPart = authority.substr(close + 1);
            if (!portPart.empty() && portPart.front() != ':')
                throw std::invalid_argument("parse \"" + address + "\": invalid port after host");
        } else {
            const std::size_t portColon = authority.rfind(':');
            url.hostName = std::string(authority.substr(0, portColon));
            if (portColon != std::string_view::npos)
                portPart = authority.substr(portColon);
        }
        if (!portPart.empty()) {
            portPart.remove_prefix(1);
            for (const char c : portPart) {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    throw std::invalid_argument("parse \"" + address + "\": invalid port \":" + std::string(portPart)
                                                + "\" after host");
            }
            url.port = std::string(portPart);
        }
        if (!validEscapes(url.hostName))
            throw std::invalid_argument("parse \"" + address + "\": invalid URL escape");
    }
    if (!validEscapes(rest))
        throw std::invalid_argument("parse \"" + address + "\": invalid URL escape");
    if (url.port.empty())
        url.port = url.scheme == "https" ? "443" : "80";
    return url;
}

// Must give the same bytes as TevRequestHead::appendForwarded() for the requests that one accepts,
// so a change to the fields or their order here belongs there too. The order at the end is Host,
// X-Forwarded-For, Content-Length.
tev::Request TevReverseProxy::rewrite(tev::Request request, const BackendUrl &url, const std::string &clientIp)
{
    // The whole body is already here, so the back-end need not be asked to
    // continue. Host and X-Forwarded-For are written anew, after the rest.
    const bool setLength = !request.body().empty() || request.method() == http::verb::post
        || request.method() == http::verb::put || request.method() == http::verb::patch;
    std::string forwarded;
    dropFields(request, [&forwarded, setLength](const auto &field) {
        switch (field.name()) {
        case http::field::expect:
        case http::field::host:
            return true;
        case http::field::content_length:
            return setLength;
        case http::field::unknown:
            // X-Forwarded-For arrives under field::unknown and is told by its text; other unknown
            // fields stay. Several such fields are joined into one, in order.
            if (!boost::beast::iequals(field.name_string(), "X-Forwarded-For"))
                return false;
            forwarded.append(field.value());
            forwarded += ", ";
            return true;
        default:
            return false;
        }
    });
    forwarded += clientIp;
    request.insert(http::field::host, url.host);
    request.insert("X-Forwarded-For", forwarded);
    // Without a Connection field (dropped above) an HTTP/1.1 request keeps
    // the connection open.
    request.version(11);
    if (setLength)
        appendContentLength(request, request.body().size());
    return request;
}

// Content-Length is set anew only when the whole body is in response. A streamed body is not, so
// its size here would be wrong, and the back-end's own field stays. It also stays for answers
// without a body: a HEAD answer saying 5000 still says 5000, not 0.
tev::StringResponse TevReverseProxy::adaptResponse(tev::StringResponse response, bool headRequest, bool streamed)
{
    const unsigned status = response.result_int();
    const bool bodyless = headRequest || status / 100 == 1 || status == 204 || status == 304;
    const bool setLength = !bodyless && !streamed;
    dropFields(response,
               [setLength](const auto &field) { return setLength && field.name() == http::field::content_length; });
    if (setLength)
        appendContentLength(response, response.body().size());
    response.version(11);
    return response;
}

namespace {

TevProxyClient::Callback answerTo(TevReverseProxy::Done done, bool head)
{
    return [done = std::move(done), head](const std::string &error, tev::StringResponse &&response,
                                          std::shared_ptr<TevProxyClient::BodySource> rest,
                                          const TevProxyClient::InPlaceAnswer *inPlace) {
        if (!error.empty())
            return badGateway(done, error);
        // An answer read in place has no hop-by-hop field to drop.
        if (inPlace)
            return done({}, nullptr, inPlace);
        // Noted before rest is moved away in the call below.
        const bool streamed = rest != nullptr;
        done(TevReverseProxy::adaptResponse(std::move(response), head, streamed), std::move(rest), nullptr);
    };
}

} // namespace

// Has three outcomes: it throws if the address did not parse, returns null after answering through
// done with a 502, or returns the URL, which lives as long as this object. On null the caller must
// stop, or done would run twice.
const TevReverseProxy::BackendUrl *TevReverseProxy::usableUrl(const Done &done) const
{
    if (!m_url)
        throw std::invalid_argument(m_parseError);
    const BackendUrl &url = *m_url;
    if (url.scheme != "http" && url.scheme != "https") {
        badGateway(done, "unsupported protocol scheme \"" + url.scheme + "\"");
        return nullptr;
    }
    if (url.hostName.empty()) {
        badGateway(done, "no Host in request URL");
        return nullptr;
    }
    return &url;
}

void TevReverseProxy::forward(const tev::Executor &executor, tev::Request request,
                              const std::string &clientIp, Done done) const
{
    const BackendUrl *url = usableUrl(done);
    if (!url)
        return;
    // Read now, as the request is moved into rewrite() below. The answer needs it, since a HEAD
    // answer has no body whatever its length field says.
    const bool head = request.method() == http::verb::head;
    m_client.send(executor, m_target, rewrite(std::move(request), *url, clientIp), head,
                  answerTo(std::move(done), head));
}

void TevReverseProxy::forward(const tev::Executor &executor, const TevRequestHead &request,
                              const std::string &clientIp, Done done) const
{
    // Written out first: the views of request hold only until an answer.
    std::string written;
    if (m_url) {
        // The 64 extra bytes are for the names of the added fields; if they fall short, the string
        // just grows.
        written.reserve(request.wholeBytes() + m_url->host.size() + clientIp.size() + 64);
        request.appendForwarded(written, m_url->host, clientIp);
    }
    const BackendUrl *url = usableUrl(done);
    if (!url)
        return;
    // No HEAD request comes this way, as TevRequestHead accepts only GET and POST, hence the
    // false.
    m_client.send(executor, m_target, std::move(written), answerTo(std::move(done), false));
}
