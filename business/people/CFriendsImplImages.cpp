#include "business/people/CFriendsImpl.h"

#include "business/context/DataContext.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXOssInterface.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

const QString kScaledLogo = QStringLiteral("@100h_100w.png");
const QString kScaledCarLogo = QStringLiteral("@30h_30w.png");
const QString kOperateLogo = QStringLiteral("/rec/files/agentoperatelogo.png");

// Ids and file names from the server become part of a local file name only
// when they are plain; anything else is replaced by its digest, so no name
// can climb out of its folder or clash with a file of another form.
QString plainId(const QString &id)
{
    const auto plainChar = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
    };
    if (!id.isEmpty() && id.size() <= 64 && std::all_of(id.cbegin(), id.cend(), plainChar))
        return id;
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString plainFileName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.@-]{0,127}$"));
    if (plain.match(name).hasMatch() && !name.contains(QLatin1String("..")))
        return name;
    QString hashed = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex());
    static const QRegularExpression plainSuffix(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    const QString suffix = QFileInfo(name).suffix();
    if (plainSuffix.match(suffix).hasMatch())
        hashed += QLatin1Char('.') + suffix;
    return hashed;
}

// The last component of an address's or object key's path.
QString urlFileName(const QString &url)
{
    QString path = url;
    if (url.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        path = QUrl(url).path();
    } else {
        const int cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        if (cut >= 0)
            path.truncate(cut);
    }
    return path.section(QLatin1Char('/'), -1);
}

QString overHttps(const QString &url)
{
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + url.mid(7);
    return url;
}

// Writers for texts of a known length made by the thousand (logo names and
// keys): each text is copied in place, where QString::append checks and
// may grow the result for every one of them.
QChar *put(QChar *out, QLatin1String text)
{
    for (const char c : text)
        *out++ = QLatin1Char(c);
    return out;
}

QChar *put(QChar *out, const QString &text)
{
    std::copy(text.cbegin(), text.cend(), out);
    return out + text.size();
}

// Seconds for upload keys: never the same twice in this process, so two
// uploads for one id within one second get keys of their own.
qint64 uniqueSeconds()
{
    static qint64 last = 0;
    qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now <= last)
        now = last + 1;
    last = now;
    return now;
}

} // namespace

QString CFriendsImpl::getImgName(TRV_IMGTYPE kind, QString id, QString url)
{
    return imageName(kind, id, url, nullptr);
}

QString CFriendsImpl::imageName(TRV_IMGTYPE kind, const QString &id, const QString &url, bool *absent)
{
    const QString avatar = userFolder(QStringLiteral("avatar"));
    QString folder;
    switch (kind) {
    case TRV_IMG_USER:
        return logoFile(avatar, QLatin1String("avatar_user_"), id, QLatin1String("@100h_100w.png"), absent);
    case TRV_IMG_ORGAN:
        return logoFile(avatar, QLatin1String("avatar_organize_"), id, QLatin1String("@100h_100w.png"), absent);
    case TRV_IMG_UNION:
        return logoFile(avatar, QLatin1String("avatar_union_"), id, QLatin1String("@100h_100w.png"), absent);
    case TRV_IMG_CARLOGO:
        return logoFile(userFolder(QStringLiteral("CarLogo")), QLatin1String(), id, QLatin1String("@30h_30w.png"),
                        absent);
    case TRV_IMG_ORGAN_PHOTO:
        folder = QStringLiteral("Organize");
        break;
    case TRV_IMG_BUSINESS:
        folder = QStringLiteral("Bussiness");
        break;
    case TRV_IMG_MESSAGE:
        folder = QStringLiteral("Message");
        break;
    }
    if (folder.isEmpty() || url.isEmpty())
        return avatar;
    return fileIn(userFolder(folder), plainFileName(urlFileName(url)), absent);
}

QString CFriendsImpl::logoFile(const QString &folder, QLatin1String head, const QString &id, QLatin1String tail,
                               bool *absent)
{
    const QString plain = plainId(id);
    const int nameSize = head.size() + plain.size() + tail.size();
    // The name is always plain (see plainId), so while a batch lives the
    // whole path is written at once: a long reply asks for one per contact,
    // and the name alone was one more text made and freed for each.
    if (m_batchDepth > 0 && !folder.isEmpty()) {
        const FolderListing &listing = batchListing(folder);
        if (!listing.clean.endsWith(QLatin1Char('/'))) {
            const int at = listing.clean.size() + 1;
            QString path(at + nameSize, Qt::Uninitialized);
            QChar *name = put(path.data(), listing.clean);
            *name = QLatin1Char('/');
            put(put(put(name + 1, head), plain), tail);
            if (listing.names.isEmpty()
                || !listing.names.contains(QString::fromRawData(path.constData() + at, nameSize))) {
                if (absent)
                    *absent = true;
                return path;
            }
            return fileIn(folder, path.mid(at), absent);
        }
    }
    QString name(nameSize, Qt::Uninitialized);
    put(put(put(name.data(), head), plain), tail);
    return fileIn(folder, name, absent);
}

QString CFriendsImpl::userFolder(const QString &name)
{
    if (m_batchDepth == 0)
        return KXBusiUtils::GetUserPath(name);
    // A reply's pictures ask again and again with the same text (a literal
    // of imageName()), known by its data without hashing it.
    if (m_lastFolder && name.constData() == m_lastFolderName.constData() && name.size() == m_lastFolderName.size())
        return *m_lastFolder;
    auto known = m_batchFolders.constFind(name);
    if (known == m_batchFolders.cend())
        known = m_batchFolders.insert(name, KXBusiUtils::GetUserPath(name));
    m_lastFolderName = name;
    m_lastFolder = &known.value();
    return known.value();
}

QString CFriendsImpl::fileIn(const QString &folder, const QString &name, bool *absent)
{
    if (absent)
        *absent = false;
    if (folder.isEmpty())
        return QString();
    // A plain name the folder does not hold cannot lead out of it through a
    // link, so only names it holds need the checks on disk.
    if (m_batchDepth > 0 && isPlainName(name)) {
        const FolderListing &listing = batchListing(folder);
        if (!listing.names.contains(name) && !listing.clean.endsWith(QLatin1Char('/'))) {
            if (absent)
                *absent = true;
            QString path;
            path.reserve(listing.clean.size() + 1 + name.size());
            return path.append(listing.clean).append(QLatin1Char('/')).append(name);
        }
    }
    return KXAppPaths::childPath(folder, name);
}

const CFriendsImpl::FolderListing &CFriendsImpl::batchListing(const QString &folder)
{
    // As in userFolder(): mostly the same text as the last time.
    if (m_lastListing && folder.constData() == m_lastListingFolder.constData()
        && folder.size() == m_lastListingFolder.size())
        return *m_lastListing;
    auto listing = m_batchListings.constFind(folder);
    if (listing == m_batchListings.cend()) {
        FolderListing read;
        read.clean = QDir::cleanPath(folder);
        const QStringList names = QDir(read.clean).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
        read.names = QSet<QString>(names.cbegin(), names.cend());
        listing = m_batchListings.insert(folder, read);
    }
    m_lastListingFolder = folder;
    m_lastListing = &listing.value();
    return listing.value();
}

bool CFriendsImpl::isLogoFile(const QString &path)
{
    static const QRegularExpression avatar(
            QStringLiteral("^avatar_(user|organize|union)_[A-Za-z0-9_-]{1,64}@100h_100w\\.png$"));
    static const QRegularExpression carLogo(QStringLiteral("^[A-Za-z0-9_-]{1,64}@30h_30w\\.png$"));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QString name = path.mid(slash + 1);
    QString folder;
    if (avatar.match(name).hasMatch())
        folder = KXBusiUtils::GetUserPath(QStringLiteral("avatar"));
    else if (carLogo.match(name).hasMatch())
        folder = KXBusiUtils::GetUserPath(QStringLiteral("CarLogo"));
    return !folder.isEmpty() && path.leftRef(slash) == QDir::cleanPath(folder);
}

bool CFriendsImpl::isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
                           || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('@');
        if (!plain)
            return false;
    }
    return true;
}

CFriendsImpl::SaveBatch::SaveBatch(CFriendsImpl *store, int records) : m_store(store)
{
    ++m_store->m_batchDepth;
    m_store->m_batchDownloads.reserve(m_store->m_batchDownloads.size() + records);
}

CFriendsImpl::SaveBatch::~SaveBatch()
{
    if (--m_store->m_batchDepth == 0) {
        m_store->m_batchFolders.clear();
        m_store->m_batchListings.clear();
        m_store->m_lastFolderName.clear();
        m_store->m_lastFolder = nullptr;
        m_store->m_lastListingFolder.clear();
        m_store->m_lastListing = nullptr;
        if (!m_store->m_batchDownloads.isEmpty()) {
            const QVector<BatchDownload> downloads = std::move(m_store->m_batchDownloads);
            m_store->m_batchDownloads.clear();
            queueBatch(downloads);
        }
    }
}

void CFriendsImpl::queueBatch(const QVector<BatchDownload> &downloads)
{
    // The file infos are made a few hundred at a time into one reused
    // vector: a vector of them for a whole reply was megabytes of memory
    // touched once, which cost more than the queueing itself.
    constexpr int kChunk = 256;
    KXOssInterface::GetInstance()->reserveTasks(downloads.size());
    QVector<KXFileInfo> chunk;
    chunk.reserve(qMin(kChunk, downloads.size()));
    for (int first = 0; first < downloads.size(); first += kChunk) {
        const int last = qMin(first + kChunk, downloads.size());
        for (int i = first; i < last; ++i) {
            const BatchDownload &download = downloads.at(i);
            chunk.append(downloadInfo(download.local, download.url, download.overrideOld, download.absent));
        }
        KXOssInterface::GetInstance()->AddTasks(chunk, TaskDownload, TaskPriorNormal);
        chunk.clear();
    }
}

QString CFriendsImpl::getImgUrl(TRV_IMGTYPE kind, QString id)
{
    switch (kind) {
    case TRV_IMG_ORGAN_PHOTO:
        return QStringLiteral("organ/%1_%2").arg(id).arg(uniqueSeconds());
    case TRV_IMG_BUSINESS:
    case TRV_IMG_MESSAGE:
        return QStringLiteral("organ/%1_%2_%3").arg(id).arg(uniqueSeconds()).arg(getRandomString(4));
    default:
        return logoKey(kind, id, QString());
    }
}

QString CFriendsImpl::logoKey(TRV_IMGTYPE kind, const QString &id, const QString &suffix)
{
    QLatin1String head;
    QLatin1String tail;
    switch (kind) {
    case TRV_IMG_USER:
        head = QLatin1String("logo/user/");
        tail = QLatin1String("_logo");
        break;
    case TRV_IMG_ORGAN:
        head = QLatin1String("logo/organ/");
        tail = QLatin1String("_logo");
        break;
    case TRV_IMG_UNION:
        head = QLatin1String("logo/union/");
        tail = QLatin1String("_logo");
        break;
    case TRV_IMG_CARLOGO:
        head = QLatin1String("logo/carlogo/");
        tail = QLatin1String(".png");
        break;
    default:
        return QString();
    }
    // One allocation: a long reply asks for a key per contact.
    QString key(head.size() + id.size() + tail.size() + suffix.size(), Qt::Uninitialized);
    put(put(put(put(key.data(), head), id), tail), suffix);
    return key;
}

QString CFriendsImpl::DownloadImage(TRV_IMGTYPE kind, QString id, QString url)
{
    bool absent = false;
    const QString local = imageName(kind, id, url, &absent);
    // Without a file name (no user folder, or a picture kind that names
    // none without its address) there is nothing to write to.
    if (local.isEmpty() || local.endsWith(QLatin1Char('/')) || (!absent && QFileInfo(local).isDir()))
        return local;
    if ((kind == TRV_IMG_CARLOGO || kind == TRV_IMG_ORGAN_PHOTO) && !absent && QFileInfo::exists(local))
        return local;
    QString suffix;
    if (kind == TRV_IMG_USER || kind == TRV_IMG_ORGAN || kind == TRV_IMG_UNION)
        suffix = kScaledLogo;
    else if (kind == TRV_IMG_CARLOGO)
        suffix = kScaledCarLogo;
    // The standard key is made with its suffix at once.
    const QString key = url.isEmpty() && !suffix.isEmpty() ? logoKey(kind, id, suffix)
                                                            : overHttps(url.isEmpty() ? getImgUrl(kind, id) : url) + suffix;
    // Logos are known by their names (see isLogoFile) rather than
    // remembered one by one: a long reply queues one per contact.
    const bool logo = kind == TRV_IMG_USER || kind == TRV_IMG_ORGAN || kind == TRV_IMG_UNION || kind == TRV_IMG_CARLOGO;
    queueDownload(local, key, true, absent, !logo);
    return local;
}

QString CFriendsImpl::DownloadOperateLogo()
{
    const QString local = KXAppPaths::path(kOperateLogo.mid(1));
    const QString url = overHttps(KXOssInterface::GetInstance()->getBaseImgUrlHeader())
                        + QStringLiteral("/wek/banner/chat_guide_banner_pic.png");
    queueDownload(local, url, false);
    return local;
}

QString CFriendsImpl::getRandomString(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(QLatin1Char('0').unicode() + int(QRandomGenerator::global()->bounded(10)));
    return digits;
}

QString CFriendsImpl::getSericesName(int)
{
    return QString();
}

KXFileInfo CFriendsImpl::downloadInfo(const QString &local, const QString &url, bool overrideOld, bool absent)
{
    // A file known to be missing has nothing for setFile() to read: its
    // info only names it, and copies of one blank info share their QFileInfo
    // part, which is otherwise made anew for every picture of a long reply.
    static const KXFileInfo blank;
    KXFileInfo info = blank;
    if (absent)
        info.m_localPath = local;
    else
        info.setFile(local);
    info.m_url = url;
    info.m_override = overrideOld;
    return info;
}

void CFriendsImpl::queueDownload(const QString &local, const QString &url, bool overrideOld, bool absent,
                                 bool remember)
{
    if (remember)
        m_pending.insert(absent ? local : QDir::cleanPath(local));
    // A long reply's pictures join the queue together when it is saved.
    if (m_batchDepth > 0)
        m_batchDownloads.append(BatchDownload{local, url, overrideOld, absent});
    else
        KXOssInterface::GetInstance()->AddTask(downloadInfo(local, url, overrideOld, absent), TaskDownload,
                                               TaskPriorNormal);
}

void CFriendsImpl::OnDownloadedImage(const KXFileInfo &file, uint ret)
{
    const QString path = file.m_localPath;
    if (path.endsWith(kOperateLogo)) {
        m_pending.remove(QDir::cleanPath(path));
        emit sgOperateLogoDownloaded();
        return;
    }
    if (ret == 200) {
        const auto under = [&path](const QString &folder) {
            const QString root = KXBusiUtils::GetUserPath(folder);
            return !root.isEmpty() && path.contains(root);
        };
        int kind = -1;
        if (under(QStringLiteral("Organize"))) {
            kind = TRV_IMG_ORGAN_PHOTO;
        } else if (under(QStringLiteral("Bussiness"))) {
            kind = TRV_IMG_BUSINESS;
        } else if (under(QStringLiteral("CarLogo"))) {
            kind = TRV_IMG_CARLOGO;
        } else if (under(QStringLiteral("avatar"))) {
            const QString own = QStringLiteral("avatar_user_%1@100h_100w.png").arg(DataContext::getMyself().id);
            if (QFileInfo(path).fileName() == own)
                kind = TRV_IMG_USER;
        }
        if (kind >= 0)
            emit sgImageDownloaded(kind, path);
    }
    // Only downloads queued here are cleaned up: another window's file of
    // the same moment is none of the store's business.
    const QString clean = QDir::cleanPath(path);
    if (!m_pending.remove(clean) && !isLogoFile(clean))
        return;
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        QFile::remove(path);
}
