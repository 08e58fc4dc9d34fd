#pragma once

#include <QString>
#include <QVariantMap>

class JsOperations;
class KXBrowserFrame;

// The page operations that move the user elsewhere in the client: another
// embedded page, the contacts page on a given view, a web-page dialog, or
// the main window itself. Most post a UI event for the window that handles
// it. GUI thread; none answers the page.
class JsPageOperations
{
public:
    static constexpr int kDialogWidth = 1080;
    static constexpr int kDialogHeight = 720;

    static void openBusinessPage(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void openMinePage(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void openTagManagementPage(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void refreshFriends(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void refreshofflineclientlist(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void showOfflineList(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void activeMainWindow(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    // Runs a modal web-page dialog: returns when it is closed.
    static void openurl(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);

    // The script a page-opening operation hands on: callback(argument), with
    // the argument as a string literal; empty for a callback that is not a
    // plain name.
    static QString pageScript(const QString &callback, const QString &argument);
};
