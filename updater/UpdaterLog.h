#pragma once

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// The updater's log: every message of the process, from any thread, becomes
// one whole line appended to one file and flushed at once:
// "<level> File:(<file>) Line:(<line>) <message> (<local time>)" and CR LF.
class UpdaterLog
{
public:
    // The file, by absolute path ("<application folder>/log/update.log"), so
    // the working directory the client left us with does not matter.
    static void setFile(const QString &path);
    static QString file();

    // Installed with qInstallMessageHandler.
    static void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    static QString formatLine(QtMsgType type, const char *sourceFile, int line, const QString &message);
};
