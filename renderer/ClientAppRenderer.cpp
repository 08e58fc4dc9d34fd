/*
 * Replaces the current process image with Qt's web helper through execv, so code after that call
 * runs only when it fails.
 */
#include "renderer/ClientAppRenderer.h"

#include <QLibraryInfo>

#include <unistd.h>

#include <vector>

QString ClientAppRenderer::helperProgram()
{
    return QLibraryInfo::location(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
}

int ClientAppRenderer::execute(const QStringList &arguments)
{
    const QByteArray program = helperProgram().toLocal8Bit();
    // argv only borrows pointers into these byte arrays, so they must outlive the execv call.
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size());
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.constData(), argv.data());
    return -1;
}
