/*
 * Reads the process's own arguments from procfs, takes the role from them and passes the whole
 * list on when it matches.
 */
#include "renderer/KxRenderEntry.h"

#include "renderer/ClientAppRenderer.h"

#include <QFile>

int KxRenderEntry::run(const QStringList &arguments, ClientAppRenderer &renderer)
{
    if (processType(arguments) != QLatin1String("renderer"))
        return -1;
    return renderer.execute(arguments);
}

QString KxRenderEntry::processType(const QStringList &arguments)
{
    const QString prefix = QStringLiteral("--type=");
    for (int i = 0; i < arguments.size(); ++i) {
        // The first switch found decides: "--type=renderer --type=other" gives "renderer".
        if (arguments.at(i).startsWith(prefix))
            return arguments.at(i).mid(prefix.size());
        if (arguments.at(i) == QLatin1String("--type"))
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
    }
    return QString();
}

QStringList KxRenderEntry::processArguments()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> parts = file.readAll().split('\0');
    // Each argument ends in a NUL, so "a\0b\0" splits into "a", "b" and an empty part; dropping
    // just one keeps an empty last argument.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList arguments;
    for (int i = 1; i < parts.size(); ++i)
        arguments << QString::fromLocal8Bit(parts.at(i));
    return arguments;
}
