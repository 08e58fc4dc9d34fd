#include "updater/ProcessControl.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

namespace {

// The program file of a running process; the kernel marks one that was
// replaced or removed since it started with " (deleted)".
QString programOf(const QString &pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace

bool ProcessControl::killProcessesByName(const QString &programPath)
{
    const QString wanted = QFileInfo(programPath).canonicalFilePath();
    const QDir proc(QStringLiteral("/proc"));
    if (wanted.isEmpty() || !proc.exists())
        return false;
    const QString self = QString::number(::getpid());
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int id = pid.toInt(&number);
        if (!number || pid == self || programOf(pid) != wanted)
            continue;
        // As a forced end elsewhere: the client gets no chance to refuse.
        if (::kill(pid_t(id), SIGKILL) == 0)
            qDebug() << "ended" << wanted << id;
    }
    return true;
}
