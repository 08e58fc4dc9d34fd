/*
 * Keeps the one process-wide pointer to the installed shell and a static fallback, so that callers
 * of current() can use the result without a null check.
 */
#include "business/conversation/IChatShell.h"

#include "business/context/ContextService.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"

#include <QAtomicPointer>

namespace {

// Stands in until the shell is there: the own user of the context service,
// no events, no main window.
class ContextOnlyShell : public IChatShell
{
public:
    ChatOwnUser myself() const override
    {
        ChatOwnUser own;
        // With no own user yet the ids stay 0 and buId stays empty.
        if (KXUser *self = contextService()->GetMySelf()) {
            own.id = self->getExtID();
            own.organId = self->getOrgId().toInt();
            own.buId = self->getID();
        }
        return own;
    }
    bool isServiceStaff() const override { return false; }
    void setWorkStatus(int) override {}
    void notifyUIEvent(unsigned, const KXEventMessage &) override {}
    QWidget *mainWindow() const override { return nullptr; }
    void showHistoryRecord(const QString &, const QDate &, const QString &) override {}
};

ContextOnlyShell g_fallback;
QAtomicPointer<IChatShell> g_shell;

} // namespace

void IChatShell::install(IChatShell *shell)
{
    // Release here pairs with the acquire in current(): a thread that sees the pointer also sees
    // the shell's construction finished. Nothing here deletes the shell.
    g_shell.storeRelease(shell);
}

IChatShell *IChatShell::current()
{
    IChatShell *shell = g_shell.loadAcquire();
    return shell ? shell : &g_fallback;
}
