/*
 * Runs a TLS client session over two memory BIOs, so OpenSSL itself does not touch the socket:
 * network bytes enter through decrypt(), and what OpenSSL wants sent leaves through the handler's
 * handleEncryptedData(). decrypt() drives the handshake until it succeeds and from then on passes
 * plaintext to handleDecryptedData(); encrypt() refuses data before that point. The context with
 * its trust settings outlives cleanup(), while each init() makes a new session.
 */
#include "platform/im/KXTlsOpenSsl.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

std::string nameOf(X509_NAME *name)
{
    if (!name)
        return {};
    char buffer[512] = {};
    X509_NAME_oneline(name, buffer, sizeof buffer - 1);
    return buffer;
}

} // namespace

KXTlsOpenSsl::KXTlsOpenSsl(gloox::TLSHandler *handler, const std::string &server, const std::string &caFile)
    : gloox::TLSBase(handler, server)
    , m_caFile(caFile)
{
}

KXTlsOpenSsl::~KXTlsOpenSsl()
{
    cleanup();
    if (m_ctx)
        SSL_CTX_free(m_ctx);
}

bool KXTlsOpenSsl::init(const std::string &, const std::string &, const gloox::StringList &)
{
    cleanup();
    if (!m_ctx) {
        m_ctx = SSL_CTX_new(TLS_client_method());
        if (!m_ctx)
            return false;
        SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
        // With peer verification on, a chain or host name that does not check out makes the
        // handshake itself fail, so it ends in the error branch of handshake().
        SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
        const bool loaded = m_caFile.empty()
            ? SSL_CTX_set_default_verify_paths(m_ctx) == 1
            : SSL_CTX_load_verify_locations(m_ctx, m_caFile.c_str(), nullptr) == 1;
        if (!loaded) {
            // A context whose CA certificates did not load must not be kept: the next init() would
            // find m_ctx set and skip the loading.
            SSL_CTX_free(m_ctx);
            m_ctx = nullptr;
            return false;
        }
    }
    m_ssl = SSL_new(m_ctx);
    if (!m_ssl)
        return false;
    // The certificate must name the XMPP domain, not the address we dialled.
    SSL_set_hostflags(m_ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (SSL_set1_host(m_ssl, m_server.c_str()) != 1)
        return false;
    SSL_set_tlsext_host_name(m_ssl, m_server.c_str());
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    SSL_set_bio(m_ssl, m_in, m_out);
    SSL_set_connect_state(m_ssl);
    m_failed = false;
    m_secure = false;
    m_valid = false;
    return true;
}

bool KXTlsOpenSsl::handshake()
{
    if (!m_ssl && !init())
        return false;
    if (m_failed)
        return false;
    const int result = SSL_do_handshake(m_ssl);
    // Sent before the result is judged: an unfinished handshake may have a message for the server,
    // a failed one an alert.
    flushOutput();
    if (result == 1) {
        m_secure = true;
        m_valid = SSL_get_verify_result(m_ssl) == X509_V_OK;
        fillCertInfo(m_valid);
        m_handler->handleHandshakeResult(this, m_valid, m_certInfo);
        // Application data may have arrived together with the last handshake bytes, so it is read
        // now instead of at the next decrypt(). The handler just called may have run cleanup(),
        // which readDecrypted() checks for.
        readDecrypted();
        return m_valid;
    }
    const int error = SSL_get_error(m_ssl, result);
    // The empty input BIO makes OpenSSL ask for more data. That is no failure: true here means the
    // handshake goes on with the next decrypt().
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
        return true;
    // Stays set until cleanup() or init(), so later input cannot restart a failed handshake or
    // report it twice.
    m_failed = true;
    fillCertInfo(false);
    ERR_clear_error();
    m_handler->handleHandshakeResult(this, false, m_certInfo);
    return false;
}

bool KXTlsOpenSsl::encrypt(const std::string &data)
{
    if (!m_ssl || !m_secure)
        return false;
    size_t written = 0;
    if (!data.empty() && SSL_write_ex(m_ssl, data.data(), data.size(), &written) != 1)
        return false;
    flushOutput();
    return true;
}

int KXTlsOpenSsl::decrypt(const std::string &data)
{
    if (!m_ssl)
        return 0;
    BIO_write(m_in, data.data(), static_cast<int>(data.size()));
    if (!m_secure)
        handshake();
    else
        readDecrypted();
    // The count of encrypted bytes taken in, not of plaintext produced.
    return static_cast<int>(data.size());
}

void KXTlsOpenSsl::cleanup()
{
    if (m_ssl)
        SSL_free(m_ssl); // frees both memory BIOs
    m_ssl = nullptr;
    m_in = nullptr;
    m_out = nullptr;
    m_secure = false;
    m_valid = false;
    m_failed = false;
}

void KXTlsOpenSsl::flushOutput()
{
    if (!m_out)
        return;
    char buffer[16384];
    int n = 0;
    while ((n = BIO_read(m_out, buffer, sizeof buffer)) > 0)
        m_handler->handleEncryptedData(this, std::string(buffer, static_cast<size_t>(n)));
}

void KXTlsOpenSsl::readDecrypted()
{
    if (!m_ssl)
        return;
    char buffer[16384];
    for (;;) {
        size_t n = 0;
        if (SSL_read_ex(m_ssl, buffer, sizeof buffer, &n) != 1 || n == 0)
            break;
        m_handler->handleDecryptedData(this, std::string(buffer, n));
        if (!m_ssl) // the handler may have ended the stream
            return;
    }
    flushOutput();
}

void KXTlsOpenSsl::fillCertInfo(bool verified)
{
    m_certInfo = gloox::CertInfo();
    m_certInfo.status = verified ? gloox::CertOk : gloox::CertInvalid;
    m_certInfo.chain = verified;
    X509 *peer = m_ssl ? SSL_get1_peer_certificate(m_ssl) : nullptr;
    if (peer) {
        m_certInfo.issuer = nameOf(X509_get_issuer_name(peer));
        m_certInfo.server = nameOf(X509_get_subject_name(peer));
        X509_free(peer);
    }
    if (m_ssl) {
        m_certInfo.protocol = SSL_get_version(m_ssl);
        if (const SSL_CIPHER *cipher = SSL_get_current_cipher(m_ssl))
            m_certInfo.cipher = SSL_CIPHER_get_name(cipher);
    }
}
