#pragma once

#include "platform/core/IMapConvertible.h"

#include <QFileInfo>
#include <QMetaType>
#include <QString>

// One file that travels with a message or through object storage: the local
// file (the QFileInfo base, once setFile() or loadMap() ran), the object's key
// and address, and a few facts about the content. Callers set the fields
// directly; the map keys name them for storage and signals.
class KXFileInfo : public QFileInfo, public IMapConvertible
{
public:
    KXFileInfo();
    // Points the QFileInfo base at path only; m_localPath stays empty.
    explicit KXFileInfo(const QString &path);

    // Points the base at path and takes it as the local path. When the file
    // exists, its size, name and suffix replace m_size, m_name and m_suffix.
    void setFile(const QString &path);

    QVariantMap toMap() const override;
    // Every field is overwritten (absent keys reset it), then setFile() runs
    // on the loaded local path.
    void loadMap(const QVariantMap &map) override;

    QString m_name;
    QString m_suffix;
    QString m_msgId;
    QString m_keyId;
    QString m_localPath;
    QString m_url;
    qint64 m_height = 0;
    qint64 m_width = 0;
    qint64 m_size = 0;
    qint64 m_audioLength = 0;
    int m_busiType = 0;
    bool m_override = false; // download again even when a local copy is known
};

Q_DECLARE_METATYPE(KXFileInfo)
