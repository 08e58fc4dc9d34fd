#pragma once

#include <QString>
#include <QVariantMap>

class JsOperations;
class KXBrowserFrame;

// The page operations that move data between a page and the user's machine:
// the clipboard, spreadsheets the user picks, uploads to and downloads from
// the object store, documents opened with the desktop, and the log. Handed
// over on the GUI thread; uploads and document downloads run on pool tasks.
//
// What a page may not do: read the clipboard unless its window is in front,
// upload any file but one the user picked here (or the client's own picture
// on the clipboard), upload anywhere but into the configured bucket, or have
// an executable opened.
class JsFileOperations
{
public:
    // Spreadsheets larger than this are refused.
    static constexpr qint64 kMaxSheetBytes = 10 * 1024 * 1024;

    static void readClipboard(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void readExcel(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void uploadFile(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void downloadDoc(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void openDoc(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void writeLog(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);

    // A file the user picked in one of the client's own file dialogs: pages
    // may upload it. Any thread.
    static void notePicked(const QString &path);
    static bool wasPicked(const QString &path);
    // An object key of the configured bucket: no address, no "..", not
    // absolute.
    static bool isObjectKey(const QString &url);
};
