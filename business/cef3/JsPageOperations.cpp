/*
 * Turns page commands about the client's windows into UI events for the chat shell, or acts on a
 * window itself. Operations that carry something for a page build a callback script first and send
 * it as the event's info string; the others send the event with an empty string. Handlers run
 * inside the dispatching call and give the sending page no answer, which is why the table and
 * frame arguments are unnamed.
 */
#include "business/cef3/JsPageOperations.h"

#include "business/cef3/CPhpDialog.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/conversation/IChatShell.h"
#include "platform/core/KXEventMessage.h"

#include <QJsonDocument>
#include <QWidget>

namespace {

void post(IChatShell::UIEvent code, const QString &script = QString())
{
    KXEventMessage message;
    message.setInfoString(script);
    IChatShell::current()->notifyUIEvent(code, message);
}

// Compact JSON of an object or a list; empty for anything else.
QString jsonOf(const QVariant &value)
{
    if (value.type() != QVariant::Map && value.type() != QVariant::List)
        return QString();
    return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
}

// The fallback stands in for a missing key only; a value toInt() cannot read gives 0.
int sizeParam(const QVariantMap &params, const QString &key, int fallback)
{
    return params.contains(key) ? params.value(key).toInt() : fallback;
}

} // namespace

QString JsPageOperations::pageScript(const QString &callback, const QString &argument)
{
    return JsOperations::answerScript(callback, {argument});
}

void JsPageOperations::openBusinessPage(JsOperations &, const QVariantMap &params, KXBrowserFrame *)
{
    // A refused callback leaves the script empty, and the event is posted all the same. Params
    // that are neither a map nor a list reach the callback as an empty string.
    const QString script = pageScript(params.value(QStringLiteral("callback")).toString(),
                                      jsonOf(params.value(QStringLiteral("params"))));
    post(IChatShell::OpenBusinessPage, script);
}

void JsPageOperations::openMinePage(JsOperations &, const QVariantMap &params, KXBrowserFrame *)
{
    const QVariant value = params.value(QStringLiteral("params"));
    // Plain text and numbers are passed as they are, so 5 becomes "5"; a map or list has no string
    // form and falls through to JSON.
    QString argument = value.toString();
    if (argument.isEmpty())
        argument = jsonOf(value);
    post(IChatShell::OpenMinePage, pageScript(params.value(QStringLiteral("callback")).toString(), argument));
}

void JsPageOperations::openTagManagementPage(JsOperations &, const QVariantMap &, KXBrowserFrame *)
{
    post(IChatShell::OpenTagPage);
}

void JsPageOperations::refreshFriends(JsOperations &, const QVariantMap &, KXBrowserFrame *)
{
    post(IChatShell::RefreshFriends);
}

void JsPageOperations::refreshofflineclientlist(JsOperations &, const QVariantMap &, KXBrowserFrame *)
{
    post(IChatShell::RefreshOfflineClients);
}

void JsPageOperations::showOfflineList(JsOperations &, const QVariantMap &, KXBrowserFrame *)
{
    post(IChatShell::ShowOfflineList);
}

void JsPageOperations::activeMainWindow(JsOperations &, const QVariantMap &, KXBrowserFrame *)
{
    if (QWidget *window = IChatShell::current()->mainWindow()) {
        // activateWindow() alone does not bring back a minimised window, so it is restored first.
        window->showNormal();
        window->activateWindow();
    }
}

void JsPageOperations::openurl(JsOperations &, const QVariantMap &params, KXBrowserFrame *)
{
    const int width = sizeParam(params, QStringLiteral("width"), kDialogWidth);
    const int height = sizeParam(params, QStringLiteral("height"), kDialogHeight);
    const bool print = params.value(QStringLiteral("print")).toInt() > 0;
    const bool frameless = params.value(QStringLiteral("frameless")).toInt() > 0;
    const QString url = params.value(QStringLiteral("url")).toString();
    // Tested before the dialog is made, so a command without an address opens no window.
    if (url.isEmpty())
        return;
    CPhpDialog *dialog = CPhpDialog::create(width, height, IChatShell::current()->mainWindow(), Qt::NonModal);
    if (print)
        dialog->setPrinterVisible(true);
    if (frameless)
        dialog->setFrameTitleVisible(false);
    auto *frame = new KXBrowserFrame;
    dialog->setContentWidget(frame);
    frame->loadUrl(url, true);
    dialog->exec();
}
