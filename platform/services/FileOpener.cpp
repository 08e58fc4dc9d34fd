/*
 * Decides whether a local file may be shown, then plays it or passes it to the desktop. open() and
 * openChosen() differ only in the flag that reaches mayHandOn(), which checks existence, then
 * location, then type. A path that passes goes to hand(), which picks the built-in player or
 * openWithDesktop(). The trusted roots and the not-opened handler are process-wide statics shared
 * by all openers, so the static checks need no instance.
 */
#include "platform/services/FileOpener.h"

#include "platform/core/KXAppPaths.h"
#include "platform/core/KXFileInfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QSet>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcOpener, "kx.platform.services")

// Handlers for these would run the file rather than show it.
const QSet<QString> &executableSuffixes()
{
    // Entries are lower case and without the dot, because the lookup lower-cases the part after
    // the file name's last dot: "setup.tar.SH" is looked up as "sh".
    static const QSet<QString> suffixes {
        QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("csh"),
        QStringLiteral("ksh"), QStringLiteral("fish"), QStringLiteral("command"), QStringLiteral("run"),
        QStringLiteral("bin"), QStringLiteral("out"), QStringLiteral("elf"), QStringLiteral("so"),
        QStringLiteral("ko"), QStringLiteral("appimage"), QStringLiteral("desktop"), QStringLiteral("service"),
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("snap"), QStringLiteral("flatpak"),
        QStringLiteral("flatpakref"), QStringLiteral("py"), QStringLiteral("pyw"), QStringLiteral("pyc"),
        QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"), QStringLiteral("lua"),
        QStringLiteral("tcl"), QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("mjs"),
        QStringLiteral("jar"), QStringLiteral("class"), QStringLiteral("exe"), QStringLiteral("com"),
        QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("msp"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("dll"),
        QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("wsf"), QStringLiteral("wsh"),
        QStringLiteral("ps1"), QStringLiteral("psm1"), QStringLiteral("hta"), QStringLiteral("lnk"),
        QStringLiteral("reg"), QStringLiteral("url"), QStringLiteral("apk"), QStringLiteral("app"),
    };
    return suffixes;
}

const QStringList &executableMimeTypes()
{
    static const QStringList types {
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"), QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-shellscript"), QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"), QStringLiteral("application/x-msi"),
        QStringLiteral("application/java-archive"), QStringLiteral("application/x-java-archive"),
        QStringLiteral("text/x-python"), QStringLiteral("text/x-python3"), QStringLiteral("application/x-perl"),
        QStringLiteral("application/x-ruby"), QStringLiteral("application/x-php"),
        QStringLiteral("application/javascript"), QStringLiteral("application/x-ms-shortcut"),
    };
    return types;
}

// Runs the cheap tests first: permission bit and suffix, then the leading bytes, then the MIME
// database. One hit is enough to refuse the file.
bool isExecutableType(const QFileInfo &file)
{
    if (file.isExecutable() || executableSuffixes().contains(file.suffix().toLower()))
        return true;
    // The content decides too, so a program renamed "report.pdf" stays shut.
    QFile content(file.absoluteFilePath());
    if (content.open(QIODevice::ReadOnly)) {
        const QByteArray head = content.read(4);
        // The ELF literal is split in two because a hex escape swallows every hex digit after it,
        // and the E would count as one. A file shorter than a signature simply does not match.
        if (head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ"))
            return true;
    }
    const QMimeDatabase mimes;
    // The default lookup weighs name and content together, so a known suffix can win; MatchContent
    // ignores the name. Both answers are tested.
    for (const QMimeType &type : {mimes.mimeTypeForFile(file), mimes.mimeTypeForFile(file, QMimeDatabase::MatchContent)}) {
        for (const QString &name : executableMimeTypes()) {
            // inherits() is true for the named type itself and for types derived from it, so the
            // list needs base types only.
            if (type.inherits(name))
                return true;
        }
    }
    return false;
}

// Returns a reference so that the same function serves for calling the handler and for replacing
// it.
std::function<void(const QString &)> &notOpenedHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

QStringList &trustedRoots()
{
    static QStringList roots;
    return roots;
}

// Expects a path whose links are already resolved and resolves the root the same way, so both
// sides compare in one form. A root that does not exist resolves to an empty path and contains
// nothing.
bool isInside(const QString &canonicalPath, const QString &root)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return false;
    // The closing slash makes the match end at a folder boundary: root "/data/app" accepts
    // "/data/app/x" but not "/data/app2/x". The root "/" already has its slash.
    return canonicalPath.startsWith(canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot
                                                                              : canonicalRoot + QLatin1Char('/'));
}

bool mayHandOn(const QString &path, bool chosenByUser)
{
    const QFileInfo file(KxMp3Player::normalizePath(path));
    // Also false for a folder; a link counts as what it points to.
    if (!file.isFile())
        return false;
    // Links and ".." are resolved before the location test, so a link inside a trusted root that
    // points elsewhere is judged by its target.
    const QString canonical = file.canonicalFilePath();
    bool inside = chosenByUser || isInside(canonical, KXAppPaths::appDir());
    for (const QString &root : qAsConst(trustedRoots()))
        inside = inside || isInside(canonical, root);
    if (!inside) {
        qCWarning(lcOpener) << "not opening a file outside the client's folders:" << file.fileName();
        return false;
    }
    // Tests the link's target, not the link: "a.pdf" pointing to "run.sh" is refused for its
    // suffix "sh".
    if (isExecutableType(QFileInfo(canonical))) {
        qCWarning(lcOpener) << "not opening a file of an executable type:" << file.fileName();
        return false;
    }
    return true;
}

} // namespace

FileOpener *FileOpener::s_instance = nullptr;

FileOpener::FileOpener(bool deleteAfterOpen, bool playMedia)
    : m_deleteAfterOpen(deleteAfterOpen), m_playMedia(playMedia)
{
    if (!s_instance)
        s_instance = this;
}

FileOpener::~FileOpener()
{
    // The player is created without a parent, so this object owns it and must delete it.
    if (m_player) {
        m_player->stop();
        delete m_player;
    }
    // A second opener made while the first lives is never registered, so its end must leave the
    // pointer alone.
    if (s_instance == this)
        s_instance = nullptr;
}

FileOpener *FileOpener::instance()
{
    return s_instance;
}

bool FileOpener::isMedia(const QString &path)
{
    return path.endsWith(QLatin1String(".mp3"));
}

// Roots are stored as given and resolved at each check, so a folder may be added before it exists.
void FileOpener::addTrustedRoot(const QString &root)
{
    if (!root.isEmpty() && !trustedRoots().contains(root))
        trustedRoots().append(root);
}

bool FileOpener::mayOpen(const QString &path)
{
    return mayHandOn(path, false);
}

bool FileOpener::mayOpenChosen(const QString &path)
{
    return mayHandOn(path, true);
}

void FileOpener::open(const QString &path)
{
    if (mayOpen(path))
        hand(path);
}

void FileOpener::openChosen(const QString &path)
{
    if (mayOpenChosen(path))
        hand(path);
}

// Checks nothing itself; open() and openChosen() call it only after their check has passed.
void FileOpener::hand(const QString &path)
{
    const QString local = KxMp3Player::normalizePath(path);
    if (m_playMedia && isMedia(path)) {
        // Made for the first media file and reused afterwards, so the status signal is connected
        // just once.
        if (!m_player) {
            m_player = new KxMp3Player;
            connect(m_player, &KxMp3Player::mediaStatusChanged, this, &FileOpener::onMediaStatusChanged);
        }
        m_player->play(local);
        return;
    }
    openWithDesktop(local);
}

bool FileOpener::openWithDesktop(const QString &path)
{
    // fromLocalFile() keeps characters such as "#" part of the name; parsed as a plain URL,
    // "a#1.txt" would lose everything from the "#" on.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    const QString name = QFileInfo(path).fileName();
    qCWarning(lcOpener) << "the desktop has no program for" << name;
    // Calling an empty std::function throws, so the handler is tested first.
    if (notOpenedHandler())
        notOpenedHandler()(name);
    return false;
}

void FileOpener::setNotOpenedHandler(std::function<void(const QString &fileName)> handler)
{
    notOpenedHandler() = std::move(handler);
}

void FileOpener::stopMedia()
{
    if (m_player)
        m_player->stop();
}

void FileOpener::on_open_file(void *file)
{
    // The cast is unchecked: the pointer must have been a KXFileInfo* when it became void*.
    // openned follows even when open() refused the file, so it does not prove that anything was
    // shown.
    if (auto *info = static_cast<KXFileInfo *>(file)) {
        emit openning(info);
        open(info->m_localPath);
        emit openned(info);
        delete info;
    }
    // Reached for a null file too. deleteLater() lets this slot and its caller finish before the
    // object goes.
    if (m_deleteAfterOpen)
        deleteLater();
}

void FileOpener::onMediaStatusChanged(MediaStatus status)
{
    emit mediaStatusChanged(status);
}
