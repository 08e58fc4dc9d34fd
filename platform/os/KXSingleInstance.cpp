#include "platform/os/KXSingleInstance.h"

#include <QCryptographicHash>

QString KXSingleInstance::fileBaseName(const QString &key)
{
    // A hash keeps any key text, slashes included, a plain file name.
    return QStringLiteral("kxkey-")
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool KXSingleInstance::fitsData(const QString &data)
{
    return data.toUtf8().size() <= kMaxDataBytes;
}
