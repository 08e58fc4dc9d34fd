#pragma once

#include <QStringList>

class ClientAppRenderer;

// The render-process entry: a process whose "--type" switch is exactly
// "renderer" runs the render role; any other process gets -1 at once and
// nothing is set up.
class KxRenderEntry
{
public:
    // arguments: the process's arguments without the program name.
    static int run(const QStringList &arguments, ClientAppRenderer &renderer);

    // The value of the "--type" switch ("--type=value" or "--type value");
    // empty without one.
    static QString processType(const QStringList &arguments);

    // The arguments of the running process, read from the system.
    static QStringList processArguments();
};
