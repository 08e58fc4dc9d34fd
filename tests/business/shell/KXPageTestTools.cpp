/*
 * Builds the compact JSON text of a page command and filters a recording view's scripts, dropping
 * those that end in the console-echo loop and keeping the rest in order.
 */
#include "tests/business/shell/KXPageTestTools.h"

#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QJsonDocument>

QString KXPageTestTools::command(const QString &type, const QVariantMap &params)
{
    const QVariantMap map{{QStringLiteral("type"), type}, {QStringLiteral("params"), params}};
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

QStringList KXPageTestTools::pageScripts(const KXRecordingBrowserView *view)
{
    QStringList scripts;
    for (const QString &script : view->scripts()) {
        if (!script.endsWith(QLatin1String(".forEach(function(l){console.log(l);})")))
            scripts << script;
    }
    return scripts;
}
