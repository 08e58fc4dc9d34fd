#pragma once

#include <QString>
#include <QVariantMap>

class KXBrowserFrame;

// The table of client operations that pages may call by name. A browser
// frame hands it every page command that is not one of its own; without an
// installed table such commands go to the frame's page-specific handler.
// GUI thread.
class IJsOperationTable
{
public:
    virtual ~IJsOperationTable() = default;

    // Exact, case-sensitive name match.
    virtual bool contains(const QString &name) const = 0;
    // frame: the sender, alive for the duration of the call only; whoever
    // keeps it longer must guard it (QPointer).
    virtual void dispatch(const QString &name, const QVariantMap &params, KXBrowserFrame *frame) = 0;

    // Not owned; null uninstalls.
    static void install(IJsOperationTable *table);
    static IJsOperationTable *current(); // null when none is installed
};
