/*
 * Keeps two views of one file: the QFileInfo base, which asks the disk, and plain fields, which
 * hold their values even when the file is absent. setFile() refreshes fields from the base, while
 * toMap() and loadMap() carry them to and from a QVariantMap under one shared set of keys. Writing
 * a field directly does not move the base.
 */
#include "platform/core/KXFileInfo.h"

namespace {

const QString kName = QStringLiteral("name");
const QString kSuffix = QStringLiteral("suffix");
const QString kMsgId = QStringLiteral("msg_id");
const QString kKeyId = QStringLiteral("key_id");
const QString kLocalPath = QStringLiteral("local_path");
const QString kUrl = QStringLiteral("url");
const QString kHeight = QStringLiteral("height");
const QString kWidth = QStringLiteral("width");
const QString kSize = QStringLiteral("size");
const QString kAudioLength = QStringLiteral("audio_length");
const QString kBusiType = QStringLiteral("busiType");
const QString kOverride = QStringLiteral("override");

} // namespace

KXFileInfo::KXFileInfo() = default;

KXFileInfo::KXFileInfo(const QString &path)
    : QFileInfo(path)
{
}

void KXFileInfo::setFile(const QString &path)
{
    QFileInfo::setFile(path);
    m_localPath = path;
    // For a missing file size() gives 0, so without this test a size already loaded from a map
    // would be lost.
    if (exists()) {
        m_size = size();
        m_name = fileName();
        m_suffix = suffix();
    }
}

QVariantMap KXFileInfo::toMap() const
{
    QVariantMap map;
    map.insert(kName, m_name);
    map.insert(kSuffix, m_suffix);
    map.insert(kMsgId, m_msgId);
    map.insert(kKeyId, m_keyId);
    map.insert(kLocalPath, m_localPath);
    map.insert(kUrl, m_url);
    map.insert(kHeight, m_height);
    map.insert(kWidth, m_width);
    map.insert(kSize, m_size);
    map.insert(kAudioLength, m_audioLength);
    map.insert(kBusiType, m_busiType);
    map.insert(kOverride, m_override);
    return map;
}

void KXFileInfo::loadMap(const QVariantMap &map)
{
    m_name = map.value(kName).toString();
    m_suffix = map.value(kSuffix).toString();
    m_msgId = map.value(kMsgId).toString();
    m_keyId = map.value(kKeyId).toString();
    m_localPath = map.value(kLocalPath).toString();
    m_url = map.value(kUrl).toString();
    m_height = map.value(kHeight).toInt();
    m_width = map.value(kWidth).toInt();
    m_size = map.value(kSize).toLongLong();
    m_audioLength = map.value(kAudioLength).toLongLong();
    m_override = map.value(kOverride).toBool();
    m_busiType = map.value(kBusiType).toInt();
    // Must run last, because the disk wins over the map: a map saying size 10 for an existing file
    // of 25 bytes ends with m_size 25.
    setFile(m_localPath);
}
