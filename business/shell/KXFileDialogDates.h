#pragma once

#include <QObject>

class QFileDialog;

// Qt's own file dialogs write a file's date and size with the system locale,
// which is C whenever the computer has no locale set (the client then runs
// under C.UTF-8): "27 Dec 2026 12:00", "894 bytes". Installed on the
// application, this filter gives each file dialog a view of its files whose
// dates and sizes are written with the default locale, which the client sets
// to Chinese at start-up. A
// dialog of the desktop, or one with a view of its own, is left as it is.
// GUI thread only.
class KXFileDialogDates : public QObject
{
    Q_OBJECT
public:
    explicit KXFileDialogDates(QObject *parent = nullptr);

    // Gives the dialog the dated view, before it is first shown.
    static void apply(QFileDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
