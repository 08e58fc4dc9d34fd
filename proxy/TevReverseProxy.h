#pragma once

#include "proxy/TevHttp.h"
#include "proxy/TevProxyClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TevRequestHead;

// Forwards requests under one path prefix to one back-end family. The
// back-end address is parsed once; when it does not parse, every request
// fails with the reason (the other prefixes keep working).
class TevReverseProxy
{
public:
    struct BackendUrl
    {
        std::string scheme;   // lower case
        std::string host;     // as written, with the port if one was given
        std::string hostName; // without brackets and port
        std::string port;     // the explicit port or the scheme's default
    };

    TevReverseProxy(std::string address, TevProxyClient &client);

    // done gets the back-end's answer or 502, on executor (see
    // TevProxyClient::send); with rest, response is the header of an answer
    // whose body follows in chunks. With inPlace, that is the whole answer,
    // which passes on as it came but for Content-Length, which goes last
    // (TevAnswerHead::appendAdapted). Throws std::invalid_argument when the
    // address does not parse.
    using Done = std::function<void(tev::StringResponse &&response, std::shared_ptr<TevProxyClient::BodySource> rest,
                                    const TevProxyClient::InPlaceAnswer *inPlace)>;
    void forward(const tev::Executor &executor, tev::Request request, const std::string &clientIp,
                 Done done) const;
    // The same for a request read in place; head.method() is GET or POST.
    void forward(const tev::Executor &executor, const TevRequestHead &head, const std::string &clientIp,
                 Done done) const;

    // Throws std::invalid_argument with the reason.
    static BackendUrl parseUrl(const std::string &address);
    // The outgoing request: the back-end's host, hop-by-hop headers dropped,
    // clientIp appended to X-Forwarded-For; method, path, query and body kept.
    static tev::Request rewrite(tev::Request request, const BackendUrl &url, const std::string &clientIp);
    // The back-end's answer as it goes back to the caller; streamed: only its
    // header is here, and the length it announced, if any, is kept.
    static tev::StringResponse adaptResponse(tev::StringResponse response, bool headRequest, bool streamed = false);
    template<class Fields>
    static void dropHopByHop(Fields &fields);

private:
    // The back-end address, or nullptr once done has been given 502; throws
    // std::invalid_argument when the address does not parse.
    const BackendUrl *usableUrl(const Done &done) const;

    std::string m_address;
    TevProxyClient &m_client;
    std::optional<BackendUrl> m_url;
    std::shared_ptr<const TevProxyClient::Target> m_target; // of m_url
    std::string m_parseError;
};
