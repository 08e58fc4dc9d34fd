/*
 * Keeps finished images in a cache of limited size and makes one again once its file has changed.
 * picture() stamps the file, looks up kind and path together, and returns the cached image only if
 * the stored stamp still matches; otherwise it runs the maker and replaces the entry. A disk file
 * is therefore asked for its time and size on every call, even on a hit.
 */
#include "business/chat/transcript/ChatPictureCache.h"

#include <QCache>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace ChatPictureCacheLocal {

// About 64 MB of pictures, counted in KB.
constexpr int kBudgetKb = 64 * 1024;

// What tells one version of a file from the next: the modification time to
// the nanosecond the file system keeps, and the size.
struct Stamp
{
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool exists = false;

    bool operator==(const Stamp &other) const
    {
        return exists == other.exists && modified == other.modified && size == other.size;
    }
};

struct Entry
{
    QImage image;
    Stamp stamp;
};

QCache<QString, Entry> &entries()
{
    static QCache<QString, Entry> cache(kBudgetKb);
    return cache;
}

bool isResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

Stamp stampOf(const QString &path)
{
    Stamp stamp;
    if (path.isEmpty() || isResource(path))
        return stamp;
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code error;
    stamp.modified = std::filesystem::last_write_time(file, error);
    // A failed call still writes a value into modified, so a new Stamp is returned to keep all
    // failures equal.
    if (error)
        return Stamp();
    stamp.size = std::filesystem::file_size(file, error);
    if (error)
        return Stamp();
    stamp.exists = true;
    return stamp;
}

} // namespace ChatPictureCacheLocal

QImage ChatPictureCache::picture(const QString &kind, const QString &path, const Maker &make)
{
    namespace L = ChatPictureCacheLocal;
    // Taken before the file is read, so a change during the reading shows up as a mismatch on the
    // next call.
    const L::Stamp stamp = L::stampOf(path);
    const QString key = kind + QLatin1Char('\n') + path;
    QCache<QString, L::Entry> &cache = L::entries();
    if (const L::Entry *entry = cache.object(key)) {
        if (entry->stamp == stamp)
            return entry->image;
    }
    auto *entry = new L::Entry;
    entry->image = make(path);
    entry->stamp = stamp;
    // Copied before insert(), because the cache owns the entry and deletes it at once if its cost
    // exceeds the whole budget.
    const QImage image = entry->image;
    cache.insert(key, entry, qMax(1, int(image.sizeInBytes() / 1024)));
    return image;
}

QImage ChatPictureCache::plain(const QString &path)
{
    return picture(QStringLiteral("plain"), path, [](const QString &file) { return QImage(file); });
}
