#include "business/account/KXRegisterRules.h"

#include "business/services/KXBusiUtils.h"
#include "platform/core/KXAppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

QString KXRegisterRules::shortName(const QString &organName)
{
    for (const QString &word : {QStringLiteral("汽修"), QStringLiteral("修理厂")}) {
        const int i = organName.lastIndexOf(word);
        if (i < 0)
            continue;
        return (i < 2 ? organName.left(i) : organName.mid(i - 2, 2)) + word;
    }
    return organName.right(6);
}

QString KXRegisterRules::organPhotoKey(const QString &organId, const QString &localFile)
{
    // The seconds alone repeat within a second; a random part keeps keys of
    // quick successive uploads (and of other clients) apart.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return QStringLiteral("organ/%1_%2_%3.%4")
            .arg(organId)
            .arg(QDateTime::currentSecsSinceEpoch())
            .arg(unique, QFileInfo(localFile).suffix());
}

QString KXRegisterRules::organPhotoCachePath(const QString &key)
{
    if (key.isEmpty())
        return QString();
    QString folder = KXBusiUtils::GetUserPath(QStringLiteral("Organize"));
    if (folder.isEmpty()) {
        // Nobody is logged in while a company registers: a shared folder.
        folder = KXAppPaths::path(QStringLiteral("rec/files/Organize"));
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return QString();
        folder += QLatin1Char('/');
    }
    const QString name = QFileInfo(key).fileName();
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".."))
        return QString();
    return folder + name;
}
