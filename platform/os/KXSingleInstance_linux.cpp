#include "platform/os/KXSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cstring>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A key is "<dir>/kxkey-<hash>.lock" with its text in "<hash>.data" beside it.
// The holder keeps an open-file-description lock (fcntl F_OFD_*) on byte 0 of
// the lock file: the kernel drops it when the descriptor closes, at exit or
// death, and a probe can ask with F_OFD_GETLK without taking it. Byte 1 guards
// the data file: the taker holds it while it takes the key and writes the
// text, a reader while it reads, so a reader never sees a text that belongs to
// a former holder. Lock files are never deleted: deleting one while another
// process is about to lock it would give two holders.
namespace {

constexpr off_t kKeyByte = 0;
constexpr off_t kDataByte = 1;
constexpr int kMaxHeldKeys = 16;

// Descriptors of the keys this process holds, stored as fd + 1 (0: free slot),
// for the crash handler.
std::atomic<int> g_heldKeys[kMaxHeldKeys];

bool rememberHeld(int fd)
{
    for (auto &slot : g_heldKeys) {
        int expected = 0;
        if (slot.compare_exchange_strong(expected, fd + 1))
            return true;
    }
    return false;
}

// False when the crash handler has already closed the descriptor.
bool forgetHeld(int fd)
{
    for (auto &slot : g_heldKeys) {
        int expected = fd + 1;
        if (slot.compare_exchange_strong(expected, 0))
            return true;
    }
    return false;
}

QString systemError(const char *what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

// 0 or the errno of the failure.
int setLock(int fd, off_t byte, short type, bool wait)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == -1) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

bool heldByAnother(int fd, off_t byte)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof(lock));
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &lock) == -1)
        return false;
    return lock.l_type != F_UNLCK;
}

// Without XDG_RUNTIME_DIR: a folder of our own in the temporary folder, which
// must be a real directory owned by us and closed to everyone else.
QString privateTempFolder()
{
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/kx-keys-")
                                              + QString::number(::geteuid()));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return QString();
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return QString();
    return QFile::decodeName(path);
}

QString keyDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    return privateTempFolder();
}

QString keyFileBase(const QString &key)
{
    const QString dir = keyDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + KXSingleInstance::fileBaseName(key);
}

int writeDataFile(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    const char *data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (error == 0 && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= std::size_t(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A descriptor for asking about the key, -1 when nobody can hold it.
int openForProbe(const QString &base, QString *error)
{
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("no private folder for keys");
        return -1;
    }
    const int fd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && error)
        *error = errno == ENOENT ? QStringLiteral("no process holds the key") : systemError("open", errno);
    return fd;
}

} // namespace

class KXSingleInstance::Private
{
public:
    int fd = -1;
    bool remembered = false;
    QString dataPath;
    QString error;
};

KXSingleInstance::KXSingleInstance()
    : d(std::make_unique<Private>())
{
}

KXSingleInstance::~KXSingleInstance()
{
    release();
}

bool KXSingleInstance::take(const QString &key, const QString &data)
{
    if (d->fd >= 0) {
        d->error = QStringLiteral("this object already holds a key");
        return false;
    }
    const QByteArray bytes = data.toUtf8();
    if (bytes.size() > kMaxDataBytes) {
        d->error = QStringLiteral("the text is longer than %1 bytes").arg(kMaxDataBytes);
        return false;
    }
    const QString base = keyFileBase(key);
    if (base.isEmpty()) {
        d->error = QStringLiteral("no private folder for keys");
        return false;
    }
    const int fd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        d->error = systemError("open", errno);
        return false;
    }
    int error = setLock(fd, kDataByte, F_WRLCK, true);
    if (error == 0) {
        error = setLock(fd, kKeyByte, F_WRLCK, false);
        if (error == EAGAIN || error == EACCES) {
            ::close(fd);
            d->error = QStringLiteral("the key is already held");
            return false;
        }
    }
    const QString dataPath = base + QStringLiteral(".data");
    if (error == 0)
        error = writeDataFile(dataPath, bytes);
    if (error != 0) {
        ::close(fd);
        d->error = systemError("key", error);
        return false;
    }
    setLock(fd, kDataByte, F_UNLCK, false);
    d->fd = fd;
    d->remembered = rememberHeld(fd);
    d->dataPath = dataPath;
    d->error.clear();
    return true;
}

void KXSingleInstance::release()
{
    if (d->fd < 0)
        return;
    // Readers wait on the data byte, so none reads the text half removed.
    setLock(d->fd, kDataByte, F_WRLCK, true);
    ::unlink(QFile::encodeName(d->dataPath).constData());
    if (!d->remembered || forgetHeld(d->fd))
        ::close(d->fd);
    d->fd = -1;
    d->remembered = false;
    d->dataPath.clear();
}

bool KXSingleInstance::isHolding() const
{
    return d->fd >= 0;
}

QString KXSingleInstance::errorString() const
{
    return d->error;
}

bool KXSingleInstance::isKeyTaken(const QString &key, QString *error)
{
    const int fd = openForProbe(keyFileBase(key), error);
    if (fd < 0)
        return false;
    const bool taken = heldByAnother(fd, kKeyByte);
    ::close(fd);
    if (!taken && error)
        *error = QStringLiteral("no process holds the key");
    return taken;
}

QString KXSingleInstance::data(const QString &key, QString *error)
{
    const QString base = keyFileBase(key);
    const int fd = openForProbe(base, error);
    if (fd < 0)
        return QString();
    QByteArray bytes;
    bool taken = heldByAnother(fd, kKeyByte);
    if (taken) {
        setLock(fd, kDataByte, F_RDLCK, true);
        // The holder may have released the key while we waited.
        taken = heldByAnother(fd, kKeyByte);
        QFile file(base + QStringLiteral(".data"));
        if (taken && file.open(QIODevice::ReadOnly))
            bytes = file.read(kMaxDataBytes);
    }
    ::close(fd);
    if (!taken) {
        if (error)
            *error = QStringLiteral("no process holds the key");
        return QString();
    }
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(bytes);
}

void KXSingleInstance::abandonAllForCrash() noexcept
{
    for (auto &slot : g_heldKeys) {
        const int stored = slot.exchange(0);
        if (stored > 0)
            ::close(stored - 1);
    }
}
