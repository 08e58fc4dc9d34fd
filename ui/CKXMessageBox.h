#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Modal message boxes in the look of the frameless dialogs. Every function
// runs its box to the end and returns the StandardButton value that closed it
// (NoButton when closed by the title bar or Escape). Note that the Close
// button answers Cancel.
class CKXMessageBox : public QObject
{
    Q_OBJECT
public:
    enum MessageType { Common = 0, Information, Question, Warning, Error, Success };
    enum StandardButton {
        NoButton = 0,
        Ok = 1,
        Yes = 2,
        No = 4,
        Cancel = 8,
        HangupQuit = 16,
        OfflineQuit = 32,
        Close = 64,
    };
    Q_ENUM(StandardButton)

    ~CKXMessageBox() override;

    // remind, when not null and the check box is shown: true when the user
    // left "以后不再提醒" unticked, false when ticked.
    static int common(QWidget *parent, const QString &title, const QString &text, int buttons,
                      StandardButton defaultButton, bool showClose, bool showCheckBox = false,
                      bool *remind = nullptr);
    static int information(QWidget *parent, const QString &title, const QString &text, int buttons,
                           StandardButton defaultButton, bool showClose);
    static int question(QWidget *parent, const QString &title, const QString &text, int buttons,
                        StandardButton defaultButton, bool showClose, bool showCheckBox = false,
                        bool *remind = nullptr);
    static int warning(QWidget *parent, const QString &title, const QString &text, int buttons,
                       StandardButton defaultButton, bool showClose);
    static int error(QWidget *parent, const QString &title, const QString &text);
    static int success(QWidget *parent, const QString &title, const QString &text);

    // Size and style of every box, read each time one is shown; 0 x 0 and
    // unstyled until the client sets them at start-up.
    static int m_gWidth;
    static int m_gHeight;
    static QString g_strMsgBoxStyleSheet;

protected:
    CKXMessageBox();

private:
    static int showMsgBox(QWidget *parent, MessageType type, const QString &title, const QString &text,
                          int buttons, StandardButton defaultButton, bool showClose, bool showCheckBox,
                          bool *remind);
};
