#include "support/objectstore/KXOssCheckpoint.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

KXOssCheckpoint::KXOssCheckpoint(const QString &dir, const QByteArray &identity)
{
    QDir().mkpath(dir);
    m_path = dir + QLatin1Char('/')
             + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex())
             + QStringLiteral(".cp");
}

QJsonObject KXOssCheckpoint::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool KXOssCheckpoint::save(const QJsonObject &state) const
{
    // Written anew after every part, so no sync to disk: a record torn by a
    // crash does not parse, and the transfer then simply starts over.
    const QString temp = m_path + QStringLiteral(".new");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray data = QJsonDocument(state).toJson(QJsonDocument::Compact);
    const bool written = file.write(data) == data.size() && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(temp).constData(),
                                QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void KXOssCheckpoint::remove() const
{
    QFile::remove(m_path);
}
