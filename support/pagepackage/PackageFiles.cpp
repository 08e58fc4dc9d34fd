/*
 * Unpacks a package into a work folder and puts its files over an installed tree, with a way back.
 * The steps build on each other: unzipArchive() yields the extracted paths, backupFiles() uses
 * them to copy aside the installed files about to be replaced, moveFiles() brings the new files
 * in, and restoreFiles() needs both the backup map and the list of moved paths. The functions
 * share no state, so the caller carries these lists from step to step.
 */
#include "support/pagepackage/PackageFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr int kChunk = 64 * 1024;

bool entryIsSafe(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
    }
    // Whole segments are compared, so "a..b/c" passes while "a/../b" is refused.
    for (const QString &segment : name.split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".."))
            return false;
    }
    return true;
}

// The canonical form of path's deepest existing ancestor stays under root.
bool staysUnder(const QString &root, const QString &path)
{
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    QString probe = path;
    // canonicalFilePath() is empty for a path that does not exist, so the probe climbs to the
    // nearest ancestor that does. With root "/w" and path "/w/a/b.txt", where only "/w/a" exists,
    // it stops at "/w/a"; if that is a link to "/x", the real path is "/x" and the check fails.
    while (!QFileInfo::exists(probe) && probe.size() > root.size())
        probe = QFileInfo(probe).path();
    const QString real = QFileInfo(probe).canonicalFilePath();
    // The added slash keeps a sibling such as "/w2" from passing as part of "/w". A root that
    // cannot be resolved fails the check.
    return !realRoot.isEmpty() && (real == realRoot || real.startsWith(realRoot + QLatin1Char('/')));
}

bool isLinkEntry(const unz_file_info64 &info)
{
    // Unix attributes sit in the high half of the external attributes; an
    // archive from elsewhere leaves them zero.
    const unsigned long mode = (info.external_fa >> 16) & 0xffff;
    return mode != 0 && S_ISLNK(mode);
}

bool extractEntry(unzFile zip, const QString &path)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    QFile out(path);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (ok) {
        const int read = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (read < 0)
            ok = false;
        // Zero marks the end of the entry and leaves ok true; a negative count is a read error and
        // has already cleared it. An empty entry thus still yields an empty file.
        if (read <= 0)
            break;
        ok = out.write(buffer.constData(), read) == read;
    }
    // The close stands first so that it runs even after a failed write. It also reports a checksum
    // mismatch once the entry has been read to its end.
    return unzCloseCurrentFile(zip) == UNZ_OK && ok;
}

// Replaces to with from in one step; from and to are on one file system
// when the work folder lies beside the installed tree, otherwise the file is
// copied beside to first.
bool replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // The copy goes beside the target so that the second rename stays on one file system and
    // replaces the file in one step. A leftover part file must go first, because QFile::copy()
    // does not overwrite.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    // The source goes only after the target is in place, so a failure before this point leaves it
    // available.
    QFile::remove(from);
    return true;
}

} // namespace

QStringList unzipArchive(const QString &archive, const QString &target, bool *ok)
{
    if (ok)
        *ok = false;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return {};
    QDir().mkpath(target);
    const QString root = QDir::cleanPath(target);

    // First pass: check every entry before anything is written.
    QStringList names;
    bool good = unzGoToFirstFile(zip) == UNZ_OK;
    while (good) {
        unz_file_info64 info;
        char name[4096];
        // A name of 4096 bytes or more would not fit with its terminating zero, so it refuses the
        // archive instead of being checked in a shortened form.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof name) {
            good = false;
            break;
        }
        const QString entry = QString::fromUtf8(name);
        if (!entryIsSafe(entry) || isLinkEntry(info)) {
            good = false;
            break;
        }
        names << entry;
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        good = next == UNZ_OK;
    }

    QStringList extracted;
    // The second pass starts again at the first entry and advances the archive together with i, so
    // names.at(i) is the name of the entry being extracted.
    if (good && unzGoToFirstFile(zip) == UNZ_OK) {
        for (int i = 0; i < names.size() && good; ++i) {
            const QString path = root + QLatin1Char('/') + names.at(i);
            const bool folder = names.at(i).endsWith(QLatin1Char('/'));
            const QString cleaned = QDir::cleanPath(path);
            // The order matters: the parent folder is made first, then the real location is
            // checked with any links resolved, and only then is the file opened for writing.
            good = QDir().mkpath(folder ? cleaned : QFileInfo(cleaned).path()) && staysUnder(root, cleaned)
                && (folder || extractEntry(zip, cleaned));
            // cleanPath() drops the final slash, so it is added back for folders; backupFiles()
            // tells folders from files by it.
            extracted << (folder ? cleaned + QLatin1Char('/') : cleaned);
            if (good && i + 1 < names.size())
                good = unzGoToNextFile(zip) == UNZ_OK;
        }
    } else {
        good = false;
    }
    unzClose(zip);
    if (!good) {
        // A failure in either pass empties the target, including whatever it held before the call.
        recreateDir(target);
        return {};
    }
    if (ok)
        *ok = true;
    return extracted;
}

bool backupFiles(const QString &backupDir, const QString &unpackDir, const QString &targetRoot,
                 const QStringList &extracted, QMap<QString, QString> &backups)
{
    recreateDir(backupDir);
    const QString unpack = QDir::cleanPath(unpackDir);
    for (const QString &path : extracted) {
        if (!path.startsWith(unpack + QLatin1Char('/')))
            continue;
        // The relative part keeps its leading slash: with unpack "/w/u", the path "/w/u/js/a.js"
        // gives "/js/a.js", which is appended directly to both roots.
        const QString relative = path.mid(unpack.size());
        const QString target = QDir::cleanPath(targetRoot + relative);
        const QString backup = QDir::cleanPath(backupDir + relative);
        if (path.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(backup))
                return false;
            continue;
        }
        const QFileInfo installed(target);
        // A file new to the installed tree has nothing to save and gets no entry in backups.
        if (!installed.exists() || !installed.isFile())
            continue;
        if (!QDir().mkpath(QFileInfo(backup).path()) || !QFile::copy(target, backup))
            return false;
        backups.insert(target, backup);
    }
    return true;
}

bool restoreFiles(const QMap<QString, QString> &backups, const QStringList &moved)
{
    bool all = true;
    for (auto it = backups.cbegin(); it != backups.cend(); ++it) {
        // A moved file is replaced by its backup; one that went missing is
        // put back too, so no installed file is ever lost.
        if (!moved.contains(it.key()) && QFileInfo::exists(it.key()))
            continue;
        // A failure is noted but the loop goes on, so that as many files as possible come back.
        // replaceFile() moves the backup, so a restored file no longer has one.
        if (!QFileInfo::exists(it.value()) || !replaceFile(it.value(), it.key()))
            all = false;
    }
    return all;
}

void recreateDir(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists())
        dir.removeRecursively();
    QDir().mkpath(folder);
}

bool moveFiles(const QString &source, const QString &target, QStringList &moved)
{
    if (!QDir().mkpath(target))
        return false;
    bool all = true;
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (QFileInfo(to).isSymLink()) {
                all = false; // never write through a link out of the tree
                continue;
            }
            // The recursive call stands before "&& all" so that an earlier failure does not skip
            // the remaining folders.
            all = moveFiles(entry.absoluteFilePath(), to, moved) && all;
        } else if (QFileInfo(to).isDir() || !replaceFile(entry.absoluteFilePath(), to)) {
            all = false;
        } else {
            // Only completed moves are listed, which lets restoreFiles() tell replaced files from
            // those still in their old state.
            moved << to;
        }
    }
    return all;
}

QString fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The hash reads from the open file itself, so the content need not be held in memory as a
    // whole.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
