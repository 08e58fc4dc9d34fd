/*
 * Passes a login from one process to the next through a small JSON file and an argument that
 * carries only the file's random id. write() creates the file and returns the argument, take()
 * turns the argument back into a path and consumes the file, and discard() deletes a file that was
 * not consumed. Both sides must use the same folder, since the argument does not name it.
 */
#include "business/shell/KXRestartHandover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Begins with "restart" so that start-up logs it as "restart" alone, and holds
// no "|" so that it is never read as the older token or password forms.
const QString kArgumentPrefix = QStringLiteral("restart-handover:");
// Shared by both directions: write() cuts it off the file name to get the id, and filePath() puts
// it back.
const QString kFilePrefix = QStringLiteral("kx-handover-");

// Gives the id in an argument, or an empty string for anything else. The pattern admits no slash
// or dot, so an argument cannot lead filePath() out of the folder. For example,
// "restart-handover:AbCdEfGhIjKl" gives "AbCdEfGhIjKl", whose file is "kx-handover-AbCdEfGhIjKl".
QString idOf(const QString &argument)
{
    static const QRegularExpression validId(QStringLiteral("^[A-Za-z0-9]{6,64}$"));
    if (!argument.startsWith(kArgumentPrefix))
        return QString();
    const QString id = argument.mid(kArgumentPrefix.size());
    return validId.match(id).hasMatch() ? id : QString();
}

QString filePath(const QString &folder, const QString &id)
{
    return QDir(folder).filePath(kFilePrefix + id);
}

bool takeFile(const QString &path, const QString &folder, KXRestartHandover::Content *content)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(path);
    const QFileInfo folderInfo(folder);
    // The folder's owner is the yardstick: a file that belongs to another user is refused and left
    // in place.
    if (!info.isFile() || info.isSymLink() || info.ownerId() != folderInfo.ownerId())
        return false;
    QFile file(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (file.permissions() & others) {
        file.remove(); // others may have read it: never use it
        return false;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.read(64 * 1024);
    file.close();
    // Removed before parsing, so a file with bad content is used up as well. A file over 64 KiB is
    // cut by the read above, no longer parses and ends as empty content.
    file.remove();
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    KXRestartHandover::Content read;
    read.token = object.value(QStringLiteral("token")).toString();
    read.account = object.value(QStringLiteral("account")).toString();
    read.password = object.value(QStringLiteral("password")).toString();
    if (read.isEmpty())
        return false;
    *content = read;
    return true;
}

} // namespace

QString KXRestartHandover::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool KXRestartHandover::isHandoverArgument(const QString &argument)
{
    return !idOf(argument).isEmpty();
}

QString KXRestartHandover::write(const Content &content, const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    // QTemporaryFile creates the file with owner-only access before anything
    // is written into it.
    QTemporaryFile file(QDir(folder).filePath(kFilePrefix + QStringLiteral("XXXXXXXXXXXX")));
    // Without this the destructor would delete the file as write() returns, before the next
    // process could read it.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    QJsonObject object;
    if (!content.token.isEmpty())
        object.insert(QStringLiteral("token"), content.token);
    // The password travels only with an account; a password alone is not written.
    if (!content.account.isEmpty()) {
        object.insert(QStringLiteral("account"), content.account);
        object.insert(QStringLiteral("password"), content.password);
    }
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Compact);
    const bool written = file.write(data) == data.size() && file.flush();
    const QString name = QFileInfo(file.fileName()).fileName();
    file.close();
    if (!written) {
        QFile::remove(file.fileName());
        return QString();
    }
    return kArgumentPrefix + name.mid(kFilePrefix.size());
}

bool KXRestartHandover::take(const QStringList &arguments, Content *content, const QString &folder)
{
    // Earlier restarts may have left arguments whose files are long gone:
    // the first hand-over that can still be read wins.
    for (const QString &argument : arguments) {
        const QString id = idOf(argument);
        if (!id.isEmpty() && takeFile(filePath(folder, id), folder, content))
            return true;
    }
    return false;
}

void KXRestartHandover::discard(const QString &argument, const QString &folder)
{
    const QString id = idOf(argument);
    // An empty folder would make the path relative to the current directory, so nothing is removed
    // then.
    if (!id.isEmpty() && !folder.isEmpty())
        QFile::remove(filePath(folder, id));
}
