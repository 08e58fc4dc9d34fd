#pragma once

#include <QStringList>

class QWidget;

// Picks the files a page's <input type=file> asks for in a file dialog of
// the client's own, whose texts follow the client's language: Qt WebEngine's
// dialog names its filter "Accepted types", and Qt WebEngine brings no
// Chinese texts. GUI thread only.
class KXFileChooser
{
public:
    KXFileChooser() = delete;

    // The dialog's filters for the types the page accepts (MIME types such
    // as "image/png" or "image/*", or extensions such as ".png"): one filter
    // of them all, then all files; only all files when the page names none.
    static QStringList nameFilters(const QStringList &acceptedTypes);
    // Runs the dialog modal over parent, opened where the old choice was.
    // The chosen files; none when the user cancels.
    static QStringList choose(QWidget *parent, bool multiple, const QStringList &oldFiles,
                              const QStringList &acceptedTypes);
};
