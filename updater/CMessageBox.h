#pragma once

#include <QString>

class QWidget;

// The updater's modal message box (see CMessageBoxPri).
class CMessageBox
{
public:
    // Runs the box modally with the information icon and returns the bit of
    // the button pressed, 0 when it was closed otherwise.
    static int show(QWidget *parent, const QString &title, const QString &text, int buttons, int focus,
                    bool showClose);
};
