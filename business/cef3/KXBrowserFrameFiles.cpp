#include "business/cef3/KXBrowserFrame.h"

#include "support/browser/KXScript.h"

// The page's file commands: "openfile" and the state reports that answer it.

void KXBrowserFrame::openFile(const QVariantMap &params)
{
    // TODO: fetch from the object store and open once the page file opener
    // is built on this frame.
}

void KXBrowserFrame::notifyOpenFileState(int state)
{
    executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.notifyOpenFileState"), {state}));
}

void KXBrowserFrame::onFileDownloadComplete(void *file)
{
}

void KXBrowserFrame::onMediaStatusChanged(MediaStatus status)
{
}
