/*
 * Encrypts short texts with OpenSSL's AES-256-GCM and turns them back, reading the key from disk
 * anew for each non-empty text and wiping it when the call ends. seal() and open() both get the
 * key through loadKey(), but only seal() lets it create a missing key file. They share one binary
 * layout of nonce, ciphertext and tag, and both feed the text prefix into the authentication. The
 * object keeps nothing but the path of the key file, so a changed path or file content takes
 * effect without any reset.
 */
#include "platform/services/KXSecretBox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcSecretBox, "kx.platform.services")

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const char kSealPrefix[] = "kxs1:";

// Holds key or plain-text bytes and wipes them when it goes.
class SecretBytes
{
public:
    explicit SecretBytes(int size = 0) : m_bytes(size, '\0') {}
    // Shares the buffer of bytes, so pass a temporary as seal() does: while another QByteArray
    // still held it, data() in the destructor would detach and wipe only a copy.
    explicit SecretBytes(const QByteArray &bytes) : m_bytes(bytes) {}
    ~SecretBytes() { OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    unsigned char *data() { return reinterpret_cast<unsigned char *>(m_bytes.data()); }
    const unsigned char *data() const
    {
        return reinterpret_cast<const unsigned char *>(m_bytes.constData());
    }
    int size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Loops because read() may deliver fewer bytes than asked for or be interrupted by a signal. The
// end of the file before size bytes counts as failure, so a short key is not accepted.
bool readFully(int fd, unsigned char *buffer, int size)
{
    int done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

bool writeFully(int fd, const unsigned char *buffer, int size)
{
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 ends the loop as a failure too, since repeating it might never make
        // progress.
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

// Creates the key file with fresh random bytes. false when the file already
// exists (another process may have won the race) or cannot be written.
bool createKeyFile(const QByteArray &path)
{
    SecretBytes key(kKeySize);
    if (RAND_bytes(key.data(), kKeySize) != 1)
        return false;
    // O_EXCL makes the check for an existing file and the creation one step, so two processes
    // cannot both write a key; the loser gets EEXIST, which loadKey() looks for in errno.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The key must be on disk before anything sealed under it is stored, or a crash could leave
    // sealed texts that no key opens.
    const bool written = writeFully(fd, key.data(), kKeySize) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file would block the next creation through O_EXCL and be refused by the
    // size check in readKeyFile(), so it is removed.
    if (!written)
        ::unlink(path.constData());
    return written;
}

bool readKeyFile(const QByteArray &path, SecretBytes &key)
{
    // O_NOFOLLOW makes the call fail when the last part of the path is a symbolic link.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    // The checks use the open descriptor and not the path, so they describe the very file that is
    // read below, even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
               || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 || info.st_size != kKeySize)) {
        qCWarning(lcSecretBox).noquote()
            << QStringLiteral("KXSecretBox refuses the key file %1: it must be a %2-byte regular "
                              "file of this user with no access for group or others")
                   .arg(QString::fromLocal8Bit(path))
                   .arg(kKeySize);
        ok = false;
    }
    ok = ok && readFully(fd, key.data(), kKeySize);
    ::close(fd);
    return ok;
}

// Fills key, which must already hold kKeySize bytes, from the key file. With create set, a missing
// file is made first; any other lstat() error, such as a folder that may not be searched, fails
// without trying to create one.
bool loadKey(const QString &keyFilePath, bool create, SecretBytes &key)
{
    if (keyFilePath.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(keyFilePath);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        if (errno != ENOENT || !create)
            return false;
        QDir().mkpath(QFileInfo(keyFilePath).absolutePath());
        // EEXIST means that another process made the file after the lstat() above; its key is then
        // read like any existing one. A failed mkpath() shows up here as well, as a failure to
        // create.
        if (!createKeyFile(path) && errno != EEXIST) {
            qCWarning(lcSecretBox).noquote()
                << QStringLiteral("KXSecretBox cannot create the key file %1").arg(keyFilePath);
            return false;
        }
    }
    return readKeyFile(path, key);
}

// Sealing and opening must pass the same bytes here, or the tag check fails; changing the prefix
// therefore makes older sealed texts unreadable.
QByteArray additionalData()
{
    return QByteArray(kSealPrefix);
}

} // namespace

KXSecretBox::KXSecretBox(const QString &keyFilePath)
    : m_keyFilePath(keyFilePath)
{
}

// The folder depends on the application and organisation names set in Qt, so these must be in
// place before the first call, or the key is looked for elsewhere.
QString KXSecretBox::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QStringLiteral("/secret.key");
}

bool KXSecretBox::isSealed(const QString &text)
{
    return text.startsWith(QLatin1String(kSealPrefix));
}

QString KXSecretBox::seal(const QString &plain) const
{
    if (plain.isEmpty())
        return QString();
    SecretBytes key(kKeySize);
    if (!loadKey(m_keyFilePath, true, key))
        return QString();

    const SecretBytes message(plain.toUtf8());
    // One buffer takes all three parts, and the pointers below stay valid because it is not
    // resized. The text "abc" needs 12 + 3 + 16 = 31 bytes, which gives 44 base64 characters and
    // 49 with the prefix.
    QByteArray sealed(kNonceSize + message.size() + kTagSize, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    unsigned char *cipherText = nonce + kNonceSize;
    unsigned char *tag = cipherText + message.size();
    // GCM must not see the same nonce twice under one key, so each call draws a new one; sealing
    // the same text again gives a different result.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        return QString();

    const QByteArray aad = additionalData();
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The order is fixed: the nonce length is set before key and nonce are given, the additional
    // data goes in (null output) before the text, and the tag exists only after the final step.
    // The text's update overwrites the length left by the additional data.
    const bool ok = context
        && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce) == 1
        && EVP_EncryptUpdate(context.get(), nullptr, &length,
                             reinterpret_cast<const unsigned char *>(aad.constData()), aad.size())
               == 1
        && EVP_EncryptUpdate(context.get(), cipherText, &length, message.data(), message.size())
               == 1
        && EVP_EncryptFinal_ex(context.get(), cipherText + length, &finalLength) == 1
        && length + finalLength == message.size()
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    if (!ok)
        return QString();
    return QLatin1String(kSealPrefix) + QString::fromLatin1(sealed.toBase64());
}

bool KXSecretBox::open(const QString &sealed, QString &plain) const
{
    if (sealed.isEmpty()) {
        plain.clear();
        return true;
    }
    if (!isSealed(sealed))
        return false;
    // Stops at the first character that is not base64 instead of skipping it. Characters outside
    // Latin-1 become '?' in toLatin1() and so fail here too.
    const auto decoded = QByteArray::fromBase64Encoding(
        sealed.mid(int(sizeof(kSealPrefix) - 1)).toLatin1(),
        QByteArray::AbortOnBase64DecodingErrors);
    // Below 28 bytes there is no room for nonce and tag, and messageSize would become negative.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return false;

    SecretBytes key(kKeySize); // nothing was sealed without a key file: none is made
    if (!loadKey(m_keyFilePath, false, key))
        return false;

    const QByteArray &data = decoded.decoded;
    const int messageSize = data.size() - kNonceSize - kTagSize;
    const auto *nonce = reinterpret_cast<const unsigned char *>(data.constData());
    const unsigned char *cipherText = nonce + kNonceSize;
    QByteArray tag = data.right(kTagSize);
    SecretBytes message(messageSize + 1); // never a zero-length buffer

    const QByteArray aad = additionalData();
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The tag is compared in the final step, which fails if key, nonce, prefix or ciphertext
    // differ from those used in seal(). Until then the decrypted bytes in message are unproven.
    const bool ok = context
        && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &length,
                             reinterpret_cast<const unsigned char *>(aad.constData()), aad.size())
               == 1
        && EVP_DecryptUpdate(context.get(), message.data(), &length, cipherText, messageSize) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), message.data() + length, &finalLength) == 1;
    if (!ok)
        return false;
    // The caller's text is written only after the tag has matched; on every failure above it keeps
    // its old value.
    plain = QString::fromUtf8(reinterpret_cast<const char *>(message.data()), length + finalLength);
    return true;
}
