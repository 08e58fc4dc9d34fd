#include "proxy/TevReverseProxy.h"

#include "proxy/TevLog.h"
#include "proxy/TevProxyClient.h"
#include "proxy/TevText.h"

#include <cctype>
#include <stdexcept>
#include <vector>

namespace {

namespace http = tev::http;

const char *const kHopByHop[] = {"Connection", "Proxy-Connection", "Keep-Alive", "Proxy-Authenticate",
                                 "Proxy-Authorization", "Te", "Trailer", "Transfer-Encoding", "Upgrade"};

bool validEscapes(std::string_view text)
{
    return TevText::percentDecode(text).has_value();
}

} // namespace

template<class Fields>
void TevReverseProxy::dropHopByHop(Fields &fields)
{
    // Headers that Connection names are hop-by-hop as well.
    std::vector<std::string> named;
    for (auto it = fields.find(http::field::connection); it != fields.end() && it->name() == http::field::connection;
         ++it) {
        std::string_view value = it->value();
        while (!value.empty()) {
            const std::size_t comma = value.find(',');
            std::string_view token = value.substr(0, comma);
            while (!token.empty() && (token.front() == ' ' || token.front() == '\t'))
                token.remove_prefix(1);
            while (!token.empty() && (token.back() == ' ' || token.back() == '\t'))
                token.remove_suffix(1);
            if (!token.empty())
                named.emplace_back(token);
            value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        }
    }
    for (const std::string &name : named)
        fields.erase(name);
    for (const char *name : kHopByHop)
        fields.erase(name);
}

TevReverseProxy::TevReverseProxy(std::string address, TevProxyClient &client)
    : m_address(std::move(address))
    , m_client(client)
{
    try {
        m_url = parseUrl(m_address);
    } catch (const std::invalid_argument &e) {
        m_parseError = e.what();
    }
}

TevReverseProxy::BackendUrl TevReverseProxy::parseUrl(const std::string &address)
{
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
        const std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            if (!validEscapes(authority.substr(0, at)))
                throw std::invalid_argument("parse \"" + address + "\": invalid userinfo");
            authority.remove_prefix(at + 1);
        }
        url.host = std::string(authority);
        std::string_view portPart;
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

tev::Request TevReverseProxy::rewrite(tev::Request request, const BackendUrl &url, const std::string &clientIp)
{
    dropHopByHop(request);
    // The whole body is already here, so the back-end need not be asked to continue.
    request.erase(http::field::expect);
    request.set(http::field::host, url.host);
    std::string forwarded;
    for (auto range = request.equal_range("X-Forwarded-For"); range.first != range.second; ++range.first)
        forwarded += std::string(range.first->value()) + ", ";
    forwarded += clientIp;
    request.erase("X-Forwarded-For");
    request.set("X-Forwarded-For", forwarded);
    request.version(11);
    request.keep_alive(true);
    if (!request.body().empty() || request.method() == http::verb::post || request.method() == http::verb::put
        || request.method() == http::verb::patch)
        request.content_length(request.body().size());
    return request;
}

tev::StringResponse TevReverseProxy::adaptResponse(tev::StringResponse response, bool headRequest, bool streamed)
{
    dropHopByHop(response);
    const unsigned status = response.result_int();
    const bool bodyless = headRequest || status / 100 == 1 || status == 204 || status == 304;
    if (!bodyless && !streamed)
        response.content_length(response.body().size());
    response.version(11);
    return response;
}

void TevReverseProxy::forward(const tev::Executor &executor, tev::Request request,
                              const std::string &clientIp, Done done) const
{
    if (!m_url)
        throw std::invalid_argument(m_parseError);
    const BackendUrl &url = *m_url;
    const bool head = request.method() == http::verb::head;
    auto fail = [done](const std::string &error) {
        TevLog::line("http: proxy error: " + error);
        tev::StringResponse res{http::status::bad_gateway, 11};
        res.content_length(0);
        done(std::move(res), nullptr);
    };
    if (url.scheme != "http" && url.scheme != "https") {
        fail("unsupported protocol scheme \"" + url.scheme + "\"");
        return;
    }
    if (url.hostName.empty()) {
        fail("no Host in request URL");
        return;
    }
    m_client.send(executor, url.scheme == "https", url.hostName, url.port, rewrite(std::move(request), url, clientIp),
                  head,
                  [done, fail, head](const std::string &error, tev::StringResponse response,
                                     std::shared_ptr<TevProxyClient::BodySource> rest) {
                      if (!error.empty())
                          return fail(error);
                      const bool streamed = rest != nullptr;
                      done(adaptResponse(std::move(response), head, streamed), std::move(rest));
                  });
}
