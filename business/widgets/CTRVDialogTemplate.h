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

    // Centres the dialog, at its minimum size, on the primary screen's
    // available area; the area's origin is not added.
    void setDesktopPosition()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        setGeometry(desktopPosition(available.size(), minimumSize()));
        raise();
    }

    // A null style sheet leaves the dialog's look alone.
    static void applyStyleSheet(QWidget *dialog, const char *styleSheet)
    {
        if (styleSheet)
            dialog->setStyleSheet(QString::fromUtf8(styleSheet));
    }

    static QRect desktopPosition(const QSize &available, const QSize &minimum)
    {
        return QRect((available.width() - minimum.width()) / 2, (available.height() - minimum.height()) / 2,
                     minimum.width(), minimum.height());
    }
};
