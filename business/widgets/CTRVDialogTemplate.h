#pragma once

#include "business/widgets/KXWidgetStyles.h"
#include "ui/CKXDialogBase.h"

#include <QGuiApplication>
#include <QScreen>

// The client's dialog: a CKXDialogBase with a style sheet (null: none) and an
// optional fixed width and height (0: not fixed) chosen at compile time.
template<const char *StyleSheet, int FixedWidth, int FixedHeight>
class CTRVDialogTemplate : public CKXDialogBase
{
public:
    explicit CTRVDialogTemplate(QWidget *parent = nullptr) : CKXDialogBase(parent)
    {
        applyStyleSheet(this, StyleSheet);
        if (FixedWidth != 0)
            setFixedWidth(FixedWidth);
        if (FixedHeight != 0)
            setFixedHeight(FixedHeight);
    }

    // Centres the dialog, at its minimum size, on the available area of its
    // parent's screen (the primary screen without a parent).
    void setDesktopPosition()
    {
        QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        setGeometry(desktopPosition(screen->availableGeometry(), minimumSize()));
        raise();
    }

    // A null style sheet leaves the dialog's look alone.
    static void applyStyleSheet(QWidget *dialog, const char *styleSheet)
    {
        if (styleSheet)
            dialog->setStyleSheet(QString::fromUtf8(styleSheet));
    }

    // The area's origin counts: a panel at the top or left moves it, and
    // so does a screen that is not the first.
    static QRect desktopPosition(const QRect &available, const QSize &minimum)
    {
        return QRect(available.x() + (available.width() - minimum.width()) / 2,
                     available.y() + (available.height() - minimum.height()) / 2, minimum.width(),
                     minimum.height());
    }
};
