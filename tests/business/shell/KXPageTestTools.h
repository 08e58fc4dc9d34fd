#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class KXRecordingBrowserView;

// The page's side of the tools-window tests on the recording browser.
class KXPageTestTools
{
public:
    // A page command as the page sends it: {"type", "params"}.
    static QString command(const QString &type, const QVariantMap &params = QVariantMap());
    // The scripts the client ran in the page, without the console echoes.
    static QStringList pageScripts(const KXRecordingBrowserView *view);
};
