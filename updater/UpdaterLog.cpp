/*
 * Formats Qt messages and appends them to the log file. The path and the file writes share one
 * mutex, so lines from several threads do not mix. Until setFile() has given a path, messages are
 * dropped.
 */
#include "updater/UpdaterLog.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <mutex>

namespace {

std::mutex &logMutex()
{
    // A function-local static is built on first use, so a message logged during static
    // initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

QString &logPath()
{
    static QString path;
    return path;
}

QString levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug:");
    case QtWarningMsg:
        return QStringLiteral("Warning:");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal:");
    case QtInfoMsg:
        break;
    }
    return QString();
}

} // namespace

void UpdaterLog::setFile(const QString &path)
{
    std::lock_guard<std::mutex> locker(logMutex());
    logPath() = path;
}

QString UpdaterLog::file()
{
    std::lock_guard<std::mutex> locker(logMutex());
    return logPath();
}

QString UpdaterLog::formatLine(QtMsgType type, const char *sourceFile, int line, const QString &message)
{
    // Qt may pass no source file; the place then reads File:() Line:(0).
    const QString place = QStringLiteral("File:(%1) Line:(%2)").arg(QString::fromUtf8(sourceFile ? sourceFile : ""))
                              .arg(sourceFile ? line : 0);
    const QString time = QStringLiteral("(%1)").arg(
        QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    // All four values go in with one arg() call, so a %1 inside the message stays as it is.
    return QStringLiteral("%1 %2 %3 %4").arg(levelText(type), place, message, time);
}

void UpdaterLog::logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = (formatLine(type, context.file, context.line, message) + QStringLiteral("\r\n")).toUtf8();
    std::lock_guard<std::mutex> locker(logMutex());
    if (logPath().isEmpty())
        return;
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line);
    file.flush();
}
