#pragma once

#include <QStringList>

// The render role of a helper process. Pages are laid out and scripted by Qt
// WebEngine's own helper program, and the page function comes with the
// runtime's page scripts, so the role hands the process over to that
// program with the same arguments. Tests replace execute().
class ClientAppRenderer
{
public:
    virtual ~ClientAppRenderer() = default;

    // Does not return when the hand-over succeeds; otherwise -1.
    virtual int execute(const QStringList &arguments);

    // Qt WebEngine's helper program.
    static QString helperProgram();
};
