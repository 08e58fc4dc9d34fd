/*
 * Carries out the page's file command: openFile starts a fetch that continues in
 * onFileDownloadComplete, which opens the file with the frame's opener. Results of opening and
 * later media changes are reported back through notifyOpenFileState.
 */
#include "business/cef3/KXBrowserFrame.h"

#include "business/cef3/KXPageFiles.h"
#include "support/browser/KXScript.h"
#include "ui/CKXMessageBox.h"

// The page's file commands: "openfile" and the state reports that answer it.

void KXBrowserFrame::openFile(const QVariantMap &params)
{
    if (!KXPageFiles::fetch(params, this, &KXBrowserFrame::onFileDownloadComplete)) {
        CKXMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("获取文件信息失败..."), CKXMessageBox::Ok,
                               CKXMessageBox::Ok, true);
    }
}

void KXBrowserFrame::notifyOpenFileState(int state)
{
    executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.notifyOpenFileState"), {state}));
}

void KXBrowserFrame::onFileDownloadComplete(std::unique_ptr<KXFileInfo> file)
{
    // The file is moved away here and must not be used afterwards. State 0 means there is nothing
    // to tell the page.
    if (const int state = KXPageFiles::open(std::move(file), m_fileOpener))
        notifyOpenFileState(state);
}

void KXBrowserFrame::onMediaStatusChanged(MediaStatus status)
{
    if (const int state = KXPageFiles::stateOf(status))
        notifyOpenFileState(state);
}
