/*
 * Adds and removes application fonts while remembering which id belongs to which file. Adding
 * first removes the file's earlier font, and both ways of removing drop the remembered id before
 * asking Qt, so the table keeps no id that was given back.
 */
#include "platform/os/KXFontRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {

// Font ids by the absolute path they were added from. Only the GUI thread
// touches it, as QFontDatabase requires.
QHash<QString, int> &addedFonts()
{
    static QHash<QString, int> fonts;
    return fonts;
}

QString fontKey(const QString &fontFile)
{
    // A relative and an absolute spelling of one path must give the same key, or the earlier font
    // would not be found.
    return QFileInfo(fontFile).absoluteFilePath();
}

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

int KXFontRegistry::addFont(const QString &fontFile)
{
    if (!haveGuiApplication() || fontFile.isEmpty())
        return -1;
    removeFont(fontFile);
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0)
        addedFonts().insert(fontKey(fontFile), id);
    return id;
}

bool KXFontRegistry::removeFont(const QString &fontFile, const QString &resourceFile)
{
    bool removed = false;
    if (!fontFile.isEmpty()) {
        const QString key = fontKey(fontFile);
        // An unknown file yields -1, which skips the Qt call below.
        const int id = addedFonts().value(key, -1);
        addedFonts().remove(key);
        removed = id >= 0 && haveGuiApplication() && QFontDatabase::removeApplicationFont(id);
    }
    if (!resourceFile.isEmpty())
        QFile::remove(resourceFile);
    return removed;
}

bool KXFontRegistry::removeFont(int id)
{
    if (id < 0 || !haveGuiApplication())
        return false;
    QHash<QString, int> &fonts = addedFonts();
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        if (it.value() == id) {
            fonts.erase(it);
            break;
        }
    }
    // Reached for ids missing from the table too; Qt then decides the result.
    return QFontDatabase::removeApplicationFont(id);
}
