#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The record of a resumable transfer's finished parts: one small JSON file in
// the checkpoint folder, named by a hash of what identifies the transfer, so
// no object key or path ever becomes part of a file name there.
class KXOssCheckpoint
{
public:
    KXOssCheckpoint(const QString &dir, const QByteArray &identity);

    QJsonObject load() const; // empty when missing or unreadable
    bool save(const QJsonObject &state) const; // replaces the file atomically
    void remove() const;
    QString filePath() const { return m_path; }

private:
    QString m_path;
};
