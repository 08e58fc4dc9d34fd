/*
 * Turns the JSON start argument into an UpdateArgument and derives the lock name from the client's
 * path. parseArguments() checks the program path first, then the package address and the digest,
 * and stops at the first failure. The fields are filled along the way, so they are usable only
 * after it has returned true.
 */
#include "updater/UpdateArgument.h"

#include "updater/PackageSource.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Numbers and booleans give their text; objects, arrays and missing keys none.
QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isObject() || value.isArray() || value.isUndefined() || value.isNull())
        return QString();
    // The number 5 becomes "5" and true becomes "true".
    return value.toVariant().toString();
}

bool inFolder(const QString &file, const QString &folder)
{
    // Canonical paths resolve symbolic links, so a link here to a program elsewhere fails. Only
    // the folder itself counts: /opt/app/bin/x is not in /opt/app.
    const QString fileFolder = QFileInfo(QFileInfo(file).canonicalFilePath()).path();
    const QString own = QFileInfo(folder).canonicalFilePath();
    return !own.isEmpty() && fileFolder == own;
}

} // namespace

bool parseArguments(const QStringList &arguments, const QString &appDir, UpdateArgument &argument,
                    QString *shownError)
{
    if (shownError)
        shownError->clear();
    const QString text = arguments.isEmpty() ? QString() : arguments.last();
    qDebug() << "updater启动参数: " << text;
    if (text.isEmpty()) {
        qWarning() << "未接收到升级参数！";
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isNull() || (document.isObject() && document.object().isEmpty())
        || (document.isArray() && document.array().isEmpty())) {
        qWarning() << "升级参数格式不合理！";
        return false;
    }
    const QJsonObject object = document.object(); // an array has no keys
    argument.appPath = textOf(object, "appPath");
    if (argument.appPath.isEmpty()) {
        qWarning() << "缺少启动程序路径参数: appPath！";
        return false;
    }
    const auto refuse = [shownError](const QString &message) {
        qWarning() << message;
        if (shownError)
            *shownError = message;
        return false;
    };
    if (!QFileInfo(argument.appPath).isFile())
        return refuse(QStringLiteral("未找到启动程序: ") + argument.appPath);
    // Whatever is ended and started again must be the client installed here.
    if (!inFolder(argument.appPath, appDir))
        return refuse(QStringLiteral("启动程序不在升级程序目录中: ") + argument.appPath);
    argument.appName = textOf(object, "appName");
    argument.title = textOf(object, "title");
    argument.url = textOf(object, "url");
    argument.sha256 = textOf(object, "sha256").toLower();
    if (argument.url.isEmpty())
        return refuse(QStringLiteral("缺少下载地址参数: url！"));
    // An absent digest is accepted, and packageDigestMatches() then skips the check. A malformed
    // one is refused with only a log entry, leaving shownError empty.
    if (!argument.sha256.isEmpty() && !PackageSource::isDigest(argument.sha256)) {
        qWarning() << "升级包校验值不合理: " << argument.sha256;
        return false;
    }
    return true;
}

QString updaterLockKey(const QString &appPath)
{
    // /opt/App/Client becomes _opt_app_client_update before hashing, so paths that differ only in
    // case share a lock. The MD5 text has 32 characters whatever the length of the path.
    QString name = appPath + QStringLiteral("_update");
    name = name.replace(QLatin1Char('/'), QLatin1Char('_')).toLower();
    return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}
