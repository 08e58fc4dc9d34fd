/*
 * Holds the default window actions and the process-wide choice of the set in use. Callers go
 * through current(), so an installed subclass replaces what it overrides and inherits the rest
 * from here.
 */
#include "business/messages/INoticeWindows.h"

#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/services/PushMessage.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

namespace INoticeWindowsLocal {

Q_LOGGING_CATEGORY(lcNoticeWindows, "kx.business.messages")

INoticeWindows *g_installed = nullptr;

} // namespace INoticeWindowsLocal

// Callers must expect null: the built-in set logs the notice and makes no dialog.
std::unique_ptr<IBusiGroupDialog> INoticeWindows::makeBusiGroupDialog(const PushMessage &notice, int mode, bool, QWidget *)
{
    qCWarning(INoticeWindowsLocal::lcNoticeWindows).noquote()
            << "no business-group dialog for notice" << notice.seq << "mode" << mode;
    return nullptr;
}

void INoticeWindows::showOrganDetails(int organId, QWidget *)
{
    qCWarning(INoticeWindowsLocal::lcNoticeWindows) << "no organisation details window for" << organId;
}

void INoticeWindows::showServicePage(const QUrl &url)
{
    CPhpDialog *dialog = CPhpDialog::create(1000, 700, nullptr, Qt::NonModal);
    auto *frame = new KXBrowserFrame();
    dialog->setContentWidget(frame);
    frame->loadUrl(url.toString(), false);
    dialog->show();
}

void INoticeWindows::openInDesktopBrowser(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void INoticeWindows::install(INoticeWindows *windows)
{
    // Only the pointer is kept, so a set has to be replaced, by another or by null, before it is
    // destroyed.
    INoticeWindowsLocal::g_installed = windows;
}

INoticeWindows *INoticeWindows::current()
{
    static INoticeWindows builtIn;
    return INoticeWindowsLocal::g_installed ? INoticeWindowsLocal::g_installed : &builtIn;
}
