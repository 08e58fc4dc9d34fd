/*
 * Turns the types a page accepts into name filters and runs a file dialog with them. choose()
 * hands the types to nameFilters(), which asks patternsOf() for the file-name patterns of each one
 * and merges them into a single filter. The label depends on whether all the types are pictures.
 */
#include "support/browser/KXFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// The file-name patterns of one accepted type, and whether it is a picture.
QStringList patternsOf(const QString &type, bool *picture)
{
    const QMimeDatabase mimes;
    const QString name = type.trimmed().toLower();
    // An extension is its own pattern, even if the database does not know it: ".png" gives
    // "*.png". The made-up name "x.png" is matched by name alone, so no such file need exist.
    if (name.startsWith(QLatin1Char('.'))) {
        *picture = mimes.mimeTypeForFile(QStringLiteral("x") + name, QMimeDatabase::MatchExtension)
                           .name()
                           .startsWith(QLatin1String("image/"));
        return {QLatin1Char('*') + name};
    }
    *picture = name.startsWith(QLatin1String("image/"));
    if (name.endsWith(QLatin1String("/*"))) {
        const QString family = name.left(name.size() - 1);
        QStringList patterns;
        for (const QMimeType &mime : mimes.allMimeTypes()) {
            if (mime.name().startsWith(family))
                patterns += mime.globPatterns();
        }
        return patterns;
    }
    // An unknown type has no patterns and adds nothing to the filter.
    return mimes.mimeTypeForName(name).globPatterns();
}

} // namespace

QStringList KXFileChooser::nameFilters(const QStringList &acceptedTypes)
{
    QStringList patterns;
    // One type that is no picture turns this false for good; an empty list starts out false.
    bool pictures = !acceptedTypes.isEmpty();
    for (const QString &type : acceptedTypes) {
        bool picture = false;
        for (const QString &pattern : patternsOf(type, &picture)) {
            // Types may overlap: "image/png" and ".png" both bring "*.png", which is listed once.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
        pictures = pictures && picture;
    }
    const QString all = QStringLiteral("所有文件 (*)");
    if (patterns.isEmpty())
        return {all};
    const QString label = pictures ? QStringLiteral("图片") : QStringLiteral("可选文件");
    return {QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' '))), all};
}

QStringList KXFileChooser::choose(QWidget *parent, bool multiple, const QStringList &oldFiles,
                                  const QStringList &acceptedTypes)
{
    QFileDialog dialog(parent, QStringLiteral("选择文件"));
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(acceptedTypes));
    if (!oldFiles.isEmpty())
        dialog.selectFile(QFileInfo(oldFiles.first()).absoluteFilePath());
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}
