#pragma once

#include <gloox/tlsbase.h>

#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct bio_st BIO;

// TLS for the XMPP stream over OpenSSL. The handshake fails unless the chain
// verifies against caFile (the system store when empty) and the certificate
// names the XMPP domain given as server. Called only under the client's lock.
class KXTlsOpenSsl : public gloox::TLSBase
{
public:
    KXTlsOpenSsl(gloox::TLSHandler *handler, const std::string &server, const std::string &caFile);
    ~KXTlsOpenSsl() override;

    bool init(const std::string &clientKey = gloox::EmptyString,
              const std::string &clientCerts = gloox::EmptyString,
              const gloox::StringList &cacerts = gloox::StringList()) override;
    bool encrypt(const std::string &data) override;
    int decrypt(const std::string &data) override;
    void cleanup() override;
    bool handshake() override;
    void setCACerts(const gloox::StringList &) override {}
    void setClientCert(const std::string &, const std::string &) override {}

private:
    void flushOutput();
    void readDecrypted();
    void fillCertInfo(bool verified);

    std::string m_caFile;
    SSL_CTX *m_ctx = nullptr;
    SSL *m_ssl = nullptr;
    BIO *m_in = nullptr;  // network bytes for OpenSSL; owned by m_ssl
    BIO *m_out = nullptr; // OpenSSL's bytes for the network; owned by m_ssl
    bool m_failed = false;
};
