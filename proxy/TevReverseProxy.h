#pragma once

#include "proxy/TevHttp.h"

#include <functional>
#include <string>

class TevProxyClient;

// Forwards requests under one path prefix to one back-end family. The
// back-end address is parsed again for every request, as it was given.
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

    // Throws std::invalid_argument when the address does not parse; done gets
    // the back-end's answer or 502, on an io thread.
    void forward(tev::Request request, const std::string &clientIp,
                 std::function<void(tev::StringResponse)> done) const;

    // Throws std::invalid_argument with the reason.
    static BackendUrl parseUrl(const std::string &address);
    // The outgoing request: the back-end's host, hop-by-hop headers dropped,
    // clientIp appended to X-Forwarded-For; method, path, query and body kept.
    static tev::Request rewrite(tev::Request request, const BackendUrl &url, const std::string &clientIp);
    // The back-end's answer as it goes back to the caller.
    static tev::StringResponse adaptResponse(tev::StringResponse response, bool headRequest);
    template<class Fields>
    static void dropHopByHop(Fields &fields);

private:
    std::string m_address;
    TevProxyClient &m_client;
};
